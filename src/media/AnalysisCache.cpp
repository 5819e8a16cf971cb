#include "media/AnalysisCache.h"

#include "support/BackgroundPriority.h"

#include <QPromise>
#include <QThread>

#include <memory>

TAnalysisCache::TAnalysisCache()
{
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

TAnalysisCache::~TAnalysisCache()
{
    m_pool.clear();
    m_pool.waitForDone();
}

TAnalysisSources TAnalysisCache::Sources(const QString& FileName, const QString* FFmpegExe,
                                         const QString* MediaInfoDll, int TimeoutMs)
{
    const TFileStamp stamp = TFileStamp::Of(FileName);
    TAnalysisSources entry;
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_released.wait(guard, [&] { return !m_busy.contains(FileName); });
        const auto it = m_entries.constFind(FileName);
        if (it != m_entries.constEnd() && it->Stamp == stamp)
            entry = *it;
        else
            entry.Stamp = stamp;
        const bool needMediaInfo = MediaInfoDll && !entry.HasMediaInfo(*MediaInfoDll);
        const bool needFFmpeg = FFmpegExe && !entry.HasFFmpeg(*FFmpegExe);
        if (!needMediaInfo && !needFFmpeg)
            return entry;
        m_busy.insert(FileName);
    }
    // Read outside the lock: other files go on meanwhile.
    if (FFmpegExe && !entry.HasFFmpeg(*FFmpegExe)) {
        ReadFFmpegSource(entry, *FFmpegExe, TimeoutMs);
        if (entry.bFFmpegRan)
            ++m_ffmpegRuns;
    }
    if (MediaInfoDll && !entry.HasMediaInfo(*MediaInfoDll)) {
        ReadMediaInfoSource(entry, *MediaInfoDll);
        if (entry.MediaInfo.bRead)
            ++m_mediaInfoReads;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_entries.size() >= MaxEntries && !m_entries.contains(FileName))
            m_entries.clear();
        if (stamp.Exists())
            m_entries.insert(FileName, entry);
        m_busy.remove(FileName);
    }
    m_released.notify_all();
    return entry;
}

void TAnalysisCache::FFmpegInfo(const QString& FileName, const QString& FFmpegExe, const QString& MediaInfoDll,
                                TVideoFileInfo& Info, int TimeoutMs)
{
    TAnalysisSources s = Sources(FileName, &FFmpegExe, nullptr, TimeoutMs);
    // The library is read only for a file ffmpeg could be run on, as
    // GetFileInfo_FFmpeg does.
    if (s.bFFmpegRan && !s.HasMediaInfo(MediaInfoDll))
        s = Sources(FileName, &FFmpegExe, &MediaInfoDll, TimeoutMs);
    FFmpegInfoFromSources(s, FileName, Info);
}

void TAnalysisCache::MediaInfo(const QString& FileName, const QString& MediaInfoDll, TVideoFileInfo& Info)
{
    const TAnalysisSources s = Sources(FileName, nullptr, &MediaInfoDll, 0);
    ApplyMediaInfoValues(s.MediaInfo, Info);
}

bool TAnalysisCache::TryFFmpegInfo(const QString& FileName, const QString& FFmpegExe, const QString& MediaInfoDll,
                                   TVideoFileInfo& Info)
{
    const TFileStamp stamp = TFileStamp::Of(FileName);
    TAnalysisSources s;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_entries.constFind(FileName);
        if (it == m_entries.constEnd() || !(it->Stamp == stamp) || !it->HasFFmpeg(FFmpegExe) ||
            (it->bFFmpegRan && !it->HasMediaInfo(MediaInfoDll)))
            return false;
        s = *it;
    }
    FFmpegInfoFromSources(s, FileName, Info);
    return true;
}

QFuture<void> TAnalysisCache::Prefetch(const QString& FileName, const QString& FFmpegExe,
                                       const QString& MediaInfoDll, int TimeoutMs)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    m_pool.start([this, promise, FileName, FFmpegExe, MediaInfoDll, TimeoutMs] {
        LowerThisThreadsPriority();
        const TAnalysisSources s = Sources(FileName, &FFmpegExe, nullptr, TimeoutMs);
        if (s.bFFmpegRan)
            Sources(FileName, &FFmpegExe, &MediaInfoDll, TimeoutMs);
        promise->finish();
    });
    return future;
}

void TAnalysisCache::WaitForPrefetches()
{
    m_pool.waitForDone();
}

void TAnalysisCache::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
}

int TAnalysisCache::Count() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return int(m_entries.size());
}
