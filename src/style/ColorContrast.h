#pragma once
// Luminance and contrast of colours (32-bit values, red in the lowest byte),
// by the WCAG 2 formulas: relative luminance 0 (black) .. 1 (white); contrast
// ratio (L1 + 0.05) / (L2 + 0.05) with L1 the lighter, 1 .. 21.
#include <QtGlobal>

double RelativeLuminance(quint32 color);
double ContrastRatio(quint32 a, quint32 b);

// preferred when it stands out from background by at least minRatio;
// otherwise preferred moved towards black (on a light background) or white
// (on a dark one) just far enough to reach it (in steps of 5 % of the way).
// Black or white when even they fall short.
quint32 ReadableTextColor(quint32 preferred, quint32 background, double minRatio = 4.5);

// A text colour readable on both backgrounds (two shades of one gradient).
// Where no colour reaches minRatio on both (a dark and a light shade), black
// or white, whichever stands out more from the worse of the two.
quint32 ReadableTextColorOnBoth(quint32 preferred, quint32 a, quint32 b, double minRatio = 4.5);

// The same for a colour that is painted with an opacity (0 < opacity <= 1)
// over background, as the widget style paints some arrows: the colour to
// paint, chosen so that what the eye sees (BlendColors) stands out by
// minRatio, or black or white when nothing reaches it.
quint32 ReadableOverlayColor(quint32 preferred, quint32 background, double opacity, double minRatio);

// top painted with opacity (0 .. 1) over bottom, channel by channel (rounded).
quint32 BlendColors(quint32 top, quint32 bottom, double opacity);

// The colour halfway between a and b, channel by channel (rounded down).
quint32 MixColors(quint32 a, quint32 b);
