/*
 * Checks the time-formatting helpers: milliseconds or seconds as an hours:minutes:seconds clock,
 * milliseconds as decimal seconds for command lines, seconds to milliseconds with clamping, and
 * date-time stamps with chosen separators. The expectations show that negative durations print as
 * zero.
 */
#include "support/TimeText.h"

#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

#include <QDateTime>

TEST(TimeText, MsToClockTextLongAndShortForms)
{
    struct Case {
        int ms;
        const char* full;
        const char* noMs;
    };
    // Without milliseconds, the value is rounded to the nearest second with halves going up: 499
    // gives 00:00:00, 999 gives 00:00:01 and 3723500 gives 01:02:04. Hours have no two-digit cap,
    // so 360000000 ms prints as 100 hours, and any negative value prints as zero.
    const Case cases[] = {
        {0, "00:00:00.000", "00:00:00"},
        {-1, "00:00:00.000", "00:00:00"},
        {-3723456, "00:00:00.000", "00:00:00"},
        {499, "00:00:00.499", "00:00:00"},
        {999, "00:00:00.999", "00:00:01"},
        {59500, "00:00:59.500", "00:01:00"},
        {3599600, "00:59:59.600", "01:00:00"},
        {3723456, "01:02:03.456", "01:02:03"},
        {3723500, "01:02:03.500", "01:02:04"},
        {360000000, "100:00:00.000", "100:00:00"},
        {2147483647, "596:31:23.647", "596:31:24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(MsToClockText(c.ms, false), QString::fromLatin1(c.full));
        EXPECT_EQ(MsToClockText(c.ms, true), QString::fromLatin1(c.noMs));
    }
}

TEST(TimeText, SecondsToClockTextTruncatesAndPads)
{
    EXPECT_EQ(SecondsToClockText(0), "00:00:00");
    EXPECT_EQ(SecondsToClockText(59), "00:00:59");
    EXPECT_EQ(SecondsToClockText(3661), "01:01:01");
    EXPECT_EQ(SecondsToClockText(360000), "100:00:00");
    // A negative count of seconds prints as zero, like negative milliseconds above.
    EXPECT_EQ(SecondsToClockText(-5), "00:00:00");
}

TEST(TimeText, MsToSecondsTextForCommandLines)
{
    struct Case {
        int ms;
        int width;
        const char* text;
    };
    // Width pads the whole seconds with zeros but never cuts them: 83456 with width 4 gives
    // 0083.456, while 12345678 with width 2 keeps all five digits. There are always three
    // decimals.
    const Case cases[] = {
        {5, 0, "0.005"},       {83456, 4, "0083.456"}, {83456, 0, "83.456"},
        {0, 0, "0.000"},       {0, 4, "0000.000"},     {12345678, 2, "12345.678"},
        {1000, 1, "1.000"},    {-40, 0, "0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.ms).arg(c.width).toStdString());
        EXPECT_EQ(MsToSecondsText(c.ms, c.width), QString::fromLatin1(c.text));
    }
}

TEST(TimeText, SecondsToMsSaturatesInsteadOfOverflowing)
{
    EXPECT_EQ(SecondsToMs(40), 40000);
    EXPECT_EQ(SecondsToMs(-3), -3000);
    // 3000000 s is 3e9 ms, which is above 2147483647, so the result clamps to the int maximum
    // instead of wrapping. The negative case clamps to the minimum.
    EXPECT_EQ(SecondsToMs(3000000), 2147483647);
    EXPECT_EQ(SecondsToMs(-3000000), -2147483647 - 1);
}

TEST(TimeText, DateTimeStampForms)
{
    const QDateTime dt(QDate(2024, 5, 6), QTime(13, 45, 7, 123));
    EXPECT_EQ(DateTimeStamp(dt), "2024-05-06@13_45_07.123");
    // Arguments after the time are the date, time, date-time and millisecond separators, then
    // whether milliseconds are included.
    EXPECT_EQ(DateTimeStamp(dt, "/", ":", " ", ",", false), "2024/05/06 13:45:07");
    // The year is not padded: 987 prints as three digits, just before the month and day.
    EXPECT_EQ(DateTimeStamp(QDateTime(QDate(987, 1, 2), QTime(3, 4, 5, 6)), "", "", "T", ".", true),
              "9870102T030405.006");
}
