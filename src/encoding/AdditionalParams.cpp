/*
 * Turns the range boxes into start and end offsets and a duration. A chapter row takes its range
 * from the chapter, narrowed by the boxes; other rows take it from the boxes alone, with -1
 * meaning no start, end or duration. A duration of 0 or more becomes " -t" in seconds, followed by
 * the user's free parameters.
 */
#include "encoding/AdditionalParams.h"

#include "encoding/EncoderControls.h"
#include "encoding/EncodingParams.h"
#include "encoding/IntRange.h"
#include "encoding/RowChapter.h"
#include "support/TimeText.h"

namespace {

int OffsetMs(qint64 h, qint64 m, qint64 s, qint64 ms)
{
    // Sums in 64 bits, then clamps to int: 1 h 2 min 3 s 4 ms gives 3723004.
    return ClampToInt(((h * 3600 + m * 60 + s) * 1000) + ms);
}

QString DurationOption(int ms)
{
    return QStringLiteral(" -t ") + MsToSecondsText(ms, 0);
}

}  // namespace

int TimeStartMs(const TEncoderControls& c)
{
    return OffsetMs(c.udTimeStartH, c.udTimeStartM, c.udTimeStartS, c.udTimeStartMs);
}

int TimeEndMs(const TEncoderControls& c)
{
    return OffsetMs(c.udTimeEndH, c.udTimeEndM, c.udTimeEndS, c.udTimeEndMs);
}

QString GetAdditionalParamsStr(TEncodingParams& ep, int RowIndex, const TEncoderControls& c,
                               const TRowChapter& chapter, bool bPreviewFromPercent)
{
    const int ts = TimeStartMs(c);
    const int te = TimeEndMs(c);
    QString p;

    // Chapter 60000 to 120000 ms, start box 5000 and end box 30000 give start 65000, end 90000 and
    // a duration of 25000.
    if (RowIndex >= 0 && chapter.IsChapter) {
        qint64 start = chapter.StartMs;
        if (c.chTimeStart && ts > 0)
            start += ts;
        qint64 end = chapter.EndMs;
        if (c.chTimeEnd) {
            // The end offset counts from the chapter start, not from the
            // shifted start.
            if (te > 0)
                end = qint64(chapter.StartMs) + te;
            // An end past the chapter is cut back to the chapter end.
            if (chapter.EndMs < end)
                end = chapter.EndMs;
        }
        const qint64 duration = qMax<qint64>(0, end - start);
        ep.StartOffsetMs = ClampToInt(start);
        ep.EndOffsetMs = ClampToInt(end);
        ep.DurationMs = ClampToInt(duration);
        p += DurationOption(ep.DurationMs);
    } else if (!bPreviewFromPercent) {
        ep.DurationMs = -1;
        ep.StartOffsetMs = -1;
        if (c.chTimeStart && ts > 0)
            ep.StartOffsetMs = ts;
        ep.EndOffsetMs = -1;
        if (c.chTimeEnd) {
            ep.EndOffsetMs = te;
            // An end before the start becomes 0, and the duration below then clamps to 0.
            if (ep.StartOffsetMs > 0 && te < ep.StartOffsetMs)
                ep.EndOffsetMs = 0;
            if (ep.EndOffsetMs >= 0) {
                // Without a start the duration equals the end.
                qint64 duration = qint64(ep.EndOffsetMs) - ep.StartOffsetMs;
                // With no start, StartOffsetMs is -1, so the subtraction added 1; taking it away
                // gives end 30000 a duration of 30000.
                if (ep.StartOffsetMs == -1)
                    duration -= 1;
                ep.DurationMs = ClampToInt(qMax<qint64>(0, duration));
            }
        }
        if (ep.DurationMs >= 0)
            p += DurationOption(ep.DurationMs);
    }

    // Each free parameter line is added after one blank, and the final trim drops the leading
    // blank.
    for (const QString& line : c.meParams)
        p += QLatin1Char(' ') + line;
    return p.trimmed();
}
