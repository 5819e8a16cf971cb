/*
 * Caches per-file analysis results (ffmpeg summary, library values, in-process probe), keyed by
 * file name and invalidated by file stamp. Sources is the single path. Under m_lock it waits for
 * other readers of the same file, copies a cached entry whose stamp still matches and returns when
 * nothing needed is lacking; otherwise it marks the file busy, reads outside the lock and stores
 * the merged entry. The public queries call Sources with different needs, the prefetches run the
 * same calls on the pool at lowered priority, and TryFFmpegInfo only looks in the cache. Counters
 * record how many reads of each kind happened.
 */
#include "media/AnalysisCache.h"

#include "media/FFProbe.h"
#include "media/InProcessProbe.h"
#include "support/BackgroundPriority.h"

#include <QFileInfo>

#include <QPromise>
#include <QThread>

#include <memory>

TAnalysisCache::TAnalysisCache()
{
    // qMax keeps at least one worker.
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

TAnalysisCache::~TAnalysisCache()
{
    // Queued prefetches that have not started are dropped first; waitForDone then waits for
    // running ones, which still use this object.
    m_pool.clear();
    m_pool.waitForDone();
}

bool TAnalysisCache::Lacks(const TAnalysisSources& Entry, const TNeeds& Needs)
{
    // A null pointer means that source is not wanted; bProbe is satisfied by any attempt, even one
    // that failed.
    return (Needs.MediaInfoDll && !Entry.HasMediaInfo(*Needs.MediaInfoDll))
           || (Needs.FFmpegExe && !Entry.HasFFmpeg(*Needs.FFmpegExe)) || (Needs.bProbe && !Entry.bProbeTried);
}

// Runs outside the lock: other files go on meanwhile.
void TAnalysisCache::Read(TAnalysisSources& Entry, const TNeeds& Needs, int TimeoutMs)
{
    // The previous state is kept so that m_probeOpens counts only an open made by this call.
    const bool bProbedBefore = Entry.bProbeTried;
    if (Needs.bProbe && !Entry.bProbeTried)
        ReadProbeSource(Entry, TimeoutMs);
    // The ffmpeg step runs after the probe step, and process starts are counted apart from
    // summaries read.
    if (Needs.FFmpegExe && !Entry.HasFFmpeg(*Needs.FFmpegExe)) {
        ReadFFmpegSource(Entry, *Needs.FFmpegExe, TimeoutMs);
        if (Entry.bFFmpegRan)
            ++m_summaryReads;
        if (Entry.bFFmpegProcess)
            ++m_ffmpegRuns;
    }
    if (!bProbedBefore && Entry.bProbeTried && Entry.Probe.bOpened)
        ++m_probeOpens;
    if (Needs.MediaInfoDll && !Entry.HasMediaInfo(*Needs.MediaInfoDll)) {
        ReadMediaInfoSource(Entry, *Needs.MediaInfoDll, TMediaInfoReport::Skip);
        if (Entry.MediaInfo.IsRead())
            ++m_mediaInfoReads;
    }
}

TAnalysisSources TAnalysisCache::Sources(const QString& FileName, const TNeeds& Needs, int TimeoutMs)
{
    // The stamp is taken before reading, so a file that changes during the read is read again next
    // time.
    const TFileStamp stamp = TFileStamp::Of(FileName);
    TAnalysisSources entry;
    bool bMine = false;
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // A bWaitedFor read skips this wait, so the conversion is not held up behind a background
        // read of the same file.
        if (!Needs.bWaitedFor)
            m_released.wait(guard, [&] { return !m_busy.contains(FileName); });
        const auto it = m_entries.constFind(FileName);
        // A stale or absent entry is replaced by one holding only the new stamp, so everything
        // needed is read afresh.
        if (it != m_entries.constEnd() && it->Stamp == stamp)
            entry = *it;
        else
            entry.Stamp = stamp;
        // Nothing lacking: the cached copy is returned without reading or marking the file busy.
        if (!Lacks(entry, Needs))
            return entry;
        // A reading the conversion waits for may run beside a background one.
        bMine = !m_busy.contains(FileName);
        if (bMine)
            m_busy.insert(FileName);
    }
    Read(entry, Needs, TimeoutMs);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // When the cache is full and the name is new, all entries are dropped rather than one
        // being evicted.
        if (m_entries.size() >= MaxEntries && !m_entries.contains(FileName))
            m_entries.clear();
        // Results for a file that does not exist are returned but not stored.
        if (stamp.Exists())
            m_entries.insert(FileName, entry);
        if (bMine)
            m_busy.remove(FileName);
    }
    // Waiters wake after the lock is released, re-check the busy set and then find the stored
    // entry.
    m_released.notify_all();
    return entry;
}

