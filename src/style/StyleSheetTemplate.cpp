/*
 * Fills a fixed Qt style sheet text with the colours of a TStyleLook, giving the sheet that styles
 * the controls on top of Fusion. kTemplate holds the rules with placeholders written @Name@.
 * BuildStyleSheet replaces the style name, then the kind, then each colour placeholder with its
 * "#rrggbb" text from ColorToHexText. No colour is worked out here: text colours of a look made by
 * StyleLookFromSet have already been pushed to a readable contrast, and this file only puts values
 * into place. Nothing is kept between calls; each call returns fresh text.
 */
#include "style/StyleSheetTemplate.h"

#include "style/StyleLook.h"

#include <utility>

namespace {

// @Name@ stands for the colour of that field of TStyleLook.
const char* const kTemplate = R"QSS(/* Vexlor visual style "@StyleName@" (@Kind@).
   Colours from the colour set of the same name. The program sets the window
   palette (window, text, base, selection colours) from the same set; this
   sheet styles the controls on top of Qt's Fusion style.
   Written by scripts/regen-data.sh from the colour table. */

QToolTip {
    background-color: @Base@;
    color: @Text@;
    border: 1px solid @PanelBorder@;
    padding: 2px;
}

/* Menus and tool bars */
QMenuBar {
    background-color: @MenuBackground@;
    color: @MenuText@;
    border-bottom: 1px solid @MenuBorder@;
}
QMenuBar::item {
    background: transparent;
    padding: 3px 8px;
}
QMenuBar::item:selected, QMenuBar::item:pressed {
    background-color: @Highlight@;
    color: @HighlightedText@;
}
QMenu {
    background-color: @MenuBackground@;
    color: @MenuText@;
    border: 1px solid @MenuBorder@;
}
QMenu::item {
    padding: 4px 24px 4px 24px;
}
QMenu::item:selected {
    background-color: @Highlight@;
    color: @HighlightedText@;
}
QMenu::item:disabled {
    color: @DisabledText@;
}
QMenu::separator {
    height: 1px;
    background: @MenuBorder@;
    margin: 3px 6px;
}
QToolBar {
    background-color: @MenuBackground@;
    border: none;
    border-bottom: 1px solid @MenuBorder@;
    spacing: 2px;
    padding: 2px;
}
QToolBar::separator {
    background: @MenuBorder@;
    width: 1px;
    margin: 4px 3px;
}
QToolBar QToolButton {
    background: transparent;
    color: @MenuText@;
    border: 1px solid transparent;
    border-radius: 3px;
    padding: 3px;
}
QToolBar QToolButton:hover {
    background-color: @ButtonHot@;
    border-color: @ButtonBorder@;
}
QToolBar QToolButton:pressed, QToolBar QToolButton:checked {
    background-color: @Highlight@;
    color: @HighlightedText@;
}
QToolBar QToolButton:disabled {
    color: @DisabledText@;
}
QToolBar QToolButton::menu-button {
    background: transparent;
    border: none;
    width: 14px;
}
QStatusBar {
    background-color: @MenuBackground@;
    color: @MenuText@;
}

/* Grids, lists and their headers */
QAbstractItemView {
    border: 1px solid @PanelBorder@;
}
QTableView {
    gridline-color: @GridLines@;
}
QHeaderView {
    background-color: @HeaderBackground@;
    border: none;
}
QHeaderView::section {
    background-color: @HeaderBackground@;
    color: @HeaderText@;
    border: none;
    border-right: 1px solid @HeaderLines@;
    border-bottom: 1px solid @HeaderLines@;
    padding: 2px 4px;
}
QTableCornerButton::section {
    background-color: @HeaderBackground@;
    border: none;
    border-right: 1px solid @HeaderLines@;
    border-bottom: 1px solid @HeaderLines@;
}

/* Panels, group boxes, tabs, splitters */
QGroupBox {
    border: 1px solid @PanelBorder@;
    border-radius: 3px;
    margin-top: 1.2em;
    padding-top: 4px;
}
QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 8px;
    padding: 0 3px;
    color: @WindowText@;
}
QTabWidget::pane {
    border: 1px solid @PanelBorder@;
    top: -1px;
}
QTabBar::tab {
    background-color: @ButtonBottom@;
    color: @ButtonText@;
    border: 1px solid @PanelBorder@;
    padding: 4px 10px;
}
QTabBar::tab:selected {
    background-color: @Window@;
    color: @WindowText@;
    border-bottom-color: @Window@;
}
QSplitter::handle {
    background-color: @Splitter@;
}

/* Buttons, boxes, check boxes */
QPushButton, QToolButton {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @ButtonTop@, stop:1 @ButtonBottom@);
    color: @ButtonText@;
    border: 1px solid @ButtonBorder@;
    border-radius: 3px;
    padding: 4px 12px;
    min-height: 16px;
}
QToolButton {
    padding: 2px 6px;
    min-height: 14px;
}
/* The file dialog sizes its navigation buttons itself, to the height of a
   line edit: a thin padding leaves their icons their full size. */
