// The progress window: labels, stacked bar and output area fed by reports,
// its settings, and the window as the reporter of a real conversion run.
#include "common/ConversionFixtures.h"
#include "common/TestMedia.h"

#include "config/AppParams.h"
#include "app/SettingsFile.h"
#include "lang/AppStrings.h"
#include "run/ConsoleNoise.h"
#include "run/ProgressScan.h"
#include "ui/controls/StackedProgressBar.h"
#include "ui/run/FormProgress.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QString StatsLine(int seconds)
{
    return QStringLiteral("frame=  123 fps= 45 q=28.0 size=    1024kB time=00:00:%1.00 bitrate=1638.4kbits/s speed=1.84x")
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// The colour the bar paints in the middle of its filled part.
QColor FillColor(TStackedProgressBar* bar)
{
    const QImage img = bar->grab().toImage();
    const int x = qMax(2, bar->width() * bar->Position() / 100 / 4);
    return img.pixelColor(x, img.height() / 2);
}

QColor Mix(const QColor& a, const QColor& b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

}  // namespace

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lang().SetEN();
        InitAppParams(params, QDir::tempPath());
        params.ScrollProgressToBottom = true;
    }
    TAppParams params;
};

// A run reported at 50, 75 and 95 per cent: every label, the caption, the
// bar with its colour level (changing at 70 and 90), the output area without
// noise and with the statistics line rewritten in place; the end of the run.
TEST_F(ProgressWindowTest, ReportsFillLabelsBarAndOutput)
{
    TFormProgress w;
    w.SetParams(&params);
    w.SetCloseAfterConversion(true);
    TRunFileInfo file;
    file.Row = 4;
    file.FileNo = 1;
    file.CheckedCount = 3;
    file.Input = QStringLiteral("/media/in put.mkv");
    file.Output = QStringLiteral("/out/in put.mp4");
    file.DurationSec = 100;
    TProgressRunInfo run;
    run.CurrentFileNo = 1;
    run.CheckedCount = 3;
    run.DurationSec = 100;
    run.FrameCount = 4567;
    run.AppTitle = QStringLiteral("Vexlor 1.2  [64-bit]");
    QString appTitle;
    QObject::connect(&w, &TFormProgress::AppTitleChanged, [&](const QString& t) { appTitle = t; });

    w.RunStarted(3, false);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.AbortButton()->text(), QStringLiteral("Abort"));
    w.FileStarted(file);
    EXPECT_EQ(w.InputFileLabel()->text(), QDir::toNativeSeparators(file.Input));
    EXPECT_EQ(w.FileCountLabel()->text(), QStringLiteral("Converting file: 1 / 3"));
    w.PassStarted(file);
    EXPECT_EQ(w.OutputFileLabel()->text(), QDir::toNativeSeparators(file.Output));
    EXPECT_TRUE(w.OutputFileLabel()->font().bold());

    QStringList console;
    auto feed = [&](const QString& line, bool replaced) {
        if (replaced)
            console.last() = line;
        else
            console << line;
        w.OutputLine(line, replaced);
    };
    feed(QStringLiteral("ffmpeg version 5.1.6 Copyright (c) 2000-2024"), false);
    feed(QStringLiteral("Input #0, matroska,webm, from 'in put.mkv':"), false);
    feed(QStringLiteral("Press [q] to stop, [?] for help"), false);

    struct Step {
        int Percent;
        int Level;
    };
    bool first = true;
    QColor previous;
    for (const Step s : {Step{50, 0}, Step{75, 1}, Step{95, 2}}) {
        SCOPED_TRACE(s.Percent);
        feed(StatsLine(s.Percent), !first);
        first = false;
        w.Progress(ScanProgressLines(console, run, Lang().Progress), file);
        EXPECT_EQ(w.ProgressBar()->Position(), s.Percent);
        EXPECT_EQ(w.ProgressBar()->Level(), s.Level);
        const TStackedProgressBarColors& c = w.ProgressBar()->Colors();
        const size_t lvl = size_t(s.Level);
        EXPECT_TRUE(Near(FillColor(w.ProgressBar()), Mix(c.LevelStart[lvl], c.LevelEnd[lvl]), 12))
            << FillColor(w.ProgressBar()).name().toStdString();
        EXPECT_NE(FillColor(w.ProgressBar()), previous);
        previous = FillColor(w.ProgressBar());
        EXPECT_EQ(w.TimeLabel()->text(), QStringLiteral("00:00:%1.00 / 00:01:40").arg(s.Percent));
        EXPECT_EQ(w.StatusLabel()->text(),
                  QStringLiteral("Converting file: 1 / 3  ::::  Speed: 45 frames/sec  ::::  Frame: 123 / ~4567  ::::  "
                                 "Complete: %1 %")
                      .arg(s.Percent));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Progress: %1% (1 / 3)").arg(s.Percent));
        EXPECT_EQ(appTitle, QStringLiteral("1 / 3  ::::  %1% Vexlor 1.2  [64-bit]").arg(s.Percent));
    }
    // The level boundaries themselves.
    for (const auto& [percent, level] : {std::pair{69, 0}, {70, 1}, {89, 1}, {90, 2}, {100, 2}})
        EXPECT_EQ(TStackedProgressBar::LevelOf(percent), level) << percent;
    EXPECT_EQ(w.SizeLabel()->text(), QStringLiteral("1.00 MB"));
    EXPECT_EQ(w.BitrateLabel()->text(), QStringLiteral("1638.4 kbits/s"));
    EXPECT_EQ(w.SpeedLabel()->text(), QStringLiteral("1.84x"));
    // Noise lines are left out; the statistics line is one line, rewritten.
    EXPECT_EQ(w.OutputText(), QStringLiteral("Input #0, matroska,webm, from 'in put.mkv':\n") + StatsLine(95));

    // A frozen refresh changes nothing.
    TProgressSnapshot frozen;
    frozen.bFrozen = true;
    w.Progress(frozen, file);
    EXPECT_EQ(w.ProgressBar()->Position(), 95);

    w.StatusText(QStringLiteral("Done"), TRunStatusKind::OK);
    EXPECT_EQ(w.StatusLabel()->text(), QStringLiteral("Done"));
    EXPECT_NE(w.StatusLabel()->palette().color(QPalette::WindowText),
              w.palette().color(QPalette::WindowText));
    TRunSummary summary;
    summary.CheckedCount = 3;
    summary.Converted = 3;
    w.RunFinished(summary);
    EXPECT_EQ(w.AbortButton()->text(), QStringLiteral("Close"));
    EXPECT_FALSE(w.isVisible());  // close after conversion
    EXPECT_TRUE(appTitle.isEmpty());
}

