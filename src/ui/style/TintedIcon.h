#pragma once
// A one-colour copy of an icon: every pixel keeps its coverage and takes the
// given colour. For the glyph-like standard icons of the platform style
// (drawn in black), so that they stay visible on dark backgrounds.
#include <QColor>
#include <QIcon>

QIcon TintedIcon(const QIcon& Icon, const QColor& Color);
