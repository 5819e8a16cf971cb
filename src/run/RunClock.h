#pragma once
// The time of a conversion run, in milliseconds since it started, without
// the time it spent paused: the time estimate and the watchdog both stand
// still while the run is paused.
#include <QElapsedTimer>
#include <QtGlobal>

class TRunClock {
public:
    void start()
    {
        m_Clock.start();
        m_PausedMs = 0;
        m_bPaused = false;
    }
    bool isValid() const { return m_Clock.isValid(); }
    qint64 elapsed() const
    {
        if (!m_Clock.isValid())
            return 0;
        const qint64 now = m_bPaused ? m_PausedAt : m_Clock.elapsed();
        return now - m_PausedMs;
    }
    void Pause()
    {
        if (m_bPaused || !m_Clock.isValid())
            return;
        m_PausedAt = m_Clock.elapsed();
        m_bPaused = true;
    }
    void Resume()
    {
        if (!m_bPaused)
            return;
        m_PausedMs += m_Clock.elapsed() - m_PausedAt;
        m_bPaused = false;
    }
    bool IsPaused() const { return m_bPaused; }

private:
    QElapsedTimer m_Clock;
    qint64 m_PausedMs = 0;
    qint64 m_PausedAt = 0;
    bool m_bPaused = false;
};
