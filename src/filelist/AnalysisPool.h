#pragma once
// Analyses of added files on worker threads, several at once (as many as the
// machine has cores): each is one AnalyseListFile, that is child processes
// (ffmpeg, ffprobe) and a MediaInfo reading with a library handle of its
// own. Results come back through Analysed on the pool's own thread (the
// user-interface thread), in the order they finish; the caller matches them
// by ticket. Nothing here touches the file list.
#include "filelist/FileAnalyzer.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <QHash>

#include <atomic>
#include <memory>
#include <mutex>

struct TVideoFileInfo;

class TAnalysisPool : public QObject {
    Q_OBJECT
public:
    explicit TAnalysisPool(QObject* parent = nullptr);
    // Cancels what is queued and waits for the analyses still running.
    ~TAnalysisPool() override;

    // Queues the analysis of path (an absolute file path) with a copy of the
    // parameters and steps.
    void Submit(quint64 ticket, const QString& path, const TFileListAddParams& params,
                const TFileAnalyzer& analyzer);
    // Drops every queued analysis; those already running end, but no result
    // of a cancelled analysis is ever delivered.
    void Cancel();
    // The analysis of ticket is waited for (a conversion stands at its row):
    // when it is still queued it runs at once, on a worker of normal
    // priority, beside the background ones. False when it is not queued
    // (running, done or unknown).
    bool Hurry(quint64 ticket);
    // Submitted analyses whose result has not been delivered yet.
    int Pending() const { return m_pending; }

    // Workers (default: the machine's cores, at least 1).
    void SetMaxThreads(int count);
    int MaxThreads() const { return m_pool.maxThreadCount(); }
    // Blocks until no worker runs (tests, shutdown).
    void WaitForWorkers() { m_pool.waitForDone(); }

signals:
    void Analysed(quint64 ticket, std::shared_ptr<const TVideoFileInfo> info);

private:
    void ClearQueue();

    QThreadPool m_pool;
    QThreadPool m_urgent;  // hurried analyses, at normal priority
    // Queued analyses by ticket (removed as each starts).
    struct TQueued {
        QRunnable* Task = nullptr;
        std::shared_ptr<std::atomic<bool>> bUrgent;
    };
    std::mutex m_queueLock;
    QHash<quint64, TQueued> m_queued;
    quint64 m_generation = 0;  // raised by Cancel: older results are dropped
    int m_pending = 0;
};
