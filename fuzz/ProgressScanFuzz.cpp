// Random bytes as a child's output: cut into lines, collected, filtered for
// noise and read for progress. The kept progress index must always agree with
// a full scan of the list. The full scan walks every line, so it runs after
// the 1st, 2nd, 4th, 8th... line and at the end: linear in the input, as the
// code under test is.
#include "lang/AppStrings.h"
#include "run/ConsoleLines.h"
#include "run/ConsoleNoise.h"
#include "run/LineCutter.h"
#include "run/ProgressScan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <algorithm>

namespace {

void Check(const TConsoleLines& Lines, const TProgressRunInfo& Run, const TProgressModuleStrings& Texts)
{
    const TProgressSnapshot a = ProgressSnapshot(Lines, Run, Texts);
    const TProgressSnapshot b = ScanProgressLines(Lines.Lines(), Run, Texts);
    if (a.bFrozen != b.bFrozen || a.StatusText != b.StatusText || a.TimeLabel != b.TimeLabel || a.SizeText != b.SizeText
        || a.BitrateText != b.BitrateText || a.SpeedText != b.SpeedText || a.Percent != b.Percent
        || a.bFinalSummary != b.bFinalSummary || a.Percent < 0 || a.Percent > 100)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    TLineRules rules;
    rules.bLineFeedEndsLine = data[0] & 1;
    const bool filter = data[0] & 2;
    TProgressRunInfo run;
    run.DurationSec = data[1];
    run.CurrentFileNo = 1;
    run.CheckedCount = 2;
    run.bTwoPassRun = data[0] & 4;
    run.bAudioOnlyRun = data[0] & 8;
    const size_t chunk = 1 + data[2] % 64;
    data += 3;
    size -= 3;

    TProgressModuleStrings texts;
    texts.ConvertingFile = QStringLiteral("Converting file:");
    texts.Conversion_Complete = QStringLiteral("Complete:");

    TConsoleLines lines;
    TLineCutter cutter(rules);
    int flushes = 0;
    const auto onFlush = [&](const QString& line, bool bNew) {
        lines.AddFlushed(line, bNew);
        (void)ParseStatsLine(line);
        ++flushes;
        if (filter && (flushes % 3) == 0)
            FilterConsoleNoise(lines);
        if ((flushes & (flushes - 1)) == 0)
            Check(lines, run, texts);
    };
    for (size_t at = 0; at < size; at += chunk)
        cutter.Feed(reinterpret_cast<const char*>(data) + at, qsizetype(std::min(chunk, size - at)), onFlush);
    cutter.Finish(onFlush);
    FilterConsoleNoise(lines);
    Check(lines, run, texts);
    QStringList copy = lines.Lines();
    FilterConsoleNoise(copy);
    if (copy != lines.Lines())
        std::abort();
    return 0;
}
