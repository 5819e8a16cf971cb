#pragma once
// The colours the file grid paints itself (the rest follows the widget
// style): unchecked rows, the footer and the Status cells, taken from the
// style's colour set.
#include <QColor>

struct TFileGridColors {
    QColor UncheckedBackground {0xF0, 0xF0, 0xF0};  // cells of unchecked rows
    QColor UncheckedText;                           // invalid: the disabled text colour of the palette
    QColor FooterBackground {0xE2, 0xE2, 0xE2};
    QColor FooterNumericBackground {0xFF, 0xFF, 0xFF};
    QColor FooterBorder {0xD2, 0xD2, 0xD2};
    QColor FooterText;  // invalid: the text colour of the palette
    // Status cells by what became of the file (text and mark); invalid: the
    // text colour of the palette.
    QColor StatusDone;
    QColor StatusWarning;
    QColor StatusError;
    QColor StatusSkipped;
};
