/*
 * Repaints every size of an icon in one colour. A size the icon cannot give is skipped, so an icon
 * that gives none yields an empty QIcon.
 */
#include "ui/style/TintedIcon.h"

#include <QPainter>
#include <QPixmap>

QIcon TintedIcon(const QIcon& Icon, const QColor& Color)
{
    QIcon tinted;
    for (const int side : {16, 20, 24, 32, 48}) {
        QPixmap pixmap = Icon.pixmap(QSize(side, side));
        if (pixmap.isNull())
            continue;
        QPainter painter(&pixmap);
        // SourceIn keeps each pixel's alpha and takes the fill colour, so antialiased edges keep
        // their shape.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), Color);
        painter.end();
        tinted.addPixmap(pixmap);
    }
    return tinted;
}
