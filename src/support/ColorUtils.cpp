/*
 * Packs and unpacks colours with red in the low byte and adjusts each channel on its own. Every
 * result is clamped to 0..255 by ClampChannel before it is packed again.
 */
#include "support/ColorUtils.h"

#include <algorithm>

#include "support/NumberText.h"

namespace {

int ClampChannel(qint64 c)
{
    return c < 0 ? 0 : (c > 255 ? 255 : int(c));
}

}  // namespace

void SplitRGB(quint32 color, int& red, int& green, int& blue)
{
    // For 0x00336699 this gives red 153, green 102 and blue 51.
    red = int(color & 0xFF);
    green = int((color >> 8) & 0xFF);
    blue = int((color >> 16) & 0xFF);
}

quint32 MakeRGB(int red, int green, int blue)
{
    return quint32(ClampChannel(red)) | (quint32(ClampChannel(green)) << 8)
           | (quint32(ClampChannel(blue)) << 16);
}

quint32 GrayColor(int level)
{
    return MakeRGB(level, level, level);
}

quint32 LightenColor(quint32 color, double percent)
{
    int c[3];
    SplitRGB(color, c[0], c[1], c[2]);
    for (int& ch : c) {
        // With ch 55 and percent 50, the delta is 50 * 200 / 100 = 100, so the channel becomes
        // 155; percent -100 on a channel of 200 gives -55 and 145.
        const qint64 delta = std::clamp<qint64>(RoundHalfEven(percent * (255 - ch) / 100.0), -255, 255);
        ch = ClampChannel(ch + delta);
    }
    return MakeRGB(c[0], c[1], c[2]);
}

quint32 ScaleColor(quint32 color, int percent, bool lighter)
{
    int c[3];
    SplitRGB(color, c[0], c[1], c[2]);
    for (int& ch : c) {
        // With ch 200 and percent 30 the delta is 60: lighter gives 260, clamped to 255, and
        // darker gives 140.
        const qint64 delta = qint64(ch) * percent / 100;  // truncating, as integer division
        ch = ClampChannel(lighter ? ch + delta : ch - delta);
    }
    return MakeRGB(c[0], c[1], c[2]);
}
