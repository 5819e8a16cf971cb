/*
 * Number and text readers for tool output. Each number reader first rejects a text without any
 * digit, then hands it to the strict converters of NumberText.h. The clamping converters narrow
 * 64-bit values into record fields. ReadStreamNumber and SplitOutsideParens pull pieces out of
 * ffmpeg stream lines.
 */
#include "media/ParseHelpers.h"

#include "support/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MediaParse {

namespace {

bool LooksNumeric(const QString& t)
{
    // A cheap pre-check: most values read are empty or plainly not numbers,
    // and the strict readers are comparatively slow on failure.
    for (QChar c : t) {
        if (c.isDigit())
            return true;
    }
    return false;
}

}  // namespace

bool ReadInt(const QString& Text, int& Value)
{
    return LooksNumeric(Text) && TryTextToInt(Text, Value);
}

bool ReadInt64(const QString& Text, qint64& Value)
{
    return LooksNumeric(Text) && TryTextToInt64(Text, Value);
}

bool ReadReal(const QString& Text, double& Value)
{
    if (!LooksNumeric(Text))
        return false;
    // NaN marks a failed conversion; infinities are rejected as well, and Value is written only on
    // success.
    const double v = TextToFloatDef(Text, std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(v))
        return false;
    Value = v;
    return true;
}

QString LocaleAdjustFirst(const QString& Text)
{
    QString t = Text;
    const QString sep = LocaleDecimalSeparator();
    // The dot is replaced before the comma is searched for: "2.5" with a "," locale mark gives
    // "2,5".
    int p = t.indexOf(QLatin1Char('.'));
    if (p >= 0)
        t.replace(p, 1, sep);
    p = t.indexOf(QLatin1Char(','));
    if (p >= 0)
        t.replace(p, 1, sep);
    return t;
}

bool ReadRealFirstMarks(const QString& Text, double& Value)
{
    if (!LooksNumeric(Text))
        return false;
    const QString t = LocaleAdjustFirst(Text);
    if (!IsFloatText(t))
        return false;
    return ReadReal(t, Value);
}

QStringList SplitOutsideParens(const QString& Text)
{
    QStringList items;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            depth = qMax(0, depth - 1);
        else if (c == QLatin1Char(',') && depth == 0) {
            items << Text.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    // Only an empty last piece is dropped: "a,,b" gives "a", "" and "b", while "a," gives just
    // "a".
    const QString rest = Text.mid(start).trimmed();
    if (!rest.isEmpty())
        items << rest;
    return items;
}

quint8 ToU8(qint64 v)
{
    // Clamps instead of wrapping: 300 gives 255 and -5 gives 0.
    return quint8(std::clamp<qint64>(v, 0, 255));
}

quint16 ToU16(qint64 v)
{
    return quint16(std::clamp<qint64>(v, 0, 65535));
}

quint32 ToU32(qint64 v)
{
    return quint32(std::clamp<qint64>(v, 0, std::numeric_limits<quint32>::max()));
}

qint32 ToI32(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

int ReadStreamNumber(const QString& Text, int From, int& Index)
{
    const int colon = From < 0 ? -1 : int(Text.indexOf(QLatin1Char(':'), From));
    if (colon < 0)
        return -1;
    int i = colon + 1;
    Index = 0;
    bool digits = false;
    // Reading stops once the value reaches 100000, so the int cannot overflow however many digits
    // follow.
    while (i < Text.size() && Text.at(i).isDigit() && Index < 100000) {
        Index = Index * 10 + Text.at(i).digitValue();
        digits = true;
        ++i;
    }
    return digits ? i : -1;
}

}  // namespace MediaParse
