// Conversions side by side: the same batch gives the same names, statuses,
// records and exit code whatever the number that run at once.
#include "common/ConversionFixtures.h"
#include "common/EncodingFixtures.h"
#include "common/MediaFixtures.h"
#include "common/TestMedia.h"

#include "run/ConsoleRunner.h"
#include "run/FileConversion.h"
#include "run/OrderedRecords.h"
#include "run/RunPacing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QTimer>

using namespace ConversionFixtures;

namespace {

// What a run left behind, with the rig's folder written as "<dir>" so that
// two rigs compare.
struct TRunOutcome {
    QStringList Statuses;
    QStringList Outputs;   // files in the output folder, sorted
    QStringList Errors;    // error records in the order they were written
    QStringList Notes;
    int Converted = 0;
    int Failed = 0;
    int ErrorCount = 0;
    int ExitCode = -1;
    int MostAtOnce = 0;

    bool operator==(const TRunOutcome& o) const
    {
        return Statuses == o.Statuses && Outputs == o.Outputs && Errors == o.Errors && Notes == o.Notes
               && Converted == o.Converted && Failed == o.Failed && ErrorCount == o.ErrorCount
               && ExitCode == o.ExitCode;
    }
};

QStringList Neutral(const QStringList& Texts, const QString& Dir)
{
    QStringList out;
    for (QString t : Texts) {
        // The record's own lines after its head come from ffmpeg (timings,
        // addresses): only the head and the reason are compared.
        const QStringList lines = t.replace(Dir, QStringLiteral("<dir>")).split(QStringLiteral("\r\n"));
        out << lines.mid(0, 3).join(QStringLiteral(" | "));
    }
    return out;
}

// A two-pass encode of: a longer file first (it ends last), a broken file,
// two inputs of one name from two folders (one output name each, in list
// order), and one more file.
TRunOutcome RunBatch(int Simultaneous)
{
    TJobRig rig;
    const QString good = TestMedia::H264Aac(2.0);
    QDir(rig.Dir()).mkpath(QStringLiteral("a"));
    QDir(rig.Dir()).mkpath(QStringLiteral("b"));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(6.0), QStringLiteral("long.mkv")));
    rig.AddRow(rig.CopyIn(MediaFixtures::TextFileNamedMkv(), QStringLiteral("broken.mkv")));
    rig.AddRow(rig.CopyIn(good, QStringLiteral("a/same.mkv")));
    rig.AddRow(rig.CopyIn(good, QStringLiteral("b/same.mkv")));
    rig.AddRow(rig.CopyIn(good, QStringLiteral("last.mkv")));
    const QString outDir = rig.Path(QStringLiteral("out"));
    rig.SetOutDir(outDir);
    rig.Controls.chVideo2Pass = true;
    rig.Controls.chSaveHtml = false;
    rig.Job->SetSimultaneous(Simultaneous);
    TRunOutcome o;
    QObject::connect(rig.Job.get(), &TConversionJob::ConversionStarted, [&](TFileConversion*) {
        o.MostAtOnce = qMax(o.MostAtOnce, rig.Job->RunningCount());
    });
    EXPECT_TRUE(rig.Run(240000));
    for (int row = 0; row < rig.Model.RowCount(); ++row)
        o.Statuses << rig.Status(row);
    o.Outputs = QDir(outDir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    o.Errors = Neutral(rig.Reporter.Errors, rig.Dir());
    o.Notes = Neutral(rig.Reporter.Notes, rig.Dir());
    const TRunSummary& s = rig.Reporter.Summary;
    o.Converted = s.Converted;
    o.Failed = s.Failed;
    o.ErrorCount = s.ErrorCount;
    o.ExitCode = s.ExitCode;
    // Every pass log folder of the run is gone.
    EXPECT_FALSE(rig.Job->Context().LogDir.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(rig.Job->Context().LogDir));
    return o;
}

}  // namespace

