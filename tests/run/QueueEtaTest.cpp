/*
 * Tests TQueueEta, which estimates the time left in a conversion queue from per-file lengths, or
 * sizes where lengths are missing, the events of the run and the elapsed clock. RecordedRuns
 * replays scripted event lists against a fresh estimator started at 0 ms and checks Figures at
 * chosen moments. The events are starts, progress per pass or per file, finishes and skips. The
 * remaining tests cover counting of finished files and replacement of queued entries by late
 * analyses. They also cover building the queue from the file list model and the text shown to the
 * user.
 */
#include "run/QueueEta.h"

#include "filelist/FileListModel.h"
#include "common/SupportPrinters.h"
#include "lang/AppStrings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Bytes in a megabyte, used for the SizeBytes of items.
constexpr qint64 kMB = 1024 * 1024;

// One recorded event of a run.
struct TEtaEvent {
    // Kind chooses which TQueueEta call the replay loop makes for the event.
    enum TKind { Start, Progress, FileProgress, Finish, Skip, Check };
    TKind Kind;
    qint64 AtMs;
    int Index = 0;       // Start, Finish, Skip, FileProgress: the file; Progress: the pass
    qint64 Value = 0;    // Start: the run's length of the file (0 keep); Progress: media ms done; Check: expected ms left (-1 none)
    int Passes = 1;      // Start; FileProgress: the pass
};

struct TEtaCase {
    const char* Name;
    QList<TQueueItem> Items;
    std::vector<TEtaEvent> Events;
};

// The helpers fill the event in declaration order: Kind, AtMs, Index, Value, Passes.
TEtaEvent StartAt(qint64 at, int index, qint64 durationMs = 0, int passes = 1)
{
    return {TEtaEvent::Start, at, index, durationMs, passes};
}
// The pass goes into Index; the replay passes it as the first argument of the three-argument
// FileProgress.
TEtaEvent ProgressAt(qint64 at, qint64 doneMs, int pass = 1) { return {TEtaEvent::Progress, at, pass, doneMs}; }
// The file goes into Index and pass 1 into Passes; the replay uses the four-argument FileProgress,
// so files converting side by side report separately.
TEtaEvent ProgressOfFileAt(qint64 at, int index, qint64 doneMs)
{
    return {TEtaEvent::FileProgress, at, index, doneMs, 1};
}
TEtaEvent FinishAt(qint64 at, int index) { return {TEtaEvent::Finish, at, index}; }
TEtaEvent SkipAt(qint64 at, int index) { return {TEtaEvent::Skip, at, index}; }
// A leftMs of -1 expects no estimate at all.
TEtaEvent Expect(qint64 at, qint64 leftMs) { return {TEtaEvent::Check, at, 0, leftMs}; }

TQueueItem Item(qint64 durationMs, qint64 sizeBytes = 0)
{
    TQueueItem it;
    it.DurationMs = durationMs;
    it.SizeBytes = sizeBytes;
    return it;
}

}  // namespace

