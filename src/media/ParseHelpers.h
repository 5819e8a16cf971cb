#pragma once
// Small readers shared by the analysis parsers: integers and reals from tool
// output, with the rules used throughout (decimal integers that fit in 32 or
// 64 bits, reals with "." or "," as the mark).
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace MediaParse {

// An optionally signed decimal integer that fits in 32 bits (blanks around it
// allowed).
bool ReadInt(const QString& Text, int& Value);
// The same for 64 bits.
bool ReadInt64(const QString& Text, qint64& Value);
// Every "." and "," become the decimal mark; true for a finite real.
bool ReadReal(const QString& Text, double& Value);
// Only the first "." and then the first "," become the decimal mark.
bool ReadRealFirstMarks(const QString& Text, double& Value);
// The first "." and then the first "," replaced by the locale decimal mark.
QString LocaleAdjustFirst(const QString& Text);

// Splits at "," like SplitTrimmed, but a comma inside parentheses does not
// split: "yuv420p(tv, bt709), 320x240" gives two items.
QStringList SplitOutsideParens(const QString& Text);

// The stream number of a stream line: the digits right after the first ":"
// at or after From ("#0:12[0x1100](eng)" gives 12; at most 99999). Returns
// the position after the digits, -1 when there are none.
int ReadStreamNumber(const QString& Text, int From, int& Index);

// Clamped conversions into the narrow fields of the analysis record.
quint8 ToU8(qint64 v);
quint16 ToU16(qint64 v);
quint32 ToU32(qint64 v);
qint32 ToI32(qint64 v);

}  // namespace MediaParse
