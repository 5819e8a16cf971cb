#pragma once
// The totals behind the footer row of the file list, kept as the rows change:
// a row added, removed, (un)checked or given new values adds or takes away
// its own share, so that no change walks the list.
//
// Every total is an exact integer: the reals of a row (duration, frame rate,
// bits per pixel) are counted in fixed units, and the sums wrap modulo 2^64
// like any unsigned sum. Adding and taking away rows in any order therefore
// gives exactly the totals one walk over the rows gives (a sum of doubles
// would drift: 23.976 + 29.97 - 23.976 is not 29.97), and absurd values
// never overflow into undefined behaviour.
#include <QList>
#include <QtGlobal>

struct TFileListRow;

struct TFooterSums {
    // Units of the reals: a duration in 1/1000 ms, a frame rate in 1e-6 fps,
    // bits per pixel in 1e-9.
    static constexpr double kDurationUnitsPerMs = 1e3;
    static constexpr double kFpsUnits = 1e6;
    static constexpr double kBppUnits = 1e9;

    qint64 Rows = 0;
    qint64 Checked = 0;
    // Over the checked rows (file rows and chapter rows alike). The sums are
    // read as signed 64-bit numbers.
    quint64 Size = 0;                 // bytes
    quint64 DurationUnits = 0;        // all durations
    quint64 VideoStreamSize = 0;      // all video stream sizes
    quint64 AudioStreamSize = 0;      // the audio stream sizes above 0
    // Sums and counts of the values above 0 (the averages).
    quint64 VideoBitrate = 0;         // kbit/s
    qint64 VideoBitrateCount = 0;
    quint64 VideoFpsUnits = 0;
    qint64 VideoFpsCount = 0;
    quint64 VideoBppUnits = 0;
    qint64 VideoBppCount = 0;
    quint64 AudioBitrate = 0;         // kbit/s
    qint64 AudioBitrateCount = 0;

    bool operator==(const TFooterSums&) const = default;
};

// Adds a row's share (its count, and its values when it is checked).
void AddFooterRow(TFooterSums& sums, const TFileListRow& row);
// Takes a row's share away again: the row must be as it was when added.
void RemoveFooterRow(TFooterSums& sums, const TFileListRow& row);
// The totals of the rows, in one walk.
TFooterSums FooterSumsOf(const QList<TFileListRow>& rows);

// A real in fixed units (value * unitsPerValue, rounded); 0 for a value that
// is not a number, the 64-bit limits for one beyond them.
qint64 FixedUnits(double value, double unitsPerValue);
