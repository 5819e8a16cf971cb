#pragma once
// One event filter for the whole application: a combo box, spin box or
// slider takes the mouse wheel only while it has the keyboard focus. The
// wheel over one without the focus goes to its parents instead, so that a
// scrolled panel full of boxes scrolls under the wheel rather than changing
// whichever box passes under the pointer. Such boxes also stop taking the
// focus from the wheel (their policy becomes Qt::StrongFocus when they are
// polished): a click or Tab gives it to them.
//
// Install it with QCoreApplication::installEventFilter; it may be installed
// more than once (each copy acts alike) and is removed when destroyed.
#include <QObject>

class QWidget;

class TWheelGuard : public QObject {
    Q_OBJECT
public:
    explicit TWheelGuard(QObject* parent = nullptr);

    // A box whose value the wheel would change (scroll bars are not).
    static bool IsGuarded(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
