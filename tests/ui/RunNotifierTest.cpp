// The end-of-run notice on the desktop: on the offscreen platform nothing is
// sent, while the same notice does reach a notification service on a
// private session bus when the display check is passed by.
#include "config/AppParams.h"
#include "lang/AppStrings.h"
#include "run/RunNotice.h"
#include "ui/app/RunNotifier.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#ifdef VEXLOR_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

namespace {

// A stand-in for the desktop's notification service: records every call.
class TFakeNotifications : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QLatin1String("org.freedesktop.Notifications"))
            return false;
        Calls << message;
        connection.send(message.createReply(QVariant::fromValue(uint(Calls.size()))));
        return true;
    }
    QList<QDBusMessage> Calls;
};

// A private bus for the test: dbus-daemon with its own address.
class TPrivateBus {
public:
    bool Start()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return false;
        m_Daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        if (!m_Daemon.waitForStarted(5000) || !m_Daemon.waitForReadyRead(5000))
            return false;
        Address = QString::fromUtf8(m_Daemon.readLine()).trimmed();
        return !Address.isEmpty();
    }
    ~TPrivateBus()
    {
        if (m_Daemon.state() != QProcess::NotRunning) {
            m_Daemon.terminate();
            if (!m_Daemon.waitForFinished(3000))
                m_Daemon.kill();
        }
    }
    QString Address;

private:
    QProcess m_Daemon;
};

void Spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace
#endif

TEST(RunNotifier, NothingIsSentOffscreenWhileTheServiceWouldReceiveIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
#ifndef VEXLOR_HAVE_DBUS
    GTEST_SKIP() << "built without Qt D-Bus";
#else
    TPrivateBus bus;
    if (!bus.Start())
        GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection service = QDBusConnection::connectToBus(bus.Address, QStringLiteral("fake-notifications"));
    ASSERT_TRUE(service.isConnected());
    TFakeNotifications fake;
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &fake));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

    TRunSummary summary;
    summary.CheckedCount = 4;
    summary.Converted = 2;
    summary.Skipped = 1;
    summary.Failed = 1;
    TAppParams params;
    InitAppParams(params, QDir::tempPath());
    // Offscreen, the context says: no display.
    const TRunNoticeContext context = TRunNotifier::CurrentContext(params);
    EXPECT_FALSE(context.bHasDisplay);
    TRunNotice notice = RunEndNotice(summary, context, Lang().Progress);
    EXPECT_FALSE(notice.bShow);

    TRunNotifier notifier;
    notifier.SetBusAddress(bus.Address);
    // Even a notice that asks to be shown leaves nothing offscreen.
    notice.bShow = true;
    EXPECT_EQ(notifier.Notify(notice), TRunNotifier::ncNone);
    Spin(300);
    EXPECT_TRUE(fake.Calls.isEmpty());

    // The service call itself works: the same notice sent directly arrives
    // with the program name, the title and the counts.
    ASSERT_TRUE(notifier.SendDBusNotice(notice));
    for (int i = 0; i < 100 && fake.Calls.isEmpty(); ++i)
        Spin(20);
    ASSERT_EQ(fake.Calls.size(), 1);
    const QDBusMessage& call = fake.Calls.first();
    EXPECT_EQ(call.member(), QStringLiteral("Notify"));
    const QList<QVariant> args = call.arguments();
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), QStringLiteral("Vexlor"));
    EXPECT_EQ(args[3].toString(), QStringLiteral("Conversion finished"));
    EXPECT_EQ(args[4].toString(), QStringLiteral("2 done, 1 skipped, 1 failed"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("vexlor-notices"));
#endif
}
