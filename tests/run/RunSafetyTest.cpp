// A run never loses a file: outputs never land on a checked row's input or
// on another output of the run (also in scripts), long names keep their
// chapters apart, invalid typed values stop before anything runs, outputs
// get their names only when complete and checked.
#include "common/ConversionFixtures.h"
#include "common/EncodingFixtures.h"
#include "common/FullDisk.h"
#include "common/MediaFixtures.h"
#include "common/TestMedia.h"

#include "filelist/RowStatus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

using namespace ConversionFixtures;

namespace {

QByteArray ReadAll(const QString& File)
{
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Hash(const QString& File)
{
    return QCryptographicHash::hash(ReadAll(File), QCryptographicHash::Sha1);
}

// The media files of a folder (temporary files of a run included).
QStringList Entries(const QString& Dir)
{
    return QDir(Dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The outputs a shell script names, in order: the word after the "mv" that
// gives each finished file its name.
QStringList ScriptOutputs(const QString& Script)
{
    QStringList outs;
    const QString mark = QStringLiteral(" && mv -f -- \"$vx_t\" ");
    for (const QString& line : QString::fromUtf8(ReadAll(Script)).split(QLatin1Char('\n'))) {
        const int at = line.indexOf(mark);
        if (at < 0)
            continue;
        QString word = line.mid(at + mark.size());
        word = word.left(word.indexOf(QStringLiteral(" || ")));
        if (word.startsWith(QLatin1Char('\'')))
            word = word.mid(1).chopped(1);
        outs << QFileInfo(word).fileName();
    }
    return outs;
}

}  // namespace

class RunSafetyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty() || TestMedia::Tool(QStringLiteral("ffprobe")).isEmpty())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed";
    }
};

// m.mkv and m.mp4 both listed under "Overwrite": converting m.mkv must not
// destroy the input m.mp4 before (or after) its own row reads it.
TEST_F(RunSafetyTest, OverwriteNeverReplacesAnotherListedInput)
{
    TJobRig rig;
    const QString mkv = rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("m.mkv"));
    const QString mp4 = rig.Path(QStringLiteral("m.mp4"));
    {
        // A different clip under the name the first row would write.
        TJobRig other;
        other.AddRow(other.CopyIn(TestMedia::H264Aac(1.0), QStringLiteral("m.mkv")));
        other.SetRemux();
        ASSERT_TRUE(other.Run());
        ASSERT_TRUE(QFile::copy(other.Path(QStringLiteral("m.mp4")), mp4));
    }
    const QByteArray before = Hash(mp4);
    rig.AddRow(mkv);
    rig.AddRow(mp4);
    rig.SetRemux();
    rig.SetExistingRule(opOverwrite);
    ASSERT_TRUE(rig.Run());

    EXPECT_EQ(Hash(mp4), before);  // the input of row 2 is untouched
    EXPECT_NEAR(ProbeDurationSec(rig.Path(QStringLiteral("m_001.mp4"))), 2.0, 0.3);
    EXPECT_NEAR(ProbeDurationSec(rig.Path(QStringLiteral("m_002.mp4"))), 1.0, 0.3);
    EXPECT_EQ(rig.Status(0), QStringLiteral("OK - Renamed"));
    EXPECT_EQ(rig.Model.Row(0).StatusInt, int(TRowStatus::Renamed));
    EXPECT_EQ(rig.Reporter.Summary.Converted, 2);
    EXPECT_EQ(rig.Reporter.Summary.ExitCode, 0);
}

