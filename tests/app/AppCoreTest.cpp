// The process state without windows: start and close sequences, after-run steps.
#include "common/TestMedia.h"

#include "app/AppCore.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "run/PreviewRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void WriteFile(const QString& Path, const QByteArray& Text)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text);
}

QByteArray ReadFile(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TRunSummary Summary(int Checked, int Errors, bool bAborted = false, bool bForce = false, bool bEarly = false)
{
    TRunSummary s;
    s.CheckedCount = Checked;
    s.ErrorCount = Errors;
    s.Failed = Errors;
    s.bAborted = bAborted;
    s.bAbortForce = bForce;
    s.bEndedEarly = bEarly;
    return s;
}

}  // namespace

TEST(AppCoreAfterRun, ActionsByRunAndChoice)
{
    TRunParams autoClose;
    autoClose.bAutoConvert = autoClose.bAutoClose = true;
    TRunParams autoCloseSilent = autoClose;
    autoCloseSilent.Silent = 2;
    const TRunParams normal;
    struct Case {
        const char* Name;
        TRunSummary S;
        TRunParams Run;
        int Choice;
        bool bWindow, bModal, bClose, bPowerOff;
    };
    const Case cases[] = {
        {"auto close, errors shown modally first", Summary(2, 1), autoClose, acDoNothing, true, true, true, false},
        {"auto close, silent=2 shows nothing", Summary(2, 1), autoCloseSilent, acDoNothing, false, false, true, false},
        {"auto close after a forced abort", Summary(2, 1, true, true), autoClose, acDoNothing, false, false, true, false},
        {"auto close after an early end", Summary(2, 0, false, false, true), autoClose, acDoNothing, false, false, true,
         false},
        {"errors: window, no close", Summary(3, 1), normal, acCloseApplication, true, false, false, false},
        {"clean run closes", Summary(3, 0), normal, acCloseApplication, false, false, true, false},
        {"clean run switches off", Summary(3, 0), normal, acCloseWindows, false, false, true, true},
        {"clean run, do nothing", Summary(3, 0), normal, acDoNothing, false, false, false, false},
        {"aborted run does not close", Summary(3, 0, true), normal, acCloseApplication, false, false, false, false},
        {"no checked rows does not close", Summary(0, 0), normal, acCloseApplication, false, false, false, false},
        {"early end: no after-run step", Summary(3, 0, false, false, true), normal, acCloseWindows, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TAfterRunAction a = AfterRunAction(c.S, c.Run, c.Choice);
        EXPECT_EQ(a.bShowErrorWindow, c.bWindow);
        EXPECT_EQ(a.bErrorWindowModal, c.bModal);
        EXPECT_EQ(a.bCloseProgram, c.bClose);
        EXPECT_EQ(a.bPowerOff, c.bPowerOff);
        if (c.bWindow) {
            EXPECT_EQ(a.ErrorCaption, QStringLiteral("Errors (1)"));
        }
    }
}

class AppCoreTest : public ::testing::Test {
protected:
    // The core works on the process-wide record: give it back as it was.
    void TearDown() override { AppParams() = m_Saved; }
    void SetUp() override
    {
        m_Saved = AppParams();
        ASSERT_TRUE(m_Tmp.isValid());
        // Previous-run profile, settings file and a profile named on the
        // command line, each setting something the next may override.
        WriteFile(Path("profiles/__Last.ini"),
                  "[MAIN]\r\nAppName=Vexlor\r\nAppVer=1.2\r\n[VIDEO]\r\nVideoCodec=3\r\nVideo2Pass=1\r\n");
        WriteFile(Path("Vexlor.ini"), "[MAIN]\r\nLeft=10\r\nKeepFileDates=1\r\ncbOutputExists=2\r\nUnknownKey=keep\r\n");
        WriteFile(Path("mine.ini"), "[MAIN]\r\nAppName=Vexlor\r\nAppVer=1.2\r\n[VIDEO]\r\nVideoCodec=1\r\n");
        m_Media = TestMedia::H264Aac(2.0);
    }
    QString Path(const QString& Rel) const { return m_Tmp.path() + QLatin1Char('/') + Rel; }
    TAppStartOptions Options() const
    {
        TAppStartOptions o;
        o.AppDir = m_Tmp.path();
        return o;
    }
    TAppParams m_Saved;
    QTemporaryDir m_Tmp;
    QString m_Media;
};

// Each later source overrides the earlier: defaults, previous-run profile,
// settings file, command line; the command line's file is listed checked.
TEST_F(AppCoreTest, StartAppliesSourcesInOrderAndCloseSaves)
{
    TAppCore core;
    core.Start({QStringLiteral("vexlor"), QStringLiteral("-profile=") + Path("mine.ini"), m_Media}, Options());

    EXPECT_TRUE(core.SettingsLoaded());
    EXPECT_TRUE(core.Controls().chVideo2Pass);             // previous run
    EXPECT_EQ(core.Controls().cbVideoCodec.ItemIndex, 1);  // command line over previous run
    EXPECT_TRUE(core.Controls().chKeepDates);              // settings file
    EXPECT_EQ(core.Controls().cbOutputExists.ItemIndex, 2);
    ASSERT_EQ(core.Model().RowCount(), 1);
    EXPECT_TRUE(core.Model().IsChecked(0));
    EXPECT_FALSE(core.IsAutomaticRun());
    EXPECT_FALSE(core.RunAutomatic(nullptr));

    core.Controls().chSaveHtml = true;
    ASSERT_TRUE(core.Close());
    const QByteArray ini = ReadFile(Path("Vexlor.ini"));
    EXPECT_TRUE(ini.contains("SaveHtml=1")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("KeepFileDates=1"));
    EXPECT_TRUE(ini.contains("UnknownKey=keep"));
    const QByteArray last = ReadFile(Path("profiles/__Last.ini"));
    EXPECT_TRUE(last.contains("VideoCodec=1")) << last.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Path("data/directories.ini")));
}

