/*
 * Paints a caption row under a QTableView without storing any column positions: each paint reads
 * them from the view's horizontal header, viewport and scroll position. The constructor connects
 * header, scroll bar, vertical header and model signals to update(), so any change in layout or
 * captions schedules a repaint. The setters only store colours or the numeric column set and
 * repaint. Captions are read with headerData in the role given at construction.
 */
#include "ui/controls/GridFooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

TGridFooter::TGridFooter(QTableView* view, int captionRole, QWidget* parent)
    : QWidget(parent), m_view(view), m_role(captionRole)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QHeaderView* header = view->horizontalHeader();
    // Each lambda only schedules a repaint; because the footer is the connection context, the
    // connections end when it is destroyed.
    connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { update(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
    connect(header, &QHeaderView::sectionCountChanged, this, [this] { update(); });
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    // The vertical header (row indicator) shifts the columns to the right.
    connect(view->verticalHeader(), &QHeaderView::geometriesChanged, this, [this] { update(); });
    // Only the model present when the footer is built is connected; with none, header-data changes
    // trigger no repaint.
    if (QAbstractItemModel* model = view->model())
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { update(); });
}

QString TGridFooter::CaptionAt(int column) const
{
    QAbstractItemModel* model = m_view->model();
    // Gives an empty string when there is no model, for a column outside 0..columnCount-1, and for
    // a hidden column, matching what paintEvent skips.
    if (!model || column < 0 || column >= model->columnCount() || m_view->isColumnHidden(column))
        return {};
    return model->headerData(column, Qt::Horizontal, m_role).toString();
}

void TGridFooter::SetColors(const QColor& background, const QColor& numericBackground, const QColor& border,
                            const QColor& text)
{
    m_background = background;
    m_numericBackground = numericBackground;
    m_border = border;
    m_text = text;
    update();
}

void TGridFooter::SetNumericColumns(const QSet<int>& columns)
{
    m_numeric = columns;
    update();
}

QSize TGridFooter::sizeHint() const
{
    // One text line plus 8 pixels of padding; the width of 100 is only a hint, because the
    // horizontal policy is Expanding.
    return {100, fontMetrics().height() + 8};
}

QSize TGridFooter::minimumSizeHint() const
{
    return sizeHint();
}

void TGridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    QAbstractItemModel* model = m_view->model();
    if (!model)
        return;
    QHeaderView* header = m_view->horizontalHeader();
    // Columns start where the view's viewport starts.
    // (The view is a sibling, not a child: map through global coordinates.)
    QWidget* viewport = m_view->viewport();
    // x0 is the footer-local x of the viewport's left edge, so a vertical header or frame to the
    // left of the viewport pushes the first column right by the same amount.
    const int x0 = mapFromGlobal(viewport->mapToGlobal(QPoint(0, 0))).x();
    const int right = x0 + viewport->width();
    // The clip keeps partly scrolled sections from drawing outside the viewport's horizontal span;
    // qMax guards against a negative width.
    p.setClipRect(QRect(x0, 0, qMax(0, right - x0), height()));
    // The default m_text is an invalid QColor, so it falls back to the palette's window text
    // colour.
    const QColor text = m_text.isValid() ? m_text : palette().color(QPalette::WindowText);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    // Walking visual positions and mapping each to a logical index draws moved columns where they
    // now are; sectionViewportPosition already subtracts the horizontal scroll.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int col = header->logicalIndex(visual);
        if (col < 0 || header->isSectionHidden(col))
            continue;
        const int x = x0 + header->sectionViewportPosition(col);
        const int w = header->sectionSize(col);
        // Sections that lie wholly outside are skipped: with x0 = 30, a section at viewport
        // position -120 and width 100 gives x = -90 and x + w = 10, which is less than 30.
        if (x + w < x0 || x > right)
            continue;
        const QRect cell(x, 0, w, height());
        if (m_numeric.contains(col))
            p.fillRect(cell.adjusted(0, 1, 0, 0), m_numericBackground);
        // Every visible column gets its top and right border, even when its caption is empty.
        p.setPen(m_border);
        p.drawLine(cell.topLeft(), cell.topRight());
        p.drawLine(cell.topRight(), cell.bottomRight());
        const QString caption = model->headerData(col, Qt::Horizontal, m_role).toString();
        if (caption.isEmpty())
            continue;
        p.setPen(text);
        const QVariant align = model->headerData(col, Qt::Horizontal, Qt::TextAlignmentRole);
        // The default is centred; a model alignment keeps only its horizontal bits, and vertical
        // centring is always added at drawing.
        Qt::Alignment a = Qt::AlignCenter;
        if (align.isValid())
            a = Qt::Alignment(align.toInt()) & Qt::AlignHorizontal_Mask;
        // 4 pixels of padding on each side, so the caption is elided to the section width minus 8.
        p.drawText(cell.adjusted(4, 0, -4, 0), int(a | Qt::AlignVCenter), p.fontMetrics().elidedText(caption, Qt::ElideRight, w - 8));
    }
}
