#pragma once
// The cell painting of the file grid: the check box centred in its column,
// the file-type icons, bold file rows and the colours of unchecked rows.
#include <QStyledItemDelegate>

class TFileGrid;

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
    TFileGrid* m_grid;
};
