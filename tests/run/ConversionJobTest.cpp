// The conversion job with the real ffmpeg on small generated media.
#include "common/ConversionFixtures.h"
#include "common/EncodingFixtures.h"
#include "common/MediaFixtures.h"
#include "common/TestMedia.h"

#include "app/AppCore.h"
#include "run/AbortControl.h"
#include "run/ConsoleRunner.h"
#include "run/FileConversion.h"
#include "run/HtmlReport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <thread>

using namespace ConversionFixtures;

namespace {

QDateTime OldDate()
{
    return QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
}

void SetModified(const QString& File, const QDateTime& When)
{
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(When, QFileDevice::FileModificationTime));
}

QDateTime Modified(const QString& File)
{
    return QFileInfo(File).lastModified().toUTC();
}

}  // namespace

class ConversionJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
    }
};

// A remux copies both streams; a re-encode runs the encoders of the settings.
TEST_F(ConversionJobTest, RemuxAndReencodeOfAnMkv)
{
    const QString source = TestMedia::H264Aac(2.0);
    ASSERT_FALSE(source.isEmpty());
    struct Case {
        bool bRemux;
        const char* VideoArg;  // the -c:v / -vcodec value the run must pass
    };
    for (const Case c : {Case{true, "copy"}, Case{false, "libx264"}}) {
        SCOPED_TRACE(c.bRemux ? "remux" : "re-encode");
        TJobRig rig;
        const QString in = rig.CopyIn(source, QStringLiteral("movie.mkv"));
        rig.AddRow(in);
        if (c.bRemux)
            rig.SetRemux();
        ASSERT_TRUE(rig.Run());

        const QString out = rig.Path(QStringLiteral("movie.mp4"));
        EXPECT_TRUE(QFileInfo(out).size() > 0);
        EXPECT_EQ(rig.Status(0), QStringLiteral("Done"));
        ASSERT_EQ(rig.Reporter.Passes.size(), 1);
        EXPECT_TRUE(rig.Reporter.Passes[0].Args.contains(QString::fromLatin1(c.VideoArg)))
            << rig.Reporter.Passes[0].Args.join(' ').toStdString();
        EXPECT_EQ(ProbeCodec(out, QStringLiteral("v")), QStringLiteral("h264"));
        EXPECT_EQ(ProbeCodec(out, QStringLiteral("a")), QStringLiteral("aac"));
        EXPECT_NEAR(ProbeDurationSec(out), 2.0, 0.3);
        EXPECT_EQ(rig.Reporter.Summary.Converted, 1);
        EXPECT_EQ(rig.Reporter.Summary.ExitCode, 0);
        EXPECT_TRUE(rig.Log.IsEmpty());
        EXPECT_GT(rig.Reporter.ProgressCalls, 0);
        ASSERT_FALSE(rig.Reporter.StatusKinds.isEmpty());
        EXPECT_EQ(rig.Reporter.StatusKinds.last(), TRunStatusKind::OK);
    }
}

// Every chapter row becomes its own output, named after the chapter, and
// holds only that chapter.
TEST_F(ConversionJobTest, ThreeChaptersGiveThreeOutputs)
{
    const QString source = TestMedia::WithChapters(3);
    ASSERT_FALSE(source.isEmpty());
    TJobRig rig;
    const QString in = rig.CopyIn(source, QStringLiteral("film.mkv"));
    ASSERT_EQ(rig.AddAnalysed(in), 4);  // the file row and three chapter rows
    EXPECT_FALSE(rig.Model.IsChecked(0));
    const QString fileRowStatus = rig.Status(0);
    rig.SetRemux();
    ASSERT_TRUE(rig.Run());

    for (int n = 1; n <= 3; ++n) {
        const QString out = rig.Path(QStringLiteral("film - 0%1 - Chapter %1.mp4").arg(n));
        SCOPED_TRACE(out.toStdString());
        EXPECT_TRUE(QFileInfo(out).size() > 0);
        EXPECT_NEAR(ProbeDurationSec(out), 1.0, 0.35);
        EXPECT_EQ(rig.Status(n), QStringLiteral("Done"));
    }
    EXPECT_EQ(rig.Status(0), fileRowStatus);  // the unchecked file row is not touched
    EXPECT_EQ(rig.Reporter.Summary.Converted, 3) << rig.Reporter.Errors.join("\n").toStdString();
}