// After a run with automatic closing the settings file and the previous-run
// profile stay as they were; the list files are written.
TEST_F(AppCoreTest, AutomaticClosingKeepsSettings)
{
    WriteFile(Path("profiles/mine.ini"), ReadFile(Path("mine.ini")));
    const QByteArray iniBefore = ReadFile(Path("Vexlor.ini"));
    const QByteArray lastBefore = ReadFile(Path("profiles/__Last.ini"));
    TAppCore core;
    core.Start({QStringLiteral("vexlor"), QStringLiteral("-autoclose"), QStringLiteral("-profile=mine")}, Options());
    EXPECT_EQ(core.Controls().cbVideoCodec.ItemIndex, 1);  // found in the profiles folder
    core.Controls().chSaveHtml = !core.Controls().chSaveHtml;
    ASSERT_TRUE(core.Close());
    EXPECT_EQ(ReadFile(Path("Vexlor.ini")), iniBefore);
    EXPECT_EQ(ReadFile(Path("profiles/__Last.ini")), lastBefore);
    EXPECT_TRUE(QFileInfo::exists(Path("data/directories.ini")));
}

// A folder named on the command line gives the rows a dropped folder gives:
// the same files, sub-folders included, in the same order.
TEST_F(AppCoreTest, FolderOnTheCommandLineIsAddedAsADroppedFolder)
{
    for (const char* name : {"d/zeta.mkv", "d/Alpha.mkv", "d/sub/b.mkv", "d/A sub/c.mkv", "d/notes.txt"})
        WriteFile(Path(QLatin1String(name)), ReadFile(m_Media));
    TAppCore core;
    core.Start({QStringLiteral("vexlor"), Path("d/.")}, Options());
    TFileListModel dropped;
    dropped.SetAddParams(core.Model().AddParams());
    dropped.SetAnalyzer(core.Model().Analyzer());
    ASSERT_EQ(dropped.AddDroppedPaths({Path("d")}), 4);
    ASSERT_EQ(core.Model().RowCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(core.Model().RowFilePath(i), dropped.RowFilePath(i)) << i;
        EXPECT_TRUE(core.Model().IsChecked(i));
    }
    EXPECT_FALSE(core.IsAutomaticRun());
}

// In an automatic run, a named input that gave no row makes the exit code 1
// even when the others were added (they still convert); without an automatic
// run it changes nothing.
TEST_F(AppCoreTest, NamedInputNotTakenFailsOnlyAnAutomaticRun)
{
    const QStringList inputs {m_Media, Path("missing.mkv")};
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic);
        TAppCore core;
        QStringList args {QStringLiteral("vexlor"), QStringLiteral("-profile=default")};
        if (automatic)
            args << QStringLiteral("-autoconvert");
        core.Start(args + inputs, Options());
        EXPECT_EQ(core.Model().RowCount(), 1);
        EXPECT_EQ(core.ExitCode(), automatic ? 1 : 0);
    }
}

