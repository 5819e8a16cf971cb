#include "filelist/AnalysisPool.h"

#include "media/VideoFileInfo.h"
#include "support/BackgroundPriority.h"

#include <QMetaObject>
#include <QThread>

TAnalysisPool::TAnalysisPool(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<std::shared_ptr<const TVideoFileInfo>>();
    SetMaxThreads(0);
}

TAnalysisPool::~TAnalysisPool()
{
    ClearQueue();
    m_pool.waitForDone();
    m_urgent.waitForDone();
}

void TAnalysisPool::ClearQueue()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    m_pool.clear();
    m_queued.clear();
}

void TAnalysisPool::SetMaxThreads(int count)
{
    m_pool.setMaxThreadCount(count > 0 ? count : qMax(1, QThread::idealThreadCount()));
}

void TAnalysisPool::Submit(quint64 ticket, const QString& path, const TFileListAddParams& params,
                           const TFileAnalyzer& analyzer)
{
    ++m_pending;
    const quint64 generation = m_generation;
    // The destructor waits for running workers, so `this` outlives each of
    // them; a result queued to a pool that is gone is dropped by Qt (the
    // pool is the call's context object).
    auto urgent = std::make_shared<std::atomic<bool>>(false);
    QRunnable* task = QRunnable::create([this, generation, ticket, path, params, analyzer, urgent] {
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            m_queued.remove(ticket);
        }
        if (!*urgent)
            LowerThisThreadsPriority();
        auto info = std::make_shared<TVideoFileInfo>();
        AnalyseListFile(path, params, analyzer, *info);
        QMetaObject::invokeMethod(
            this,
            [this, generation, ticket, info] {
                if (generation != m_generation)
                    return;
                --m_pending;
                emit Analysed(ticket, std::shared_ptr<const TVideoFileInfo>(info));
            },
            Qt::QueuedConnection);
    });
    std::lock_guard<std::mutex> guard(m_queueLock);
    m_queued.insert(ticket, {task, urgent});
    m_pool.start(task);
}

bool TAnalysisPool::Hurry(quint64 ticket)
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    const auto it = m_queued.find(ticket);
    if (it == m_queued.end() || !m_pool.tryTake(it->Task))
        return false;
    *it->bUrgent = true;
    QRunnable* task = it->Task;
    m_queued.erase(it);
    m_urgent.start(task);
    return true;
}

void TAnalysisPool::Cancel()
{
    ClearQueue();
    ++m_generation;
    m_pending = 0;
}
