/*
 * Paints and edits the file grid's cells through the grid's colours and icons. initStyleOption is
 * the shared step: it applies the model's alignment and bold flag, puts the file-type icon into
 * the icon column, the coloured mark into Status cells of handled rows, and the dimmed colours
 * into unchecked rows. paint uses it for every column and draws the Active column's check box by
 * hand. editorEvent turns clicks and keys on that box into a model change followed by the grid's
 * ListChanged signal. OptionFor gives the same look for a cell as if it were not selected.
 */
#include "ui/filelist/FileGridDelegate.h"

#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "filelist/RowStatus.h"
#include "ui/controls/StatusMarkIcon.h"
#include "ui/filelist/FileGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

using namespace FileList;

namespace {

// The model's TextAlignmentRole may hold a Qt::Alignment or a plain int; both forms are read here.
Qt::Alignment AlignmentOf(const QVariant& v)
{
    if (v.canConvert<Qt::Alignment>())
        return v.value<Qt::Alignment>();
    return Qt::Alignment(v.toInt());
}

// Done and None fall through to the check mark; for None, MarkStatus returns before any mark is
// asked for.
TStatusMark MarkOf(TRowOutcome outcome)
{
    switch (outcome) {
    case TRowOutcome::Error: return TStatusMark::Cross;
    case TRowOutcome::Skipped: return TStatusMark::Skip;
    case TRowOutcome::Warning: return TStatusMark::Exclamation;
    case TRowOutcome::Done:
    case TRowOutcome::None: break;
    }
    return TStatusMark::Check;
}

// None gives an invalid colour, and so does any colour left invalid in the grid's colours;
// MarkStatus then falls back to the palette's text colour.
QColor ColorOf(TRowOutcome outcome, const TFileGridColors& c)
{
    switch (outcome) {
    case TRowOutcome::Done: return c.StatusDone;
    case TRowOutcome::Warning: return c.StatusWarning;
    case TRowOutcome::Error: return c.StatusError;
    case TRowOutcome::Skipped: return c.StatusSkipped;
    case TRowOutcome::None: break;
    }
    return {};
}

}  // namespace

TFileGridDelegate::TFileGridDelegate(TFileGrid* grid)
    : QStyledItemDelegate(grid)
    , m_Grid(grid)
{
}

void TFileGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Every column but Active is painted by the base delegate, with the look set in
    // initStyleOption.
    if (index.column() != colActive) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The check box centred in its cell.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    // Clearing the check feature and the text leaves only the cell's panel (background and
    // selection) for the first draw, so the box is not drawn twice or at the left edge.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, w);
    QStyleOptionViewItem check = opt;
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, w);
    // Some styles give no rectangle for the indicator; 13 by 13 pixels is used then.
    const QSize size = box.isValid() ? box.size() : QSize(13, 13);
    check.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
    // The focus frame is taken off the box itself; the panel drawn above still carries the cell's
    // focus state.
    check.state &= ~QStyle::State_HasFocus;
    // Only Qt::Checked paints as on; any other check state, partial included, paints as off.
    check.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, w);
}

bool TFileGridDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Clicks outside the Active column, or on a row the model does not mark as user-checkable, get
    // the base delegate's handling and no ListChanged.
    if (index.column() != colActive || !(index.flags() & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // Only a left-button release inside the cell toggles; returning false lets the view handle
        // the event itself.
        if (me->button() != Qt::LeftButton || !option.rect.contains(me->position().toPoint()))
            return false;
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // When the model refuses the change, ListChanged is not emitted, so the owner does not
        // refresh its commands for nothing.
        if (!model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole))
            return false;
        emit m_Grid->ListChanged();
        return true;
    }
    case QEvent::MouseButtonDblClick: return true;  // a double click would toggle twice
    default: {
        // The base delegate handles the key that toggles a check; only a handled key press is
        // taken as a change of the list.
        const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
        if (handled && event->type() == QEvent::KeyPress)
            emit m_Grid->ListChanged();  // the space bar toggled the check mark
        return handled;
    }
    }
}