void TAnalysisCache::FFmpegInfo(const QString& FileName, const QString& FFmpegExe, const QString& MediaInfoDll,
                                TVideoFileInfo& Info, int TimeoutMs, bool bWaitedFor)
{
    TAnalysisSources s = Sources(FileName, TNeeds{&FFmpegExe, nullptr, false, bWaitedFor}, TimeoutMs);
    // The library is read only for a file whose summary was read, as
    // GetFileInfo_FFmpeg does.
    if (s.bFFmpegRan && !s.HasMediaInfo(MediaInfoDll))
        s = Sources(FileName, TNeeds{&FFmpegExe, &MediaInfoDll, false, bWaitedFor}, TimeoutMs);
    FFmpegInfoFromSources(s, FileName, Info);
}

void TAnalysisCache::MediaInfo(const QString& FileName, const QString& MediaInfoDll, TVideoFileInfo& Info)
{
    const TAnalysisSources s = Sources(FileName, TNeeds{nullptr, &MediaInfoDll, false}, 0);
    ApplyMediaInfoValues(s.MediaInfo, Info);
}

void TAnalysisCache::Chapters(const QString& FileName, const QString& FFProbeExe, TVideoFileInfo& Info,
                              int TimeoutMs)
{
    // Unless both the file and ffprobe exist, Info is left untouched.
    if (FileName.isEmpty() || FFProbeExe.isEmpty() || !QFileInfo(FileName).isFile()
        || !QFileInfo(FFProbeExe).isFile())
        return;
    if (InProcessProbeAvailable()) {
        const TAnalysisSources s = Sources(FileName, TNeeds{nullptr, nullptr, true}, TimeoutMs);
        if (s.Probe.bOpened)
            ApplyChapterList(s.Probe.Chapters, Info);
        // ffprobe runs only when in-process probing is unavailable or failed without a timeout; a
        // timed-out file is not tried again with ffprobe.
        if (s.Probe.bOpened || s.Probe.bTimedOut)
            return;
    }
    ++m_ffprobeRuns;
    GetChapters_FFprobe(FileName, FFProbeExe, Info, TimeoutMs);
}

bool TAnalysisCache::TryFFmpegInfo(const QString& FileName, const QString& FFmpegExe, const QString& MediaInfoDll,
                                   TVideoFileInfo& Info)
{
    const TFileStamp stamp = TFileStamp::Of(FileName);
    TAnalysisSources s;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_entries.constFind(FileName);
        // Never reads: false for a missing or stale entry, an entry lacking this ffmpeg, or one
        // whose summary was read but whose library values were not.
        if (it == m_entries.constEnd() || !(it->Stamp == stamp) || !it->HasFFmpeg(FFmpegExe) ||
            (it->bFFmpegRan && !it->HasMediaInfo(MediaInfoDll)))
            return false;
        s = *it;
    }
    FFmpegInfoFromSources(s, FileName, Info);
    return true;
}

// Runs Read on a worker of the cache's pool at background priority; the
// future finishes when it has.
QFuture<void> TAnalysisCache::InBackground(std::function<void()> Read)
{
    // QPromise cannot be copied, so the shared pointer lets the task lambda be copied into the
    // pool.
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    // The future reports started as soon as it is returned, before the task runs.
    promise->start();
    m_pool.start([promise, Read = std::move(Read)] {
        LowerThisThreadsPriority();
        Read();
        promise->finish();
    });
    return future;
}

QFuture<void> TAnalysisCache::Prefetch(const QString& FileName, const QString& FFmpegExe,
                                       const QString& MediaInfoDll, int TimeoutMs)
{
    return InBackground([this, FileName, FFmpegExe, MediaInfoDll, TimeoutMs] {
        // The library is read only after a summary was read, as in FFmpegInfo.
        const TAnalysisSources s = Sources(FileName, TNeeds{&FFmpegExe, nullptr, false}, TimeoutMs);
        if (s.bFFmpegRan)
            Sources(FileName, TNeeds{&FFmpegExe, &MediaInfoDll, false}, TimeoutMs);
    });
}

QFuture<void> TAnalysisCache::PrefetchInProcess(const QString& FileName, const QString& FFmpegExe,
                                                const QString& MediaInfoDll, int TimeoutMs)
{
    return InBackground([this, FileName, FFmpegExe, MediaInfoDll, TimeoutMs] {
        const TAnalysisSources s = Sources(FileName, TNeeds{nullptr, nullptr, true}, TimeoutMs);
        // The summary then comes from this reading: no process starts.
        if (s.Probe.bOpened)
            Sources(FileName, TNeeds{&FFmpegExe, &MediaInfoDll, false}, TimeoutMs);
    });
}

void TAnalysisCache::WaitForPrefetches()
{
    // Waits for all pool tasks, queued ones included, without dropping any.
    m_pool.waitForDone();
}

void TAnalysisCache::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Busy marks and counters are left as they are.
    m_entries.clear();
}

int TAnalysisCache::Count() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return int(m_entries.size());
}