// A start and an end give an output of that length; the progress base is
// the range, not the file.
TEST_F(ConversionJobTest, TimeRange)
{
    const QString source = TestMedia::H264Aac(4.0);
    ASSERT_FALSE(source.isEmpty());
    TJobRig rig;
    rig.AddRow(rig.CopyIn(source, QStringLiteral("range.mkv")));
    rig.Controls.chTimeStart = true;
    rig.Controls.udTimeStartS = 1;
    rig.Controls.chTimeEnd = true;
    rig.Controls.udTimeEndS = 2;
    rig.Controls.udTimeEndMs = 500;
    ASSERT_TRUE(rig.Run());

    const QString out = rig.Path(QStringLiteral("range.mp4"));
    EXPECT_EQ(rig.Status(0), QStringLiteral("Done"));
    EXPECT_NEAR(ProbeDurationSec(out), 1.5, 0.3);
    ASSERT_EQ(rig.Reporter.Passes.size(), 1);
    EXPECT_EQ(rig.Reporter.Passes[0].DurationSec, 1);
}

// Two passes run in the run's temporary folder, which is gone afterwards.
TEST_F(ConversionJobTest, TwoPassesInATemporaryFolderRemovedAfterwards)
{
    const QString source = TestMedia::H264Aac(2.0);
    TJobRig rig;
    rig.AddRow(rig.CopyIn(source, QStringLiteral("twopass.mkv")));
    rig.Controls.chVideo2Pass = true;
    QStringList logDirs;
    QObject::connect(rig.Job.get(), &TConversionJob::ConversionStarted, [&](TFileConversion* c) {
        QObject::connect(&c->Runner(), &TConsoleRunner::LineReady, [&logDirs, c] {
            if (!logDirs.contains(c->Context().LogDir))
                logDirs << c->Context().LogDir;
        });
    });
    ASSERT_TRUE(rig.Run());

    EXPECT_EQ(rig.Status(0), QStringLiteral("Done"));
    EXPECT_TRUE(QFileInfo(rig.Path(QStringLiteral("twopass.mp4"))).size() > 0);
    ASSERT_EQ(rig.Reporter.Passes.size(), 2);
    EXPECT_EQ(rig.Reporter.Passes[0].PassNo, 1);
    EXPECT_EQ(rig.Reporter.Passes[1].PassNo, 2);
    EXPECT_TRUE(rig.Reporter.Passes[0].Args.contains(QStringLiteral("-pass")));
    ASSERT_EQ(logDirs.size(), 1);
    EXPECT_FALSE(logDirs[0].isEmpty());
    EXPECT_TRUE(logDirs[0].startsWith(QDir::tempPath()));
    EXPECT_FALSE(QFileInfo::exists(logDirs[0]));
    // Nothing of the statistics landed beside the input or the program.
    EXPECT_FALSE(QFileInfo::exists(rig.Path(QStringLiteral("ffmpeg2pass-0.log"))));
}

// A copied video stream is never run twice, even with the (disabled) two-pass
// box still checked.
TEST_F(ConversionJobTest, CopiedVideoRunsOnePassOnly)
{
    TJobRig rig;
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("copy2pass.mkv")));
    rig.SetRemux();
    rig.Controls.chVideo2Pass = true;
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(rig.Status(0), QStringLiteral("Done"));
    ASSERT_EQ(rig.Reporter.Passes.size(), 1);
    EXPECT_FALSE(rig.Reporter.Passes[0].Args.contains(QStringLiteral("-pass")));
}

