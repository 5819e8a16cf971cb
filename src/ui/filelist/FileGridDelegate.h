#pragma once
// The cell painting of the file grid: the check box centred in its column,
// the file-type icons, bold file rows, the colours of unchecked rows and the
// coloured, marked Status cells of handled rows (the grid's colours).
#include <QHash>
#include <QIcon>
#include <QStyledItemDelegate>

class TFileGrid;
enum class TStatusMark;

class TFileGridDelegate : public QStyledItemDelegate {
public:
    explicit TFileGridDelegate(TFileGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    // The painting options of a cell that is not selected.
    QStyleOptionViewItem OptionFor(const QModelIndex& index, const QWidget* widget) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    void MarkStatus(QStyleOptionViewItem* option, const QModelIndex& index, bool selected, bool checked) const;
    // The mark icons by shape and colour, made once.
    QIcon MarkIcon(TStatusMark mark, const QColor& color) const;

    TFileGrid* m_Grid;
    mutable QHash<quint64, QIcon> m_Marks;
};
