/*
 * Recolours the tool bar glyphs of Convert and StayOnTop, taken from the style's standard icons,
 * and draws the home page globe in the given colour.
 */
#include "ui/app/ToolBarIcons.h"

#include "ui/controls/GlobeIcon.h"
#include "ui/style/TintedIcon.h"

#include <QAction>
#include <QStyle>

void ApplyToolBarGlyphIcons(const TActionLookup& action, const QStyle& style, const QColor& color)
{
    for (TMainAction a : {TMainAction::Convert, TMainAction::StayOnTop}) {
        const QIcon glyph = style.standardIcon(QStyle::StandardPixmap(MainActionInfo(a).Icon));
        action(a)->setIcon(TintedIcon(glyph, color));
    }
    action(TMainAction::GoToHomePage)->setIcon(GlobeIcon(color));
}
