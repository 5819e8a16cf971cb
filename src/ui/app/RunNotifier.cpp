#include "ui/app/RunNotifier.h"

#include "config/AppParams.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QVariantMap>

#ifdef VEXLOR_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace {

// How long the desktop shows the notice.
constexpr int kNoticeTimeoutMs = 8000;

}  // namespace

TRunNotifier::TRunNotifier(QObject* Parent)
    : QObject(Parent)
{
}

void TRunNotifier::SetTrayIcon(QSystemTrayIcon* Tray)
{
    m_Tray = Tray;
}

bool TRunNotifier::HasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

TRunNoticeContext TRunNotifier::CurrentContext(const TAppParams& Params)
{
    TRunNoticeContext c;
    c.bEnabled = Params.RunEndNotification;
    c.bHasDisplay = HasDisplay();
    c.bProgramActive = QApplication::activeWindow() != nullptr;
    return c;
}

TRunNotifier::TChannel TRunNotifier::Notify(const TRunNotice& Notice)
{
    // The display is checked here as well: whatever the caller decided,
    // nothing leaves a program nobody can see.
    if (!Notice.bShow || !HasDisplay())
        return ncNone;
    if (m_Tray && m_Tray->isVisible() && QSystemTrayIcon::supportsMessages()) {
        m_Tray->showMessage(Notice.Title, Notice.Text, QSystemTrayIcon::Information, kNoticeTimeoutMs);
        return ncTray;
    }
    return SendDBusNotice(Notice) ? ncDBus : ncNone;
}

bool TRunNotifier::SendDBusNotice(const TRunNotice& Notice)
{
#ifdef VEXLOR_HAVE_DBUS
    const QDBusConnection bus = m_BusAddress.isEmpty()
        ? QDBusConnection::sessionBus()
        : QDBusConnection::connectToBus(m_BusAddress, QStringLiteral("vexlor-notices"));
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout.
    call << QStringLiteral("Vexlor") << uint(0) << QStringLiteral("video-x-generic") << Notice.Title << Notice.Text
         << QStringList() << QVariantMap() << int(kNoticeTimeoutMs);
    // Sent without waiting for the reply: a slow or missing service must not
    // hold up the window.
    return bus.send(call);
#else
    (void)Notice;
    return false;
#endif
}
