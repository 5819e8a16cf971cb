#pragma once
// Delivers the end-of-run notice (RunNotice.h) to the desktop: as a message
// of the tray icon when the program shows one, else through the desktop's
// notification service (org.freedesktop.Notifications on the session bus)
// where this build has Qt D-Bus. On the offscreen platform nothing is ever
// sent: nobody could see it.
#include "run/RunNotice.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QSystemTrayIcon;
struct TAppParams;

class TRunNotifier : public QObject {
    Q_OBJECT
public:
    enum TChannel { ncNone, ncTray, ncDBus };
    Q_ENUM(TChannel)

    explicit TRunNotifier(QObject* Parent = nullptr);

    // The program's tray icon (may be null; used while it is visible).
    void SetTrayIcon(QSystemTrayIcon* Tray);
    // The D-Bus address to reach the notification service at; empty: the
    // session bus.
    void SetBusAddress(const QString& Address) { m_BusAddress = Address; }

    // True on a real desktop (not the offscreen or minimal platform).
    static bool HasDisplay();
    // The context of a notice now: the setting, the display, and whether a
    // window of the program is active.
    static TRunNoticeContext CurrentContext(const TAppParams& Params);

    // Shows Notice when it says so and there is a display; returns the way it
    // went out.
    TChannel Notify(const TRunNotice& Notice);
    // The service call alone (no checks): true when the message was sent.
    // False in a build without Qt D-Bus or without a bus.
    bool SendDBusNotice(const TRunNotice& Notice);

private:
    QPointer<QSystemTrayIcon> m_Tray;
    QString m_BusAddress;
};
