/*
 * Counts runs within a time window that restarts at the first request after the interval has
 * passed. Up to Burst requests in a window call the function at once; later ones arm a single-shot
 * timer for the rest of the window. When the timer fires, it opens a new window and makes one run
 * that serves every request it absorbed.
 */
#include "ui/controls/ThrottledCall.h"

#include <utility>

TThrottledCall::TThrottledCall(std::function<void()> call, int intervalMs, int burst, QObject* parent)
    : QObject(parent)
    , m_Call(std::move(call))
    , m_IntervalMs(qMax(1, intervalMs))
    , m_Burst(qMax(1, burst))
{
    // The constructor raises the interval and burst to at least 1, so a zero or negative argument
    // cannot disable throttling or divide the window.
    m_Timer.setSingleShot(true);
    connect(&m_Timer, &QTimer::timeout, this, [this] {
        // With interval 100 and burst 2, requests at 0 and 10 run, a request at 20 arms the timer
        // for 80 ms, and later ones are absorbed; the run at 100 counts as the first of a new
        // window.
        m_Window.start();
        m_RunsInWindow = 0;
        Run();
    });
}

void TThrottledCall::Request()
{
    if (m_Timer.isActive())
        return;  // the put-off run will see this change too
    if (!m_Window.isValid() || m_Window.elapsed() >= m_IntervalMs) {
        m_Window.start();
        m_RunsInWindow = 0;
    }
    // A request made from inside the call itself does not recurse: m_bRunning sends it to the
    // timer.
    if (m_RunsInWindow < m_Burst && !m_bRunning) {
        Run();
        return;
    }
    // The wait is the rest of the current window, clamped at 0 when the window has already run
    // out.
    m_Timer.start(static_cast<int>(qMax<qint64>(0, m_IntervalMs - m_Window.elapsed())));
}

void TThrottledCall::Flush()
{
    if (!m_Timer.isActive())
        return;
    m_Timer.stop();
    // Flush keeps the current window, so the flushed run counts against its burst.
    Run();
}

void TThrottledCall::Run()
{
    ++m_RunsInWindow;
    m_bRunning = true;
    if (m_Call)
        m_Call();
    m_bRunning = false;
}