QFileDialog QToolButton {
    padding: 1px;
}
QPushButton:hover, QToolButton:hover {
    background-color: @ButtonHot@;
}
QPushButton:pressed, QPushButton:checked, QToolButton:pressed, QToolButton:checked {
    background-color: @Highlight@;
    color: @HighlightedText@;
}
QPushButton:default {
    border-color: @Highlight@;
}
QPushButton:disabled, QToolButton:disabled {
    color: @DisabledText@;
}
QLineEdit, QPlainTextEdit, QTextEdit {
    background-color: @Base@;
    color: @Text@;
    border: 1px solid @ButtonBorder@;
    border-radius: 2px;
}
QLineEdit {
    padding: 1px 4px;
    min-height: 18px;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus {
    border-color: @Highlight@;
}
QLineEdit:disabled {
    color: @DisabledText@;
    background-color: @Window@;
}
/* Combo and spin boxes are drawn by Fusion in the palette's colours (their
   arrows need the style's own drawing); only their pop-up list is styled. */
QComboBox QAbstractItemView {
    background-color: @Base@;
    color: @Text@;
    border: 1px solid @ButtonBorder@;
}
QCheckBox, QRadioButton {
    spacing: 6px;
}

/* Scroll bars */
QScrollBar:vertical {
    background: @ScrollGroove@;
    width: 14px;
    margin: 0;
    border: none;
}
QScrollBar:horizontal {
    background: @ScrollGroove@;
    height: 14px;
    margin: 0;
    border: none;
}
QScrollBar::handle:vertical {
    background: @ScrollHandle@;
    min-height: 24px;
    margin: 2px;
    border-radius: 4px;
}
QScrollBar::handle:horizontal {
    background: @ScrollHandle@;
    min-width: 24px;
    margin: 2px;
    border-radius: 4px;
}
QScrollBar::handle:hover {
    background: @ScrollHandleHot@;
}
QScrollBar::add-line, QScrollBar::sub-line {
    width: 0;
    height: 0;
    border: none;
    background: none;
}
QScrollBar::add-page, QScrollBar::sub-page {
    background: none;
}

/* Progress bars */
QProgressBar {
    background-color: @ProgressBackground@;
    color: @ProgressText@;
    border: 1px solid @ProgressBorder@;
    border-radius: 2px;
    text-align: center;
}
QProgressBar::chunk {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @ProgressChunkStart@, stop:1 @ProgressChunkEnd@);
}
)QSS";

}  // namespace

// The result depends only on styleName and the look, so the same pair always gives the same text.
// The sheet's header comment carries the style name and "dark" or "light"; every other placeholder
// in kTemplate becomes a colour.
QString BuildStyleSheet(const QString& styleName, const TStyleLook& l)
{
    // Name-to-colour table of the placeholders, each name written without its '@' delimiters. A
    // placeholder in kTemplate with no row here would stay in the sheet as literal @Name@ text, so
    // adding a colour to the template takes a row here too, with the same spelling and case as in
    // the template.
    const std::pair<const char*, quint32> fields[] = {
        {"Window", l.Window},
        {"WindowText", l.WindowText},
        {"Base", l.Base},
        {"AlternateBase", l.AlternateBase},
        {"Text", l.Text},
        {"DisabledText", l.DisabledText},
        {"ButtonTop", l.ButtonTop},
        {"ButtonBottom", l.ButtonBottom},
        {"ButtonText", l.ButtonText},
        {"ButtonBorder", l.ButtonBorder},
        {"ButtonHot", l.ButtonHot},
        {"Highlight", l.Highlight},
        {"HighlightedText", l.HighlightedText},
        {"GridLines", l.GridLines},
        {"HeaderBackground", l.HeaderBackground},
        {"HeaderText", l.HeaderText},
        {"HeaderLines", l.HeaderLines},
        {"MenuBackground", l.MenuBackground},
        {"MenuText", l.MenuText},
        {"MenuBorder", l.MenuBorder},
        {"PanelBorder", l.PanelBorder},
        {"ScrollGroove", l.ScrollGroove},
        {"ScrollHandle", l.ScrollHandle},
        {"ScrollHandleHot", l.ScrollHandleHot},
        {"Splitter", l.Splitter},
        {"ProgressBackground", l.ProgressBackground},
        {"ProgressBorder", l.ProgressBorder},
        {"ProgressChunkStart", l.ProgressChunkStart},
        {"ProgressChunkEnd", l.ProgressChunkEnd},
        {"ProgressText", l.ProgressText},
    };
    // The template is converted from UTF-8 anew on each call; the raw string itself is never
    // changed, so every call starts from the placeholders.
    QString sheet = QString::fromUtf8(kTemplate);
    // The style name goes in as given, inside the double quotes of the header comment; it is
    // replaced before any colour.
    sheet.replace(QLatin1String("@StyleName@"), styleName);
    // The kind comes from l.bDark, which GetStyleLook takes from IsDarkStyle, not from the style
    // name itself.
    sheet.replace(QLatin1String("@Kind@"), l.bDark ? QStringLiteral("dark") : QStringLiteral("light"));
    // The '@' on both sides makes each match exact: "@Base@" does not occur inside
    // "@AlternateBase@", nor "@Window@" inside "@WindowText@", nor "@Highlight@" inside
    // "@HighlightedText@". The hex text holds no '@', so one replacement never forms another
    // placeholder and the rows may come in any order. QString::replace changes every occurrence,
    // so @Highlight@, used in several rules, is filled in everywhere at once. Each colour becomes
    // lower-case two-digit hex per channel: red 255, green 8, blue 0 gives "#ff0800".
    for (const auto& [name, color] : fields)
        sheet.replace(QLatin1Char('@') + QLatin1String(name) + QLatin1Char('@'), ColorToHexText(color));
    // Returned as built, with only the placeholders changed and the template's comments and layout
    // kept.
    return sheet;
}
