/*
 * Checks how the progress scanner turns ffmpeg console lines into one snapshot of figures and
 * ready-made texts: frame, fps, size, time, percent, bitrate, speed, and the status, time, title
 * and caption labels. Every check goes through Snapshot, which reads the same lines two ways and
 * demands that both agree. The two ways are the incremental ProgressSnapshot over a TConsoleLines
 * and the full ScanProgressLines over a plain list. The table test covers how single statistics
 * lines are parsed, the texts test covers the composed labels, and further tests cover which line
 * wins and the freezing warning. A randomized replay of edits keeps the two readings in step.
 */
#include "lang/AppStrings.h"
#include "run/ConsoleLines.h"
#include "run/ConsoleNoise.h"
#include "run/ProgressScan.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// Fixed English labels, so the expected status strings below stay the same whatever language the
// program has loaded.
TProgressModuleStrings EnglishTexts()
{
    TProgressModuleStrings t;
    t.ConvertingFile = QStringLiteral("Converting file:");
    t.Conversion_Pass = QStringLiteral("pass");
    t.Conversion_Speed = QStringLiteral("Speed:");
    t.Conversion_FramesPerSecond = QStringLiteral("frames/sec");
    t.Conversion_Frame = QStringLiteral("Frame:");
    t.Conversion_Complete = QStringLiteral("Complete:");
    t.lblProgress = QStringLiteral("Progress:");
    return t;
}

// A run at file 1 of 3 with about 4567 frames; the cases vary only DurationSec, which is the
// divisor of the percentage (elapsed seconds / DurationSec).
TProgressRunInfo RunInfo(qint64 DurationSec)
{
    TProgressRunInfo r;
    r.CurrentFileNo = 1;
    r.CheckedCount = 3;
    r.DurationSec = DurationSec;
    r.FrameCount = 4567;
    r.AppTitle = QStringLiteral("Vexlor 1.2  [64-bit]");
    return r;
}

// Fills the console buffer by appending each line in order, the way the incremental reading is fed
// during a run.
TConsoleLines LinesOf(const QStringList& Lines)
{
    TConsoleLines l;
    for (const QString& s : Lines)
        l.Append(s);
    return l;
}

// Both ways of reading the figures must agree; returns the incremental one.
TProgressSnapshot Snapshot(const QStringList& Lines, const TProgressRunInfo& Run)
{
    const TProgressSnapshot a = ProgressSnapshot(LinesOf(Lines), Run, EnglishTexts());
    const TProgressSnapshot b = ScanProgressLines(Lines, Run, EnglishTexts());
    // Only the texts and flags are compared; the numeric fields such as FrameNumber and Percent
    // are checked on the returned incremental snapshot alone.
    EXPECT_EQ(a.StatusText, b.StatusText);
    EXPECT_EQ(a.TimeLabel, b.TimeLabel);
    EXPECT_EQ(a.SizeText, b.SizeText);
    EXPECT_EQ(a.BitrateText, b.BitrateText);
    EXPECT_EQ(a.SpeedText, b.SpeedText);
    EXPECT_EQ(a.bFrozen, b.bFrozen);
    EXPECT_EQ(a.bFinalSummary, b.bFinalSummary);
    return a;
}

// With a 100 s duration this line gives 5 s elapsed and 5 %, and its 1024kB is shown as "1.00 MB".
const QString kPurposeLine = QStringLiteral(
    "frame=  123 fps= 45 q=28.0 size=    1024kB time=00:00:05.12 bitrate=1638.4kbits/s speed=1.84x");

// One row of expected results; a null QString means that field must be reported as not found, and
// Elapsed -1 means no time was read.
struct TStatsCase {
    const char* Name;
    QString Line;
    qint64 DurationSec;
    qint64 Frame;
    QString Fps;        // null: not found
    QString Size;
    QString Time;
    qint64 Elapsed;
    int Percent;
    QString Bitrate;
    QString Speed;
};

} // namespace

