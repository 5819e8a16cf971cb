#include "ui/controls/WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

TWheelGuard::TWheelGuard(QObject* parent)
    : QObject(parent)
{
}

bool TWheelGuard::IsGuarded(const QWidget* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    return qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget);
}

bool TWheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Wheel && type != QEvent::Polish)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!IsGuarded(widget))
        return false;
    if (type == QEvent::Polish) {
        // A spontaneous wheel event gives the focus before any filter sees it.
        if (widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (widget->hasFocus())
        return false;
    // The parents get the wheel as if the box were not there: the first one
    // that takes it (a scroll area) scrolls. Qt passes a wheel event on to
    // the parents only when it came from the window system, so it is done here.
    const auto* wheel = static_cast<QWheelEvent*>(event);
    for (QWidget* w = widget; !w->isWindow() && w->parentWidget();) {
        w = w->parentWidget();
        QWheelEvent passed(widget->mapTo(w, wheel->position()), wheel->globalPosition(), wheel->pixelDelta(),
            wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
            wheel->source());
        passed.ignore();
        QCoreApplication::sendEvent(w, &passed);
        if (passed.isAccepted())
            break;
    }
    // Taken here: the box itself never sees it, and it goes no further.
    event->accept();
    return true;
}
