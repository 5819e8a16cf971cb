/*
 * Draws each mark as fixed lines and paths on a 16 x 16 grid. MarkPixmap scales the painter so the
 * same coordinates fill any pixmap size and strokes them with a round-capped pen in one colour,
 * without fill. StatusMarkIcon collects four sizes into one icon.
 */
#include "ui/controls/StatusMarkIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Points of the marks on a 16 x 16 grid.
void DrawMark(QPainter& p, TStatusMark mark)
{
    // Every enum value has a case; a value outside the enum draws nothing and leaves a transparent
    // pixmap.
    switch (mark) {
    case TStatusMark::Check: {
        QPainterPath path(QPointF(3, 8.5));
        path.lineTo(6.5, 12);
        path.lineTo(13, 4);
        p.drawPath(path);
        break;
    }
    case TStatusMark::Cross:
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case TStatusMark::Skip: {
        // An arrow to the right that stops at a bar.
        p.drawLine(QPointF(2.5, 8), QPointF(10, 8));
        QPainterPath head(QPointF(6.5, 4.5));
        head.lineTo(10, 8);
        head.lineTo(6.5, 11.5);
        p.drawPath(head);
        p.drawLine(QPointF(13, 3.5), QPointF(13, 12.5));
        break;
    }
    case TStatusMark::Exclamation:
        p.drawLine(QPointF(8, 2.5), QPointF(8, 9.5));
        // With a 2.2-wide round-capped pen, a single point shows as a round dot below the stroke.
        p.drawPoint(QPointF(8, 13));
        break;
    }
}

QPixmap MarkPixmap(TStatusMark mark, int size, const QColor& color)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale also applies to the pen, so the 2.2-unit width becomes 4.4 pixels at 32 px.
    p.scale(size / 16.0, size / 16.0);
    QPen pen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    DrawMark(p, mark);
    return pm;
}

}  // namespace

QIcon StatusMarkIcon(TStatusMark mark, const QColor& color)
{
    QIcon icon;
    for (int size : {16, 20, 24, 32})
        icon.addPixmap(MarkPixmap(mark, size, color));
    return icon;
}
