#pragma once
// What the window benchmarks share: small generated media and many names for
// them, the process's memory and CPU clocks, and a meter of the window
// thread's event-loop gaps. Header only (the benchmark programs are built
// one per *Bench.cpp file).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace BenchSupport {

// Three short clips made with ffmpeg in dir (a Matroska and an MP4 file with
// H.264 and AAC, a Matroska file with two audio tracks); empty when ffmpeg is
// missing or fails.
inline QStringList MakeClips(const QString& dir)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    const QStringList video = {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=0.5"};
    const QStringList sine = {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000:duration=0.5"};
    const QStringList x264 = {"-c:v", "libx264", "-preset", "ultrafast"};
    struct TClip {
        const char* Name;
        QStringList Args;
    };
    const TClip clips[] = {
        {"a.mkv", video + sine + x264 + QStringList{"-c:a", "aac", "-shortest"}},
        {"b.mp4", video + sine + x264 + QStringList{"-c:a", "aac", "-shortest"}},
        {"c.mkv", video + sine + sine + x264
                      + QStringList{"-map", "0", "-map", "1", "-map", "2", "-c:a:0", "ac3", "-c:a:1", "aac",
                                    "-metadata:s:a:1", "language=ger", "-shortest"}},
    };
    QStringList made;
    for (const TClip& c : clips) {
        const QString out = dir + QLatin1Char('/') + QLatin1String(c.Name);
        QProcess p;
        p.start(ffmpeg, QStringList{"-y", "-v", "error"} + c.Args + QStringList{out});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        made << out;
    }
    return made;
}

// count names for the clips (hard links, taking the clips in turn), 1,000 to
// a folder under dir; empty when a link cannot be made.
inline QStringList LinkNames(const QStringList& clips, const QString& dir, int count)
{
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString folder = QStringLiteral("%1/folder_%2").arg(dir).arg(i / 1000, 3, 10, QLatin1Char('0'));
        if (i % 1000 == 0 && !QDir().mkpath(folder))
            return {};
        const QString& clip = clips.at(i % clips.size());
        const QString name
            = QStringLiteral("%1/clip_%2.%3").arg(folder).arg(i, 6, 10, QLatin1Char('0')).arg(clip.section('.', -1));
        if (::link(QFile::encodeName(clip).constData(), QFile::encodeName(name).constData()) != 0)
            return {};
        names << name;
    }
    return names;
}

inline long VmRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Heap bytes in use (the allocator's count, not the pages it holds).
inline double HeapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

inline double CpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}
// CPU time of the calling thread / of the whole process (every thread).
inline double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }
inline double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }

// A 10 ms timer on the calling thread: the longest time between two of its
// ticks is the longest time the thread's event loop (or a nested
// processEvents) did not get a turn.
class TLoopGapMeter {
public:
    TLoopGapMeter()
    {
        m_Timer.setTimerType(Qt::PreciseTimer);
        m_Timer.setInterval(10);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            const qint64 now = m_Clock.nsecsElapsed();
            const double cpu = ThreadCpuMs();
            if (now - m_LastNs > m_LongestNs) {
                m_LongestNs = now - m_LastNs;
                m_LongestAtNs = m_LastNs;
                m_LongestCpuMs = cpu - m_LastCpuMs;
            }
            m_LastNs = now;
            m_LastCpuMs = cpu;
            ++m_Ticks;
        });
    }
    void Start()
    {
        m_Clock.start();
        m_LastNs = 0;
        m_LongestNs = 0;
        m_LongestAtNs = 0;
        m_LongestCpuMs = 0;
        m_LastCpuMs = ThreadCpuMs();
        m_Ticks = 0;
        m_Timer.start();
    }
    void Stop() { m_Timer.stop(); }
    double LongestGapMs() const { return static_cast<double>(m_LongestNs) / 1e6; }
    // When the longest gap began, ms after Start.
    double LongestGapAtMs() const { return static_cast<double>(m_LongestAtNs) / 1e6; }
    // The thread's CPU time within the longest gap: near the gap itself when
    // the thread was busy, far below it when it waited for a processor.
    double LongestGapCpuMs() const { return m_LongestCpuMs; }
    int Ticks() const { return m_Ticks; }

private:
    QTimer m_Timer;
    QElapsedTimer m_Clock;
    qint64 m_LastNs = 0;
    qint64 m_LongestNs = 0;
    qint64 m_LongestAtNs = 0;
    double m_LongestCpuMs = 0;
    double m_LastCpuMs = 0;
    int m_Ticks = 0;
};

}  // namespace BenchSupport
