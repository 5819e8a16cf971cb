#pragma once
// The tool bar icons that follow the visual style. The widget style draws
// some standard icons as one dark glyph (the play triangle of Convert, the
// stay-on-top arrow), which vanishes on a dark tool bar; those, and the
// globe of the home page, are drawn in a colour of the style instead. The
// other icons are pictures of their own and stay as they are.
#include <QColor>

#include "ui/app/MainActions.h"

class QStyle;

// Sets the icons of those commands in color: the tool bar's text colour,
// which stands out from the tool bar's background.
void ApplyToolBarGlyphIcons(const TActionLookup& action, const QStyle& style, const QColor& color);