// "Save HTML file after conversion" writes the report beside a converted file
// and none beside a failed one.
TEST_F(ConversionJobTest, HtmlReportOnlyForConvertedFiles)
{
    TJobRig rig;
    const QString good = rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("report.mkv"));
    const QString bad = rig.Path(QStringLiteral("broken.mkv"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is not a video");
    }
    rig.AddRow(good);
    rig.AddRow(bad);
    rig.SetRemux();
    rig.Controls.chSaveHtml = true;
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(rig.Status(0), QStringLiteral("Done"));
    EXPECT_EQ(rig.Status(1), QStringLiteral("Error (1)"));
    const QString report = HtmlReportFileName(rig.Path(QStringLiteral("report.mp4")));
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << report.toStdString();
    EXPECT_TRUE(f.readAll().contains("report.mp4"));
    EXPECT_FALSE(QFileInfo::exists(HtmlReportFileName(rig.Path(QStringLiteral("broken.mp4")))));
}

// A start time past the end of the input: ffmpeg exits with 0 but writes no
// stream at all. The row fails with an error record instead of "Done".
TEST_F(ConversionJobTest, StartPastTheEndIsAFailure)
{
    TJobRig rig;
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("short.mkv")));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("fine.mkv")));
    rig.Controls.chTimeStart = true;
    rig.Controls.udTimeStartS = 10;
    rig.Reporter.OnFileStarted = [&](const TRunFileInfo& f) { rig.Controls.chTimeStart = f.FileNo == 1; };
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(rig.Status(0), QStringLiteral("Error (1)"));
    EXPECT_EQ(rig.Status(1), QStringLiteral("Done"));
    ASSERT_EQ(rig.Reporter.Errors.size(), 1);
    EXPECT_TRUE(rig.Reporter.Errors[0].contains(QStringLiteral("video:0kB audio:0kB")));
    EXPECT_EQ(rig.Job->LastSummary().Failed, 1);
}

// The second of three files fails: the others convert, one error record is
// written, the exit code of the run is 1 and "Close application" does not act.
TEST_F(ConversionJobTest, SecondOfThreeFilesFails)
{
    const QString good = TestMedia::H264Aac(2.0);
    const QString broken = MediaFixtures::TextFileNamedMkv();
    TJobRig rig;
    rig.AddRow(rig.CopyIn(good, QStringLiteral("one.mkv")));
    rig.AddRow(rig.CopyIn(broken, QStringLiteral("two.mkv")));
    rig.AddRow(rig.CopyIn(good, QStringLiteral("three.mkv")));
    rig.SetRemux();
    ASSERT_TRUE(rig.Run());

    EXPECT_EQ(rig.Status(0), QStringLiteral("Done"));
    EXPECT_EQ(rig.Status(1), QStringLiteral("Error (1)"));
    EXPECT_EQ(rig.Status(2), QStringLiteral("Done"));
    ASSERT_EQ(rig.Reporter.Errors.size(), 1);
    EXPECT_TRUE(rig.Reporter.Errors[0].startsWith(QStringLiteral("File no 2 \"") + rig.Path("two.mkv")
                                                  + QStringLiteral("\" is probably damaged!\r\nExitCode: 1\r\n")))
        << rig.Reporter.Errors[0].toStdString();
    // The line that says why, as the record's third line.
    EXPECT_EQ(rig.Reporter.Errors[0].split(QStringLiteral("\r\n")).value(2).left(8), QStringLiteral("Reason: "));
    EXPECT_EQ(rig.Reporter.Errors[0].split(QStringLiteral("\r\n")).value(2), QStringLiteral("Reason: EBML header parsing failed"))
        << rig.Reporter.Errors[0].toStdString();
    EXPECT_TRUE(rig.Log.Text().contains(QStringLiteral("Error # 1")));
    EXPECT_FALSE(QFileInfo::exists(rig.Path(QStringLiteral("two.mp4"))));

    const TRunSummary& s = rig.Reporter.Summary;
    EXPECT_EQ(s.Converted, 2);
    EXPECT_EQ(s.Failed, 1);
    EXPECT_EQ(s.ErrorCount, 1);
    EXPECT_EQ(s.ExitCode, 1);

    const TAfterRunAction a = AfterRunAction(s, TRunParams(), acCloseApplication);
    EXPECT_FALSE(a.bCloseProgram);
    EXPECT_TRUE(a.bShowErrorWindow);
    EXPECT_EQ(a.ErrorCaption, QStringLiteral("Errors (1)"));
}