// Scripts reserve names exactly as a run does: the inputs of checked rows,
// and the outputs of earlier rows, under each rule and with -outfile.
TEST_F(RunSafetyTest, ScriptsReserveNamesLikeARun)
{
    struct Case {
        const char* Name;
        int Rule;                 // -1: the command line's -outfile naming the second input
        QStringList Expected;     // output names, in script order
    };
    const QList<Case> cases = {
        {"rename, same name from two folders", opRename, {"x.mp4", "x_001.mp4"}},
        {"overwrite, same name from two folders", opOverwrite, {"x.mp4", "x_001.mp4"}},
        {"skip, same name from two folders", opSkip, {"x.mp4", "x_001.mp4"}},
        {"-outfile naming the other input", -1, {"x_001.mkv", "x_002.mkv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TJobRig rig;
        QDir(rig.Dir()).mkpath(QStringLiteral("d1"));
        QDir(rig.Dir()).mkpath(QStringLiteral("d2"));
        QDir(rig.Dir()).mkpath(QStringLiteral("out"));
        const QString a = rig.CopyIn(TestMedia::H264Aac(1.0), QStringLiteral("d1/x.mkv"));
        const QString b = rig.CopyIn(TestMedia::H264Aac(1.0), QStringLiteral("d2/x.mkv"));
        rig.AddRow(a);
        rig.AddRow(b);
        rig.SetRemux();
        if (c.Rule >= 0) {
            rig.SetOutDir(rig.Path(QStringLiteral("out")));
            rig.SetExistingRule(c.Rule);
        } else {
            // -autoconvert -outfile=<the second input> -overwrite=1: the
            // first row may not write over the second row's input.
            rig.Params.RunParams.bAutoConvert = true;
            rig.Params.RunParams.OutFile = b;
            rig.Params.RunParams.Overwrite = opOverwrite;
            rig.Params.RunParams.bOverwriteParams = true;
        }
        const QString sh = rig.Path(QStringLiteral("run.sh"));
        ASSERT_TRUE(rig.Job->WriteScript(sh, &rig.Reporter).bScriptWritten);
        QStringList expected;
        for (const QString& e : c.Expected)
            expected << e;
        EXPECT_EQ(ScriptOutputs(sh), expected) << ReadAll(sh).toStdString();

        if (c.Rule == opRename || c.Rule == opSkip) {
            // The real run gives the same names.
            ASSERT_TRUE(rig.Run());
            EXPECT_EQ(Entries(rig.Path(QStringLiteral("out"))), expected);
        }
    }
}

// A long input name with chapters: every chapter keeps its own output (the
// chapter part survives the cut to 255 bytes), under "Overwrite" too.
TEST_F(RunSafetyTest, LongNamedChapterFileGivesDistinctOutputs)
{
    const QString source = TestMedia::WithChapters(3);
    ASSERT_FALSE(source.isEmpty());
    TJobRig rig;
    const QString longName = QString(240, QLatin1Char('n')) + QStringLiteral(".mkv");
    ASSERT_EQ(rig.AddAnalysed(rig.CopyIn(source, longName)), 4);
    rig.SetRemux();
    rig.SetExistingRule(opOverwrite);
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(rig.Reporter.Summary.Converted, 3) << rig.Reporter.Errors.join(QLatin1Char('\n')).toStdString();
    QStringList outs = Entries(rig.Dir()).filter(QStringLiteral(".mp4"));
    ASSERT_EQ(outs.size(), 3) << outs.join(QLatin1Char('\n')).toStdString();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QString out = outs[n - 1];
        EXPECT_LE(out.toUtf8().size(), 255);
        EXPECT_TRUE(out.endsWith(QStringLiteral(" - 0%1 - Chapter %1.mp4").arg(n))) << out.toStdString();
        EXPECT_NEAR(ProbeDurationSec(rig.Path(out)), 1.0, 0.35);
    }
}

// A typed value that is not a number stops Convert and Save-script before
// any process starts, with the warning of the box; no row is touched.
TEST_F(RunSafetyTest, TypedValueThatIsNotANumberStopsBeforeAnything)
{
    struct Case {
        const char* Name;
        std::function<void(TEncoderControls&)> Type;
        const char* Message;
    };
    const QList<Case> cases = {
        {"video bitrate 12a", [](TEncoderControls& c) { c.cbVideoBitrate.Text = QStringLiteral("12a"); },
         "Bitrate must be an integer value!"},
        {"sampling 44.1k", [](TEncoderControls& c) { c.cbAudioSampling.Text = QStringLiteral("44.1k"); },
         "Frequency must be an integer value!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TJobRig rig;
        rig.AddRow(rig.CopyIn(TestMedia::H264Aac(1.0), QStringLiteral("a.mkv")));
        rig.Model.SetStatus(0, QStringLiteral("before"));
        c.Type(rig.Controls);
        ASSERT_TRUE(rig.Run());
        EXPECT_EQ(rig.Status(0), QStringLiteral("before"));
        EXPECT_TRUE(rig.Reporter.Passes.isEmpty());
        EXPECT_TRUE(rig.Reporter.Files.isEmpty());
        ASSERT_EQ(rig.Reporter.Warnings.size(), 1);
        EXPECT_TRUE(rig.Reporter.Warnings[0].contains(QString::fromLatin1(c.Message)));
        EXPECT_EQ(rig.Reporter.Summary.ExitCode, 1);

        const QString sh = rig.Path(QStringLiteral("s.sh"));
        const TRunSummary s = rig.Job->WriteScript(sh, &rig.Reporter);
        EXPECT_EQ(s.ExitCode, 1);
        EXPECT_FALSE(QFileInfo::exists(sh));
        EXPECT_EQ(rig.Reporter.Warnings.size(), 2);
        EXPECT_EQ(Entries(rig.Dir()), QStringList({QStringLiteral("a.mkv")}));
    }
}

// -savebat onto a full disk: the old script stays, the user is told, the
// run's exit code is 1.
TEST_F(RunSafetyTest, ScriptOnAFullDisk)
{
    TFullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    TJobRig rig;
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(1.0), QStringLiteral("a.mkv")));
    const QString sh = disk.Path(QStringLiteral("run.sh"));
    {
        QFile f(sh);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho old\n");
    }
    ASSERT_TRUE(disk.Fill());
    const TRunSummary s = rig.Job->WriteScript(sh, &rig.Reporter);
    EXPECT_FALSE(s.bScriptWritten);
    EXPECT_EQ(s.ExitCode, 1);
    EXPECT_EQ(ReadAll(sh), QByteArray("#!/bin/sh\necho old\n"));
    ASSERT_EQ(rig.Reporter.Warnings.size(), 1);
    EXPECT_TRUE(rig.Reporter.Warnings[0].contains(QStringLiteral("run.sh")));
}

