#pragma once
// The table view inside the file grid: files and folders dropped from the
// file manager, rows moved by dragging (when the grid allows it) and the
// context menu. What a drop means is decided by the grid.
#include <QTableView>

class TFileGrid;

class TFileGridView : public QTableView {
public:
    explicit TFileGridView(TFileGrid* grid);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // The empty list shows a hint in its middle.
    void paintEvent(QPaintEvent* e) override;
    // Rows that changed outside the visible part cause no repaint: while
    // thousands of analyses come in, most of them land below the window.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    bool IsInternalMove(const QDropEvent* e) const;

    TFileGrid* m_grid;
};