// Keep-dates copies the input's dates to its own output only: a later
// two-pass file whose first pass fails never gets them, even when its
// output exists (overwrite rule).
TEST_F(ConversionJobTest, KeptDatesBelongToTheirOwnFile)
{
    TJobRig rig;
    const QString in1 = rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("dated.mkv"));
    const QString in2 = rig.CopyIn(MediaFixtures::TextFileNamedMkv(), QStringLiteral("bad.mkv"));
    SetModified(in1, OldDate());
    const QString out2 = rig.Path(QStringLiteral("bad.mp4"));
    {
        QFile f(out2);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old output");
    }
    const QDateTime out2Before = Modified(out2);
    rig.AddRow(in1);
    rig.AddRow(in2);
    rig.Controls.chKeepDates = true;
    rig.Controls.chVideo2Pass = true;
    rig.SetExistingRule(1);  // overwrite
    ASSERT_TRUE(rig.Run());

    EXPECT_EQ(rig.Status(0), QStringLiteral("Done"));
    EXPECT_EQ(Modified(rig.Path(QStringLiteral("dated.mp4"))), OldDate());
    // First pass failed: the one-pass form of the error, no second pass.
    EXPECT_EQ(rig.Status(1), QStringLiteral("Error (1)"));
    EXPECT_EQ(rig.Reporter.Passes.size(), 3);
    EXPECT_EQ(rig.Reporter.Errors.size(), 1);
    ASSERT_TRUE(QFileInfo::exists(out2));
    EXPECT_NE(Modified(out2), OldDate());
    EXPECT_EQ(Modified(out2), out2Before);
    EXPECT_TRUE(rig.Reporter.StatusKinds.contains(TRunStatusKind::Error));
}

// An existing output with the skip rule: "Skipped", nothing runs, the file
// stays as it was; the next file converts.
TEST_F(ConversionJobTest, SkipRuleLeavesExistingOutput)
{
    TJobRig rig;
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("kept.mkv")));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("new.mkv")));
    const QString existing = rig.Path(QStringLiteral("kept.mp4"));
    ASSERT_TRUE(QFile::copy(TestMedia::H264Aac(2.0), existing));  // a finished output
    QFile before(existing);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    rig.SetRemux();
    rig.SetExistingRule(2);
    ASSERT_TRUE(rig.Run());

    EXPECT_EQ(rig.Status(0), QStringLiteral("Skipped"));
    EXPECT_EQ(rig.Status(1), QStringLiteral("Done"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    ASSERT_EQ(rig.Reporter.Passes.size(), 1);
    EXPECT_EQ(rig.Reporter.Passes[0].Input, rig.Path(QStringLiteral("new.mkv")));
    EXPECT_EQ(rig.Reporter.Summary.Skipped, 1);
    EXPECT_EQ(rig.Reporter.Summary.ExitCode, 0);
}

// An output folder that cannot be made (below a regular file) ends the run
// before anything runs; the exit code says so.
TEST_F(ConversionJobTest, OutputFolderThatCannotBeCreated)
{
    TJobRig rig;
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("a.mkv")));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("b.mkv")));
    const QString blocker = rig.Path(QStringLiteral("plainfile"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    rig.SetOutDir(blocker + QStringLiteral("/out"));
    rig.SetRemux();
    ASSERT_TRUE(rig.Run());

    const TRunSummary& s = rig.Reporter.Summary;
    EXPECT_TRUE(s.bEndedEarly);
    EXPECT_TRUE(s.EarlyEndMessage.contains(QStringLiteral("Couldn't create directory")));
    EXPECT_EQ(s.ExitCode, 1);
    EXPECT_TRUE(rig.Reporter.Passes.isEmpty());
    EXPECT_EQ(rig.Status(1), QString());
    EXPECT_FALSE(rig.Job->IsRunning());
}

// Without ffmpeg anywhere the run ends at once with the warning.
TEST_F(ConversionJobTest, MissingFFmpeg)
{
    TJobRig rig;
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("a.mkv")));
    rig.Params.ffmpeg = rig.Path(QStringLiteral("no/such/ffmpeg"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(rig.Path(QStringLiteral("empty-bin"))));
    const bool ran = rig.Run();
    qputenv("PATH", path);
    ASSERT_TRUE(ran);

    const TRunSummary& s = rig.Reporter.Summary;
    EXPECT_TRUE(s.bEndedEarly);
    EXPECT_TRUE(s.EarlyEndMessage.contains(QStringLiteral("Could not find FFmpeg")));
    EXPECT_EQ(s.ExitCode, 1);
    EXPECT_TRUE(rig.Reporter.Files.isEmpty());
    EXPECT_EQ(rig.Status(0), QString());
}