// The exported shell script goes on after a failed command, ends with a
// non-zero status, and does not wait for Enter without a terminal.
TEST_F(RunSafetyTest, ShellScriptStatusAndPause)
{
    TJobRig rig;
    rig.AddRow(rig.CopyIn(MediaFixtures::TextFileNamedMkv(), QStringLiteral("broken.mkv")));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(1.0), QStringLiteral("good.mkv")));
    rig.SetRemux();
    const QString sh = rig.Path(QStringLiteral("run.sh"));
    ASSERT_TRUE(rig.Job->WriteScript(sh, &rig.Reporter).bScriptWritten);
    QProcess p;
    p.setWorkingDirectory(rig.Dir());
    p.start(QStringLiteral("sh"), {sh});
    p.closeWriteChannel();  // standard input is a closed pipe, not a terminal
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_GT(QFileInfo(rig.Path(QStringLiteral("good.mp4"))).size(), 0);
    EXPECT_FALSE(p.readAllStandardOutput().contains("Press Enter"));
}

// A truncated input (a download cut in half) converts to half its length:
// the check makes that row an error saying what was expected and found; the
// output is kept under a marked name and the next file is still converted.
TEST_F(RunSafetyTest, TruncatedInputIsAnErrorWithBothDurations)
{
    // With libmediainfo (read in-process, confirmed by ffprobe) and with
    // ffprobe alone.
    for (const bool bMediaInfo : {true, false}) {
        SCOPED_TRACE(bMediaInfo ? "libmediainfo" : "ffprobe only");
        TJobRig rig;
        if (!bMediaInfo)
            rig.Params.MediaInfoDll.clear();
        const QString cut = rig.CopyIn(TestMedia::H264Aac(6.0), QStringLiteral("cut.mkv"));
        {
            QFile f(cut);
            ASSERT_TRUE(f.resize(f.size() / 2));
        }
        rig.AddRow(cut);
        rig.AddRow(rig.CopyIn(TestMedia::H264Aac(1.0), QStringLiteral("next.mkv")));
        rig.SetRemux();
        ASSERT_TRUE(rig.Run());

        EXPECT_EQ(rig.Status(0), QStringLiteral("Error - output check failed"));
        EXPECT_EQ(rig.Model.Row(0).StatusInt, int(TRowStatus::CheckFailed));
        // Why, for the Status cell's tool tip; the file that went well has none.
        EXPECT_TRUE(rig.Model.Row(0).StatusReason.contains(QStringLiteral("Expected duration: 6.0 s")))
            << rig.Model.Row(0).StatusReason.toStdString();
        EXPECT_TRUE(rig.Model.Row(1).StatusReason.isEmpty());
        ASSERT_EQ(rig.Reporter.Errors.size(), 1);
        const QString record = rig.Reporter.Errors[0];
        EXPECT_TRUE(record.contains(QStringLiteral("Expected duration: 6.0 s, found: "))) << record.toStdString();
        // Kept for the user under a marked name, never under its own: a
        // later run with "Skip" must not take it for finished.
        EXPECT_TRUE(record.contains(rig.Path(QStringLiteral("cut.incomplete.mp4")))) << record.toStdString();
        EXPECT_FALSE(QFileInfo::exists(rig.Path(QStringLiteral("cut.mp4"))));
        EXPECT_GT(QFileInfo(rig.Path(QStringLiteral("cut.incomplete.mp4"))).size(), 0);
        EXPECT_EQ(rig.Status(1), QStringLiteral("Done"));
        EXPECT_EQ(rig.Reporter.Summary.Converted, 1);
        EXPECT_EQ(rig.Reporter.Summary.CheckFailed, 1);
        EXPECT_EQ(rig.Reporter.Summary.ExitCode, 1);
        EXPECT_EQ(rig.Log.Text().count(QStringLiteral("Error # ")), 1);
    }
}

