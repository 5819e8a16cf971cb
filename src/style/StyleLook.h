#pragma once
// The colours of the standard controls under a visual style, derived from its
// colour set (style/StyleColorSet.h). The window palette and the shipped
// style sheets are built from this record, so that what a style sheet paints
// and what the windows paint themselves agree. Every text colour is made to
// stand out from its background by a contrast ratio of at least 4.5
// (style/ColorContrast.h), also where the set's own slot would not (for
// example the light header font of the light sets).
#include <QString>
#include <QtGlobal>

#include "style/StyleColorSet.h"

struct TStyleLook {
    bool bDark = false;
    // Windows, dialogs, panels.
    quint32 Window = 0;
    quint32 WindowText = 0;
    // Edit fields, lists, grid cells.
    quint32 Base = 0;
    quint32 AlternateBase = 0;
    quint32 Text = 0;
    quint32 DisabledText = 0;
    // Buttons (a gradient from ButtonTop to ButtonBottom).
    quint32 ButtonTop = 0;
    quint32 ButtonBottom = 0;
    quint32 ButtonText = 0;
    quint32 ButtonBorder = 0;
    quint32 ButtonHot = 0;
    // Selection.
    quint32 Highlight = 0;
    quint32 HighlightedText = 0;
    quint32 InactiveHighlight = 0;
    // Grid.
    quint32 GridBackground = 0;
    quint32 GridLines = 0;
    quint32 HeaderBackground = 0;
    quint32 HeaderText = 0;
    quint32 HeaderLines = 0;
    quint32 FooterBackground = 0;
    quint32 FooterNumericBackground = 0;
    quint32 FooterText = 0;  // readable on both footer backgrounds
    quint32 FooterBorder = 0;
    quint32 UncheckedBackground = 0;
    quint32 UncheckedText = 0;  // dimmed, still readable
    // Menus and tool bars.
    quint32 MenuBackground = 0;
    quint32 MenuText = 0;
    quint32 MenuBorder = 0;
    // Collapsible settings panels and header panels.
    quint32 PanelHeaderTop = 0;
    quint32 PanelHeaderBottom = 0;
    quint32 PanelHeaderText = 0;
    quint32 PanelBorder = 0;
    // Scroll bars, splitters, progress bars, links.
    quint32 ScrollGroove = 0;
    quint32 ScrollHandle = 0;
    quint32 ScrollHandleHot = 0;
    quint32 Splitter = 0;
    quint32 ProgressBackground = 0;
    quint32 ProgressBorder = 0;
    quint32 ProgressChunkStart = 0;
    quint32 ProgressChunkEnd = 0;
    quint32 ProgressText = 0;
    quint32 Link = 0;
    quint32 LinkVisited = 0;
    // Spin boxes: their button colour and arrows. The widget style paints
    // the arrows at kSpinArrowOpacity over a face a shade lighter than the
    // button colour; painted so, they stand out from it by 3:1.
    quint32 SpinButton = 0;
    quint32 SpinArrow = 0;
    // What became of a file: the progress window's status line and speed
    // figure, the file list's Status cells. Readable (4.5:1) on the window,
    // on the grid's cells of both shades and on unchecked rows.
    quint32 StatusOk = 0;       // converted (the program's blue)
    quint32 StatusWarning = 0;  // converted with warnings, or aborted (amber)
    quint32 StatusError = 0;    // failed (red)
    quint32 StatusSkipped = 0;  // skipped: the grid's text, dimmed towards its background
    quint32 Speed = 0;          // the encoding speed figure (green)
};

// The opacity at which the widget style (Qt's Fusion) paints spin box arrows.
inline constexpr double kSpinArrowOpacity = 160.0 / 255.0;

TStyleLook StyleLookFromSet(const TStyleColorSet& set, bool bDark);
// The look of a style name (its colour set and IsDarkStyle).
TStyleLook GetStyleLook(const QString& styleName);

// "#rrggbb" of a colour value (red in the lowest byte).
QString ColorToHexText(quint32 color);
