/*
 * Puts the main window's icon in the system tray when the desktop has one, with the given commands
 * as its context menu, and turns a click or double-click into ShowRequested while the window is
 * hidden. Without a tray m_Icon stays null, and Show, Hide and SetSummary then do nothing.
 */
#include "ui/app/MainTray.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

TMainTray::TMainTray(QWidget* Window, const QList<QAction*>& MenuCommands)
    : QObject(Window)
    , m_Window(Window)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_Icon = new QSystemTrayIcon(Window->windowIcon(), this);
    m_Icon->setObjectName(QStringLiteral("TrayIcon"));
    // Sets the default tooltip, the program's name, from the start.
    SetSummary(QString());
    auto* menu = new QMenu(Window);
    menu->addActions(MenuCommands);
    m_Icon->setContextMenu(menu);
    connect(m_Icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason Reason) {
        const bool click = Reason == QSystemTrayIcon::Trigger || Reason == QSystemTrayIcon::DoubleClick;
        // A click while the window is visible does nothing; only a hidden window is asked back.
        if (click && !m_Window->isVisible())
            emit ShowRequested();
    });
}

void TMainTray::Show()
{
    if (m_Icon)
        m_Icon->show();
}

void TMainTray::Hide()
{
    if (m_Icon)
        m_Icon->hide();
}

void TMainTray::SetSummary(const QString& Summary)
{
    if (m_Icon)
        m_Icon->setToolTip(Summary.isEmpty() ? QStringLiteral("Vexlor") : Summary);
}