// An automatic run after a profile that was not loaded, or whose named
// inputs gave no row, does not start: exit code 1 and a close request.
TEST_F(AppCoreTest, AutomaticRunNeedsItsProfileAndARow)
{
    const struct {
        const char* What;
        QStringList Args;
        int Rows;
    } cases[] = {
        {"misspelt profile", {QStringLiteral("-profile=nosuch"), m_Media}, 1},
        {"missing file", {QStringLiteral("-profile=default"), Path("missing.mkv")}, 0},
        {"script, missing file", {QStringLiteral("-savebat=") + Path("job.sh"), Path("missing.mkv")}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TAppCore core;
        int closeCode = -1;
        QObject::connect(&core, &TAppCore::CloseRequested, [&closeCode](int code) { closeCode = code; });
        core.Start(QStringList{QStringLiteral("vexlor"), QStringLiteral("-autoconvert"), QStringLiteral("-autoclose")}
                       + c.Args,
                   Options());
        EXPECT_EQ(core.Model().RowCount(), c.Rows);
        EXPECT_TRUE(core.RunAutomatic(nullptr));
        EXPECT_FALSE(core.IsConverting());
        EXPECT_EQ(core.ExitCode(), 1);
        EXPECT_EQ(closeCode, 1);
        EXPECT_FALSE(QFileInfo::exists(Path("job.sh")));
    }
}

// The progress window's part of the settings file is read at the start into
// the record the close writes: what one session saved, the next one starts
// with; without the section the window closes after a run.
TEST_F(AppCoreTest, ProgressWindowSettingsLoadAsTheySave)
{
    {
        TAppCore core;
        core.Start({QStringLiteral("vexlor")}, Options());
        const TProgressSettings& fresh = core.Settings().Progress;
        EXPECT_TRUE(fresh.CloseAfterConversion);
        EXPECT_FALSE(fresh.DontShowEncoderOutput);
        TProgressSettings& p = core.Settings().Progress;
        p.CloseAfterConversion = false;
        p.DontShowEncoderOutput = true;
        p.Width = 700;
        p.Height = 350;
        AppParams().ScrollProgressToBottom = false;
        ASSERT_TRUE(core.Close());
    }
    AppParams().ScrollProgressToBottom = true;
    TAppCore again;
    again.Start({QStringLiteral("vexlor")}, Options());
    const TProgressSettings& p = again.Settings().Progress;
    EXPECT_FALSE(p.CloseAfterConversion);
    EXPECT_TRUE(p.DontShowEncoderOutput);
    EXPECT_EQ(p.Width, 700);
    EXPECT_EQ(p.Height, 350);
    EXPECT_FALSE(again.Params().ScrollProgressToBottom);
}

// A preview of a row that cannot play says why and starts nothing; a row
// outside the list starts nothing without a word; a playable row starts
// the preview from the percentage asked.
TEST_F(AppCoreTest, StartPreviewSaysWhyARowCannotPlay)
{
    const QString gone = Path("gone.mkv");
    const QString junk = Path("junk.mkv");
    WriteFile(gone, ReadFile(m_Media));
    WriteFile(junk, "not a video at all");
    TAppCore core;
    core.Start({QStringLiteral("vexlor"), gone, junk, m_Media}, Options());
    ASSERT_EQ(core.Model().RowCount(), 3);
    ASSERT_TRUE(QFile::remove(gone));

    QString error = QStringLiteral("unchanged");
    EXPECT_FALSE(core.StartPreview(3, TPreviewKind::Filters, -1, &error));
    EXPECT_EQ(error, QStringLiteral("unchanged"));
    const struct {
        int Row;
        QString Expected;
    } failures[] = {
        {0, ExpandLangText(Lang().Main.FileNotFound, QDir::toNativeSeparators(gone))},
        {1, ExpandLangText(Lang().Main.PreviewNotMedia, QDir::toNativeSeparators(junk))},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.Row);
        error.clear();
        EXPECT_FALSE(core.StartPreview(f.Row, TPreviewKind::Encoding, 50, &error));
        EXPECT_EQ(error, f.Expected);
        EXPECT_FALSE(core.Preview().IsRunning());
    }

    if (TestMedia::Tool(QStringLiteral("ffplay")).isEmpty())
        GTEST_SKIP() << "ffplay is not installed";
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
    error.clear();
    ASSERT_TRUE(core.StartPreview(2, TPreviewKind::Filters, 50, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // ffplay may end at once without a display; what it was started with counts.
    const QStringList args = core.Preview().FFplayArguments();
    const qsizetype ss = args.indexOf(QStringLiteral("-ss"));
    ASSERT_GE(ss, 0) << args.join(u' ').toStdString();  // from 50 %, not from the start
    ASSERT_LT(ss + 1, args.size());
    EXPECT_GT(args[ss + 1].toDouble(), 0.0) << args[ss + 1].toStdString();
    ASSERT_TRUE(core.Close());
    EXPECT_FALSE(core.Preview().IsRunning());
}