TEST(QueueEta, RecordedRuns)
{
    // First case worked: the total is 240000 ms, and 10000 done after 5000 ms is a speed of 2, so
    // (240000 - 10000) / 2 = 115000. At 12000 ms with no new line, the 110000 from 10000 ms counts
    // down by 2000 to 108000. The size case works the same way: 100 MB took 60000 ms, so 200 MB
    // counts as 120000 ms. With 30000 of 180000 done in 10 s, the speed is 3 and 50000 ms are
    // left.
    const TEtaCase cases[] = {
        {"steady speed: left = work left / speed so far, counted down between lines",
         {Item(60000), Item(60000), Item(120000)},
         {StartAt(0, 0), ProgressAt(5000, 10000), Expect(5000, 115000), ProgressAt(10000, 20000),
          Expect(10000, 110000), Expect(12000, 108000), Expect(200000, 0)}},
        {"no estimate in the first seconds, nor before a noticeable share is done",
         {Item(600000)},
         {StartAt(0, 0), ProgressAt(1000, 2000), Expect(1000, -1), ProgressAt(2900, 5000), Expect(2900, -1),
          ProgressAt(3000, 6000), Expect(3000, 297000)}},
        {"a long queue barely started gives no figure yet",
         {Item(3600000)},
         {StartAt(0, 0), ProgressAt(5000, 10000), Expect(5000, -1)}},
        {"a file without length is weighed by its size at the others' time per byte",
         {Item(60000, 100 * kMB), Item(0, 200 * kMB)},
         {StartAt(0, 0), ProgressAt(10000, 30000), Expect(10000, 50000)}},
        {"no lengths at all: sizes, and only finished files count",
         {Item(0, 100 * kMB), Item(0, 300 * kMB)},
         {StartAt(0, 0), ProgressAt(5000, 10000), Expect(5000, -1), FinishAt(20000, 0), Expect(20000, 60000)}},
        {"a skipped file leaves the total",
         {Item(60000), Item(60000), Item(60000)},
         {SkipAt(100, 0), StartAt(200, 1), ProgressAt(10000, 30000), Expect(10000, 30000)}},
        {"two passes count twice, and a new pass does not undo the first",
         {Item(60000)},
         {StartAt(0, 0, 0, 2), ProgressAt(10000, 30000, 1), Expect(10000, 30000), ProgressAt(20000, 0, 2),
          Expect(20000, 20000)}},
        {"the run's own length (a time range) replaces the row's",
         {Item(600000), Item(60000)},
         {StartAt(0, 0, 60000), ProgressAt(10000, 30000), Expect(10000, 30000)}},
        {"a change of speed is followed gradually",
         {Item(100000)},
         // Raw figures 45 s, then 73.3 s five seconds later: the shown one
         // moves from 40 s (counted down) by 1 - e^(-5/4) of the way.
         {StartAt(0, 0), ProgressAt(5000, 10000), Expect(5000, 45000), ProgressAt(10000, 12000),
          Expect(10000, 63784)}},
        {"the end of the queue is zero, never negative",
         {Item(10000)},
         {StartAt(0, 0), ProgressAt(4000, 10000), Expect(4000, 0), FinishAt(4100, 0), Expect(9000, 0)}},
        {"files converting side by side each count their own share",
         {Item(60000), Item(60000), Item(60000)},
         {StartAt(0, 0), StartAt(0, 1), ProgressOfFileAt(2000, 0, 30000), ProgressOfFileAt(10000, 1, 30000),
          Expect(10000, 20000)}},
        {"an estimate beyond 99:59:59 is none",
         {Item(3600000000LL)},
         {StartAt(0, 0), ProgressAt(36000000, 36000000), Expect(36000000, -1)}},
    };
    for (const TEtaCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TQueueEta eta;
        // The run starts at 0 ms, so each event's AtMs is also the ElapsedMs expected at a check.
        eta.Start(c.Items, 0);
        for (const TEtaEvent& e : c.Events) {
            switch (e.Kind) {
            case TEtaEvent::Start:
                eta.FileStarted(e.Index, e.Value, e.Passes, e.AtMs);
                break;
            case TEtaEvent::Progress:
                eta.FileProgress(e.Index, e.Value, e.AtMs);
                break;
            case TEtaEvent::FileProgress:
                eta.FileProgress(e.Index, e.Passes, e.Value, e.AtMs);
                break;
            case TEtaEvent::Finish:
                eta.FileFinished(e.Index, false, e.AtMs);
                break;
            case TEtaEvent::Skip:
                eta.FileFinished(e.Index, true, e.AtMs);
                break;
            case TEtaEvent::Check: {
                const TQueueEtaFigures f = eta.Figures(e.AtMs);
                EXPECT_EQ(f.ElapsedMs, e.AtMs) << "at " << e.AtMs;
                // Values are compared within 2 ms, which leaves room for rounding in the gradual
                // smoothing.
                if (e.Value < 0)
                    EXPECT_FALSE(f.HasEstimate()) << "at " << e.AtMs << ": " << f.RemainingMs;
                else
                    EXPECT_NEAR(double(f.RemainingMs), double(e.Value), 2.0) << "at " << e.AtMs;
                break;
            }
            }
        }
    }
}