// "Overwrite" keeps the old output byte for byte when the new conversion
// fails; no temporary file is left behind.
TEST_F(RunSafetyTest, FailedOverwriteKeepsTheOldOutput)
{
    TJobRig rig;
    const QString broken = rig.CopyIn(MediaFixtures::TextFileNamedMkv(), QStringLiteral("m.mkv"));
    const QString old = rig.Path(QStringLiteral("m.mp4"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an older output the user still has");
    }
    rig.AddRow(broken);
    rig.SetExistingRule(opOverwrite);
    ASSERT_TRUE(rig.Run());
    EXPECT_TRUE(rig.Status(0).startsWith(QStringLiteral("Error (")));
    EXPECT_EQ(ReadAll(old), QByteArray("an older output the user still has"));
    EXPECT_EQ(Entries(rig.Dir()), QStringList({QStringLiteral("m.mkv"), QStringLiteral("m.mp4")}));
}

// An output folder on a full disk: the row fails with a record, nothing is
// left in the folder, the next file (elsewhere) still converts.
TEST_F(RunSafetyTest, FullOutputDiskFailsTheRowOnly)
{
    TFullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    TJobRig rig;
    const QString a = rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("a.mkv"));
    rig.AddRow(a);
    rig.SetRemux();
    rig.SetOutDir(disk.Dir());
    ASSERT_TRUE(rig.Run());
    EXPECT_TRUE(rig.Status(0).startsWith(QStringLiteral("Error"))) << rig.Status(0).toStdString();
    EXPECT_TRUE(Entries(disk.Dir()).isEmpty()) << Entries(disk.Dir()).join(' ').toStdString();
    EXPECT_EQ(rig.Reporter.Summary.Failed, 1);
    EXPECT_EQ(rig.Reporter.Summary.ExitCode, 1);
}

// A read-only output folder: the row fails with a record, the existing
// output there stays as it was, and the next file (elsewhere) converts.
TEST_F(RunSafetyTest, ReadOnlyOutputFolderFailsTheRowAndKeepsWhatIsThere)
{
    TFullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    {
        QFile f(disk.Path(QStringLiteral("a.mp4")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an older output");
    }
    ASSERT_TRUE(disk.MakeReadOnly());
    TJobRig rig;
    const QString a = rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("a.mkv"));
    rig.AddRow(a);
    rig.SetRemux();
    rig.SetExistingRule(opOverwrite);
    rig.SetOutDir(disk.Dir());
    ASSERT_TRUE(rig.Run());
    EXPECT_TRUE(rig.Status(0).startsWith(QStringLiteral("Error"))) << rig.Status(0).toStdString();
    EXPECT_FALSE(rig.Reporter.Errors.isEmpty());
    EXPECT_EQ(ReadAll(disk.Path(QStringLiteral("a.mp4"))), QByteArray("an older output"));
    EXPECT_EQ(Entries(disk.Dir()), QStringList({QStringLiteral("a.mp4")}));
    EXPECT_EQ(rig.Reporter.Summary.ExitCode, 1);
}

// A source that disappears after it was listed (deleted, or its disk
// unmounted): its row fails with a record, nothing is left beside it, and
// the other file still converts.
TEST_F(RunSafetyTest, SourceGoneBeforeItsTurnFailsThatRowOnly)
{
    TJobRig rig;
    const QString a = rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("a.mkv"));
    const QString b = rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("b.mkv"));
    rig.AddRow(a);
    rig.AddRow(b);
    rig.SetRemux();
    ASSERT_TRUE(QFile::remove(a));
    ASSERT_TRUE(rig.Run());
    EXPECT_TRUE(rig.Status(0).startsWith(QStringLiteral("Error"))) << rig.Status(0).toStdString();
    EXPECT_EQ(rig.Status(1), QStringLiteral("Done"));
    ASSERT_EQ(rig.Reporter.Errors.size(), 1);
    EXPECT_TRUE(rig.Reporter.Errors.first().contains(QStringLiteral("a.mkv"))) << rig.Reporter.Errors.first().toStdString();
    EXPECT_EQ(Entries(rig.Dir()), QStringList({QStringLiteral("b.mkv"), QStringLiteral("b.mp4")}));
    EXPECT_EQ(rig.Reporter.Summary.Failed, 1);
    EXPECT_EQ(rig.Reporter.Summary.Converted, 1);
}

