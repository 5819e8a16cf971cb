/*
 * Runs file analyses on a background thread pool and hands the results back on the owner's thread
 * through a polling timer. Submit queues a worker that removes its ticket from m_Queued when it
 * starts, analyses the file and appends a result stamped with the current generation. Deliver
 * swaps the results out and emits those of the current generation. Cancel raises the generation,
 * so results of analyses already running are thrown away.
 */
#include "filelist/AnalysisPool.h"

#include "filelist/ListAnalysis.h"
#include "media/VideoFileInfo.h"
#include "support/BackgroundPriority.h"

#include <QThread>

#include <utility>

TAnalysisPool::TAnalysisPool(QObject* parent) : QObject(parent)
{
    SetMaxThreads(0);
    m_Delivery.setInterval(kDeliveryIntervalMs);
    connect(&m_Delivery, &QTimer::timeout, this, &TAnalysisPool::Deliver);
}

TAnalysisPool::~TAnalysisPool()
{
    ClearQueue();
    m_Pool.waitForDone();
    m_Urgent.waitForDone();
}

void TAnalysisPool::ClearQueue()
{
    std::lock_guard<std::mutex> guard(m_QueueLock);
    m_Pool.clear();
    m_Queued.clear();
}

void TAnalysisPool::SetMaxThreads(int count)
{
    m_Pool.setMaxThreadCount(count > 0 ? count : qMax(1, QThread::idealThreadCount()));
}

void TAnalysisPool::Submit(quint64 ticket, const QString& path, const TFileListAddParams& params,
                           const TFileAnalyzer& analyzer)
{
    // Pending counts each submission until its result is delivered; the timer started here is
    // stopped by Deliver when the count reaches 0.
    ++m_Pending;
    if (!m_Delivery.isActive())
        m_Delivery.start();
    const quint64 generation = m_Generation;
    // The destructor waits for running workers, so `this` outlives each of them.
    auto urgent = std::make_shared<std::atomic<bool>>(false);
    QRunnable* task = QRunnable::create([this, generation, ticket, path, params, analyzer, urgent] {
        {
            std::lock_guard<std::mutex> guard(m_QueueLock);
            m_Queued.remove(ticket);
        }
        // Hurry sets the flag under m_QueueLock before restarting the task, so a hurried analysis
        // keeps normal priority.
        if (!*urgent)
            LowerThisThreadsPriority();
        TResult result{generation, ticket, {}};
        {
            // The full record lives only in this scope and is freed on the worker before the
            // result is queued.
            auto info = std::make_unique<TVideoFileInfo>();
            AnalyseListFile(path, params, analyzer, *info);
            result.Analysis = std::make_shared<const TListAnalysis>(ListAnalysisOf(*info));
        }
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Results.append(std::move(result));
    });
    std::lock_guard<std::mutex> guard(m_QueueLock);
    m_Queued.insert(ticket, {task, urgent});
    m_Pool.start(task);
}

bool TAnalysisPool::Hurry(quint64 ticket)
{
    std::lock_guard<std::mutex> guard(m_QueueLock);
    const auto it = m_Queued.find(ticket);
    // Only a task still waiting in the pool can be taken back; one that has already started fails
    // tryTake and stays where it is.
    if (it == m_Queued.end() || !m_Pool.tryTake(it->Task))
        return false;
    *it->bUrgent = true;
    QRunnable* task = it->Task;
    m_Queued.erase(it);
    m_Urgent.start(task);
    return true;
}

void TAnalysisPool::Deliver()
{
    QList<TResult> results;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        results.swap(m_Results);
    }
    for (const TResult& r : std::as_const(results)) {
        // A slot may cancel (or submit) while the results go out.
        if (r.Generation != m_Generation)
            continue;
        --m_Pending;
        emit Analysed(r.Ticket, r.Analysis);
    }
    if (m_Pending == 0)
        m_Delivery.stop();
}

void TAnalysisPool::Cancel()
{
    ClearQueue();
    // Raising the generation makes Deliver skip the results of workers still running, which
    // Pending no longer counts.
    ++m_Generation;
    m_Pending = 0;
    m_Delivery.stop();
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Results.clear();
}