TEST(QueueEta, CountsFinishedFiles)
{
    TQueueEta eta;
    eta.Start({Item(1000), Item(1000), Item(1000)}, 0);
    // The skipped file counts in FilesDone but leaves the total work: TotalWork is 2000 of the
    // 3000, and DoneWork holds only the finished file's 1000.
    eta.FileFinished(0, true, 10);
    eta.FileStarted(1, 0, 1, 20);
    eta.FileFinished(1, false, 30);
    eta.FileFinished(1, false, 40);  // reported twice: counted once
    const TQueueEtaFigures f = eta.Figures(50);
    EXPECT_EQ(f.FilesDone, 2);
    EXPECT_EQ(f.FileCount, 3);
    EXPECT_DOUBLE_EQ(eta.TotalWork(), 2000.0);
    EXPECT_DOUBLE_EQ(eta.DoneWork(), 1000.0);
}

// Analyses that arrive during a run replace the entries not started yet: a
// length now known, a file now split into two chapters. The finished file
// keeps its place and its work.
TEST(QueueEta, QueuedEntriesFollowAnalysesThatArriveDuringTheRun)
{
    TQueueEta eta;
    eta.Start({Item(1000), Item(0), Item(0)}, 0);
    eta.FileStarted(0, 0, 1, 10);
    eta.FileFinished(0, false, 20);
    // The list describes the whole queue from the start. The finished entry 0 keeps its own 1000
    // instead of the list's 5000, and the list's last three entries replace the two queued ones,
    // which makes four files.
    eta.ReplaceQueued(1, {Item(5000), Item(3000), Item(400), Item(600)});
    const TQueueEtaFigures f = eta.Figures(30);
    EXPECT_EQ(f.FileCount, 4);
    EXPECT_EQ(f.FilesDone, 1);
    EXPECT_DOUBLE_EQ(eta.TotalWork(), 1000.0 + 3000.0 + 400.0 + 600.0);
    EXPECT_DOUBLE_EQ(eta.DoneWork(), 1000.0);
    // The file under way keeps its entry.
    eta.FileStarted(1, 0, 1, 40);
    // A replacement now starts after the file under way, so the count stays 4 instead of shrinking
    // to 3.
    eta.ReplaceQueued(1, {Item(1), Item(1), Item(1)});
    EXPECT_EQ(eta.Figures(50).FileCount, 4);
}

TEST(QueueEta, QueueItemsAreTheCheckedRowsWithLengthAndSize)
{
    TFileListModel model;
    QList<TFileListRow> rows(3);
    rows[0].Active = true;
    // A length of 61500.4 ms becomes the whole 61500 in the queue item.
    rows[0].Duration = 61500.4;
    rows[0].Size = 5 * kMB;
    rows[1].Active = false;  // unchecked: not in the queue
    rows[1].Duration = 1000;
    rows[2].Active = true;   // a chapter row: its chapter's length and share
    rows[2].FileType = 1;
    rows[2].Duration = 20000;
    rows[2].Size = kMB;
    model.AppendRows(rows);
    EXPECT_EQ(QueueItemsOf(model, 2).size(), 1);  // the run's rows only
    const QList<TQueueItem> items = QueueItemsOf(model);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].DurationMs, 61500);
    EXPECT_EQ(items[0].SizeBytes, 5 * kMB);
    EXPECT_EQ(items[1].DurationMs, 20000);
    EXPECT_EQ(items[1].SizeBytes, kMB);
}

TEST(QueueEta, Text)
{
    const TProgressModuleStrings& texts = Lang().Progress;
    TQueueEtaFigures f;
    // Elapsed time drops its fraction, so 65999 ms reads 00:01:05. Time left rounds up, so 190000
    // reads 00:03:10 and 400 reads 00:00:01.
    f.ElapsedMs = 65999;
    f.RemainingMs = 190000;
    EXPECT_EQ(QueueEtaText(f, texts), "00:01:05 elapsed, about 00:03:10 left");
    // The time left is rounded up: it reads zero only at the very end.
    f.RemainingMs = 400;
    EXPECT_EQ(QueueEtaText(f, texts), "00:01:05 elapsed, about 00:00:01 left");
    f.RemainingMs = 0;
    EXPECT_EQ(QueueEtaText(f, texts), "00:01:05 elapsed, about 00:00:00 left");
    // A negative RemainingMs means no estimate, and the text says the time left is still being
    // estimated.
    f.RemainingMs = -1;
    EXPECT_EQ(QueueEtaText(f, texts), "00:01:05 elapsed, estimating the time left");
}