// A run stopped in the middle and started again with "Skip" converts
// exactly the files that were not finished.
TEST_F(RunSafetyTest, StoppedRunResumesWithSkip)
{
    const QString longSource = LongSource();
    ASSERT_FALSE(longSource.isEmpty());
    TJobRig rig;
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(1.0), QStringLiteral("first.mkv")));
    rig.AddRow(rig.CopyIn(longSource, QStringLiteral("long.mkv")));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(1.0), QStringLiteral("last.mkv")));
    EncodingFixtures::Select(rig.Controls.cbVideoPreset, 7);  // "slow": the long file lasts
    rig.SetExistingRule(opSkip);
    bool aborted = false;
    rig.Reporter.OnProgress = [&](const TProgressSnapshot& snap) {
        if (!aborted && snap.bTimeFound && rig.Reporter.Files.size() == 2) {
            aborted = true;
            rig.Job->Abort();
        }
    };
    ASSERT_TRUE(rig.Run(60000));
    ASSERT_TRUE(aborted);
    EXPECT_EQ(Entries(rig.Dir()),
              QStringList({QStringLiteral("first.mkv"), QStringLiteral("first.mp4"), QStringLiteral("last.mkv"),
                           QStringLiteral("long.mkv")}));

    rig.Reporter.OnProgress = nullptr;
    rig.Reporter.Files.clear();
    EncodingFixtures::Select(rig.Controls.cbVideoPreset, 0);
    ASSERT_TRUE(rig.Run(180000));
    EXPECT_EQ(rig.Status(0), QStringLiteral("Skipped"));
    EXPECT_EQ(rig.Status(1), QStringLiteral("Done"));
    EXPECT_EQ(rig.Status(2), QStringLiteral("Done"));
    EXPECT_EQ(rig.Reporter.Summary.Converted, 2);
    EXPECT_EQ(rig.Reporter.Summary.Skipped, 1);
    EXPECT_NEAR(ProbeDurationSec(rig.Path(QStringLiteral("long.mp4"))), 60.0, 1.0);
}

// Under "Skip", two inputs of the same name from two folders keep their own
// outputs: the second is never skipped for the first one's file, and a
// batch run again skips exactly the outputs that exist.
TEST_F(RunSafetyTest, SkipRuleKeepsSameNamedInputsApart)
{
    struct Case {
        const char* Name;
        QStringList Existing;  // outputs there before the run
        QString Status0, Status1;
    };
    const QList<Case> cases = {
        {"nothing there yet", {}, "Done", "OK - Renamed"},
        {"the first output there (a batch stopped after it)", {"x.mp4"}, "Skipped", "OK - Renamed"},
        {"both outputs there", {"x.mp4", "x_001.mp4"}, "Skipped", "Skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TJobRig rig;
        for (const char* folder : {"out", "d1", "d2"})
            QDir(rig.Dir()).mkpath(QLatin1String(folder));
        rig.AddRow(rig.CopyIn(TestMedia::H264Aac(1.0), QStringLiteral("d1/x.mkv")));
        rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("d2/x.mkv")));
        rig.SetRemux();
        rig.SetOutDir(rig.Path(QStringLiteral("out")));
        rig.SetExistingRule(opSkip);
        for (const QString& e : c.Existing)
            ASSERT_TRUE(QFile::copy(TestMedia::H264Aac(1.0), rig.Path(QStringLiteral("out/") + e)));
        ASSERT_TRUE(rig.Run());
        EXPECT_EQ(rig.Status(0), c.Status0);
        EXPECT_EQ(rig.Status(1), c.Status1);
        EXPECT_EQ(Entries(rig.Path(QStringLiteral("out"))),
                  QStringList({QStringLiteral("x.mp4"), QStringLiteral("x_001.mp4")}));
        if (c.Status1 != QLatin1String("Skipped")) {
            EXPECT_NEAR(ProbeDurationSec(rig.Path(QStringLiteral("out/x_001.mp4"))), 2.0, 0.3);
        }
        EXPECT_EQ(rig.Reporter.Summary.ExitCode, 0);
    }
}