// With the output hidden the area shows "Please wait..." until FFmpeg's
// closing summary arrives; unhiding shows the lines at once.
TEST_F(ProgressWindowTest, HiddenOutputWaitsForTheSummary)
{
    TFormProgress w;
    w.SetParams(&params);
    w.SetShowOnRun(false);
    w.SetHideEncoderOutput(true);
    TRunFileInfo file;
    file.FileNo = 1;
    file.CheckedCount = 1;
    file.DurationSec = 100;
    TProgressRunInfo run;
    run.CurrentFileNo = 1;
    run.CheckedCount = 1;
    run.DurationSec = 100;
    w.RunStarted(1, false);
    w.FileStarted(file);
    w.PassStarted(file);
    QStringList console{QStringLiteral("Output #0, mp4, to 'x.mp4':"), StatsLine(10)};
    for (const QString& l : console)
        w.OutputLine(l, false);
    w.Progress(ScanProgressLines(console, run, Lang().Progress), file);
    EXPECT_EQ(w.OutputText(), QStringLiteral("Please wait..."));

    console << QStringLiteral("video:100kB audio:10kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: 1.2%");
    w.OutputLine(console.last(), false);
    const TProgressSnapshot snap = ScanProgressLines(console, run, Lang().Progress);
    ASSERT_TRUE(snap.bFinalSummary);
    w.Progress(snap, file);
    EXPECT_EQ(w.OutputText(), console.join(QLatin1Char('\n')));

    TFormProgress w2;
    w2.SetParams(&params);
    w2.SetShowOnRun(false);
    w2.SetHideEncoderOutput(true);
    w2.RunStarted(1, false);
    w2.PassStarted(file);
    w2.OutputLine(console.first(), false);
    EXPECT_EQ(w2.OutputText(), QStringLiteral("Please wait..."));
    w2.HideOutputCheck()->setChecked(false);
    EXPECT_EQ(w2.OutputText(), console.first());
}

