/*
 * Keeps a percentage clamped to 0..100 and a colour set, and repaints on every real change. The
 * fill's colours are chosen by the level of the position, which LevelOf derives from the two
 * thresholds. paintEvent draws the background, the gradient fill, the border and then the
 * percentage text twice under complementary clips.
 */
#include "ui/controls/StackedProgressBar.h"

#include <QLinearGradient>
#include <QPainter>

TStackedProgressBar::TStackedProgressBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TStackedProgressBar::SetPosition(int percent)
{
    percent = qBound(0, percent, 100);
    // An unchanged value returns without a repaint, so repeated updates with the same percentage
    // cost nothing.
    if (percent == m_position)
        return;
    m_position = percent;
    update();
}

int TStackedProgressBar::LevelOf(int percent)
{
    // The higher threshold is tested first: 95 gives 2, 75 gives 1 and 69 gives 0.
    if (percent >= Level2Threshold)
        return 2;
    if (percent >= Level1Threshold)
        return 1;
    return 0;
}

QColor TStackedProgressBar::CurrentColor() const
{
    return m_colors.LevelEnd[static_cast<size_t>(Level())];
}

void TStackedProgressBar::SetShowPercent(bool show)
{
    m_showPercent = show;
    update();
}

void TStackedProgressBar::SetColors(const TStackedProgressBarColors& colors)
{
    m_colors = colors;
    update();
}

QSize TStackedProgressBar::sizeHint() const
{
    return {200, fontMetrics().height() + 8};
}

QSize TStackedProgressBar::minimumSizeHint() const
{
    return {40, fontMetrics().height() + 4};
}

void TStackedProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The border rectangle is one pixel smaller on the right and bottom because drawRect with a
    // one-pixel pen covers one pixel past the rectangle's width and height.
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), m_colors.Background);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    // Integer arithmetic: an inner width of 198 at 45 per cent gives 8910 / 100 = 89 pixels, and a
    // small percentage on a narrow bar can give 0, in which case no fill is drawn.
    const int fill = inner.width() * m_position / 100;
    if (fill > 0) {
        const size_t level = static_cast<size_t>(Level());
        QLinearGradient g(inner.topLeft(), inner.bottomLeft());
        g.setColorAt(0.0, m_colors.LevelStart[level]);
        g.setColorAt(1.0, m_colors.LevelEnd[level]);
        p.fillRect(QRect(inner.left(), inner.top(), fill, inner.height()), g);
    }
    p.setPen(m_colors.Border);
    p.drawRect(outer);
    if (m_showPercent) {
        const QString text = QString::number(m_position) + QStringLiteral("%");
        const QRect filled(inner.left(), inner.top(), fill, inner.height());
        // The text is drawn twice over the whole inner rectangle, first clipped to the filled part
        // in the level's font colour and then clipped to the rest in the empty-part colour, so a
        // digit straddling the fill edge is split between the two colours.
        p.setClipRect(filled);
        p.setPen(m_colors.LevelFont[static_cast<size_t>(Level())]);
        p.drawText(inner, Qt::AlignCenter, text);
        p.setClipRect(QRect(filled.right() + 1, inner.top(), inner.width() - fill, inner.height()));
        p.setPen(m_colors.Font);
        p.drawText(inner, Qt::AlignCenter, text);
    }
}