// A job list: one complete command per file, run three at a time by
// xargs -P; every output is made and whole.
TEST_F(RunSafetyTest, JobListRunsUnderXargs)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xargs")).isEmpty())
        GTEST_SKIP() << "xargs is not installed";
    TJobRig rig;
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(1.0), QStringLiteral("a b.mkv")));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("it's.mkv")));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(3.0), QStringLiteral("c.mkv")));
    rig.Controls.chVideo2Pass = true;  // two passes, each line in its own folder
    EncodingFixtures::Select(rig.Controls.cbVideoPreset, 0);
    const QString jobs = rig.Path(QStringLiteral("jobs.txt"));
    ASSERT_TRUE(rig.Job->WriteScript(jobs, &rig.Reporter).bScriptWritten);
    const QStringList lines = QString::fromUtf8(ReadAll(jobs)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    for (const QString& l : lines)
        EXPECT_TRUE(l.contains(QStringLiteral(" && "))) << l.toStdString();

    QProcess p;
    p.setWorkingDirectory(QDir::rootPath());
    p.setStandardInputFile(jobs);
    p.start(QStringLiteral("xargs"), {QStringLiteral("-d"), QStringLiteral("\n"), QStringLiteral("-P"),
                                      QStringLiteral("2"), QStringLiteral("-n"), QStringLiteral("1"),
                                      QStringLiteral("sh"), QStringLiteral("-c")});
    ASSERT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QList<QPair<const char*, double>> outs = {{"a b.mp4", 1.0}, {"it's.mp4", 2.0}, {"c.mp4", 3.0}};
    for (const auto& o : outs) {
        SCOPED_TRACE(o.first);
        EXPECT_NEAR(ProbeDurationSec(rig.Path(QString::fromUtf8(o.first))), o.second, 0.3);
        EXPECT_EQ(ProbeStreamCount(rig.Path(QString::fromUtf8(o.first)), QStringLiteral("v")), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir::rootPath() + QStringLiteral("ffmpeg2pass-0.log")));
}

namespace {

// Runs a job list with GNU parallel or xargs (two at a time) from the root
// folder; returns the runner's exit code, -1 when it is not installed.
int RunJobList(const QString& Runner, const QString& Jobs, QByteArray* Errors)
{
    const QString exe = QStandardPaths::findExecutable(Runner);
    if (exe.isEmpty())
        return -1;
    QStringList args;
    if (Runner == QLatin1String("parallel"))
        args = {QStringLiteral("--will-cite"), QStringLiteral("-j"), QStringLiteral("2")};
    else
        args = {QStringLiteral("-d"), QStringLiteral("\n"), QStringLiteral("-P"), QStringLiteral("2"),
                QStringLiteral("-n"), QStringLiteral("1"), QStringLiteral("sh"), QStringLiteral("-c")};
    QProcess p;
    p.setWorkingDirectory(QDir::rootPath());
    p.setStandardInputFile(Jobs);
    p.start(exe, args);
    if (!p.waitForFinished(180000))
        return -2;
    *Errors = p.readAllStandardError();
    return p.exitCode();
}

}  // namespace

// Names with line breaks and shell syntax in a job list: each job stays one
// line, no part of a name runs as a command under parallel or xargs, and
// every output is made under its own name.
TEST_F(RunSafetyTest, HostileNamesInAJobListRunNothing)
{
    const QStringList names = {QStringLiteral("x\ntouch pwned1 #.mkv"), QStringLiteral("y\r\ntouch pwned2\r\n.mkv"),
                               QStringLiteral("z'\n$(touch pwned3)\n`touch pwned4`.mkv"), QStringLiteral("plain.mkv")};
    for (const QString& runner : {QStringLiteral("parallel"), QStringLiteral("xargs")}) {
        SCOPED_TRACE(runner.toStdString());
        if (QStandardPaths::findExecutable(runner).isEmpty())
            GTEST_SKIP() << runner.toStdString() << " is not installed";
        TJobRig rig;
        for (const QString& n : names)
            rig.AddRow(rig.CopyIn(TestMedia::H264Aac(1.0), n));
        rig.SetRemux();
        const QString jobs = rig.Path(QStringLiteral("jobs.txt"));
        ASSERT_TRUE(rig.Job->WriteScript(jobs, &rig.Reporter).bScriptWritten);
        const QByteArray text = ReadAll(jobs);
        EXPECT_EQ(text.count('\n'), names.size()) << text.toStdString();
        EXPECT_FALSE(text.contains('\r'));

        QByteArray errors;
        const int code = RunJobList(runner, jobs, &errors);
        EXPECT_EQ(code, 0) << errors.toStdString();
        for (const char* bait : {"pwned1", "pwned2", "pwned3", "pwned4"}) {
            EXPECT_FALSE(QFileInfo::exists(rig.Path(QLatin1String(bait)))) << bait;
            EXPECT_FALSE(QFileInfo::exists(QDir::rootPath() + QLatin1String(bait))) << bait;
        }
        for (const QString& n : names) {
            // Line breaks in output names become "_" (the name cleaning).
            QString base = n.chopped(4);
            base.replace(QLatin1Char('\n'), QLatin1Char('_')).replace(QLatin1Char('\r'), QLatin1Char('_'));
            const QString out = rig.Path(base + QStringLiteral(".mp4"));
            EXPECT_NEAR(ProbeDurationSec(out), 1.0, 0.3)
                << out.toStdString() << " in: " << Entries(rig.Dir()).join(QLatin1Char('|')).toStdString();
        }
        // Nothing but the inputs, the list and the outputs.
        EXPECT_EQ(Entries(rig.Dir()).size(), 2 * names.size() + 1) << Entries(rig.Dir()).join(QLatin1Char('|')).toStdString();
    }
}

