#include "filelist/AnalysisPool.h"

#include "filelist/ListAnalysis.h"
#include "media/VideoFileInfo.h"
#include "support/BackgroundPriority.h"

#include <QThread>

#include <utility>

TAnalysisPool::TAnalysisPool(QObject* parent) : QObject(parent)
{
    SetMaxThreads(0);
    m_delivery.setInterval(DeliveryIntervalMs);
    connect(&m_delivery, &QTimer::timeout, this, &TAnalysisPool::Deliver);
}

TAnalysisPool::~TAnalysisPool()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void TAnalysisPool::SetMaxThreads(int count)
{
    m_pool.setMaxThreadCount(count > 0 ? count : qMax(1, QThread::idealThreadCount()));
}

void TAnalysisPool::Submit(quint64 ticket, const QString& path, const TFileListAddParams& params,
                           const TFileAnalyzer& analyzer)
{
    ++m_pending;
    if (!m_delivery.isActive())
        m_delivery.start();
    const quint64 generation = m_generation;
    // The destructor waits for running workers, so `this` outlives each of them.
    m_pool.start([this, generation, ticket, path, params, analyzer] {
        LowerThisThreadsPriority();
        TResult result{generation, ticket, {}};
        {
            auto info = std::make_unique<TVideoFileInfo>();
            AnalyseListFile(path, params, analyzer, *info);
            result.Analysis = std::make_shared<const TListAnalysis>(ListAnalysisOf(*info));
        }
        std::lock_guard<std::mutex> guard(m_lock);
        m_results.append(std::move(result));
    });
}

void TAnalysisPool::Deliver()
{
    QList<TResult> results;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        results.swap(m_results);
    }
    for (const TResult& r : std::as_const(results)) {
        // A slot may cancel (or submit) while the results go out.
        if (r.Generation != m_generation)
            continue;
        --m_pending;
        emit Analysed(r.Ticket, r.Analysis);
    }
    if (m_pending == 0)
        m_delivery.stop();
}

void TAnalysisPool::Cancel()
{
    m_pool.clear();
    ++m_generation;
    m_pending = 0;
    m_delivery.stop();
    std::lock_guard<std::mutex> guard(m_lock);
    m_results.clear();
}