TEST(ProgressScan, ReadsTheStatisticsLine)
{
    const QString N;  // not found
    // Ties round to even: 2.5 s gives 2 and 3.5 s gives 4, and 1 s of 8 s is 12.5 %, which gives
    // 12. The percentage stops at 100 past the duration and stays 0 with duration 0. After
    // "bitrate=N/A" the rest of the line becomes the bitrate text. A time= without a following
    // field counts as not found.
    const TStatsCase cases[] = {
        {"typical line", kPurposeLine, 100, 123, "45", "1.00 MB", "00:00:05.12", 5, 5, "1638.4 kbits/s", "1.84x"},
        {"2.5 s ties to 2", "frame=1 fps=1 size=1kB time=00:00:02.50 bitrate=1kbits/s speed=1x", 100, 1, "1", "1.00 KB",
         "00:00:02.50", 2, 2, "1 kbits/s", "1x"},
        {"3.5 s ties to 4", "frame=1 fps=1 size=1kB time=00:00:03.50 bitrate=1kbits/s speed=1x", 100, 1, "1", "1.00 KB",
         "00:00:03.50", 4, 4, "1 kbits/s", "1x"},
        {"12.5 % ties to 12", "frame=1 fps=1 size=1kB time=00:00:01.00 bitrate=1kbits/s speed=1x", 8, 1, "1", "1.00 KB",
         "00:00:01.00", 1, 12, "1 kbits/s", "1x"},
        {"beyond the duration", "frame=9 fps=9 size=1kB time=01:00:00.00 bitrate=1kbits/s speed=1x", 60, 9, "9", "1.00 KB",
         "01:00:00.00", 3600, 100, "1 kbits/s", "1x"},
        {"bitrate N/A", "frame=5 fps=0.0 q=0.0 size=0kB time=00:00:00.00 bitrate=N/A speed=2.5x", 10, 5, "0.0", " 0 bytes",
         "00:00:00.00", 0, 0, "N/A speed=2.5x", "2.5x"},
        {"size N/A, frame not a number", "frame=abc fps=3 size=N/A time=00:00:04.00 bitrate=N/A speed=N/A", 8, 0, "3", "N/A",
         "00:00:04.00", 4, 50, "N/A speed=N/A", "N/A"},
        {"size without time", "frame=7 fps=2 size=1024kB bitrate=9kbits/s speed=1x", 10, 7, "2", N, N, -1, 0, N, N},
        {"final line with Lsize", "frame=  250 fps=0.0 q=-1.0 Lsize=     157kB time=00:00:10.00 bitrate= 128.6kbits/s speed=  52x",
         20, 250, "0.0", "157.00 KB", "00:00:10.00", 10, 50, "128.6 kbits/s", "52x"},
        {"newer tools write KiB", "frame=1 fps=1 size=    2048KiB time=00:00:01.00 bitrate=1kbits/s speed=1x", 0, 1, "1",
         "2.00 MB", "00:00:01.00", 1, 0, "1 kbits/s", "1x"},
        {"audio only line", "size=     512kB time=00:01:00.00 bitrate= 69.9kbits/s speed= 120x", 120, 0, N, "512.00 KB",
         "00:01:00.00", 60, 50, "69.9 kbits/s", "120x"},
        {"time at the very end", "frame=1 fps=1 size=1kB time=00:00:05.00", 10, 1, "1", "1.00 KB", N, -1, 0, N, N},
    };
    // The line sits between a header and an empty line, so the scanner has to pick it out of
    // ordinary console output.
    for (const TStatsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TProgressSnapshot s = Snapshot({QStringLiteral("Input #0, lavfi"), c.Line, QString()}, RunInfo(c.DurationSec));
        EXPECT_FALSE(s.bFrozen);
        EXPECT_EQ(s.FrameNumber, c.Frame);
        EXPECT_EQ(s.bFpsFound, !c.Fps.isNull());
        EXPECT_EQ(s.FpsText, c.Fps.isNull() ? QString() : c.Fps);
        EXPECT_EQ(s.bSizeFound, !c.Size.isNull());
        EXPECT_EQ(s.SizeText, c.Size.isNull() ? QString() : c.Size);
        EXPECT_EQ(s.bTimeFound, !c.Time.isNull());
        EXPECT_EQ(s.TimeText, c.Time.isNull() ? QString() : c.Time);
        EXPECT_EQ(s.ElapsedSec, c.Elapsed);
        EXPECT_EQ(s.Percent, c.Percent);
        EXPECT_EQ(s.BitrateText, c.Bitrate.isNull() ? QString() : c.Bitrate);
        EXPECT_EQ(s.bSpeedFound, !c.Speed.isNull());
        EXPECT_EQ(s.SpeedText, c.Speed.isNull() ? QString() : c.Speed);
    }
}

TEST(ProgressScan, BuildsStatusAndTitleTexts)
{
    TProgressRunInfo run = RunInfo(100);
    // 123 s of 1000 s is 12.3 %, shown as 12.
    run.DurationSec = 1000;  // 123 s elapsed -> 12 %
    const QString line = QStringLiteral("frame=  123 fps= 45 q=28.0 size=    1024kB time=00:02:03.00 bitrate=1638.4kbits/s speed=1.84x");
    TProgressSnapshot s = Snapshot({line}, run);
    EXPECT_EQ(s.StatusText,
              "Converting file: 1 / 3  ::::  Speed: 45 frames/sec  ::::  Frame: 123 / ~4567  ::::  Complete: 12 %");
    // The label joins ffmpeg's own time text with the run's duration as hh:mm:ss, so 1000 s reads
    // 00:16:40.
    EXPECT_EQ(s.TimeLabel, "00:02:03.00 / 00:16:40");
    EXPECT_EQ(s.AppTitleText, "1 / 3  ::::  12% Vexlor 1.2  [64-bit]");
    EXPECT_EQ(s.CaptionText, "Progress: 12% (1 / 3)");

    // A two-pass run adds "(pass N)" after the file counter.
    run.bTwoPassRun = true;
    run.PassNo = 2;
    s = Snapshot({line}, run);
    EXPECT_EQ(s.StatusText, "Converting file: 1 / 3 (pass 2)  ::::  Speed: 45 frames/sec  ::::  Frame: 123 / ~4567  ::::  "
                            "Complete: 12 %");

    // An audio-only run reduces the status to the file counter, even though the line carries fps
    // and frame figures.
    run.bAudioOnlyRun = true;
    s = Snapshot({line}, run);
    EXPECT_EQ(s.StatusText, "Converting file: 1 / 3");

    // Without a duration the percentage stays 0; the labels are still filled.
    run = RunInfo(0);
    s = Snapshot({line}, run);
    EXPECT_EQ(s.Percent, 0);
    EXPECT_EQ(s.TimeLabel, "00:02:03.00 / 00:00:00");
}

