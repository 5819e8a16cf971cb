// The program itself, driven from its command line without a display.
#include "common/ConversionFixtures.h"
#include "common/MediaFixtures.h"
#include "common/ProgramRun.h"
#include "common/TestMedia.h"
#include "filelist/SessionList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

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
    // Why, on standard error, also at -silent=2.
    EXPECT_TRUE(bad.Err.contains(QStringLiteral("vexlor: failed: ") + QDir::toNativeSeparators(Path(QStringLiteral("broken.mkv")))
                                 + QStringLiteral(": EBML header parsing failed\n")))
        << bad.Err.toStdString();
}

// Without ffmpeg anywhere the run cannot start: the program says why once,
// on standard error, and exits with 1.
TEST_F(AutoRunTest, MissingFFmpegIsSaidOnce)
{
    CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("movie.mkv"));
    const TProgramRun run = RunVexlor({QStringLiteral("-profile=default"), QStringLiteral("-autoconvert"),
                                       QStringLiteral("-autoclose"), QStringLiteral("-silent=2"),
                                       QStringLiteral("-outdir=converted"), QStringLiteral("movie.mkv")},
                                      m_Tmp.path(), 120000, {{QStringLiteral("PATH"), QStringLiteral("/nonexistent")}});
    ASSERT_TRUE(run.bFinished);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ((run.Out + run.Err).count(QStringLiteral("Could not find FFmpeg")), 1)
        << run.Out.toStdString() << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Could not find FFmpeg")));
}

// An interactive session keeps its list as it goes: killed, it has left the
// list of files it was started with for the next start.
TEST_F(AutoRunTest, AKilledSessionLeavesItsListForTheNextStart)
{
    const QString one = CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("one.mkv"));
    const QString two = CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("two.mkv"));
    // The built program keeps its files beside itself.
    const QString kept = QStringLiteral(VEXLOR_BINARY_DIR "/last-list.txt");
    QFile::remove(kept);
    QProcess p;
    PrepareHeadless(p, m_Tmp.path(), {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
    p.start(VexlorProgram(), {one, two});
    ASSERT_TRUE(p.waitForStarted());
    QList<TSavedListRow> rows;
    for (int i = 0; i < 400 && rows.size() < 2; ++i) {
        QThread::msleep(50);
        rows = TSessionList::Read(kept);
    }
    p.kill();
    p.waitForFinished(5000);
    rows = TSessionList::Read(kept);
    QFile::remove(kept);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Path, one);
    EXPECT_EQ(rows[1].Path, two);
    EXPECT_TRUE(rows[0].bChecked);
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
    // ffmpeg writes the temporary name; mv gives the output its name.
    EXPECT_TRUE(text.contains(QStringLiteral(" && mv -f -- \"$vx_t\" ") + Path(QStringLiteral("out/clip.mp4"))
                              + QStringLiteral(" || { rm -f -- \"$vx_t\"; status=1; }\n")))
        << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out/clip.mp4"))));
}

// With -jobs=3 a shell script gets the job list of its files beside it and
// its header says how to run the list; GNU parallel running that list makes
// every output (here at the shipped profile's constant quality). Without
// -jobs, or with one job, no list is written.
TEST_F(AutoRunTest, ScriptWithJobsLeavesAJobListThatParallelRuns)
{
    const QStringList names{QStringLiteral("a b.mkv"), QStringLiteral("c'd.mkv"), QStringLiteral("e.mkv")};
    for (const QString& name : names)
        CopyIn(TestMedia::H264Aac(1.0), name);
    const TProgramRun r = RunVexlor(QStringList{QStringLiteral("-profile=h264_aac"), QStringLiteral("-outdir=out"),
                                                QStringLiteral("-jobs=3"), QStringLiteral("-savebat=job.sh")}
                                        + names,
                                    m_Tmp.path());
    ASSERT_TRUE(r.bFinished);
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    QFile script(Path(QStringLiteral("job.sh")));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("#!/bin/sh\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n#   parallel -j 3 < job.jobs\n"))) << text.toStdString();
    QFile list(Path(QStringLiteral("job.jobs")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    for (const QString& line : lines)
        EXPECT_TRUE(line.contains(QStringLiteral(" -crf 22 "))) << line.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out/e.mp4"))));

    for (const QStringList& jobs : {QStringList(), QStringList{QStringLiteral("-jobs=1")}}) {
        const TProgramRun serial = RunVexlor(QStringList{QStringLiteral("-profile=h264_aac"),
                                                         QStringLiteral("-savebat=serial.sh"), names[2]}
                                                 + jobs,
                                             m_Tmp.path());
        ASSERT_EQ(serial.ExitCode, 0) << serial.Err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("serial.sh"))));
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("serial.jobs")))) << jobs.join(u' ').toStdString();
    }

    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    if (parallel.isEmpty())
        GTEST_SKIP() << "GNU parallel is not installed";
    QProcess p;
    p.setWorkingDirectory(m_Tmp.path());
    p.setStandardInputFile(Path(QStringLiteral("job.jobs")));
    p.start(parallel, {QStringLiteral("--will-cite"), QStringLiteral("-j"), QStringLiteral("3")});
    ASSERT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    for (const QString& name : names) {
        const QString out = Path(QStringLiteral("out/") + QFileInfo(name).completeBaseName() + QStringLiteral(".mp4"));
        EXPECT_NEAR(ConversionFixtures::ProbeDurationSec(out), 1.0, 0.2) << out.toStdString();
    }
    // Nothing but the outputs: every temporary file got its name.
    EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden).size(), 3);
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

