/*
 * Turns the footer totals into the captions drawn under the columns. FooterFromSums clears the ten
 * footer cells it owns, then fills counts, sums and averages from a TFooterSums, leaving empty any
 * cell whose total is not above 0. CalcFooter is the same step fed by one walk over the rows.
 */
#include "filelist/FileListFooter.h"

#include "filelist/FileListText.h"

#include "lang/AppStrings.h"
#include "support/NumberText.h"
#include "support/TimeText.h"

#include <limits>

using namespace FileList;

namespace {

// HH:MM:SS of a total that may pass the 32-bit range (hundreds of hours).
QString LongClockText(qint64 ms)
{
    // Totals that fit in an int go through the usual clock formatter; longer ones are formatted
    // here.
    if (ms <= std::numeric_limits<int>::max())
        return MsToClockText(static_cast<int>(ms), true);
    // Rounds half a second up: 8,000,000,499 ms gives 8,000,000 s, printed as "2222:13:20". The
    // hours field widens past two digits as needed.
    const qint64 secs = (ms + 500) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg((secs % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

// "AVG  2510.00": the average of a sum (in units per value) over a count;
// nothing when no value was above 0.
QString AverageText(quint64 sum, qint64 count, double unitsPerValue, int decimals, const TAppStrings& lang)
{
    // The sum is viewed as signed, so a total that is 0, or one too large to read as positive,
    // leaves the cell empty.
    const auto total = static_cast<qint64>(sum);
    if (total <= 0 || count <= 0)
        return {};
    // For example, bitrates summing to 7530 over 3 files with unitsPerValue 1 give 2510.00 at two
    // decimals.
    const double average = static_cast<double>(total) / unitsPerValue / static_cast<double>(count);
    return lang.Main.AverageShort + QStringLiteral("  ") + FixedDecimals(average, decimals);
}

}  // namespace

void ClearFooter(TFileListFooter& footer)
{
    // These ten columns are exactly the cells FooterFromSums writes, so the two lists must change
    // together.
    for (int col : {colNo, colActive, colSize, colDuration, colVideoBitrate, colVideoFPS, colVideoBpp,
                    colVideoStreamSize, colAudioBitrate, colAudioStreamSize})
        footer.Captions[static_cast<size_t>(col)].clear();
}

void FooterFromSums(const TFooterSums& sums, const TAppStrings& lang, TFileListFooter& footer)
{
    ClearFooter(footer);
    // An empty list leaves every footer cell blank, including the row and check counts.
    if (sums.Rows <= 0)
        return;
    auto& c = footer.Captions;
    c[colNo] = GroupThousands(sums.Rows);
    c[colActive] = GroupThousands(sums.Checked);
    const auto size = static_cast<qint64>(sums.Size);
    if (size > 0)
        c[colSize] = SizeToText(size, lang.Main.Bytes);
    const auto duration = static_cast<qint64>(sums.DurationUnits);
    if (duration > 0)
        c[colDuration] = LongClockText(RoundHalfEven(static_cast<double>(duration) / TFooterSums::kDurationUnitsPerMs));
    const auto videoStreamSize = static_cast<qint64>(sums.VideoStreamSize);
    if (videoStreamSize > 0)
        c[colVideoStreamSize] = SizeToText(videoStreamSize, lang.Main.Bytes);
    const auto audioStreamSize = static_cast<qint64>(sums.AudioStreamSize);
    if (audioStreamSize > 0)
        c[colAudioStreamSize] = SizeToText(audioStreamSize, lang.Main.Bytes);
    c[colVideoBitrate] = AverageText(sums.VideoBitrate, sums.VideoBitrateCount, 1.0, 2, lang);
    c[colVideoFPS] = AverageText(sums.VideoFpsUnits, sums.VideoFpsCount, TFooterSums::kFpsUnits, 2, lang);
    c[colAudioBitrate] = AverageText(sums.AudioBitrate, sums.AudioBitrateCount, 1.0, 2, lang);
    c[colVideoBpp] = AverageText(sums.VideoBppUnits, sums.VideoBppCount, TFooterSums::kBppUnits, 3, lang);
}

void CalcFooter(const QList<TFileListRow>& rows, const TAppStrings& lang, TFileListFooter& footer)
{
    FooterFromSums(FooterSumsOf(rows), lang, footer);
}
