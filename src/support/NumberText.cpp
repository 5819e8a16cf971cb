/*
 * Converts between numbers and their text forms and does small rounding and percentage arithmetic.
 * Integer parsing goes through one exception-free scanner, TryParseInteger; the Try and Is
 * functions report its result, while TextToInt and TextToInt64 turn a failure into
 * std::invalid_argument. Real numbers are parsed with QLocale with group separators rejected and
 * non-finite results refused, and formatting functions put the locale's decimal mark or a given
 * one into their output.
 */
#include "support/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <QLocale>

qint64 RoundHalfEven(double x)
{
    if (std::isnan(x))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (x >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (x <= -kLimit)
        return std::numeric_limits<qint64>::min();
    double r = std::round(x);  // halves away from zero
    if (std::fabs(x - std::trunc(x)) == 0.5 && std::fmod(r, 2.0) != 0.0)
        r -= std::copysign(1.0, x);  // back to the even neighbour
    return qint64(r);
}

QString LocaleDecimalSeparator()
{
    // The decimal mark of the application's default QLocale, which may differ from "." or ",".
    return QLocale().decimalPoint();
}

QString IntToText(int value)
{
    return QString::number(value);
}

QString IntToText(qint64 value)
{
    return QString::number(value);
}

namespace {

enum class TIntParse { Ok, NotInteger, OutOfRange };

// Parses an optionally signed run of ASCII digits surrounded by blanks into
// Value; no exception, so that the checks (IsIntText) stay cheap.
TIntParse TryParseInteger(const QString& text, qint64 low, qint64 high, qint64& Value)
{
    // Only ASCII digits count, so other Unicode digits, inner blanks, or a lone sign give
    // NotInteger.
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= t.size())
        return TIntParse::NotInteger;
    // Accumulate as a negative number so that the minimum value fits.
    qint64 value = 0;
    const qint64 minValue = std::numeric_limits<qint64>::min();
    bool overflow = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return TIntParse::NotInteger;
        const int digit = c.unicode() - '0';
        // For the maximum, after the digits 922337203685477580 a final 8 still fits and reaches
        // the minimum exactly, while a final 9 sets overflow; a positive text that reaches the
        // minimum, "9223372036854775808", is then reported as out of range.
        if (overflow || value < (minValue + digit) / 10)
            overflow = true;  // the rest must still be digits
        else
            value = value * 10 - digit;
    }
    if (overflow || (!negative && value == minValue))
        return TIntParse::OutOfRange;
    if (!negative)
        value = -value;
    if (value < low || value > high)
        return TIntParse::OutOfRange;
    Value = value;
    return TIntParse::Ok;
}

qint64 ParseInteger(const QString& text, qint64 low, qint64 high)
{
    qint64 value = 0;
    // Both failures throw std::invalid_argument; only the message differs.
    switch (TryParseInteger(text, low, high, value)) {
    case TIntParse::Ok: return value;
    case TIntParse::NotInteger: throw std::invalid_argument("not an integer: '" + text.toStdString() + "'");
    case TIntParse::OutOfRange: break;
    }
    throw std::invalid_argument("integer out of range: '" + text.toStdString() + "'");
}

}  // namespace

int TextToInt(const QString& text)
{
    return int(ParseInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 TextToInt64(const QString& text)
{
    return ParseInteger(text, std::numeric_limits<qint64>::min(),
                        std::numeric_limits<qint64>::max());
}

bool IsIntText(const QString& text)
{
    int value = 0;
    // The check uses the int range, so a value that fits only in qint64 is not accepted.
    return TryTextToInt(text, value);
}

bool TryTextToInt(const QString& text, int& Value)
{
    qint64 value = 0;
    if (TryParseInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value)
        != TIntParse::Ok)
        return false;
    // Value is written only on success.
    Value = int(value);
    return true;
}

bool TryTextToInt64(const QString& text, qint64& Value)
{
    return TryParseInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), Value)
           == TIntParse::Ok;
}