TEST(ParallelRunTest, ThreeAtOnceGiveWhatOneAtATimeGives)
{
    if (TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    const TRunOutcome serial = RunBatch(1);
    const TRunOutcome parallel = RunBatch(3);

    EXPECT_EQ(serial.MostAtOnce, 1);
    EXPECT_EQ(parallel.MostAtOnce, 3);
    EXPECT_EQ(serial.Statuses, parallel.Statuses);
    EXPECT_EQ(serial.Outputs, parallel.Outputs);
    EXPECT_EQ(serial.Errors, parallel.Errors);
    EXPECT_EQ(serial.Notes, parallel.Notes);
    EXPECT_TRUE(serial == parallel);
    // And the batch is what it should be: four outputs (two for the inputs
    // of one name), one failure, nothing temporary left.
    EXPECT_EQ(parallel.Statuses.value(1), QStringLiteral("Error (1)"));
    EXPECT_EQ(parallel.Outputs.size(), 4) << parallel.Outputs.join(u' ').toStdString();
    EXPECT_EQ(parallel.Converted, 4);
    EXPECT_EQ(parallel.Failed, 1);
    EXPECT_EQ(parallel.ErrorCount, 1);
    EXPECT_EQ(parallel.ExitCode, 1);
}

// Records of files that end out of order come out in the order of the files.
TEST(OrderedRecordsTest, RecordsComeOutInFileOrder)
{
    using R = TOrderedRecords::TRecord;
    TOrderedRecords rec;
    rec.Open(1);
    rec.Open(2);
    rec.Open(3);
    EXPECT_EQ(rec.Add(1, {QStringLiteral("1a"), false}), QList<R>({{QStringLiteral("1a"), false}}));
    EXPECT_TRUE(rec.Add(3, {QStringLiteral("3a"), true}).isEmpty());
    EXPECT_TRUE(rec.Add(2, {QStringLiteral("2a"), true}).isEmpty());
    EXPECT_TRUE(rec.Close(3).isEmpty());  // 1 and 2 still run
    // 1 ends: 2 is now first (its record is due); 3 is over, but 2 may
    // still write records, which come before those of 3.
    EXPECT_EQ(rec.Close(1), QList<R>({{QStringLiteral("2a"), true}}));
    EXPECT_EQ(rec.Add(2, {QStringLiteral("2b"), false}), QList<R>({{QStringLiteral("2b"), false}}));
    EXPECT_EQ(rec.Close(2), QList<R>({{QStringLiteral("3a"), true}}));
    rec.Open(4);
    rec.Open(5);
    EXPECT_TRUE(rec.Add(5, {QStringLiteral("5a"), false}).isEmpty());
    // The end of a run (an early end): whatever is held, in order.
    EXPECT_EQ(rec.TakeAll(), QList<R>({{QStringLiteral("5a"), false}}));
}

TEST(RunPacingTest, AutomaticNumberOfConversions)
{
    const struct {
        bool bEncodes;
        int Threads;
        int Cores;
        int Expected;
    } cases[] = {
        {false, 0, 2, 2},   // a remux: one per core
        {false, 0, 32, 8},  // at most eight
        {true, 1, 2, 2},    // "Auto" threads on two cores: one thread each
        {true, 2, 8, 4},
        {true, 0, 8, 1},    // the encoder takes every core
        {true, 16, 4, 1},
        {false, 0, 0, 1},   // no figure from the system
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutoSimultaneous(c.bEncodes, c.Threads, c.Cores), c.Expected)
            << c.bEncodes << " " << c.Threads << " " << c.Cores;
}

namespace {

// State letter and processor ticks (user + system) of a process, from
// /proc/PID/stat; ('?', -1) when it cannot be read.
QPair<char, qint64> ProcessState(qint64 Pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (!f.open(QIODevice::ReadOnly))
        return {'?', -1};
    const QByteArray line = f.readAll();
    // The name in parentheses may hold spaces: fields count from after it.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return {'?', -1};
    return {fields[0].isEmpty() ? '?' : fields[0][0], fields[11].toLongLong() + fields[12].toLongLong()};
}

}  // namespace

// Pause stops ffmpeg (no processor time while paused) and the queue; Resume
// finishes the file whole.
TEST(ParallelRunTest, PauseStopsFFmpegAndResumeFinishesTheFile)
{
    if (TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    TJobRig rig;
    rig.AddRow(rig.CopyIn(LongSource(), QStringLiteral("paused.mkv")));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("after.mkv")));
    TFileConversion* conversion = nullptr;
    QObject::connect(rig.Job.get(), &TConversionJob::ConversionStarted, [&](TFileConversion* c) { conversion = c; });
    bool paused = false;
    qint64 pid = 0;
    QPair<char, qint64> atPause{'?', -1};
    QPair<char, qint64> later{'?', -1};
    int passesWhilePaused = -1;
    rig.Reporter.OnProgress = [&](const TProgressSnapshot& s) {
        if (paused || s.Percent <= 0 || !conversion)
            return;
        paused = true;
        pid = conversion->Runner().RunningChild().ProcessId;
        EXPECT_TRUE(rig.Job->Pause());
        EXPECT_FALSE(rig.Job->Pause());
        QTimer::singleShot(300, [&] { atPause = ProcessState(pid); });
        QTimer::singleShot(1500, [&] {
            later = ProcessState(pid);
            passesWhilePaused = int(rig.Reporter.Passes.size());
            EXPECT_TRUE(rig.Job->Resume());
        });
    };
    ASSERT_TRUE(rig.Run(180000));

    ASSERT_TRUE(paused);
    EXPECT_EQ(atPause.first, 'T');
    EXPECT_EQ(later.first, 'T');
    EXPECT_GE(atPause.second, 0);
    EXPECT_EQ(later.second, atPause.second);  // no processor time while paused
    EXPECT_EQ(passesWhilePaused, 1);           // the next file waited
    EXPECT_EQ(rig.Status(0), QStringLiteral("Done"));
    EXPECT_EQ(rig.Status(1), QStringLiteral("Done"));
    EXPECT_NEAR(ProbeDurationSec(rig.Path(QStringLiteral("paused.mp4"))), 60.0, 1.0);
    EXPECT_FALSE(rig.Job->IsPaused());
}