// No checked rows: nothing runs and the run is no failure.
TEST_F(ConversionJobTest, NoCheckedRows)
{
    TJobRig rig;
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("a.mkv")), false);
    ASSERT_TRUE(rig.Run());
    EXPECT_TRUE(rig.Reporter.Files.isEmpty());
    EXPECT_EQ(rig.Reporter.Summary.CheckedCount, 0);
    EXPECT_EQ(rig.Reporter.Summary.ExitCode, 0);
    EXPECT_FALSE(rig.Job->IsRunning());
}

// Abort after the first progress line of a long re-encode: "q" ends ffmpeg,
// the file is "Aborted", the next file is never touched.
TEST_F(ConversionJobTest, AbortDuringALongConversion)
{
    const QString longSource = LongSource();
    ASSERT_FALSE(longSource.isEmpty());
    TJobRig rig;
    rig.AddRow(rig.CopyIn(longSource, QStringLiteral("long.mkv")));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("next.mkv")));
    EncodingFixtures::Select(rig.Controls.cbVideoPreset, 7);  // "slow": the run lasts
    rig.Controls.chSaveHtml = true;
    bool aborted = false;
    rig.Reporter.OnProgress = [&](const TProgressSnapshot& snap) {
        if (!aborted && snap.bTimeFound) {
            aborted = true;
            EXPECT_TRUE(rig.Job->Abort());
            EXPECT_FALSE(rig.Job->Abort());  // once only
        }
    };
    ASSERT_TRUE(rig.Run(60000));

    EXPECT_TRUE(aborted);
    EXPECT_EQ(rig.Status(0), QStringLiteral("Aborted"));
    EXPECT_EQ(rig.Status(1), QString());
    EXPECT_EQ(rig.Reporter.Passes.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(rig.Path(QStringLiteral("next.mp4"))));
    const TRunSummary& s = rig.Reporter.Summary;
    EXPECT_TRUE(s.bAborted);
    EXPECT_EQ(s.ExitCode, 1);
    EXPECT_EQ(rig.Job->RunningCount(), 0);
    EXPECT_EQ(rig.Job->AbortControl().State(), TAbortControl::asIdle);
    // The aborted file never gets its name, and nothing of it is left (so
    // there is no output for a report either).
    EXPECT_EQ(QDir(rig.Dir()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("long.")),
              QStringList({QStringLiteral("long.mkv")}));
}