namespace {

bool ReadReal(const QLocale& locale, const QString& text, double& value)
{
    QLocale loc(locale);
    // Rejecting group separators makes "1,000" fail in a locale whose group mark is ",", and the
    // finite test refuses results such as infinity.
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = loc.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

}  // namespace

bool IsFloatText(const QString& text)
{
    double v = 0;
    return ReadReal(QLocale(), text, v);
}

double TextToFloatDef(const QString& text, double def)
{
    // Both marks, and the user's own separator, become the one decimal point
    // of the C locale; two marks in one text therefore fail to convert.
    QString t = text;
    const QString localeSep = LocaleDecimalSeparator();
    if (localeSep != QLatin1String(".") && localeSep != QLatin1String(","))
        t.replace(localeSep, QLatin1String("."));
    // With "." as the locale mark, "1,5" gives 1.5 while "1.000,5" becomes "1.000.5" and returns
    // def.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    double v = 0;
    return ReadReal(QLocale::c(), t, v) ? v : def;
}

QString FloatToShortText(double x, int decimals, const QString& sep)
{
    if (!std::isfinite(x))
        return QString::number(x);
    // Whole values print without decimals; the zero test also turns -0.0 into "0".
    if (x == std::round(x))
        return x == 0 ? QStringLiteral("0") : QString::number(x, 'f', 0);
    // With decimals 3, 2.5 prints "2.500" and is cut to "2.5"; 0.0004 prints "0.000" and is cut to
    // "0".
    QString s = QString::number(x, 'f', decimals < 0 ? 0 : decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))  // a tiny negative value rounded to zero
        s = QStringLiteral("0");
    // Every "." is replaced, so a separator longer than one character is inserted whole.
    s.replace(QLatin1Char('.'), sep.isEmpty() ? LocaleDecimalSeparator() : sep);
    return s;
}

QString GroupThousands(qint64 value)
{
    QString digits = QString::number(value);
    const int start = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Inserts a space every three digits from the right, never before the sign: -1234567 gives "-1
    // 234 567".
    for (int pos = digits.size() - 3; pos > start; pos -= 3)
        digits.insert(pos, QLatin1Char(' '));
    return digits;
}

double PercentOf(double percent, double total)
{
    return percent * total / 100.0;
}

double PercentageOf(double part, double total)
{
    // A zero total gives 0 rather than a division by zero.
    return total == 0 ? 0.0 : part * 100.0 / total;
}

int RoundToMultiple(int value, int step)
{
    if (step == 0)
        return 0;
    // Exact multiples come back unchanged; other values round half to even: 15 with step 10 gives
    // 20, and 25 also gives 20.
    if (value % step == 0)
        return value;
    const qint64 r = qint64(step) * RoundHalfEven(double(value) / double(step));
    return int(std::clamp<qint64>(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ClampInt(int value, int low, int high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

QString SizeToText(qint64 bytes, const QString& bytesWord)
{
    // The magnitude as unsigned so that the most negative count works too.
    const quint64 v = bytes < 0 ? quint64(0) - quint64(bytes) : quint64(bytes);
    constexpr quint64 kKB = 1024, kMB = kKB * 1024, kGB = kMB * 1024;
    QString s;
    // Units are powers of 1024: 1536 gives "1.50 KB", and sizes past the gigabyte range stay in
    // GB, so 2 TiB prints "2048.00 GB"; byte counts are right-aligned to two characters, so 5
    // gives " 5 " followed by the word.
    if (v < kKB)
        s = QStringLiteral("%1 ").arg(v, 2) + bytesWord;
    else if (v < kMB)
        s = QString::number(double(v) / double(kKB), 'f', 2) + QStringLiteral(" KB");
    else if (v < kGB)
        s = QString::number(double(v) / double(kMB), 'f', 2) + QStringLiteral(" MB");
    else
        s = QString::number(double(v) / double(kGB), 'f', 2) + QStringLiteral(" GB");
    return bytes < 0 ? QLatin1Char('-') + s : s;
}
