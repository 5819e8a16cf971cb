#pragma once
// The readings of media files, kept per path so that a file is read once:
// the file list's analysis, the conversion's and the script export's all
// come from the same reading (in process, or `ffmpeg -i` lines when the file
// does not open in process) and MediaInfo values while the file's path, size
// and modification time are unchanged (TFileStamp). Only the values the
// records are made of are kept (see AnalysisSources.h): the records it gives
// carry no MediaInfo text report. A changed file is read
// again. Every member may be called from any thread; two
// callers asking for the same file at once share one reading (the second
// waits for the first).
//
// Prefetch reads a file on a worker thread of the cache's own pool (the
// conversion analyses the next file while the current one converts); the
// destructor waits for prefetches still running.
#include "media/AnalysisSources.h"
#include "media/FFmpegInfo.h"

#include <QFuture>
#include <QHash>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <condition_variable>
#include <mutex>

class TAnalysisCache {
public:
    TAnalysisCache();
    ~TAnalysisCache();
    TAnalysisCache(const TAnalysisCache&) = delete;
    TAnalysisCache& operator=(const TAnalysisCache&) = delete;

    // GetFileInfo_FFmpeg through the cache: the same record, with ffmpeg and
    // the library run only for what this file's unchanged reading lacks.
    // bWaitedFor: a conversion waits for this reading; it never queues
    // behind a background reading of the same file (which runs at low
    // priority) but reads at the caller's own priority.
    void FFmpegInfo(const QString& FileName, const QString& FFmpegExe, const QString& MediaInfoDll,
                    TVideoFileInfo& Info, int TimeoutMs = DefaultAnalysisTimeoutMs, bool bWaitedFor = false);
    // GetFileInfo_MediaInfo through the cache (merges into Info, not cleared).
    void MediaInfo(const QString& FileName, const QString& MediaInfoDll, TVideoFileInfo& Info);
    // GetChapters through the cache: from the file's in-process reading
    // (made now when there is none yet), through ffprobe only when the file
    // does not open in process. Nothing happens when the file or the tool
    // does not exist.
    void Chapters(const QString& FileName, const QString& FFProbeExe, TVideoFileInfo& Info,
                  int TimeoutMs = DefaultAnalysisTimeoutMs);
    // FFmpegInfo only when the file's unchanged reading is kept already:
    // never runs a tool, never waits; false (Info untouched) otherwise.
    bool TryFFmpegInfo(const QString& FileName, const QString& FFmpegExe, const QString& MediaInfoDll,
                       TVideoFileInfo& Info);
    // Starts the reading FFmpegInfo needs on a worker thread; returns at once
    // with a future that finishes when the reading is kept (a QFutureWatcher
    // brings that back to the user-interface thread).
    QFuture<void> Prefetch(const QString& FileName, const QString& FFmpegExe, const QString& MediaInfoDll,
                           int TimeoutMs = DefaultAnalysisTimeoutMs);
    // Prefetch without any process: the in-process reading (and the
    // MediaInfo library's) only; a file that does not open in process stays
    // unread.
    QFuture<void> PrefetchInProcess(const QString& FileName, const QString& FFmpegExe, const QString& MediaInfoDll,
                                    int TimeoutMs = DefaultAnalysisTimeoutMs);
    // Waits until no prefetch is queued or running.
    void WaitForPrefetches();

    // Forgets every reading (after the tool paths changed, for instance).
    void Clear();
    int Count() const;
    // Readings made since the cache was created (tests, benchmarks):
    // summaries read either way, runs of the ffmpeg program for them,
    // in-process opens, ffprobe runs for chapters, MediaInfo readings.
    int SummaryReads() const { return m_summaryReads.load(); }
    int FFmpegRuns() const { return m_ffmpegRuns.load(); }
    int ProbeOpens() const { return m_probeOpens.load(); }
    int FFprobeRuns() const { return m_ffprobeRuns.load(); }
    int MediaInfoReads() const { return m_mediaInfoReads.load(); }

    // Most files kept; beyond it the cache starts afresh.
    static constexpr int MaxEntries = 20000;

private:
    // What a caller needs of a file's reading (null: not that part).
    struct TNeeds {
        const QString* FFmpegExe = nullptr;
        const QString* MediaInfoDll = nullptr;
        bool bProbe = false;
        bool bWaitedFor = false;  // never waits for another caller's reading
    };
    TAnalysisSources Sources(const QString& FileName, const TNeeds& Needs, int TimeoutMs);
    QFuture<void> InBackground(std::function<void()> Read);
    static bool Lacks(const TAnalysisSources& Entry, const TNeeds& Needs);
    void Read(TAnalysisSources& Entry, const TNeeds& Needs, int TimeoutMs);

    mutable std::mutex m_lock;
    std::condition_variable m_released;
    QHash<QString, TAnalysisSources> m_entries;
    QSet<QString> m_busy;  // files being read right now
    std::atomic<int> m_summaryReads{0};
    std::atomic<int> m_ffmpegRuns{0};
    std::atomic<int> m_probeOpens{0};
    std::atomic<int> m_ffprobeRuns{0};
    std::atomic<int> m_mediaInfoReads{0};
    QThreadPool m_pool;
};
