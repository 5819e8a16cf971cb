#pragma once
// Colour arithmetic on 32-bit colour values with red in the lowest byte,
// green in the next and blue in the third (the top byte is not used and the
// results leave it 0).
#include <QtGlobal>

void SplitRGB(quint32 color, int& red, int& green, int& blue);
// Channels outside 0..255 are clamped.
quint32 MakeRGB(int red, int green, int blue);
quint32 GrayColor(int level);

// Moves each channel percent per cent of the way towards white:
// c + round(percent * (255 - c) / 100), clamped to 0..255. Negative
// percentages darken.
quint32 LightenColor(quint32 color, double percent);

// Each channel c becomes c + c * percent / 100 (integer division) when
// lighter, else c - c * percent / 100, clamped to 0..255.
quint32 ScaleColor(quint32 color, int percent, bool lighter);
