#pragma once
// The program's icon in the system tray, where the desktop has a tray. Its
// menu holds the given commands (show/hide the main window, pause or resume
// the run, exit); a click on it asks for the hidden main window; its tooltip
// sums up the running batch.
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QSystemTrayIcon;
class QWidget;

class TMainTray : public QObject {
    Q_OBJECT
public:
    // Window: the main window (its icon, the menu's parent).
    TMainTray(QWidget* Window, const QList<QAction*>& MenuCommands);

    // Null when the desktop has no tray.
    QSystemTrayIcon* Icon() const { return m_Icon; }
    void Show();
    void Hide();
    // The tooltip: Summary, or the program's name when it is empty.
    void SetSummary(const QString& Summary);

signals:
    // The icon was clicked while the main window is hidden.
    void ShowRequested();

private:
    QWidget* m_Window;
    QSystemTrayIcon* m_Icon = nullptr;
};
