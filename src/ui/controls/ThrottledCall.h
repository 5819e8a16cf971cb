#pragma once
// A refresh of the window asked for after every change of the list: while
// the changes are rare it runs at once, as before; in a burst (thousands of
// rows added or analysed) it runs at most Burst times per interval, the
// requests beyond that folding into one run at the end of the interval, so
// that the window thread spends its time on the changes, not on repainting
// after each one.
//
// The call runs on the thread of the object, from Request or from its
// timer; a request made while the call runs is not lost (it is served at
// the end of the interval). Destroying the object drops a pending run.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class TThrottledCall : public QObject {
    Q_OBJECT
public:
    // intervalMs > 0, burst >= 1 (runs at once per interval before the rest
    // is put off).
    TThrottledCall(std::function<void()> call, int intervalMs, int burst, QObject* parent = nullptr);

    void Request();
    // Runs a put-off call now (nothing when none is pending).
    void Flush();
    bool IsPending() const { return m_Timer.isActive(); }

private:
    void Run();

    std::function<void()> m_Call;
    QTimer m_Timer;
    QElapsedTimer m_Window;  // start of the current interval
    int m_IntervalMs;
    int m_Burst;
    int m_RunsInWindow = 0;
    bool m_bRunning = false;
};
