// The file-progress bar at the end of a file: a file that ends Done shows a
// full bar, also when its length was unknown and no percentage ever came.
#include "common/ConversionFixtures.h"
#include "common/TestMedia.h"

#include "config/AppParams.h"
#include "lang/AppStrings.h"
#include "ui/controls/StackedProgressBar.h"
#include "ui/run/FormProgress.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return done();
}

}  // namespace

TEST(ProgressBarEnd, FileThatEndsDoneShowsAFullBar)
{
    const QString ffmpeg = TestMedia::Tool(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    Lang().SetEN();
    // A raw H.264 stream has no length ffmpeg could tell (without MediaInfo):
    // no percentage is ever reported. The Matroska clip reports percentages.
    for (const bool unknownLength : {true, false}) {
        SCOPED_TRACE(unknownLength ? "unknown length" : "known length");
        ConversionFixtures::TJobRig rig;
        QString input;
        if (unknownLength) {
            input = rig.Path(QStringLiteral("raw.mkv"));
            QProcess p;
            p.start(ffmpeg,
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                    QStringLiteral("-i"), QStringLiteral("testsrc=size=160x120:rate=25"), QStringLiteral("-t"),
                    QStringLiteral("3"), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-f"),
                    QStringLiteral("h264"), input});
            ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
            rig.Params.MediaInfoDll.clear();
        } else {
            input = rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("clip.mkv"));
        }
        rig.AddRow(input);
        rig.SetRemux();
        TFormProgress w;
        w.SetParams(&rig.Params);
        w.SetJob(rig.Job.get());
        w.SetNextReporter(&rig.Reporter);
        w.SetCloseAfterConversion(false);
        ASSERT_TRUE(rig.Job->Start(&w));
        ASSERT_TRUE(WaitUntil([&] { return rig.Reporter.Finished > 0; }, 60000));
        EXPECT_EQ(rig.Status(0), QStringLiteral("Done"));
        EXPECT_EQ(w.ProgressBar()->Position(), 100) << "largest percentage reported: " << rig.Reporter.MaxPercent;
        if (unknownLength) {
            EXPECT_EQ(rig.Reporter.MaxPercent, 0);
        }
    }
}

// A file that does not end Done keeps the bar where the run left it.
TEST(ProgressBarEnd, FailedFileDoesNotFillTheBar)
{
    if (TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    Lang().SetEN();
    ConversionFixtures::TJobRig rig;
    const QString bad = rig.Path(QStringLiteral("broken.mkv"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is not a Matroska file\n");
    }
    rig.AddRow(bad);
    rig.SetRemux();
    TFormProgress w;
    w.SetParams(&rig.Params);
    w.SetJob(rig.Job.get());
    w.SetNextReporter(&rig.Reporter);
    ASSERT_TRUE(rig.Job->Start(&w));
    ASSERT_TRUE(WaitUntil([&] { return rig.Reporter.Finished > 0; }, 60000));
    EXPECT_NE(rig.Status(0), QStringLiteral("Done"));
    EXPECT_EQ(w.ProgressBar()->Position(), 0);
}