TEST(ProgressScan, OldestLineWinsAndWarningFreezes)
{
    // Of two statistics lines the first one in the list is read, not the latest.
    const QString older = QStringLiteral("frame=10 fps=5 size=1kB time=00:00:02.00 bitrate=1kbits/s speed=1x");
    const QString newer = QStringLiteral("frame=20 fps=6 size=2kB time=00:00:04.00 bitrate=2kbits/s speed=2x");
    TProgressSnapshot s = Snapshot({older, QStringLiteral("log"), newer}, RunInfo(10));
    EXPECT_EQ(s.FrameNumber, 10);
    EXPECT_EQ(s.TimeText, "00:00:02.00");

    // A packet warning anywhere suspends the whole refresh.
    s = Snapshot({older, QStringLiteral("Multiple frames in a packet from stream 1"), newer}, RunInfo(10));
    EXPECT_TRUE(s.bFrozen);
    EXPECT_TRUE(s.StatusText.isEmpty());
    EXPECT_EQ(s.Percent, 0);

    // FFmpeg's closing summary needs both phrases.
    EXPECT_FALSE(Snapshot({QStringLiteral("video:1kB audio:2kB global headers:0kB")}, RunInfo(10)).bFinalSummary);
    // The closing summary is recognized only when both "global headers" and "muxing overhead"
    // appear.
    EXPECT_TRUE(Snapshot({QStringLiteral("video:1kB audio:2kB subtitle:0kB other streams:0kB global headers:0kB "
                                         "muxing overhead: 1.2%")},
                         RunInfo(10))
                    .bFinalSummary);
}

// The kept index must give what a full walk of the list gives after any mix
// of appends, in-place rewrites, deletions and noise filtering.
TEST(ProgressScan, KeptIndexMatchesAFullScanAfterEveryChange)
{
    // The pool mixes statistics lines, a line with an unreadable frame, noise the filter may
    // remove, the freezing warning, and the two closing-summary phrases on separate lines.
    const QStringList pool = {
        QStringLiteral("frame=1 fps=1 size=1kB time=00:00:01.00 bitrate=1kbits/s speed=1x"),
        QStringLiteral("frame=2 fps=2 size=2kB time=00:00:02.00 bitrate=2kbits/s speed=2x"),
        QStringLiteral("size=3kB time=00:00:03.00 bitrate=N/A speed=3x"),
        QStringLiteral("frame=x fps=4"),
        QStringLiteral("Press [q] to stop"),
        QStringLiteral("Multiple frames in a packet from stream 0"),
        QStringLiteral("global headers:0kB"),
        QStringLiteral("muxing overhead: 1%"),
        QStringLiteral("  "),
        QStringLiteral("Stream mapping:"),
    };
    // A fixed seed makes a failing round and step reproducible.
    QRandomGenerator rng(20240506);
    const TProgressRunInfo run = RunInfo(7);
    for (int round = 0; round < 200; ++round) {
        TConsoleLines lines;
        for (int step = 0; step < 40; ++step) {
            const QString s = pool.at(rng.bounded(int(pool.size())));
            // The weights are two fifths appends, one fifth rewrites of the last line, one fifth
            // removals and one fifth noise filtering.
            switch (rng.bounded(5)) {
            case 0:
            case 1:
                lines.Append(s);
                break;
            case 2:
                lines.ReplaceLast(s);
                break;
            case 3:
                if (!lines.IsEmpty())
                    lines.RemoveAt(rng.bounded(lines.Count()));
                break;
            default:
                FilterConsoleNoise(lines);
                break;
            }
            // Comparing after every single change makes a missed update of the kept index fail at
            // the step that caused it.
            const TProgressSnapshot a = ProgressSnapshot(lines, run, EnglishTexts());
            const TProgressSnapshot b = ScanProgressLines(lines.Lines(), run, EnglishTexts());
            ASSERT_EQ(a.bFrozen, b.bFrozen);
            ASSERT_EQ(a.StatusText, b.StatusText) << "round " << round << " step " << step;
            ASSERT_EQ(a.TimeLabel, b.TimeLabel);
            ASSERT_EQ(a.SizeText, b.SizeText);
            ASSERT_EQ(a.BitrateText, b.BitrateText);
            ASSERT_EQ(a.SpeedText, b.SpeedText);
            ASSERT_EQ(a.bFinalSummary, b.bFinalSummary);
        }
    }
}