// A job line killed in the middle leaves only its temporary file, never a
// broken file under the output's name; a run with "Skip" afterwards
// converts that file and removes the stale temporary file.
TEST_F(RunSafetyTest, KilledJobLineLeavesOnlyATemporaryFile)
{
    const QString longSource = LongSource();
    ASSERT_FALSE(longSource.isEmpty());
    TJobRig rig;
    rig.AddRow(rig.CopyIn(longSource, QStringLiteral("long.mkv")));
    EncodingFixtures::Select(rig.Controls.cbVideoPreset, 7);  // "slow": the line is still running when killed
    rig.SetExistingRule(opSkip);
    const QString jobs = rig.Path(QStringLiteral("jobs.txt"));
    ASSERT_TRUE(rig.Job->WriteScript(jobs, &rig.Reporter).bScriptWritten);
    const QString line = QString::fromUtf8(ReadAll(jobs)).trimmed();

    // The line in a process group of its own, killed as a whole once ffmpeg
    // has written part of the file.
    QProcess p;
    p.setWorkingDirectory(rig.Dir());
    p.start(QStringLiteral("setsid"), {QStringLiteral("sh"), QStringLiteral("-c"), line});
    ASSERT_TRUE(p.waitForStarted());
    auto partFile = [&] {
        const QStringList parts = Entries(rig.Dir()).filter(QStringLiteral(".part"));
        return parts.isEmpty() ? QString() : rig.Path(parts[0]);
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000 && (partFile().isEmpty() || QFileInfo(partFile()).size() < 10000))
        QThread::msleep(50);
    ASSERT_FALSE(partFile().isEmpty());
    ::kill(-pid_t(p.processId()), SIGKILL);
    p.waitForFinished(10000);
    EXPECT_FALSE(QFileInfo::exists(rig.Path(QStringLiteral("long.mp4"))));
    EXPECT_FALSE(partFile().isEmpty());

    EncodingFixtures::Select(rig.Controls.cbVideoPreset, 0);
    ASSERT_TRUE(rig.Run(180000));
    EXPECT_EQ(rig.Status(0), QStringLiteral("Done"));
    EXPECT_NEAR(ProbeDurationSec(rig.Path(QStringLiteral("long.mp4"))), 60.0, 1.0);
    EXPECT_EQ(Entries(rig.Dir()), QStringList({QStringLiteral("jobs.txt"), QStringLiteral("long.mkv"),
                                               QStringLiteral("long.mp4")}));
}

