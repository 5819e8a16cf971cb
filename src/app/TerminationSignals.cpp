/*
 * Routes SIGINT, SIGTERM and SIGHUP into the Qt event loop through a socket pair. The handler
 * writes the signal number into one end, a socket notifier on the other end wakes the loop, and
 * OnReadable emits Requested with that number. The pair and the counter are process-wide, so the
 * constructor installs handlers only while no pair is open.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_Pipe[2] = {-1, -1};
std::atomic<int> g_Count{0};

void OnSignal(int Sig)
{
    // Only async-signal-safe calls here.
    if (g_Count.fetch_add(1) > 0)
        _exit(128 + Sig);
    const unsigned char c = static_cast<unsigned char>(Sig);
    [[maybe_unused]] const ssize_t n = ::write(g_Pipe[0], &c, 1);
}

}  // namespace

TTerminationSignals::TTerminationSignals(QObject* Parent)
    : QObject(Parent)
{
    if (g_Pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_Pipe) != 0)
        return;
    m_Notifier = new QSocketNotifier(g_Pipe[1], QSocketNotifier::Read, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, &TTerminationSignals::OnReadable);
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

TTerminationSignals::~TTerminationSignals()
{
    if (!m_Notifier)
        return;
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &sa, nullptr);
    ::close(g_Pipe[0]);
    ::close(g_Pipe[1]);
    g_Pipe[0] = g_Pipe[1] = -1;
    g_Count = 0;
}

void TTerminationSignals::OnReadable()
{
    unsigned char c = 0;
    if (::read(g_Pipe[1], &c, 1) == 1)
        emit Requested(int(c));
}

#else

TTerminationSignals::TTerminationSignals(QObject* Parent)
    : QObject(Parent)
{
}

TTerminationSignals::~TTerminationSignals() = default;

void TTerminationSignals::OnReadable() {}

#endif
