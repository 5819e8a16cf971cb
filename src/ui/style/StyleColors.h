#pragma once
// Colours of the visual styles for widgets: the core colour values
// (style/StyleLook.h, style/StyleColorSet.h) as QColor and QPalette, and the
// colour records of the controls that paint themselves, filled from the one
// colour table.
#include <QColor>
#include <QPalette>
#include <QString>

#include "style/StyleLook.h"

#include "ui/style/FileGridColors.h"
struct TStackedProgressBarColors;

// A colour value (red in the lowest byte) as a QColor.
QColor ToQColor(quint32 color);

// The window palette of a look: every role of the active, inactive and
// disabled groups.
QPalette PaletteFromLook(const TStyleLook& look);

// The colours the file grid paints itself under a style: unchecked rows
// (slot 12, a dimmed but readable text), the footer (slots 13, 15, 16 and a
// text colour readable on both footer backgrounds), the Status cells (the
// look's status colours).
TFileGridColors GridColorsForStyle(const QString& styleName);

// The progress bar colours of a style (slots 44 to 52), the percentage
// readable on the empty bar and on the fill of each level.
TStackedProgressBarColors ProgressBarColorsForStyle(const QString& styleName);
