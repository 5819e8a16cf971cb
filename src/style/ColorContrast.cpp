#include "style/ColorContrast.h"

#include "support/ColorUtils.h"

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
    if (ContrastRatio(preferred, background) >= minRatio)
        return preferred;
    // Towards the end of the scale that can give the most contrast.
    const bool darken = ContrastRatio(0x000000, background) >= ContrastRatio(0xFFFFFF, background);
    int r = 0, g = 0, b = 0;
    SplitRGB(preferred, r, g, b);
    const int target = darken ? 0 : 255;
    for (int percent = 5; percent < 100; percent += 5) {
        const auto step = [&](int ch) { return ch + (target - ch) * percent / 100; };
        const quint32 c = MakeRGB(step(r), step(g), step(b));
        if (ContrastRatio(c, background) >= minRatio)
            return c;
    }
    return darken ? 0x000000 : 0xFFFFFF;
}

quint32 MixColors(quint32 a, quint32 b)
{
    int ar = 0, ag = 0, ab = 0, br = 0, bg = 0, bb = 0;
    SplitRGB(a, ar, ag, ab);
    SplitRGB(b, br, bg, bb);
    return MakeRGB((ar + br) / 2, (ag + bg) / 2, (ab + bb) / 2);
}
