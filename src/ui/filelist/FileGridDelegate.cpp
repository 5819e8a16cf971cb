#include "ui/filelist/FileGridDelegate.h"

#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "ui/filelist/FileGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

using namespace FileList;

namespace {

Qt::Alignment AlignmentOf(const QVariant& v)
{
    if (v.canConvert<Qt::Alignment>())
        return v.value<Qt::Alignment>();
    return Qt::Alignment(v.toInt());
}

}  // namespace

TFileGridDelegate::TFileGridDelegate(TFileGrid* grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

void TFileGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != colActive) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The check box centred in its cell.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, w);
    QStyleOptionViewItem check = opt;
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, w);
    const QSize size = box.isValid() ? box.size() : QSize(13, 13);
    check.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
    check.state &= ~QStyle::State_HasFocus;
    check.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, w);
}

bool TFileGridDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (index.column() != colActive || !(index.flags() & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton || !option.rect.contains(me->position().toPoint()))
            return false;
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        if (!model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole))
            return false;
        emit m_grid->ListChanged();
        return true;
    }
    case QEvent::MouseButtonDblClick: return true;  // a double click would toggle twice
    default: {
        const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
        if (handled && event->type() == QEvent::KeyPress)
            emit m_grid->ListChanged();  // the space bar toggled the check mark
        return handled;
    }
    }
}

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
    if (index.column() == colIcon) {
        option->text.clear();
        const QIcon icon = m_grid->IconForRow(index);
        if (!icon.isNull()) {
            option->icon = icon;
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->decorationAlignment = Qt::AlignCenter;
            option->decorationPosition = QStyleOptionViewItem::Top;
            option->decorationSize = QSize(16, 16);
        }
    }
    const bool selected = option->state & QStyle::State_Selected;
    if (!selected && !index.data(TFileListModel::RowCheckedRole).toBool()) {
        const TFileGridColors& c = m_grid->Colors();
        option->backgroundBrush = c.UncheckedBackground;
        const QColor text
            = c.UncheckedText.isValid() ? c.UncheckedText : option->palette.color(QPalette::Disabled, QPalette::Text);
        option->palette.setColor(QPalette::Text, text);
        option->palette.setColor(QPalette::WindowText, text);
    }
}
