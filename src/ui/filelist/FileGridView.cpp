/*
 * Handles drag-and-drop, the context menu, the empty-list hint and repaint filtering for the file
 * grid's table view. A drag with local file URLs is accepted as a copy and handed to the grid as
 * absolute paths; a drag that started in this same view counts as a row move only while the grid
 * allows row moving, and its target row goes to the grid. The view never removes rows itself;
 * every list change goes through the grid.
 */
#include "ui/filelist/FileGridView.h"

#include "ui/filelist/FileGrid.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {

// Non-local URLs are dropped from the list; a missing mime object or one without URLs gives an
// empty list, so such drags are not taken as file drops.
QList<QUrl> LocalUrls(const QMimeData* mime)
{
    QList<QUrl> urls;
    if (!mime || !mime->hasUrls())
        return urls;
    for (const QUrl& u : mime->urls())
        if (u.isLocalFile())
            urls << u;
    return urls;
}

}  // namespace

TFileGridView::TFileGridView(TFileGrid* grid)
    : QTableView(grid)
    , m_grid(grid)
{
    // Drops are accepted on both the view and its viewport, since drag events reach the viewport.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // Dragging starts disabled here; IsInternalMove still requires the drag to come from this view
    // and the grid to allow moving.
    setDragEnabled(false);
}

void TFileGridView::dragEnterEvent(QDragEnterEvent* e)
{
    // A drop of local files wins over a row move, so files dragged from elsewhere are always added
    // and never moved.
    if (!LocalUrls(e->mimeData()).isEmpty()) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else if (IsInternalMove(e)) {
        QTableView::dragEnterEvent(e);
        e->accept();
    } else {
        e->ignore();
    }
}

void TFileGridView::dragMoveEvent(QDragMoveEvent* e)
{
    if (!LocalUrls(e->mimeData()).isEmpty()) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else if (IsInternalMove(e)) {
        QTableView::dragMoveEvent(e);  // scrolling and the drop indicator
        e->accept();
    } else {
        e->ignore();
    }
}

void TFileGridView::dropEvent(QDropEvent* e)
{
    const QList<QUrl> urls = LocalUrls(e->mimeData());
    if (!urls.isEmpty()) {
        QStringList paths;
        for (const QUrl& u : urls)
            paths << QFileInfo(u.toLocalFile()).absoluteFilePath();
        e->setDropAction(Qt::CopyAction);
        e->accept();
        m_grid->HandleDrop(paths);
        return;
    }
    if (!IsInternalMove(e)) {
        e->ignore();
        return;
    }
    // The target row is where the rows will be inserted; a drop on row 5 with the indicator below
    // it gives 6, and a drop below the last row gives the row count, so the rows go to the end.
    const QModelIndex at = indexAt(e->position().toPoint());
    int dest = model()->rowCount();
    if (at.isValid()) {
        dest = at.row();
        if (dropIndicatorPosition() == QAbstractItemView::BelowItem)
            ++dest;
    }
    // Not a move action: the view would otherwise remove the dragged rows.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // The base dropEvent is not called, so its cleanup is done here: auto-scroll stops, the view
    // leaves its drag state and the drop indicator is erased.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    m_grid->HandleInternalMove(dest);
}

void TFileGridView::contextMenuEvent(QContextMenuEvent* e)
{
    if (m_grid->ContextMenu())
        m_grid->ContextMenu()->popup(e->globalPos());
}

void TFileGridView::paintEvent(QPaintEvent* e)
{
    QTableView::paintEvent(e);
    // The hint is drawn only over an empty list and only when the grid has a text for it.
    if (model()->rowCount() > 0 || m_grid->EmptyListHint().isEmpty())
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    QFont f = font();
    // The hint uses the view's font at 1.25 times its size, wrapped inside a 12-pixel margin.
    f.setPointSizeF(f.pointSizeF() * 1.25);
    p.setFont(f);
    p.drawText(
        viewport()->rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, m_grid->EmptyListHint());
}

bool TFileGridView::IsInternalMove(const QDropEvent* e) const
{
    return e->source() == this && m_grid->AllowRowMoving();
}

void TFileGridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // Assistive tools hear of every change, seen or not.
    if (topLeft.isValid() && bottomRight.isValid() && isVisible() && !QAccessible::isActive()) {
        // rowAt gives -1 where no row lies, for example when the rows do not fill the viewport;
        // then no bound applies on that side and the change is repainted.
        const int first = rowAt(0);
        const int last = rowAt(viewport()->height() - 1);
        // With rows 10 to 40 visible, a change of rows 50 to 60 is below and skipped, while a
        // change of rows 35 to 45 overlaps and is passed on.
        const bool below = first >= 0 && last >= 0 && topLeft.row() > last;
        const bool above = first >= 0 && bottomRight.row() < first;
        if (below || above)
            return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}
