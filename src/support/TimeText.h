#pragma once
// Durations and time stamps as text. Durations are 32-bit millisecond counts
// unless a routine says seconds.
#include <QDateTime>
#include <QString>

// "HH:MM:SS.mmm", or "HH:MM:SS" rounded to the nearest second (500 ms and
// more round up) when noMs is set. Hours take more than two digits when
// needed; zero and negative durations give all zeros. Milliseconds are
// truncated in the long form.
QString MsToClockText(int ms, bool noMs = false);

// "HH:MM:SS" of a non-negative count of seconds, each part padded to two
// digits (hours may be longer). Negative input gives "00:00:00".
QString SecondsToClockText(int seconds);

// Whole seconds padded with zeros to at least secWidth digits (0: no
// padding), ".", then the milliseconds in three digits: 83456 ms with width 4
// gives "0083.456". The form of every time value in an FFmpeg or ffplay
// argument. Negative input is treated as 0.
QString MsToSecondsText(int ms, int secWidth = 0);

// seconds * 1000, saturated to the int range.
int SecondsToMs(int seconds);

// Year, dateSep, month, dateSep, day, dateTimeSep, hour, timeSep, minute,
// timeSep, second, and with addMs msSep and the milliseconds in three digits.
// The defaults give the per-run stamp form "2024-05-06@13_45_07.123".
QString DateTimeStamp(const QDateTime& dt,
                      const QString& dateSep = QStringLiteral("-"),
                      const QString& timeSep = QStringLiteral("_"),
                      const QString& dateTimeSep = QStringLiteral("@"),
                      const QString& msSep = QStringLiteral("."),
                      bool addMs = true);
