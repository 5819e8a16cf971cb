// Throughput of the console runner with the progress scan and the noise
// filter run after every line, as a conversion does. A child (cat of a
// generated file) prints log lines ended by LF mixed with statistics lines
// ended by a bare CR, so the collected list grows to more than 200,000 lines.
// The cost per line near 1,000 collected lines is compared with the cost near
// 200,000: it must not grow with the list.
//
// Usage: RunnerBench [iterations]   (default 110000: 330,000 output lines)
#include "lang/AppStrings.h"
#include "run/ConsoleNoise.h"
#include "run/ConsoleRunner.h"
#include "run/ProgressScan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Cost of the lines handled while the list held [From, From + Span) lines.
struct TWindow {
    int From = 0;
    int Span = 5000;
    qint64 Lines = 0;
    qint64 HandlerNs = 0;   // filter + snapshot
    qint64 FirstWallNs = -1;
    qint64 LastWallNs = -1;

    bool Covers(int Count) const { return Count >= From && Count < From + Span; }
    void Print(const char* Label) const
    {
        if (Lines == 0) {
            std::printf("  %-28s no lines\n", Label);
            return;
        }
        const double wall = Lines > 1 ? double(LastWallNs - FirstWallNs) / double(Lines - 1) : 0.0;
        std::printf("  %-28s %7lld lines  handler %8.0f ns/line  wall %8.0f ns/line\n", Label,
                    static_cast<long long>(Lines), double(HandlerNs) / double(Lines), wall);
    }
};

QString WriteOutput(const QString& Path, int Iterations)
{
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    QByteArray chunk;
    for (int i = 0; i < Iterations; ++i) {
        const int sec = i / 25;
        chunk += "[libx264 @ 0x5581c0] frame " + QByteArray::number(i) + " slice decided, qp=23\n";
        chunk += "[mp4 @ 0x5581c1] packet " + QByteArray::number(i) + " written to output stream 0\n";
        chunk += "frame=" + QByteArray::number(i).rightJustified(6, ' ') + " fps= 48 q=28.0 size=" +
                 QByteArray::number(i * 3).rightJustified(9, ' ') + "kB time=" +
                 QByteArray::number(sec / 3600).rightJustified(2, '0') + ":" +
                 QByteArray::number(sec / 60 % 60).rightJustified(2, '0') + ":" +
                 QByteArray::number(sec % 60).rightJustified(2, '0') + ".00 bitrate=1638.4kbits/s speed=1.92x    \r";
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    return Path;
}

void RunOnce(const QString& File, bool bEventDriven, int Iterations)
{
    TConsoleRunner runner;
    TProgressModuleStrings texts;
    texts.ConvertingFile = QStringLiteral("Converting file:");
    TProgressRunInfo run;
    run.CurrentFileNo = 1;
    run.CheckedCount = 1;
    run.DurationSec = Iterations / 25 + 1;

    TWindow early{1000};
    TWindow late{200000};
    qint64 lines = 0;
    int lastPercent = 0;
    QElapsedTimer wall;
    QElapsedTimer handler;
    QObject::connect(&runner, &TConsoleRunner::LineReady, [&](int, bool) {
        ++lines;
        handler.start();
        TConsoleLines& collected = runner.ConsoleLines();
        FilterConsoleNoise(collected);
        const TProgressSnapshot snap = ProgressSnapshot(collected, run, texts);
        lastPercent = snap.Percent;
        const qint64 spent = handler.nsecsElapsed();
        const int count = collected.Count();
        for (TWindow* w : {&early, &late})
            if (w->Covers(count)) {
                ++w->Lines;
                w->HandlerNs += spent;
                const qint64 now = wall.nsecsElapsed();
                if (w->FirstWallNs < 0)
                    w->FirstWallNs = now;
                w->LastWallNs = now;
            }
    });

    wall.start();
    quint32 code = 0;
    if (bEventDriven) {
        QEventLoop loop;
        QObject::connect(&runner, &TConsoleRunner::Finished, &loop, &QEventLoop::quit);
        if (!runner.Start(QStringLiteral("/bin/cat"), {File})) {
            std::printf("cannot start: %s\n", qPrintable(runner.LastResult().ErrorText));
            return;
        }
        loop.exec();
        code = runner.LastResult().ExitCode;
    } else {
        code = runner.RunToEnd(QStringLiteral("/bin/cat"), {File}).ExitCode;
    }
    const double totalMs = double(wall.nsecsElapsed()) / 1e6;

    std::printf("%s run: exit %u, %lld lines handled, %d collected, last percent %d\n",
                bEventDriven ? "event-driven" : "blocking", code, static_cast<long long>(lines),
                runner.ConsoleLines().Count(), lastPercent);
    std::printf("  total %.1f ms, %.0f ns per line overall\n", totalMs, totalMs * 1e6 / double(qMax<qint64>(1, lines)));
    early.Print("at 1,000-6,000 collected:");
    late.Print("at 200,000-205,000:");

    // For contrast: one walk of the whole list, as a full re-scan per line would cost.
    QElapsedTimer scan;
    scan.start();
    const TProgressSnapshot full = ScanProgressLines(runner.ConsoleLines().Lines(), run, texts);
    std::printf("  one full re-scan of all %d lines: %.1f ms (percent %d)\n", runner.ConsoleLines().Count(),
                double(scan.nsecsElapsed()) / 1e6, full.Percent);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int iterations = argc > 1 ? QByteArray(argv[1]).toInt() : 110000;
    QTemporaryDir dir;
    const QString file = WriteOutput(dir.filePath(QStringLiteral("ffmpeg-output.txt")), iterations);
    if (file.isEmpty()) {
        std::printf("cannot write the output file\n");
        return 1;
    }
    std::printf("child output: %d statistics lines (CR) and %d log lines (LF), %lld bytes\n", iterations,
                2 * iterations, static_cast<long long>(QFile(file).size()));
    // Twice each: the figures of a loaded machine vary from run to run.
    for (int round = 0; round < 2; ++round) {
        RunOnce(file, false, iterations);
        RunOnce(file, true, iterations);
    }
    return 0;
}