// The output area is refreshed in batches; whatever the mix of new lines,
// rewritten lines and noise, and wherever a refresh falls, it ends up with
// exactly the shown lines in order.
TEST_F(ProgressWindowTest, BatchedOutputMatchesTheLines)
{
    TFormProgress w;
    w.SetParams(&params);
    w.SetShowOnRun(false);
    w.RunStarted(1, false);
    QRandomGenerator rng(12345);
    QStringList raw;
    const QStringList pool{QStringLiteral("plain line"), QStringLiteral("Press [q] to stop"), QStringLiteral("   "),
                           QStringLiteral("frame= 1 fps=1 size= 1kB time=00:00:01.00 bitrate=1kbits/s speed=1x"),
                           QStringLiteral("[matroska @ 0x1] something")};
    for (int i = 0; i < 3000; ++i) {
        const bool replace = !raw.isEmpty() && rng.bounded(3) == 0;
        const QString line = pool.at(int(rng.bounded(pool.size()))) + QString::number(i % 7 == 0 ? i : 0);
        if (replace)
            raw.last() = line;
        else
            raw << line;
        w.OutputLine(line, replace);
        if (rng.bounded(50) == 0)
            w.FlushOutput();
        if (i == 1500) {
            // A new pass starts with an empty area.
            w.PassStarted(TRunFileInfo());
            raw.clear();
            EXPECT_EQ(w.OutputText(), QString());
        }
    }
    QStringList shown;
    for (const QString& l : raw)
        if (!IsConsoleNoiseLine(l))
            shown << l;
    EXPECT_EQ(w.OutputText(), shown.join(QLatin1Char('\n')));

    // The noise-filtered lines of the run's end replace the area.
    w.OutputArea({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(w.OutputText(), QStringLiteral("a\nb"));
}

// [PROGRESS] is read when the file exists (missing keys keep the current
// state); the auto-scroll flag goes to the parameters; the window's state
// comes back for saving.
// Two files converting at once get a line each; the end of the run says how
// the batch went, with the batch's bar full.
TEST_F(ProgressWindowTest, SeveralRunningFilesAndTheEndOfTheBatch)
{
    TFormProgress w;
    w.SetParams(&params);
    w.SetCloseAfterConversion(false);
    TRunFileInfo a;
    a.Row = 0;
    a.FileNo = 1;
    a.CheckedCount = 5;
    a.Input = QStringLiteral("/media/first.mkv");
    a.DurationSec = 100;
    TRunFileInfo b = a;
    b.Row = 1;
    b.FileNo = 2;
    b.Input = QStringLiteral("/media/second.mkv");
    w.RunStarted(5, false);
    w.FileStarted(a);
    w.PassStarted(a);
    EXPECT_TRUE(w.RunningLabel()->isHidden());  // one at a time: the labels above say it all
    w.FileStarted(b);
    w.PassStarted(b);
    TProgressSnapshot snap;
    snap.Percent = 42;
    snap.bSpeedFound = true;
    snap.SpeedText = QStringLiteral("3.1x");
    w.Progress(snap, b);
    EXPECT_FALSE(w.RunningLabel()->isHidden());
    EXPECT_EQ(w.RunningLabel()->text(), QStringLiteral("first.mkv\nsecond.mkv  42%  3.1x"));
    TQueueEtaFigures figures;
    figures.ElapsedMs = 30000;
    figures.RemainingMs = 90000;
    figures.FilesDone = 1;
    figures.FileCount = 5;
    QStringList summaries;
    QObject::connect(&w, &TFormProgress::BatchSummaryChanged, [&](const QString& s) { summaries << s; });
    w.QueueProgress(figures);
    EXPECT_EQ(w.BatchBar()->value(), 25);
    if (const QString grabDir = qEnvironmentVariable("VEXLOR_GRAB_DIR"); !grabDir.isEmpty()) {
        w.show();
        QCoreApplication::processEvents();
        w.grab().save(QDir(grabDir).filePath(QStringLiteral("FormProgress-TwoRunning.png")));
    }
    // The tray's tooltip sums the batch up: its percentage and both files.
    ASSERT_FALSE(summaries.isEmpty());
    EXPECT_TRUE(summaries.last().startsWith(QStringLiteral("Vexlor: 25%\nfirst.mkv\nsecond.mkv  42%  3.1x\n")))
        << summaries.last().toStdString();
    w.FileEnded(a, QStringLiteral("Done"), TRunStatusKind::OK);
    EXPECT_TRUE(w.RunningLabel()->isHidden());

    TRunSummary summary;
    summary.CheckedCount = 5;
    summary.Converted = 3;
    summary.Failed = 1;
    summary.Skipped = 1;
    w.RunFinished(summary);
    EXPECT_EQ(w.FileCountLabel()->text(), QStringLiteral("Conversion finished: 3 done, 1 skipped, 1 failed"));
    EXPECT_EQ(w.BatchBar()->value(), 100);
    EXPECT_FALSE(w.PauseButton()->isEnabled());
    EXPECT_FALSE(w.PauseAction()->isEnabled());
    EXPECT_EQ(summaries.last(), QString());
}

TEST_F(ProgressWindowTest, SettingsAreReadAndCollected)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TFormProgress w;
    w.SetParams(&params);
    // As the core loads the section for the window: over the current state.
    const auto load = [this, &w](const QString& iniName) {
        TProgressSettings s;
        w.CollectSettings(s);
        if (LoadProgressSettings(iniName, s, params))
            w.ApplySettings(s);
    };
    EXPECT_TRUE(w.IsCloseAfterConversion());  // default
    load(dir.filePath(QStringLiteral("missing.ini")));
    EXPECT_TRUE(w.IsCloseAfterConversion());
    EXPECT_TRUE(params.ScrollProgressToBottom);

    const QString ini = dir.filePath(QStringLiteral("Vexlor.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[PROGRESS]\r\nDontShowEncoderOutput=1\r\nCloseAfterConversion=0\r\nWidth=700\r\nHeight=350\r\n"
            "AutoScrollMemoToBottom=0\r\n");
    f.close();
    load(ini);
    EXPECT_TRUE(w.HideEncoderOutput());
    EXPECT_FALSE(w.IsCloseAfterConversion());
    EXPECT_FALSE(w.CloseAfterConversion());
    EXPECT_EQ(w.size(), QSize(700, 350));
    EXPECT_FALSE(params.ScrollProgressToBottom);

    // Too small a size is raised to the minimum.
    TProgressSettings small;
    small.Width = 100;
    small.Height = 100;
    w.ApplySettings(small);
    EXPECT_GE(w.width(), 600);
    EXPECT_GE(w.height(), 300);

    TProgressSettings out;
    w.SetHideEncoderOutput(false);
    w.SetCloseAfterConversion(true);
    w.resize(800, 400);
    w.CollectSettings(out);
    EXPECT_FALSE(out.DontShowEncoderOutput);
    EXPECT_TRUE(out.CloseAfterConversion);
    EXPECT_EQ(out.Width, 800);
    EXPECT_EQ(out.Height, 400);
}

// The texts come from the string table.
// The queue line shows the figures of the job and ticks on between them
// (ffmpeg may print nothing for a while); it stops with the run.
TEST_F(ProgressWindowTest, QueueLineCountsOnBetweenReports)
{
    TFormProgress w;
    w.SetParams(&params);
    w.SetCloseAfterConversion(false);
    w.RunStarted(2, false);
    EXPECT_TRUE(w.QueueLabel()->text().isEmpty());
    TQueueEtaFigures f;
    f.ElapsedMs = 5200;
    w.QueueProgress(f);
    EXPECT_EQ(w.QueueLabel()->text(), QStringLiteral("00:00:05 elapsed, estimating the time left"));
    f.ElapsedMs = 6000;
    f.RemainingMs = 60000;
    w.QueueProgress(f);
    const QString shown = w.QueueLabel()->text();
    EXPECT_EQ(shown, QStringLiteral("00:00:06 elapsed, about 00:01:00 left"));

    // No report for a while: elapsed counts up, the time left down.
    ASSERT_TRUE(WaitFor([&] { return w.QueueLabel()->text() != shown; }, 5000));
    const QString later = w.QueueLabel()->text();
    EXPECT_TRUE(later.startsWith(QStringLiteral("00:00:07 elapsed, about 00:00:5")) ||
                later.startsWith(QStringLiteral("00:00:08 elapsed, about 00:00:5")))
        << later.toStdString();

    // The end of the run keeps the last figures and stops the clock.
    w.RunFinished(TRunSummary());
    const QString final = w.QueueLabel()->text();
    EXPECT_FALSE(WaitFor([&] { return w.QueueLabel()->text() != final; }, 1500));
    // A new run starts with an empty line.
    w.RunStarted(1, false);
    EXPECT_TRUE(w.QueueLabel()->text().isEmpty());
    w.RunFinished(TRunSummary());
}

TEST_F(ProgressWindowTest, SetLangAppliesTheTable)
{
    TFormProgress w;
    w.SetParams(&params);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Conversion"));
    EXPECT_EQ(w.AbortButton()->text(), QStringLiteral("Close"));
    Lang().Progress.Caption = QStringLiteral("Umwandlung");
    Lang().Progress.chHideEncoderOutput = QStringLiteral("Ausgabe verbergen");
    Lang().Main.Close = QStringLiteral("Schliessen");
    w.SetLang();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Umwandlung"));
    EXPECT_EQ(w.HideOutputCheck()->text(), QStringLiteral("Ausgabe verbergen"));
    EXPECT_EQ(w.AbortButton()->text(), QStringLiteral("Schliessen"));
    Lang().SetEN();
}

// The window as the reporter of real runs: a remux shows its files and ends
// with "Done"; the abort button stops a long conversion.
TEST_F(ProgressWindowTest, RealRunAndAbortButton)
{
    if (TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    using namespace ConversionFixtures;
    {
        TJobRig rig;
        const QString input = rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("short.mkv"));
        rig.AddRow(input);
        rig.SetRemux();
        TFormProgress w;
        w.SetParams(&rig.Params);
        w.SetJob(rig.Job.get());
        w.SetNextReporter(&rig.Reporter);
        ASSERT_TRUE(rig.Job->Start(&w));
        ASSERT_TRUE(WaitFor([&] { return rig.Reporter.Finished > 0; }, 60000));
        EXPECT_EQ(rig.Status(0), QStringLiteral("Done"));
        EXPECT_EQ(w.InputFileLabel()->text(), QDir::toNativeSeparators(input));
        EXPECT_TRUE(w.OutputFileLabel()->text().endsWith(QStringLiteral(".mp4")));
        EXPECT_EQ(w.StatusLabel()->text(), QStringLiteral("Done"));
        EXPECT_EQ(w.ProgressBar()->Position(), rig.Reporter.MaxPercent);
        EXPECT_TRUE(w.OutputText().contains(QStringLiteral("Output #0")));
        EXPECT_EQ(w.AbortButton()->text(), QStringLiteral("Close"));
        EXPECT_FALSE(w.isVisible());
        // The job's queue figures reached the window: the queue is done.
        EXPECT_TRUE(w.QueueLabel()->text().endsWith(QStringLiteral(" elapsed, about 00:00:00 left")))
            << w.QueueLabel()->text().toStdString();
    }
    {
        const QString longSource = LongSource();
        ASSERT_FALSE(longSource.isEmpty());
        TJobRig rig;
        rig.AddRow(rig.CopyIn(longSource, QStringLiteral("long.mkv")));
        TFormProgress w;
        w.SetParams(&rig.Params);
        w.SetJob(rig.Job.get());
        w.SetNextReporter(&rig.Reporter);
        w.SetCloseAfterConversion(false);
        bool clicked = false;
        rig.Reporter.OnProgress = [&](const TProgressSnapshot& snap) {
            if (!clicked && snap.bTimeFound) {
                clicked = true;
                w.AbortButton()->click();
            }
        };
        ASSERT_TRUE(rig.Job->Start(&w));
        ASSERT_TRUE(WaitFor([&] { return rig.Reporter.Finished > 0; }, 60000));
        EXPECT_TRUE(clicked);
        EXPECT_EQ(rig.Status(0), QStringLiteral("Aborted"));
        EXPECT_EQ(w.StatusLabel()->text(), QStringLiteral("Aborted"));
        EXPECT_TRUE(rig.Reporter.Summary.bAborted);
        EXPECT_EQ(w.AbortButton()->text(), QStringLiteral("Close"));
        EXPECT_TRUE(w.isVisible());  // close after conversion is off
        // Without a run the button closes the window.
        w.AbortButton()->click();
        EXPECT_FALSE(w.isVisible());
    }
}
