#pragma once
// Contrast measured on a window's picture, for the window tests. Header only:
// it needs Qt's image class, which only the window tests link.
#include <QHash>
#include <QImage>
#include <QRect>

#include "style/ColorContrast.h"
#include "support/ColorUtils.h"

// A pixel as a colour value of the core (red in the lowest byte).
inline quint32 PixelValue(QRgb c)
{
    return MakeRGB(qRed(c), qGreen(c), qBlue(c));
}

// The colour that covers most of the area (the background) and the colour
// that stands out from it the most (the text or glyph drawn on it), and their
// contrast ratio; 1 for an area of one colour.
inline double TextContrast(const QImage& image, const QRect& area, QRgb* back = nullptr, QRgb* text = nullptr)
{
    QHash<QRgb, int> counts;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1.0;
    QRgb strongest = background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double c = ContrastRatio(PixelValue(it.key()), PixelValue(background));
        if (c > best) {
            best = c;
            strongest = it.key();
        }
    }
    if (back)
        *back = background;
    if (text)
        *text = strongest;
    return best;
}