// A run started while the list is still analysing (one worker, so the
// analyses come in one after the other): it converts each row as soon as
// that row's analysis is in, and a file whose analysis turns it into three
// chapter rows is converted as three chapters, every status on its own row.
TEST_F(ConversionJobTest, RunStartedWhileTheListIsAnalysing)
{
    const QString chaptered = TestMedia::WithChapters(3);
    const QString plain = TestMedia::H264Aac(1.0);
    ASSERT_FALSE(chaptered.isEmpty() || plain.isEmpty());
    TJobRig rig;
    rig.Model.SetPooledAnalysis(true, 1);
    // Each reading takes half a second here (a file is read in process in a
    // few milliseconds), so that the run starts while the list still reads.
    TFileAnalyzer slow = DefaultFileAnalyzer();
    const TFileAnalyzer::TStep reading = slow.MediaInfo;
    slow.MediaInfo = [reading](const QString& f, const TFileListAddParams& p, TVideoFileInfo& info) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        reading(f, p, info);
    };
    rig.Model.SetAnalyzer(slow);
    rig.SetRemux();
    for (const QString& name : {QStringLiteral("a.mkv"), QStringLiteral("film.mkv"), QStringLiteral("b.mkv"),
                                QStringLiteral("c.mkv")})
        ASSERT_EQ(rig.AddAnalysed(rig.CopyIn(name == QLatin1String("film.mkv") ? chaptered : plain, name)), 1);
    ASSERT_TRUE(rig.Model.IsAnalysing());
    bool analysingAtFirstFile = false;
    QStringList rowNames;  // the row each started file names
    rig.Reporter.OnFileStarted = [&](const TRunFileInfo& f) {
        if (rig.Reporter.Files.size() == 1)
            analysingAtFirstFile = rig.Model.IsAnalysing();
        EXPECT_FALSE(rig.Model.IsAwaitingAnalysis(f.Row));
        rowNames << rig.Model.RowFilePath(f.Row);
        EXPECT_EQ(rowNames.last(), f.Input);
    };
    ASSERT_TRUE(rig.Run());

    EXPECT_TRUE(analysingAtFirstFile);
    ASSERT_EQ(rig.Model.RowCount(), 7);
    EXPECT_FALSE(rig.Model.IsChecked(1));  // the file row of the chapters
    for (int row : {0, 2, 3, 4, 5, 6})
        EXPECT_EQ(rig.Status(row), QStringLiteral("Done")) << row;
    EXPECT_NE(rig.Status(1), QStringLiteral("Done"));
    const TRunSummary& s = rig.Reporter.Summary;
    EXPECT_EQ(s.Converted, 6) << rig.Reporter.Errors.join("\n").toStdString();
    EXPECT_EQ(s.ExitCode, 0);
    ASSERT_FALSE(rig.Reporter.Files.isEmpty());
    EXPECT_EQ(rig.Reporter.Files.last().CheckedCount, 6);
    for (int n = 1; n <= 3; ++n)
        EXPECT_NEAR(ProbeDurationSec(rig.Path(QStringLiteral("film - 0%1 - Chapter %1.mp4").arg(n))), 1.0, 0.35) << n;
    for (const char* out : {"a.mp4", "b.mp4", "c.mp4"})
        EXPECT_GT(QFileInfo(rig.Path(QLatin1String(out))).size(), 0) << out;
    EXPECT_FALSE(QFileInfo::exists(rig.Path(QStringLiteral("film.mp4"))));
}