// The temporary file ffmpeg writes into while the output of Name in Dir
// is converted (empty when there is none).
QString TempOutputOf(const QString& Dir, const QString& Name)
{
    const QStringList parts = QDir(Dir).entryList({QLatin1Char('.') + Name + QStringLiteral("*.part")},
                                                  QDir::Files | QDir::Hidden);
    return parts.isEmpty() ? QString() : QDir(Dir).filePath(parts.first());
}

// Starts the program converting long.mkv into out/ and waits until ffmpeg
// writes. Returns the temporary file (empty when it never appeared).
QString StartLongConversion(QProcess& p, const QString& Dir, const QStringList& Extra = {})
{
    PrepareHeadless(p, Dir);
    p.start(QStringLiteral(VEXLOR_BINARY_DIR "/vexlor"),
            QStringList{QStringLiteral("-profile=default"), QStringLiteral("-autoconvert"),
                        QStringLiteral("-autoclose"), QStringLiteral("-silent=2"), QStringLiteral("-outdir=out")}
                + Extra + QStringList{QStringLiteral("long.mkv")});
    if (!p.waitForStarted())
        return QString();
    const QString out = Dir + QStringLiteral("/out");
    for (int i = 0; i < 300; ++i) {
        const QString temp = TempOutputOf(out, QStringLiteral("long.mp4"));
        if (!temp.isEmpty() && QFileInfo(temp).size() > 0)
            return temp;
        QThread::msleep(100);
    }
    return QString();
}

// A termination request (SIGTERM, as a service manager sends) aborts the run
// the normal way: the program ends with a failure code, and the unfinished
// file never appears under the output's name (nor stays as a temporary file).
TEST_F(AutoRunTest, TerminationRequestAbortsTheRunCleanly)
{
    const QString source = ConversionFixtures::LongSource();
    ASSERT_FALSE(source.isEmpty());
    CopyIn(source, QStringLiteral("long.mkv"));
    QProcess p;
    const QString temp = StartLongConversion(p, m_Tmp.path());
    ASSERT_FALSE(temp.isEmpty()) << "the conversion never started writing";
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out/long.mp4"))));
    p.terminate();  // SIGTERM
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 128 + 15);  // 128 + SIGTERM
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Aborted")));
    EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A program killed outright (SIGKILL: no chance to clean up) leaves no file
// under the output's name; the next run with "Skip" converts the file and
// removes the dead program's temporary file.
TEST_F(AutoRunTest, KilledProgramLeavesNothingThatCountsAsDone)
{
    const QString source = ConversionFixtures::LongSource();
    ASSERT_FALSE(source.isEmpty());
    CopyIn(source, QStringLiteral("long.mkv"));
    QProcess p;
    const QString temp = StartLongConversion(p, m_Tmp.path(), {QStringLiteral("-overwrite=skip")});
    ASSERT_FALSE(temp.isEmpty()) << "the conversion never started writing";
    p.kill();  // SIGKILL
    ASSERT_TRUE(p.waitForFinished(30000));
    QThread::msleep(300);  // ffmpeg follows its parent
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out/long.mp4"))));
    EXPECT_TRUE(QFileInfo::exists(temp));

    const TProgramRun again = RunVexlor({QStringLiteral("-profile=default"), QStringLiteral("-autoconvert"),
                                         QStringLiteral("-autoclose"), QStringLiteral("-silent=2"),
                                         QStringLiteral("-outdir=out"), QStringLiteral("-overwrite=skip"),
                                         QStringLiteral("long.mkv")},
                                        m_Tmp.path());
    ASSERT_TRUE(again.bFinished);
    EXPECT_EQ(again.ExitCode, 0) << again.Err.toStdString();
    EXPECT_NEAR(ConversionFixtures::ProbeDurationSec(Path(QStringLiteral("out/long.mp4"))), 60.0, 1.0);
    EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("long.mp4")}));
}

// Two programs converting same-named inputs into one folder at the same
// moment both pick the free name; the second to finish takes the next number
// instead of replacing the first one's output.
TEST_F(AutoRunTest, TwoProgramsIntoOneFolderKeepBothOutputs)
{
    QDir(m_Tmp.path()).mkpath(QStringLiteral("d1"));
    QDir(m_Tmp.path()).mkpath(QStringLiteral("d2"));
    CopyIn(TestMedia::H264Aac(3.0), QStringLiteral("d1/x.mkv"));
    CopyIn(TestMedia::H264Aac(4.0), QStringLiteral("d2/x.mkv"));
    QProcess a, b;
    for (QProcess* p : {&a, &b}) {
        PrepareHeadless(*p, m_Tmp.path());
        p->start(QStringLiteral(VEXLOR_BINARY_DIR "/vexlor"),
                 {QStringLiteral("-profile=default"), QStringLiteral("-autoconvert"), QStringLiteral("-autoclose"),
                  QStringLiteral("-silent=2"), QStringLiteral("-outdir=out"),
                  p == &a ? QStringLiteral("d1/x.mkv") : QStringLiteral("d2/x.mkv")});
    }
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    const QStringList outs = QDir(Path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(outs, QStringList({QStringLiteral("x.mp4"), QStringLiteral("x_001.mp4")}));
    QList<int> lengths;
    for (const QString& o : outs)
        lengths << qRound(ConversionFixtures::ProbeDurationSec(Path(QStringLiteral("out/") + o)));
    std::sort(lengths.begin(), lengths.end());
    EXPECT_EQ(lengths, QList<int>({3, 4}));
    // Each program names the file its own input became.
    for (QProcess* p : {&a, &b}) {
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        const QRegularExpression named(QStringLiteral("-> (.*/out/x(_001)?\\.mp4): "));
        const QRegularExpressionMatch m = named.match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        EXPECT_EQ(qRound(ConversionFixtures::ProbeDurationSec(m.captured(1))), p == &a ? 3 : 4) << out.toStdString();
    }
}
