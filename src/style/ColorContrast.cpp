#include "style/ColorContrast.h"

#include "support/ColorUtils.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(quint32 color)
{
    int r = 0, g = 0, b = 0;
    SplitRGB(color, r, g, b);
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double ContrastRatio(quint32 a, quint32 b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

quint32 ReadableTextColor(quint32 preferred, quint32 background, double minRatio)
{
    return ReadableOverlayColor(preferred, background, 1.0, minRatio);
}

quint32 ReadableTextColorOnBoth(quint32 preferred, quint32 a, quint32 b, double minRatio)
{
    // Mended against a, then against whichever of the two is worse for the
    // result, twice: enough for two shades that are both dark or both light.
    const auto worse = [&](quint32 c) { return ContrastRatio(c, a) <= ContrastRatio(c, b) ? a : b; };
    quint32 c = ReadableTextColor(preferred, a, minRatio);
    c = ReadableTextColor(c, worse(c), minRatio);
    c = ReadableTextColor(c, worse(c), minRatio);
    if (ContrastRatio(c, worse(c)) >= minRatio)
        return c;
    // Out of reach (a mid grey between the two): the end of the scale that
    // stands out most from the worse of them.
    const auto least = [&](quint32 e) { return std::min(ContrastRatio(e, a), ContrastRatio(e, b)); };
    return least(0x000000) >= least(0xFFFFFF) ? 0x000000 : 0xFFFFFF;
}

quint32 ReadableOverlayColor(quint32 preferred, quint32 background, double opacity, double minRatio)
{
    const auto seen = [&](quint32 c) { return ContrastRatio(BlendColors(c, background, opacity), background); };
    if (seen(preferred) >= minRatio)
        return preferred;
    // Towards the end of the scale that can give the most contrast.
    const bool darken = seen(0x000000) >= seen(0xFFFFFF);
    int r = 0, g = 0, b = 0;
    SplitRGB(preferred, r, g, b);
    const int target = darken ? 0 : 255;
    for (int percent = 5; percent < 100; percent += 5) {
        const auto step = [&](int ch) { return ch + (target - ch) * percent / 100; };
        const quint32 c = MakeRGB(step(r), step(g), step(b));
        if (seen(c) >= minRatio)
            return c;
    }
    return darken ? 0x000000 : 0xFFFFFF;
}

quint32 BlendColors(quint32 top, quint32 bottom, double opacity)
{
    int tr = 0, tg = 0, tb = 0, br = 0, bg = 0, bb = 0;
    SplitRGB(top, tr, tg, tb);
    SplitRGB(bottom, br, bg, bb);
    const auto mix = [opacity](int t, int b) { return int(std::lround(t * opacity + b * (1.0 - opacity))); };
    return MakeRGB(mix(tr, br), mix(tg, bg), mix(tb, bb));
}

quint32 MixColors(quint32 a, quint32 b)
{
    int ar = 0, ag = 0, ab = 0, br = 0, bg = 0, bb = 0;
    SplitRGB(a, ar, ag, ab);
    SplitRGB(b, br, bg, bb);
    return MakeRGB((ar + br) / 2, (ag + bg) / 2, (ab + bb) / 2);
}
