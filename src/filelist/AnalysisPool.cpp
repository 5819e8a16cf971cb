#include "filelist/AnalysisPool.h"

#include "filelist/ListAnalysis.h"
#include "media/VideoFileInfo.h"
#include "support/BackgroundPriority.h"

#include <QMetaObject>
#include <QThread>

TAnalysisPool::TAnalysisPool(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<std::shared_ptr<const TListAnalysis>>();
    SetMaxThreads(0);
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
    const quint64 generation = m_generation;
    // The destructor waits for running workers, so `this` outlives each of
    // them; a result queued to a pool that is gone is dropped by Qt (the
    // pool is the call's context object).
    m_pool.start([this, generation, ticket, path, params, analyzer] {
        LowerThisThreadsPriority();
        std::shared_ptr<const TListAnalysis> result;
        {
            auto info = std::make_unique<TVideoFileInfo>();
            AnalyseListFile(path, params, analyzer, *info);
            result = std::make_shared<const TListAnalysis>(ListAnalysisOf(*info));
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation, ticket, result] {
                if (generation != m_generation)
                    return;
                --m_pending;
                emit Analysed(ticket, result);
            },
            Qt::QueuedConnection);
    });
}

void TAnalysisPool::Cancel()
{
    m_pool.clear();
    ++m_generation;
    m_pending = 0;
}
