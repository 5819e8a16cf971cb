// The program itself, driven from its command line without a display.
#include "common/ConversionFixtures.h"
#include "common/MediaFixtures.h"
#include "common/ProgramRun.h"
#include "common/TestMedia.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

class AutoRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo(QStringLiteral(VEXLOR_BINARY_DIR "/vexlor")).isExecutable())
            GTEST_SKIP() << "build the vexlor target first";
        if (TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
        ASSERT_TRUE(m_Tmp.isValid());
    }
    QString Path(const QString& Name) const { return m_Tmp.path() + QLatin1Char('/') + Name; }
    QString CopyIn(const QString& Source, const QString& Name)
    {
        QFile::copy(Source, Path(Name));
        return Path(Name);
    }
    QTemporaryDir m_Tmp;
};

// A good file converts, the program exits with 0 and says so per file; a
// broken one makes it exit with 1. Neither waits for anybody.
TEST_F(AutoRunTest, AutomaticConversionExitCodes)
{
    CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("movie.mkv"));
    CopyIn(MediaFixtures::TextFileNamedMkv(), QStringLiteral("broken.mkv"));
    const QStringList common{QStringLiteral("-profile=default"), QStringLiteral("-autoconvert"),
                             QStringLiteral("-autoclose"), QStringLiteral("-silent=2"),
                             QStringLiteral("-outdir=converted")};

    const TProgramRun ok = RunVexlor(common + QStringList{QStringLiteral("movie.mkv")}, m_Tmp.path());
    ASSERT_TRUE(ok.bFinished);
    EXPECT_EQ(ok.ExitCode, 0) << ok.Err.toStdString();
    EXPECT_GT(QFileInfo(Path(QStringLiteral("converted/movie.mp4"))).size(), 0);
    EXPECT_TRUE(ok.Out.contains(QStringLiteral("movie.mp4: Done\n"))) << ok.Out.toStdString();
    EXPECT_FALSE(ok.Out.contains(QLatin1Char('\r')));  // not a terminal: no in-place percentage

    const TProgramRun bad = RunVexlor(common + QStringList{QStringLiteral("broken.mkv")}, m_Tmp.path());
    ASSERT_TRUE(bad.bFinished);
    EXPECT_EQ(bad.ExitCode, 1);
    EXPECT_TRUE(bad.Out.contains(QStringLiteral("broken.mp4: Error (1)"))) << bad.Out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("converted/broken.mp4"))));
}

// With -silent=1 the main window exists (offscreen) and closes itself after
// the run; a failed file must still end the program with 1, and the error
// log that nobody can see goes to standard error.
TEST_F(AutoRunTest, FailureExitCodeWhenTheWindowClosesItself)
{
    CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("movie.mkv"));
    CopyIn(MediaFixtures::TextFileNamedMkv(), QStringLiteral("broken.mkv"));
    const QStringList common{QStringLiteral("-profile=default"), QStringLiteral("-autoconvert"),
                             QStringLiteral("-autoclose"), QStringLiteral("-silent=1"),
                             QStringLiteral("-outdir=converted")};

    const TProgramRun bad =
        RunVexlor(common + QStringList{QStringLiteral("movie.mkv"), QStringLiteral("broken.mkv")}, m_Tmp.path());
    ASSERT_TRUE(bad.bFinished);
    EXPECT_EQ(bad.ExitCode, 1) << bad.Out.toStdString();
    EXPECT_TRUE(bad.Err.contains(QStringLiteral("broken.mkv\" is probably damaged!"))) << bad.Err.toStdString();
    EXPECT_GT(QFileInfo(Path(QStringLiteral("converted/movie.mp4"))).size(), 0);

    const TProgramRun ok = RunVexlor(common + QStringList{QStringLiteral("-overwrite=1"), QStringLiteral("movie.mkv")},
                                     m_Tmp.path());
    ASSERT_TRUE(ok.bFinished);
    EXPECT_EQ(ok.ExitCode, 0) << ok.Err.toStdString();
}

