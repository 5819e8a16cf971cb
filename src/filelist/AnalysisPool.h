#pragma once
// Analyses of added files on worker threads, several at once (as many as the
// machine has cores): each is one AnalyseListFile, that is child processes
// (ffmpeg, ffprobe) and a MediaInfo reading with a library handle of its
// own. Results come back through Analysed on the pool's own thread (the
// user-interface thread), in the order they finish; the caller matches them
// by ticket. A result is the part of the analysis the rows are made of
// (TListAnalysis): the whole record stays with the worker, which also
// frees it. Nothing here touches the file list.
//
// The workers do not wake the pool's thread for each result: they leave it
// in a queue, which a timer on the pool's thread empties every
// kDeliveryIntervalMs while analyses are pending (thousands of files cost a
// few dozen wake-ups a second, not one per file).
#include "filelist/FileAnalyzer.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <QHash>

#include <atomic>

#include <memory>
#include <mutex>

struct TListAnalysis;

class TAnalysisPool : public QObject {
    Q_OBJECT
public:
    static constexpr int kDeliveryIntervalMs = 25;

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
    int Pending() const { return m_Pending; }
    // Emits Analysed for every result that is in (the timer does it too).
    void Deliver();

    // Workers (default: the machine's cores, at least 1).
    void SetMaxThreads(int count);
    int MaxThreads() const { return m_Pool.maxThreadCount(); }
    // Blocks until no worker runs (tests, shutdown).
    void WaitForWorkers() { m_Pool.waitForDone(); }

signals:
    void Analysed(quint64 ticket, std::shared_ptr<const TListAnalysis> analysis);

private:
    struct TResult {
        quint64 Generation = 0;
        quint64 Ticket = 0;
        std::shared_ptr<const TListAnalysis> Analysis;
    };

    void ClearQueue();

    QThreadPool m_Pool;
    QThreadPool m_Urgent;  // hurried analyses, at normal priority
    // Queued analyses by ticket (removed as each starts).
    struct TQueued {
        QRunnable* Task = nullptr;
        std::shared_ptr<std::atomic<bool>> bUrgent;
    };
    std::mutex m_QueueLock;
    QHash<quint64, TQueued> m_Queued;
    QTimer m_Delivery;
    std::mutex m_Lock;
    QList<TResult> m_Results;  // guarded by m_Lock
    quint64 m_Generation = 0;  // raised by Cancel: older results are dropped
    int m_Pending = 0;
};