// A run waiting for the first row's analysis ends at once when it is
// aborted or when the analyses are stopped: nothing converted, no row left
// "Converting", no process left.
TEST_F(ConversionJobTest, RunWaitingForAnAnalysisEndsOnAbortOrStop)
{
    const QString plain = TestMedia::H264Aac(1.0);
    ASSERT_FALSE(plain.isEmpty());
    for (const bool bAbort : {true, false}) {
        SCOPED_TRACE(bAbort ? "abort" : "stop");
        TJobRig rig;
        rig.Model.SetPooledAnalysis(true, 1);
        // The analyses are held until the run has reached the first row (a
        // file is read in a few milliseconds, sooner than the walk gets there).
        auto gate = std::make_shared<std::promise<void>>();
        const std::shared_future<void> opened = gate->get_future().share();
        TFileAnalyzer held = DefaultFileAnalyzer();
        const TFileAnalyzer::TStep reading = held.MediaInfo;
        held.MediaInfo = [reading, opened](const QString& f, const TFileListAddParams& p, TVideoFileInfo& info) {
            opened.wait_for(std::chrono::seconds(20));
            reading(f, p, info);
        };
        rig.Model.SetAnalyzer(held);
        rig.SetRemux();
        for (int i = 0; i < 3; ++i)
            rig.AddAnalysed(rig.CopyIn(plain, QStringLiteral("f%1.mkv").arg(i)));
        ASSERT_TRUE(rig.Job->Start(&rig.Reporter));
        QCoreApplication::processEvents();  // the walk reaches the first row
        const bool bAwaiting = rig.Model.IsAwaitingAnalysis(0);
        const bool bRunning = rig.Job->IsRunning();
        if (bAbort)
            EXPECT_TRUE(rig.Job->Abort());
        else
            rig.Model.StopAnalysis();
        gate->set_value();
        ASSERT_TRUE(bAwaiting);
        ASSERT_TRUE(bRunning);
        QElapsedTimer clock;
        clock.start();
        while (rig.Job->IsRunning() && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_FALSE(rig.Job->IsRunning());
        EXPECT_EQ(rig.Reporter.Finished, 1);
        EXPECT_EQ(rig.Reporter.Summary.Converted, 0);
        EXPECT_EQ(rig.Reporter.Summary.bAborted, bAbort);
        EXPECT_EQ(rig.Reporter.Summary.ExitCode, bAbort ? 1 : 0);
        EXPECT_TRUE(rig.Reporter.Passes.isEmpty());
        for (int row = 0; row < rig.Model.RowCount(); ++row)
            EXPECT_NE(rig.Status(row), QStringLiteral("Converting")) << row;
        rig.Model.StopAnalysis();
    }
}

// Sources whose streams start late convert without a false check failure,
// whether the container's duration includes the start (Matroska written
// with an offset) or not (an MPEG transport stream).
TEST_F(ConversionJobTest, SourcesWithAStartOffsetPassTheOutputCheck)
{
    const QString ts = TestMedia::Generate(
        QStringLiteral("late_start.ts"),
        {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=8", "-f", "lavfi", "-i",
         "sine=frequency=440:duration=8", "-c:v", "mpeg2video", "-c:a", "mp2", "-shortest"});
    const QString offset = TestMedia::Generate(
        QStringLiteral("offset10.mkv"),
        {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=5", "-f", "lavfi", "-i",
         "sine=frequency=440:duration=5", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-shortest",
         "-output_ts_offset", "10"});
    ASSERT_FALSE(ts.isEmpty() || offset.isEmpty());
    for (const bool bRemux : {true, false}) {
        SCOPED_TRACE(bRemux ? "remux" : "re-encode");
        TJobRig rig;
        if (bRemux)
            rig.SetRemux();
        ASSERT_EQ(rig.AddAnalysed(rig.CopyIn(ts, QStringLiteral("late_start.ts"))), 1);
        ASSERT_EQ(rig.AddAnalysed(rig.CopyIn(offset, QStringLiteral("offset10.mkv"))), 1);
        ASSERT_TRUE(rig.Run());
        EXPECT_EQ(rig.Reporter.Summary.Converted, 2) << rig.Reporter.Errors.join("\n").toStdString();
        EXPECT_EQ(rig.Status(0), QStringLiteral("Done"));
        EXPECT_EQ(rig.Status(1), QStringLiteral("Done"));
        EXPECT_NEAR(ProbeDurationSec(rig.Path(QStringLiteral("late_start.mp4"))), 8.0, 0.5);
        EXPECT_NEAR(ProbeDurationSec(rig.Path(QStringLiteral("offset10.mp4"))), 5.0, 0.5);
    }
}

// Chapter rows whose range holds nothing (a mark with no length at the end,
// a chapter after the end of the file) are skipped with a note, not failed:
// the other chapters convert and the run ends well.
TEST_F(ConversionJobTest, EmptyChaptersAreSkippedWithANote)
{
    const QString source = MediaFixtures::ChaptersEmptyAndBeyondTheEnd();
    ASSERT_FALSE(source.isEmpty());
    TJobRig rig;
    ASSERT_EQ(rig.AddAnalysed(rig.CopyIn(source, QStringLiteral("film.mkv"))), 5);
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(rig.Status(1), QStringLiteral("Done"));
    EXPECT_EQ(rig.Status(2), QStringLiteral("Done"));
    EXPECT_EQ(rig.Status(3), QStringLiteral("Skipped"));
    EXPECT_EQ(rig.Status(4), QStringLiteral("Skipped"));
    const TRunSummary& s = rig.Reporter.Summary;
    EXPECT_EQ(s.Converted, 2) << rig.Reporter.Errors.join("\n").toStdString();
    EXPECT_EQ(s.Skipped, 2);
    EXPECT_EQ(s.ExitCode, 0);
    ASSERT_EQ(rig.Reporter.Notes.size(), 2);
    EXPECT_TRUE(rig.Reporter.Notes.at(0).contains(QStringLiteral("chapter 3"))) << rig.Reporter.Notes.at(0).toStdString();
    EXPECT_TRUE(rig.Reporter.Notes.at(1).contains(QStringLiteral("chapter 4")));
    EXPECT_NEAR(ProbeDurationSec(rig.Path(QStringLiteral("film - 02 - Two.mp4"))), 2.0, 0.35);
    EXPECT_FALSE(QFileInfo::exists(rig.Path(QStringLiteral("film - 03 - Mark.mp4"))));
    EXPECT_FALSE(QFileInfo::exists(rig.Path(QStringLiteral("film - 04 - Beyond.mp4"))));
}

// Two passes reach the bitrate asked for, with Xvid as with H.264.
TEST_F(ConversionJobTest, TwoPassesKeepTheBitrate)
{
    const QString source = TestMedia::Generate(
        QStringLiteral("busy_6s.mkv"),
        {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=6", "-c:v", "libx264", "-preset", "ultrafast"});
    ASSERT_FALSE(source.isEmpty());
    for (const int codec : {int(vciH264), int(vciXvid)}) {
        SCOPED_TRACE(codec);
        TJobRig rig;
        rig.AddRow(rig.CopyIn(source, QStringLiteral("busy.mkv")));
        EncodingFixtures::Select(rig.Controls.cbVideoCodec, codec);
        EncodingFixtures::Type(rig.Controls.cbVideoBitrate, QStringLiteral("300"));
        rig.Controls.chVideo2Pass = true;
        ASSERT_TRUE(rig.Run());
        ASSERT_EQ(rig.Status(0), QStringLiteral("Done")) << rig.Reporter.Errors.join("\n").toStdString();
        const double kbits = ProbeVideoKbits(rig.Path(QStringLiteral("busy.mp4")));
        EXPECT_GT(kbits, 200.0);
        EXPECT_LT(kbits, 400.0);
    }
}

// A quality item converts in one pass at that constant quality, two-pass box
// checked or not: the output is valid H.264 + AAC of the source's length,
// x264 says it encoded with that CRF, and a lower quality number makes the
// larger file.
TEST_F(ConversionJobTest, QualityItemConvertsInOnePassAtThatQuality)
{
    const QString source = TestMedia::H264Aac(2.0);
    qint64 sizes[2] = {0, 0};
    const int qualities[2] = {22, 28};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(qualities[i]);
        TJobRig rig;
        rig.AddRow(rig.CopyIn(source, QStringLiteral("quality.mkv")));
        TComboState& bitrate = rig.Controls.cbVideoBitrate;
        EncodingFixtures::Select(bitrate, bitrate.Items.indexOf(QStringLiteral("Quality %1").arg(qualities[i])));
        rig.Controls.chVideo2Pass = true;
        ASSERT_TRUE(rig.Run());
        ASSERT_EQ(rig.Status(0), QStringLiteral("Done")) << rig.Reporter.Errors.join("\n").toStdString();
        ASSERT_EQ(rig.Reporter.Passes.size(), 1);
        const QStringList& args = rig.Reporter.Passes[0].Args;
        const int crf = int(args.indexOf(QStringLiteral("-crf")));
        ASSERT_GE(crf, 0) << args.join(u' ').toStdString();
        EXPECT_EQ(args.value(crf + 1), QString::number(qualities[i]));
        EXPECT_FALSE(args.contains(QStringLiteral("-b:v")));
        EXPECT_FALSE(args.contains(QStringLiteral("-pass")));

        const QString out = rig.Path(QStringLiteral("quality.mp4"));
        EXPECT_EQ(ProbeCodec(out, QStringLiteral("v")), QStringLiteral("h264"));
        EXPECT_EQ(ProbeCodec(out, QStringLiteral("a")), QStringLiteral("aac"));
        EXPECT_NEAR(ProbeDurationSec(out), 2.0, 0.2);
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.contains(QStringLiteral("rc=crf").toLatin1()));
        EXPECT_TRUE(bytes.contains(QStringLiteral("crf=%1.0").arg(qualities[i]).toLatin1()));
        sizes[i] = bytes.size();
    }
    EXPECT_GT(sizes[0], sizes[1]);
}
