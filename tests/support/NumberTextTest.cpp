/*
 * Tests the conversions between numbers and text, plus rounding, clamping, percentages and size
 * text, at their edges: overflow, NaN, signs, whitespace and locale marks. LocaleGuard sets the
 * default QLocale for one scope and restores the one in effect when it was built. This checks
 * locale-dependent output under English, German and French settings without carrying a locale into
 * other tests.
 */
#include "support/NumberText.h"

#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

#include <limits>
#include <stdexcept>

#include <QLocale>

namespace {

// Sets the default locale for one test and puts the previous one back.
class LocaleGuard {
public:
    explicit LocaleGuard(QLocale::Language language, QLocale::Territory territory)
    {
        QLocale::setDefault(QLocale(language, territory));
    }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }

private:
    // Default construction runs before the constructor body, so this holds the default locale from
    // before setDefault. Nested guards therefore unwind in reverse order back to the original.
    QLocale m_saved;
};

}  // namespace

TEST(NumberText, RoundHalfEven)
{
    // Ties go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), values off a tie round
    // normally, and results beyond qint64 saturate at its limits.
    const struct {
        double x;
        qint64 r;
    } cases[] = {{2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
                 {2.4999, 2}, {2.5001, 3}, {-0.4, 0},  {1e300, std::numeric_limits<qint64>::max()},
                 {-1e300, std::numeric_limits<qint64>::min()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(RoundHalfEven(c.x), c.r);
    }
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(NumberText, IntegerTextsBothWays)
{
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(-1234567), "-1234567");
    EXPECT_EQ(IntToText(qint64(5000000000)), "5000000000");
    EXPECT_EQ(IntToText(qsizetype(-12)), "-12");
    EXPECT_EQ(IntToText(4000000000u), "4000000000");
    EXPECT_EQ(IntToText(std::numeric_limits<quint64>::max()), "18446744073709551615");

    EXPECT_EQ(TextToInt("42"), 42);
    EXPECT_EQ(TextToInt(" -17 "), -17);
    EXPECT_EQ(TextToInt("+8"), 8);
    EXPECT_EQ(TextToInt("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(TextToInt64("-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(TextToInt64("9223372036854775807"), std::numeric_limits<qint64>::max());

    // Surrounding spaces and a leading "+" are accepted. Hex, decimals, inner spaces, a value one
    // past int's maximum, a digit from another script and trailing letters are all rejected, and
    // TryTextToInt then leaves its output at 7.
    for (const char* bad : {"", " ", "-", "1.5", "12a", "0x10", "1 2", "2147483648", "٣", "99999999999999999999x"}) {
        SCOPED_TRACE(bad);
        const QString text = QString::fromUtf8(bad);
        EXPECT_THROW(TextToInt(text), std::invalid_argument);
        EXPECT_FALSE(IsIntText(text));
        int value = 7;
        EXPECT_FALSE(TryTextToInt(text, value));
        EXPECT_EQ(value, 7);
    }
    EXPECT_THROW(TextToInt64("9223372036854775808"), std::invalid_argument);
    qint64 big = 7;
    EXPECT_FALSE(TryTextToInt64("9223372036854775808", big));
    EXPECT_EQ(big, 7);
    // One past qint64's maximum fails and leaves big unchanged, while its minimum with a leading
    // space parses.
    EXPECT_TRUE(TryTextToInt64(" -9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<qint64>::min());
    EXPECT_TRUE(IsIntText("2147483647"));
}

TEST(NumberText, TextToFloatDefReadsBothMarksInEveryLocale)
{
    for (const auto& loc : {std::pair{QLocale::English, QLocale::UnitedStates},
                            std::pair{QLocale::German, QLocale::Germany},
                            std::pair{QLocale::French, QLocale::France}}) {
        LocaleGuard guard(loc.first, loc.second);
        SCOPED_TRACE(QLocale().name().toStdString());
        // Both "." and "," count as the decimal mark in every locale, so "25,000" is 25, not
        // twenty-five thousand. Text with both marks, such as "1,234.5", gives the default.
        EXPECT_DOUBLE_EQ(TextToFloatDef("23.976", -1), 23.976);
        EXPECT_DOUBLE_EQ(TextToFloatDef("23,976", -1), 23.976);
        EXPECT_DOUBLE_EQ(TextToFloatDef("25,000", -1), 25.0);
        EXPECT_DOUBLE_EQ(TextToFloatDef(" -0.5 ", -1), -0.5);
        EXPECT_DOUBLE_EQ(TextToFloatDef("1,234.5", -1), -1);
        EXPECT_DOUBLE_EQ(TextToFloatDef("", 7.5), 7.5);
        EXPECT_DOUBLE_EQ(TextToFloatDef("abc", 7.5), 7.5);
        EXPECT_DOUBLE_EQ(TextToFloatDef("1 000", 7.5), 7.5);
        // "nan" and "inf" give the default, so only finite values come back.
        EXPECT_DOUBLE_EQ(TextToFloatDef("nan", 7.5), 7.5);
        EXPECT_DOUBLE_EQ(TextToFloatDef("inf", 7.5), 7.5);
    }
}

TEST(NumberText, IsFloatTextFollowsTheLocaleSeparator)
{
    {
        LocaleGuard guard(QLocale::German, QLocale::Germany);
        EXPECT_EQ(LocaleDecimalSeparator(), ",");
        EXPECT_TRUE(IsFloatText("1,5"));
        EXPECT_FALSE(IsFloatText("1.5"));
        EXPECT_FALSE(IsFloatText("1.000,5"));  // no thousands separators
    }
    LocaleGuard guard(QLocale::English, QLocale::UnitedStates);
    EXPECT_TRUE(IsFloatText("1.5"));
    EXPECT_TRUE(IsFloatText("-3"));
    EXPECT_FALSE(IsFloatText("1,5"));
    EXPECT_FALSE(IsFloatText(""));
    EXPECT_FALSE(IsFloatText("x"));
}

TEST(NumberText, FloatToShortTextDropsTrailingZerosAndSeparator)
{
    LocaleGuard guard(QLocale::English, QLocale::UnitedStates);
    // Each value is rounded to the given decimals, then trailing zeros and a bare separator are
    // dropped. 1.001 at 2 decimals gives "1", 1.996 gives "2", -0.001 gives "0" with no minus, and
    // 1.5 at 0 decimals gives "2".
    const struct {
        double x;
        int decimals;
        const char* text;
    } cases[] = {
        {1.5, 2, "1.5"},   {1.25, 2, "1.25"}, {1.001, 2, "1"},  {3.0, 2, "3"},   {-2.0, 2, "-2"},
        {0.0, 2, "0"},     {-0.001, 2, "0"},  {1.996, 2, "2"},  {0.10, 2, "0.1"}, {-1.5, 2, "-1.5"},
        {10.04, 1, "10"},  {1.5, 0, "2"},     {100.25, 3, "100.25"},
        {12345678.5, 2, "12345678.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(FloatToShortText(c.x, c.decimals), QString::fromLatin1(c.text));
    }
    // The third argument replaces the separator, so a caller can force one mark whatever the
    // locale.
    EXPECT_EQ(FloatToShortText(1.5, 2, ":"), "1:5");

    LocaleGuard german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(FloatToShortText(1.5, 2), "1,5");
    // The German thousands grouping is not applied, only its decimal comma.
    EXPECT_EQ(FloatToShortText(1234.25, 2), "1234,25");
    EXPECT_EQ(FloatToShortText(1.5, 2, "."), "1.5");
    EXPECT_EQ(FloatToShortText(2.0, 2), "2");
}

TEST(NumberText, GroupThousands)
{
    // Groups of three digits are joined by a space, counting from the right; the minus stays
    // outside the groups, so -123 is unchanged.
    const struct {
        qint64 v;
        const char* text;
    } cases[] = {{0, "0"},           {999, "999"},           {1000, "1 000"},
                 {1234567, "1 234 567"}, {100000, "100 000"}, {5000000000LL, "5 000 000 000"},
                 {-1234, "-1 234"},  {-123, "-123"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(GroupThousands(c.v), QString::fromLatin1(c.text));
    }
}

TEST(NumberText, PercentsRoundingAndClamping)
{
    // PercentOf gives the percentage of the second argument (25% of 200 is 50) and PercentageOf
    // the ratio as a percentage (50 of 200 is 25); a zero total gives 0.
    EXPECT_DOUBLE_EQ(PercentOf(25, 200), 50);
    EXPECT_DOUBLE_EQ(PercentageOf(50, 200), 25);
    EXPECT_DOUBLE_EQ(PercentageOf(50, 0), 0);

    // Rounds to the nearest multiple of step, and ties go to the even multiple: 12/8 = 1.5 gives
    // 16, 20/8 = 2.5 gives 16, 4/8 gives 0, 28/8 gives 32. Step 0 gives 0, and negatives mirror
    // positives. 2100000000 rounds to 2 × 1400000000, which is past int's range, so it is clamped
    // to its maximum.
    const struct {
        int value, step, result;
    } cases[] = {{12, 8, 16}, {20, 8, 16}, {4, 8, 0},    {24, 8, 24},  {28, 8, 32}, {13, 8, 16},
                 {11, 8, 8},  {7, 0, 0},   {-20, 8, -16}, {-12, 8, -16}, {0, 8, 0},  {6, 4, 8},
                 {2100000000, 1400000000, 2147483647}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.value).arg(c.step).toStdString());
        EXPECT_EQ(RoundToMultiple(c.value, c.step), c.result);
    }

    EXPECT_EQ(ClampInt(-1, 0, 10), 0);
    EXPECT_EQ(ClampInt(11, 0, 10), 10);
    EXPECT_EQ(ClampInt(5, 0, 10), 5);
    EXPECT_EQ(ClampInt(5, 8, 2), 8);  // low is tested first
}

TEST(NumberText, SizeToTextSwitchesUnitsAtTheThresholds)
{
    LocaleGuard guard(QLocale::German, QLocale::Germany);  // the point never follows the locale
    // Below 1024 the count is shown in bytes, with a single digit padded by a space (after the
    // sign for -7). From 1024 on, the value is divided by 1024 per unit and shown with two
    // decimals, so 1048575 is still "1024.00 KB". GB is the largest unit, so 5000000000 is 4.66 GB
    // and qint64's minimum, -2^63 / 2^30, is -8589934592.00 GB.
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, " 0 bytes"},
        {7, " 7 bytes"},
        {512, "512 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048575, "1024.00 KB"},
        {1048576, "1.00 MB"},
        {734003200, "700.00 MB"},
        {1073741823, "1024.00 MB"},
        {1073741824, "1.00 GB"},
        {5000000000LL, "4.66 GB"},
        {-2048, "-2.00 KB"},
        {-7, "- 7 bytes"},
        {std::numeric_limits<qint64>::min(), "-8589934592.00 GB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(SizeToText(c.bytes), QString::fromLatin1(c.text));
    }
}
