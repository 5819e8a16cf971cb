// The built program with --info FILE: the report on standard output and exit
// 0; a damaged, a missing or no file: one line on standard error and exit 1.
// No window, no settings file written.
#include "app/InfoSwitch.h"

#include "common/FileInfoFixtures.h"
#include "common/TestMedia.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// bFinished stays false when the run timed out. ExitCode stays -1 unless the process ended
// normally.
struct TInfoRun {
    bool bFinished = false;
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Starts the built program with Args in WorkDir, without the display variables, so the program has
// no display to open a window on.
TInfoRun RunInfo(const QStringList& Args, const QString& WorkDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(WorkDir);
    p.start(QStringLiteral(VEXLOR_BINARY_DIR "/vexlor"), Args);
    // Closing the write channel gives the program end of file at once if it reads standard input.
    p.closeWriteChannel();
    TInfoRun r;
    // Waits up to 120 seconds and kills the process if it has not finished by then.
    r.bFinished = p.waitForFinished(120000);
    if (!r.bFinished)
        p.kill();
    // A crash gives -1, so it can never pass for exit code 0 or 1.
    r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace

TEST(InfoSwitch, FindsTheFileAfterTheSwitch)
{
    // Without the switch the result is a null string.
    EXPECT_TRUE(InfoSwitchFile({"vexlor"}).isNull());
    // A single-dash "-info" is not the switch.
    EXPECT_TRUE(InfoSwitchFile({"vexlor", "a.mkv", "-info", "b.mkv"}).isNull());
    // The switch matches in any letter case, and the next argument is taken whole, spaces
    // included.
    EXPECT_EQ(InfoSwitchFile({"vexlor", "--INFO", "a b.mkv"}), QStringLiteral("a b.mkv"));
    // Earlier options are skipped, and the argument after the switch is taken even when it is
    // "--info" itself.
    EXPECT_EQ(InfoSwitchFile({"vexlor", "-silent=1", "--info", "--info"}), QStringLiteral("--info"));
    // A switch with nothing after it gives an empty string that is not null, which tells it apart
    // from having no switch at all.
    const QString none = InfoSwitchFile({"vexlor", "--info"});
    EXPECT_FALSE(none.isNull());
    EXPECT_TRUE(none.isEmpty());
    // The program's own name is never taken for the switch.
    EXPECT_TRUE(InfoSwitchFile({"--info", "x.mkv"}).isNull());
}

class InfoSwitchProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipped rather than failed when the program has not been built.
        if (!QFileInfo(QStringLiteral(VEXLOR_BINARY_DIR "/vexlor")).isExecutable())
            GTEST_SKIP() << "build the vexlor target first";
        ASSERT_TRUE(m_Tmp.isValid());
    }
    QTemporaryDir m_Tmp;
};

TEST_F(InfoSwitchProgram, ReportOfAMediaFile)
{
    const QString media = FileInfoFixtures::OddSizeTwoLanguagesChapters();
    ASSERT_FALSE(media.isEmpty());
    const QFileInfo settings(QStringLiteral(VEXLOR_BINARY_DIR "/Vexlor.ini"));
    // A missing settings file is recorded as a null QDateTime, so the later comparison also passes
    // when the file is still absent.
    const QDateTime settingsTime = settings.exists() ? settings.lastModified() : QDateTime();
    const TInfoRun r = RunInfo({QStringLiteral("--info"), media}, m_Tmp.path());
    ASSERT_TRUE(r.bFinished);
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
    const QStringList lines = r.Out.split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 50);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Vexlor ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("] - Video file information report")));
    // The report repeats the path exactly as it was passed on the command line.
    EXPECT_EQ(lines[3], QStringLiteral("File: ") + media);
    EXPECT_FALSE(r.Out.contains(QLatin1Char('\r')));  // platform line ends on a terminal
    for (const char* expected : {"Number of audio streams: 2", "Resolution: 321 x 241", "AUDIO STREAM 2",
                                 "Language: German", "DATA STREAMS:   (FFmpeg)", "MediaInfo", "FFprobe"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected;
    // No window, so no close sequence: the settings file is not written.
    const QFileInfo after(QStringLiteral(VEXLOR_BINARY_DIR "/Vexlor.ini"));
    EXPECT_EQ(after.exists() ? after.lastModified() : QDateTime(), settingsTime);
}

TEST_F(InfoSwitchProgram, DamagedMissingAndNoFile)
{
    const QString damaged = FileInfoFixtures::DamagedMkv();
    ASSERT_FALSE(damaged.isEmpty());
    // This path inside the temporary directory is never created.
    const QString missing = m_Tmp.path() + QStringLiteral("/gone.mkv");
    const struct {
        QStringList args;
        QString mention;
    } cases[] = {
        {{QStringLiteral("--info"), damaged}, damaged},
        {{QStringLiteral("--info"), missing}, missing},
        {{QStringLiteral("--info")}, QStringLiteral("--info")},
    };
    for (const auto& c : cases) {
        const TInfoRun r = RunInfo(c.args, m_Tmp.path());
        ASSERT_TRUE(r.bFinished);
        EXPECT_EQ(r.ExitCode, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
        // Standard error must hold exactly one line ended by LF.
        EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.startsWith(QStringLiteral("vexlor: "))) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(c.mention)) << r.Err.toStdString();
    }
}
