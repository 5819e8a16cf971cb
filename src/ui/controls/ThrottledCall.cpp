#include "ui/controls/ThrottledCall.h"

#include <utility>

TThrottledCall::TThrottledCall(std::function<void()> call, int intervalMs, int burst, QObject* parent)
    : QObject(parent)
    , m_call(std::move(call))
    , m_intervalMs(qMax(1, intervalMs))
    , m_burst(qMax(1, burst))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_window.start();
        m_runsInWindow = 0;
        Run();
    });
}

void TThrottledCall::Request()
{
    if (m_timer.isActive())
        return;  // the put-off run will see this change too
    if (!m_window.isValid() || m_window.elapsed() >= m_intervalMs) {
        m_window.start();
        m_runsInWindow = 0;
    }
    if (m_runsInWindow < m_burst && !m_bRunning) {
        Run();
        return;
    }
    m_timer.start(static_cast<int>(qMax<qint64>(0, m_intervalMs - m_window.elapsed())));
}

void TThrottledCall::Flush()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    Run();
}

void TThrottledCall::Run()
{
    ++m_runsInWindow;
    m_bRunning = true;
    if (m_call)
        m_call();
    m_bRunning = false;
}