// Without a display nobody could close the window that an automatic run
// without -autoclose leaves open: the program ends by itself all the same.
TEST_F(AutoRunTest, AutomaticRunWithoutDisplayEndsWithoutAutoClose)
{
    CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("movie.mkv"));
    const TProgramRun r = RunVexlor({QStringLiteral("-profile=default"), QStringLiteral("-autoconvert"),
                                     QStringLiteral("-outdir=converted"), QStringLiteral("movie.mkv")},
                                    m_Tmp.path());
    ASSERT_TRUE(r.bFinished) << r.Out.toStdString();
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_GT(QFileInfo(Path(QStringLiteral("converted/movie.mp4"))).size(), 0);
}

// -savebat writes the script with the names of an automatic conversion and
// converts nothing.
TEST_F(AutoRunTest, SaveScriptFromTheCommandLine)
{
    CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("clip.mkv"));
    const TProgramRun r = RunVexlor({QStringLiteral("-profile=default"), QStringLiteral("-outdir=out"),
                                     QStringLiteral("-savebat=job.sh"), QStringLiteral("clip.mkv")},
                                    m_Tmp.path());
    ASSERT_TRUE(r.bFinished);
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    QFile f(Path(QStringLiteral("job.sh")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("#!/bin/sh\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(" file:") + Path(QStringLiteral("out/clip.mp4")) + QLatin1Char('\n')))
        << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out/clip.mp4"))));
}

// A file the list does not take (not Matroska while other media files are not
// accepted) is named on standard error, so a run that converts nothing says
// why, and ends with 1.
TEST_F(AutoRunTest, FileNotTakenIsExplained)
{
    CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("clip.mp4"));
    const TProgramRun r = RunVexlor({QStringLiteral("-profile=default"), QStringLiteral("-autoconvert"),
                                     QStringLiteral("-autoclose"), QStringLiteral("-silent=2"),
                                     QStringLiteral("clip.mp4")},
                                    m_Tmp.path());
    ASSERT_TRUE(r.bFinished);
    EXPECT_EQ(r.ExitCode, 1);  // its only named input gave no row
    EXPECT_TRUE(r.Err.contains(QStringLiteral("not added: ")) && r.Err.contains(QStringLiteral("clip.mp4")) &&
                r.Err.contains(QStringLiteral("AcceptAllMediaFiles")))
        << r.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("clip_001.mp4"))));
}

// A termination request (Ctrl+C, a service manager) during a conversion stops
// it the normal way: ffmpeg finishes the file it writes, which stays readable,
// and the program ends with 128 + the signal number instead of being killed
// mid-write.
TEST_F(AutoRunTest, TerminationRequestAbortsTheRunCleanly)
{
    const QString source = ConversionFixtures::LongSource();
    ASSERT_FALSE(source.isEmpty());
    CopyIn(source, QStringLiteral("long.mkv"));
    QProcess p;
    PrepareHeadless(p, m_Tmp.path());
    p.start(QStringLiteral(VEXLOR_BINARY_DIR "/vexlor"),
            {QStringLiteral("-profile=default"), QStringLiteral("-autoconvert"), QStringLiteral("-autoclose"),
             QStringLiteral("-silent=2"), QStringLiteral("-outdir=out"), QStringLiteral("long.mkv")});
    ASSERT_TRUE(p.waitForStarted());
    const QString out = Path(QStringLiteral("out/long.mp4"));
    for (int i = 0; i < 300 && QFileInfo(out).size() == 0; ++i)
        QThread::msleep(100);
    ASSERT_GT(QFileInfo(out).size(), 0) << "the conversion never started writing";
    p.terminate();  // SIGTERM
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 128 + 15);  // 128 + SIGTERM
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Aborted")));
    // ffmpeg closed the file properly: it is readable and shorter than the source.
    const double d = ConversionFixtures::ProbeDurationSec(out);
    EXPECT_GT(d, 0.0);
    EXPECT_LT(d, 59.0);
}
