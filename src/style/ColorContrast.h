#pragma once
// Luminance and contrast of colours (32-bit values, red in the lowest byte),
// by the WCAG 2 formulas: relative luminance 0 (black) .. 1 (white); contrast
// ratio (L1 + 0.05) / (L2 + 0.05) with L1 the lighter, 1 .. 21.
#include <QtGlobal>

double RelativeLuminance(quint32 color);
double ContrastRatio(quint32 a, quint32 b);

// preferred when it stands out from background by at least minRatio;
// otherwise preferred moved towards black (on a light background) or white
// (on a dark one) just far enough to reach it.
quint32 ReadableTextColor(quint32 preferred, quint32 background, double minRatio = 4.5);

// The colour halfway between a and b, channel by channel (rounded down).
quint32 MixColors(quint32 a, quint32 b);
