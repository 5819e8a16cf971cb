/*
 * Sizes and places top-level windows from saved geometry, clamping the size to the primary
 * screen's available area.
 */
#include "ui/app/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QSize FitToScreen(QSize Size)
{
    // Without a primary screen the size is kept unchanged.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return Size.boundedTo(screen->availableGeometry().size());
    return Size;
}

}  // namespace

void RestoreWindowGeometry(QWidget* Window, QRect Saved, bool bMaximized)
{
    // The minimum is applied first and the screen limit second, so a small screen wins. For
    // example, a minimum of 800x600 and a 700x500 free area ask for 700x500.
    const QSize size = Saved.size().expandedTo(Window->minimumSize());
    Window->resize(FitToScreen(size));
    Window->move(Saved.topLeft());
    if (bMaximized)
        Window->setWindowState(Window->windowState() | Qt::WindowMaximized);
}

void FitWindowSize(QWidget* Window, QSize Size)
{
    Window->resize(FitToScreen(Size));
}

QRect NormalWindowGeometry(const QWidget* Window)
{
    return Window->isMaximized() ? Window->normalGeometry() : Window->geometry();
}
