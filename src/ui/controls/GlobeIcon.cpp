/*
 * Draws a globe as outlines only: the ball, a narrower meridian ellipse, the vertical and
 * horizontal centre lines and two shorter parallels, all in the one colour passed in, on a
 * transparent square pixmap. GlobeIcon packs five such pixmaps, from 16 to 48 pixels, into one
 * QIcon, so Qt can pick the closest size for each place the icon is shown.
 */
#include "ui/controls/GlobeIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap GlobePixmap(int size, const QColor& color)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color);
    // The pen width grows with the size: 16 / 16 * 1.3 gives 1.3 px at 16 px, and 48 / 16 * 1.3
    // gives 3.9 px at 48 px.
    pen.setWidthF(size / 16.0 * 1.3);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // An 8 per cent inset on each side keeps the stroke inside the pixmap; at 16 px the ball runs
    // from 1.28 to 14.72.
    const QRectF ball = QRectF(0, 0, size, size).adjusted(size * 0.08, size * 0.08, -size * 0.08, -size * 0.08);
    p.drawEllipse(ball);
    // The meridian as a narrower ellipse, the equator and two parallels.
    const double w = ball.width() * 0.42;
    p.drawEllipse(QRectF(ball.center().x() - w / 2, ball.top(), w, ball.height()));
    p.drawLine(QPointF(ball.center().x(), ball.top()), QPointF(ball.center().x(), ball.bottom()));
    p.drawLine(QPointF(ball.left(), ball.center().y()), QPointF(ball.right(), ball.center().y()));
    const double dy = ball.height() * 0.27;
    const double dx = ball.width() * 0.08;
    p.drawLine(QPointF(ball.left() + dx, ball.center().y() - dy), QPointF(ball.right() - dx, ball.center().y() - dy));
    p.drawLine(QPointF(ball.left() + dx, ball.center().y() + dy), QPointF(ball.right() - dx, ball.center().y() + dy));
    return pm;
}

}  // namespace

QIcon GlobeIcon(const QColor& color)
{
    QIcon icon;
    for (int size : {16, 20, 24, 32, 48})
        icon.addPixmap(GlobePixmap(size, color));
    return icon;
}
