#pragma once
// Numbers as text and back, and small numeric helpers.
//
// Reals are converted to integers by rounding half to even everywhere in the
// system (2.5 -> 2, 3.5 -> 4): use RoundHalfEven for that.
#include <type_traits>

#include <QString>
#include <QtGlobal>

// Rounds half to even whatever the floating-point rounding mode is. NaN gives
// 0; values beyond the qint64 range are clamped to it.
qint64 RoundHalfEven(double x);

// The user's decimal separator (that of the default QLocale).
QString LocaleDecimalSeparator();

// Plain decimal text, "-" before negative values, no grouping.
QString IntToText(int value);
QString IntToText(qint64 value);
// Any other integer type (long, unsigned, qsizetype...), so that no call is
// ambiguous.
template <typename T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) && (!std::is_same_v<T, int>)
             && (!std::is_same_v<T, qint64>)
QString IntToText(T value)
{
    return QString::number(value);
}

// An optionally signed run of decimal digits (leading and trailing blanks are
// allowed) that fits in the result type. Anything else, an overflow
// included, throws std::invalid_argument.
int TextToInt(const QString& text);
qint64 TextToInt64(const QString& text);
// True when TextToInt would succeed.
bool IsIntText(const QString& text);
// The same readings without an exception: false (Value unchanged) where
// TextToInt / TextToInt64 would throw.
bool TryTextToInt(const QString& text, int& Value);
bool TryTextToInt64(const QString& text, qint64& Value);

// True when the text is a finite real written with the locale decimal
// separator (no thousands separators).
bool IsFloatText(const QString& text);

// Reads a real written with either "," or "." as the decimal mark, in any
// locale: "25,000" and "25.000" are both twenty-five. A text with both marks
// ("1,234.5"), an empty text, or anything that is not a finite number gives
// def. Used for every real read from tool output and files.
double TextToFloatDef(const QString& text, double def);

// A whole value as an integer text; otherwise at most `decimals` decimals
// with the locale separator, trailing zeros and a bare trailing separator
// removed (1.5 -> "1.5", 1.001 -> "1", 3.0 -> "3"). A non-empty sep replaces
// the locale separator in the result.
QString FloatToShortText(double x, int decimals, const QString& sep = QString());

// Digits in groups of three separated by one space: 1234567 -> "1 234 567".
// A negative value keeps its "-" in front of the first group.
QString GroupThousands(qint64 value);

// percent * total / 100
double PercentOf(double percent, double total);
// part * 100 / total; 0 when total is 0
double PercentageOf(double part, double total);

// step * round(value / step), half to even (20 to a step of 8 gives 16);
// 0 for a zero step; value when it is already a multiple.
int RoundToMultiple(int value, int step);

// low if value < low, else high if value > high, else value.
int ClampInt(int value, int low, int high);

// Byte count as text: below 1024 "NN bytes" (right-aligned in two places;
// bytesWord in another language), then KB, MB and GB with two decimals and
// a point as the decimal mark ("1.50 KB"); a negative count gets "-" in
// front ("-2.00 KB").
QString SizeToText(qint64 bytes, const QString& bytesWord = QStringLiteral("bytes"));
