/*
 * Formats durations and date-times as zero-padded clock text. Each duration is taken into a qint64
 * first, and a negative one is shown as zero. Every field is padded through Pad.
 */
#include "support/TimeText.h"

#include <algorithm>
#include <limits>

#include <QTime>

namespace {

QString Pad(qint64 value, int width)
{
    // Pad(7, 2) gives "07"; a longer value is not cut, so more than 99 hours widens the hour
    // field.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString ClockText(qint64 hours, qint64 minutes, qint64 seconds)
{
    return Pad(hours, 2) + QLatin1Char(':') + Pad(minutes, 2) + QLatin1Char(':') + Pad(seconds, 2);
}

}  // namespace

QString MsToClockText(int ms, bool noMs)
{
    if (ms <= 0)
        return noMs ? QStringLiteral("00:00:00") : QStringLiteral("00:00:00.000");
    qint64 total = ms;
    if (noMs) {
        // 1499 ms gives 1 s and 1500 ms gives 2 s; 3 599 500 ms gives 3600 s, "01:00:00".
        const qint64 secs = (total + 500) / 1000;  // 500 ms and more round up
        return ClockText(secs / 3600, secs % 3600 / 60, secs % 60);
    }
    // 3 723 045 ms: 1 hour, 123 045 left, 2 minutes, 3045 left, 3 seconds and 045 ms,
    // "01:02:03.045".
    return ClockText(total / 3600000, total % 3600000 / 60000, total % 60000 / 1000)
           + QLatin1Char('.') + Pad(total % 1000, 3);
}

QString SecondsToClockText(int seconds)
{
    const qint64 s = seconds > 0 ? seconds : 0;
    return ClockText(s / 3600, s % 3600 / 60, s % 60);
}

QString MsToSecondsText(int ms, int secWidth)
{
    const qint64 total = ms > 0 ? ms : 0;
    // secWidth is kept within 0..255: MsToSecondsText(2500, 3) gives "002.500".
    const int width = secWidth < 0 ? 0 : (secWidth > 255 ? 255 : secWidth);
    return Pad(total / 1000, width) + QLatin1Char('.') + Pad(total % 1000, 3);
}

int SecondsToMs(int seconds)
{
    // Saturates instead of overflowing (about 24 days fit in an int).
    const qint64 ms = qint64(seconds) * 1000;
    return int(std::clamp<qint64>(ms, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString DateTimeStamp(const QDateTime& dt, const QString& dateSep, const QString& timeSep,
                      const QString& dateTimeSep, const QString& msSep, bool addMs)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    // The year is written unpadded; every other field has two digits and milliseconds three.
    QString s = QString::number(d.year()) + dateSep + Pad(d.month(), 2) + dateSep + Pad(d.day(), 2)
                + dateTimeSep + Pad(t.hour(), 2) + timeSep + Pad(t.minute(), 2) + timeSep
                + Pad(t.second(), 2);
    if (addMs)
        s += msSep + Pad(t.msec(), 3);
    return s;
}