// Selection is cleared before initStyleOption runs, so the unchecked-row colours and the outcome
// colour of the text apply as they would on a row that is not selected.
QStyleOptionViewItem TFileGridDelegate::OptionFor(const QModelIndex& index, const QWidget* widget) const
{
    QStyleOptionViewItem opt;
    opt.initFrom(widget);
    opt.widget = widget;
    opt.font = widget->font();
    opt.state &= ~QStyle::State_Selected;
    initStyleOption(&opt, index);
    return opt;
}

void TFileGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant align = index.data(Qt::TextAlignmentRole);
    if (align.isValid())
        option->displayAlignment = AlignmentOf(align) | Qt::AlignVCenter;
    if (index.data(TFileListModel::BoldRole).toBool())
        option->font.setBold(true);
    // The icon column shows no text; its 16 by 16 icon is centred, and a row without an icon draws
    // an empty cell.
    if (index.column() == colIcon) {
        option->text.clear();
        const QIcon icon = m_Grid->IconForRow(index);
        if (!icon.isNull()) {
            option->icon = icon;
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->decorationAlignment = Qt::AlignCenter;
            option->decorationPosition = QStyleOptionViewItem::Top;
            option->decorationSize = QSize(16, 16);
        }
    }
    const bool selected = option->state & QStyle::State_Selected;
    const bool checked = index.data(TFileListModel::RowCheckedRole).toBool();
    if (index.column() == colStatus)
        MarkStatus(option, index, selected, checked);
    // This runs after MarkStatus, so an unchecked row's text takes the dimmed colour even in its
    // Status cell; only the mark keeps the outcome colour.
    if (!selected && !checked) {
        const TFileGridColors& c = m_Grid->Colors();
        option->backgroundBrush = c.UncheckedBackground;
        const QColor text
            = c.UncheckedText.isValid() ? c.UncheckedText : option->palette.color(QPalette::Disabled, QPalette::Text);
        option->palette.setColor(QPalette::Text, text);
        option->palette.setColor(QPalette::WindowText, text);
    }
}

// A Status cell of a handled row: its mark in front of the text, both in the
// colour of the outcome (the text keeps the dimmed colour of an unchecked
// row; on a selected row both take the selection's text colour).
void TFileGridDelegate::MarkStatus(
    QStyleOptionViewItem* option, const QModelIndex& index, bool selected, bool checked) const
{
    const auto outcome = TRowOutcome(index.data(TFileListModel::StatusOutcomeRole).toInt());
    if (outcome == TRowOutcome::None)
        return;
    QColor color = ColorOf(outcome, m_Grid->Colors());
    if (!color.isValid())
        color = option->palette.color(QPalette::Text);
    if (!selected && checked) {
        option->palette.setColor(QPalette::Text, color);
        option->palette.setColor(QPalette::WindowText, color);
    }
    const QColor markColor = selected ? option->palette.color(QPalette::HighlightedText) : color;
    option->icon = MarkIcon(MarkOf(outcome), markColor);
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationPosition = QStyleOptionViewItem::Left;
    option->decorationAlignment = Qt::AlignCenter;
    option->decorationSize = QSize(16, 16);
}

QIcon TFileGridDelegate::MarkIcon(TStatusMark mark, const QColor& color) const
{
    // The mark takes the upper 32 bits and the colour's RGBA the lower 32, so each shape and
    // colour pair gets its own entry; a mark whose enum value is 2 in colour 0xFF112233 gives the
    // key 0x00000002FF112233.
    const quint64 key = (quint64(mark) << 32) | color.rgba();
    auto it = m_Marks.constFind(key);
    // The cache is mutable because painting runs through const methods; an icon is built once per
    // key and reused on every later paint.
    if (it == m_Marks.constEnd())
        it = m_Marks.insert(key, StatusMarkIcon(mark, color));
    return it.value();
}
