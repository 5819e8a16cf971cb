#pragma once
// Elapsed time and estimated time left for the whole queue of a conversion
// run (every checked row, not only the file being converted).
//
// The work of a file is the media time ffmpeg has to go through: its
// expected length times its passes. A file whose length is unknown is
// weighed by its size, converted into media time at the ratio of the files
// whose length and size are both known; when no file has a length, sizes
// are the unit of work (and only finished files count as progress). The
// speed is the work done so far divided by the time since the run started,
// so the time spent analysing and starting each file is part of it.
//
// The estimate is held back until the run has gone on for kEtaWarmUpMs and a
// noticeable share of the work (kEtaMinDoneShare) is done, or a file has
// finished; it then follows new figures gradually (time-based exponential
// smoothing over kEtaSmoothingMs) and counts down between updates. It never
// goes below zero, and an estimate beyond kEtaMaxRemainingMs is no estimate.
//
// Times are milliseconds on one clock chosen by the caller (the tests feed a
// recorded sequence; the run uses the time since it started).
#include <QList>
#include <QString>
#include <QtGlobal>

class TFileListModel;
struct TProgressModuleStrings;

inline constexpr qint64 kEtaWarmUpMs = 3000;
inline constexpr double kEtaMinDoneShare = 0.01;
inline constexpr qint64 kEtaSmoothingMs = 4000;
inline constexpr qint64 kEtaMaxRemainingMs = (99LL * 3600 + 59 * 60 + 59) * 1000;

// One file of the queue as the run sees it before it starts.
struct TQueueItem {
    qint64 DurationMs = 0;  // expected length of the output; 0 unknown
    qint64 SizeBytes = 0;   // size of the input (a chapter's share); 0 unknown
    int Passes = 1;
};

// What the displays show.
struct TQueueEtaFigures {
    qint64 ElapsedMs = 0;     // since the run started
    qint64 RemainingMs = -1;  // estimated time left; -1 while there is no estimate
    int FilesDone = 0;        // finished (converted, failed or skipped)
    int FileCount = 0;

    bool HasEstimate() const { return RemainingMs >= 0; }
    bool operator==(const TQueueEtaFigures&) const = default;
};

class TQueueEta {
public:
    // A run of Items (the checked rows in order) starts at NowMs.
    void Start(const QList<TQueueItem>& Items, qint64 NowMs);

    // File Index (0-based position in the queue) starts: its expected length
    // as the run computed it (a time range or a chapter; 0 keeps the row's)
    // and its passes (2 for a two-pass conversion).
    void FileStarted(int Index, qint64 DurationMs, int Passes, qint64 NowMs);
    // ffmpeg has gone through DoneMs of file Index in pass PassNo (1-based);
    // files converting side by side each count their own share.
    void FileProgress(int Index, int PassNo, qint64 DoneMs, qint64 NowMs);
    // The same for the file that started last.
    void FileProgress(int PassNo, qint64 DoneMs, qint64 NowMs) { FileProgress(m_Current, PassNo, DoneMs, NowMs); }
    // File Index is over. A skipped file took no work: it leaves the queue's
    // total instead of counting as done.
    void FileFinished(int Index, bool bSkipped, qint64 NowMs);
    // The queue changed from position First on, none of which has started
    // (analyses that arrived during the run: lengths now known, a file now
    // split into its chapters): Items, the whole queue again, replaces the
    // entries from First on.
    void ReplaceQueued(int First, const QList<TQueueItem>& Items);

    // The figures at NowMs (counted down from the last estimate).
    TQueueEtaFigures Figures(qint64 NowMs) const;

    // Work units of the queue (for tests): total and done.
    double TotalWork() const;
    double DoneWork() const;

private:
    struct TEntry {
        qint64 DurationMs = 0;
        qint64 SizeBytes = 0;
        int Passes = 1;
        bool bDone = false;
        bool bSkipped = false;
        bool bStarted = false;
        double Share = 0.0;  // 0..1 of the file's work done while it runs
    };
    static TEntry EntryOf(const TQueueItem& Item);
    void Reweigh();
    double Weight(int Index) const;
    void Update(qint64 NowMs);

    QList<TEntry> m_Items;
    bool m_bByTime = true;      // work in media milliseconds (else bytes)
    double m_MsPerByte = 0.0;   // media time per input byte (from the known files)
    double m_MeanWeight = 0.0;  // for a file with neither length nor size
    qint64 m_StartMs = 0;
    int m_Current = -1;         // the file that started last
    int m_FilesDone = 0;
    bool m_bHasEstimate = false;
    double m_RemainingMs = 0.0;  // smoothed estimate at m_EstimateAtMs
    qint64 m_EstimateAtMs = 0;
};

// The queue's rows: every checked row of Model in order (of the first
// RowEnd rows; all for -1), with its length (a chapter row: its chapter)
// and size.
QList<TQueueItem> QueueItemsOf(const TFileListModel& Model, int RowEnd = -1);

// "00:01:05 elapsed, about 00:03:10 left" / "00:00:02 elapsed, estimating...";
// texts from the Progress record of the string table.
QString QueueEtaText(const TQueueEtaFigures& Figures, const TProgressModuleStrings& Texts);
