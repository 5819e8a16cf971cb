/*
 * Classifies video values from text: interlaced scan types and 8-bit 4:2:0 pixel formats, judged
 * by the lowercased name before any parenthesised colour description.
 */
#include "media/VideoTraits.h"

namespace {

// "yuv420p(tv, progressive)" -> "yuv420p"
QString PixelFormatName(const QString& PixelFormat)
{
    const int paren = PixelFormat.indexOf(QLatin1Char('('));
    return (paren < 0 ? PixelFormat : PixelFormat.left(paren)).trimmed().toLower();
}

}  // namespace

bool IsInterlacedScanType(const QString& ScanType)
{
    const QString t = ScanType.trimmed();
    return t.compare(QLatin1String("interlaced"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("MBAFF"), Qt::CaseInsensitive) == 0;
}

bool IsEightBit420PixelFormat(const QString& PixelFormat)
{
    const QString name = PixelFormatName(PixelFormat);
    return name == QLatin1String("yuv420p") || name == QLatin1String("yuvj420p") || name == QLatin1String("nv12") ||
           name == QLatin1String("nv21");
}

bool IsKnownNonEightBit420(const QString& PixelFormat)
{
    // A blank or empty format is unknown, so it counts as neither; "yuv420p10le" is known and is
    // not 8-bit 4:2:0.
    return !PixelFormatName(PixelFormat).isEmpty() && !IsEightBit420PixelFormat(PixelFormat);
}
