/*
 * Keeps the footer totals of the file list as exact wrapping unsigned integers. Adding or removing
 * rows in any order therefore ends at the same totals as one walk. All three entry points run
 * through Accumulate with sign +1 or -1, so the incremental and full paths add exactly the same
 * shares. Reals are turned into integers by FixedUnits before summing. RemoveFooterRow relies on
 * the row holding the values it had when added.
 */
#include "filelist/FooterSums.h"

#include "filelist/FileListRow.h"

#include <cmath>
#include <limits>

namespace {

// Unsigned arithmetic wraps: adding sign * value (sign +1 or -1, as an
// unsigned number) adds or takes away exactly.
void Add(quint64& sum, qint64 value, int sign)
{
    // With sign -1 the multiplier is 2^64-1, so adding 500 this way subtracts 500 modulo 2^64.
    sum += static_cast<quint64>(static_cast<qint64>(sign)) * static_cast<quint64>(value);
}

void AddPositive(quint64& sum, qint64& count, qint64 value, int sign)
{
    // Zero and negative values change neither sum nor count, so averages are taken only over rows
    // that report a value.
    if (value <= 0)
        return;
    Add(sum, value, sign);
    count += sign;
}

void Accumulate(TFooterSums& s, const TFileListRow& r, int sign)
{
    // Every row counts in Rows; unchecked rows stop here and add no values.
    s.Rows += sign;
    if (!r.Active)
        return;
    s.Checked += sign;
    Add(s.Size, r.Size, sign);
    Add(s.DurationUnits, FixedUnits(r.Duration, TFooterSums::kDurationUnitsPerMs), sign);
    Add(s.VideoStreamSize, r.VideoStreamSize, sign);
    // Audio sizes are summed only when positive, unlike video stream sizes, which are always
    // added.
    if (r.AudioStreamSize > 0)
        Add(s.AudioStreamSize, r.AudioStreamSize, sign);
    AddPositive(s.VideoBitrate, s.VideoBitrateCount, r.VideoBitrate, sign);
    AddPositive(s.AudioBitrate, s.AudioBitrateCount, r.AudioBitrate, sign);
    // A real above 0 counts even when it is below one unit.
    if (r.VideoFPS > 0) {
        Add(s.VideoFpsUnits, FixedUnits(r.VideoFPS, TFooterSums::kFpsUnits), sign);
        s.VideoFpsCount += sign;
    }
    if (r.VideoBpp > 0) {
        Add(s.VideoBppUnits, FixedUnits(r.VideoBpp, TFooterSums::kBppUnits), sign);
        s.VideoBppCount += sign;
    }
}

}  // namespace

qint64 FixedUnits(double value, double unitsPerValue)
{
    // For example, 23.976 fps times 1e6 rounds to 23,976,000 units.
    const double x = value * unitsPerValue;
    if (std::isnan(x))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it is clamped.
    constexpr double kLimit = 9223372036854775808.0;
    if (x >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (x <= -kLimit)
        return std::numeric_limits<qint64>::min();
    // Within the limits, llround rounds halves away from zero.
    return std::llround(x);
}

void AddFooterRow(TFooterSums& sums, const TFileListRow& row)
{
    Accumulate(sums, row, 1);
}

void RemoveFooterRow(TFooterSums& sums, const TFileListRow& row)
{
    Accumulate(sums, row, -1);
}

TFooterSums FooterSumsOf(const QList<TFileListRow>& rows)
{
    TFooterSums s;
    // Walks the list with the same Accumulate as the incremental path, so the result can be
    // compared with operator== against kept totals.
    for (const TFileListRow& r : rows)
        Accumulate(s, r, 1);
    return s;
}