// Under "Skip" an existing output shorter than its source (left by a run
// that trusted ffmpeg's word) or unreadable (a killed writer left it without
// its index) is converted again, the row says so and the old file is kept
// under the marked name; one of the right length is skipped.
TEST_F(RunSafetyTest, SkipConvertsAShortExistingOutputAgain)
{
    TJobRig rig;
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(6.0), QStringLiteral("short.mkv")));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("whole.mkv")));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("cut.mkv")));
    ASSERT_TRUE(QFile::copy(TestMedia::H264Aac(1.0), rig.Path(QStringLiteral("short.mp4"))));
    ASSERT_TRUE(QFile::copy(TestMedia::H264Aac(2.0), rig.Path(QStringLiteral("whole.mp4"))));
    {
        QFile f(rig.Path(QStringLiteral("cut.mp4")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no index");
    }
    const QByteArray wholeBefore = Hash(rig.Path(QStringLiteral("whole.mp4")));
    rig.SetRemux();
    rig.SetExistingRule(opSkip);
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(rig.Status(0), QStringLiteral("Done - converted again (the old output was incomplete)"));
    EXPECT_NEAR(ProbeDurationSec(rig.Path(QStringLiteral("short.mp4"))), 6.0, 0.3);
    EXPECT_EQ(rig.Status(1), QStringLiteral("Skipped"));
    EXPECT_EQ(Hash(rig.Path(QStringLiteral("whole.mp4"))), wholeBefore);
    EXPECT_EQ(rig.Status(2), rig.Status(0));
    EXPECT_NEAR(ProbeDurationSec(rig.Path(QStringLiteral("cut.mp4"))), 2.0, 0.3);
    EXPECT_EQ(ReadAll(rig.Path(QStringLiteral("cut.incomplete.mp4"))), QByteArray("no index"));
    EXPECT_NEAR(ProbeDurationSec(rig.Path(QStringLiteral("short.incomplete.mp4"))), 1.0, 0.3);
    EXPECT_EQ(rig.Log.Text().count(QStringLiteral("is incomplete and is converted again")), 2);
    EXPECT_EQ(rig.Reporter.Summary.ExitCode, 0);
}

// The watchdog: an ffmpeg that stops giving output (here: stopped by a
// signal) is ended after the set time, its row fails saying so, and the
// batch goes on with the next file.
TEST_F(RunSafetyTest, WatchdogEndsAStoppedFFmpeg)
{
    const QString longSource = LongSource();
    ASSERT_FALSE(longSource.isEmpty());
    TJobRig rig;
    rig.AddRow(rig.CopyIn(longSource, QStringLiteral("stuck.mkv")));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(1.0), QStringLiteral("next.mkv")));
    EncodingFixtures::Select(rig.Controls.cbVideoPreset, 7);  // "slow": the long file lasts
    rig.Params.NoProgressTimeoutSec = 1;
    bool stopped = false;
    rig.Reporter.OnProgress = [&](const TProgressSnapshot&) {
        if (!stopped && rig.Reporter.Files.size() == 1) {
            stopped = true;
            QProcess::execute(QStringLiteral("pkill"), {QStringLiteral("-STOP"), QStringLiteral("-P"),
                                                        QString::number(QCoreApplication::applicationPid()),
                                                        QStringLiteral("-f"), QStringLiteral("stuck\\.mp4")});
        }
    };
    ASSERT_TRUE(rig.Run(60000));
    ASSERT_TRUE(stopped);
    EXPECT_EQ(rig.Status(0), QStringLiteral("Error - no progress for 1 s"));
    EXPECT_EQ(rig.Status(1), QStringLiteral("Done"));
    ASSERT_EQ(rig.Reporter.Errors.size(), 1);
    EXPECT_TRUE(rig.Reporter.Errors[0].contains(QStringLiteral("\r\nReason: Error - no progress for 1 s")))
        << rig.Reporter.Errors[0].toStdString();
    EXPECT_EQ(rig.Reporter.Summary.ExitCode, 1);
    EXPECT_EQ(Entries(rig.Dir()), QStringList({QStringLiteral("next.mkv"), QStringLiteral("next.mp4"),
                                               QStringLiteral("stuck.mkv")}));
    // No stopped ffmpeg is left behind.
    EXPECT_NE(QProcess::execute(QStringLiteral("pgrep"), {QStringLiteral("-P"),
                                                          QString::number(QCoreApplication::applicationPid()),
                                                          QStringLiteral("ffmpeg")}),
              0);
}

// A source with damaged bytes in the middle converts, but the row says how
// many decoding errors ffmpeg met (a warning, exit code 0) and the error log
// keeps a note.
TEST_F(RunSafetyTest, DamagedSourceDataIsAWarning)
{
    TJobRig rig;
    const QString damaged = rig.CopyIn(TestMedia::H264Aac(6.0), QStringLiteral("damaged.mkv"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 middle = f.size() / 2;
        QByteArray noise(qMin<qint64>(20000, f.size() / 4), '\0');
        quint32 x = 12345;
        for (char& c : noise) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        ASSERT_TRUE(f.seek(middle));
        ASSERT_EQ(f.write(noise), noise.size());
    }
    rig.AddRow(damaged);
    EncodingFixtures::Select(rig.Controls.cbVideoPreset, 0);
    ASSERT_TRUE(rig.Run(120000));
    EXPECT_TRUE(rig.Status(0).startsWith(QStringLiteral("Done with "))) << rig.Status(0).toStdString();
    EXPECT_TRUE(rig.Status(0).endsWith(QStringLiteral(" decoding errors")));
    EXPECT_EQ(rig.Model.Row(0).StatusInt, int(TRowStatus::DoneWithWarnings));  // drawn as a warning
    EXPECT_TRUE(rig.Log.Text().contains(QStringLiteral("decoding errors")));
    EXPECT_EQ(rig.Reporter.Summary.ExitCode, 0);
    EXPECT_EQ(rig.Reporter.Summary.Converted, 1);
}
