#include "run/QueueEta.h"

#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "support/TimeText.h"

#include <QtMath>

#include <cmath>

TQueueEta::TEntry TQueueEta::EntryOf(const TQueueItem& Item)
{
    TEntry e;
    e.DurationMs = qMax<qint64>(0, Item.DurationMs);
    e.SizeBytes = qMax<qint64>(0, Item.SizeBytes);
    e.Passes = qMax(1, Item.Passes);
    return e;
}

void TQueueEta::Start(const QList<TQueueItem>& Items, qint64 NowMs)
{
    m_Items.clear();
    for (const TQueueItem& it : Items)
        m_Items << EntryOf(it);
    m_StartMs = NowMs;
    m_Current = -1;
    m_FilesDone = 0;
    m_bHasEstimate = false;
    m_RemainingMs = 0.0;
    m_EstimateAtMs = NowMs;
    Reweigh();
}

// Decides the unit of work and the conversion of sizes into media time from
// the files whose length is known.
void TQueueEta::Reweigh()
{
    double knownMs = 0.0;
    double knownBytes = 0.0;
    bool anyDuration = false;
    for (const TEntry& e : m_Items) {
        if (e.DurationMs > 0)
            anyDuration = true;
        if (e.DurationMs > 0 && e.SizeBytes > 0) {
            knownMs += double(e.DurationMs);
            knownBytes += double(e.SizeBytes);
        }
    }
    m_bByTime = anyDuration;
    m_MsPerByte = knownBytes > 0 ? knownMs / knownBytes : 0.0;

    // A file with neither length nor size (or a size that cannot be
    // converted) weighs as much as the average file that can be weighed.
    double sum = 0.0;
    int n = 0;
    m_MeanWeight = 0.0;
    for (int i = 0; i < m_Items.size(); ++i) {
        const double w = Weight(i);
        if (w > 0) {
            sum += w;
            ++n;
        }
    }
    m_MeanWeight = n > 0 ? sum / n : 1.0;
}

double TQueueEta::Weight(int Index) const
{
    const TEntry& e = m_Items.at(Index);
    if (e.bSkipped)
        return 0.0;
    double w = 0.0;
    if (m_bByTime) {
        if (e.DurationMs > 0)
            w = double(e.DurationMs);
        else if (e.SizeBytes > 0 && m_MsPerByte > 0)
            w = double(e.SizeBytes) * m_MsPerByte;
    } else {
        w = double(e.SizeBytes);
    }
    if (w <= 0)
        w = m_MeanWeight;
    return w * e.Passes;
}

double TQueueEta::TotalWork() const
{
    double total = 0.0;
    for (int i = 0; i < m_Items.size(); ++i)
        total += Weight(i);
    return total;
}

double TQueueEta::DoneWork() const
{
    double done = 0.0;
    for (int i = 0; i < m_Items.size(); ++i) {
        const TEntry& e = m_Items.at(i);
        if (e.bDone)
            done += Weight(i);
        else if (e.bStarted)
            done += Weight(i) * e.Share;
    }
    return done;
}

void TQueueEta::FileStarted(int Index, qint64 DurationMs, int Passes, qint64 NowMs)
{
    if (Index < 0 || Index >= m_Items.size())
        return;
    TEntry& e = m_Items[Index];
    if (DurationMs > 0)
        e.DurationMs = DurationMs;
    e.Passes = qMax(1, Passes);
    e.bStarted = true;
    e.Share = 0.0;
    m_Current = qMax(m_Current, Index);
    Reweigh();
    Update(NowMs);
}

void TQueueEta::ReplaceQueued(int First, const QList<TQueueItem>& Items)
{
    First = qBound(0, First, int(m_Items.size()));
    if (First <= m_Current)
        return;  // the file under way keeps its entry
    m_Items.resize(First);
    for (int i = First; i < Items.size(); ++i)
        m_Items << EntryOf(Items.at(i));
    Reweigh();
}

void TQueueEta::FileProgress(int Index, int PassNo, qint64 DoneMs, qint64 NowMs)
{
    if (Index < 0 || Index >= m_Items.size())
        return;
    TEntry& e = m_Items[Index];
    // Without the file's length its progress is unknown: only finished
    // files count then.
    if (m_bByTime && e.DurationMs > 0) {
        const int pass = qBound(1, PassNo, e.Passes);
        const double inPass = qBound(0.0, double(qMax<qint64>(0, DoneMs)) / double(e.DurationMs), 1.0);
        const double share = (double(pass - 1) + inPass) / double(e.Passes);
        // ffmpeg's time never runs backwards within a file; a smaller figure
        // (a new pass's first line) must not undo the work counted.
        e.Share = qMax(e.Share, share);
    }
    Update(NowMs);
}

void TQueueEta::FileFinished(int Index, bool bSkipped, qint64 NowMs)
{
    if (Index < 0 || Index >= m_Items.size())
        return;
    TEntry& e = m_Items[Index];
    if (!e.bDone && !e.bSkipped)
        ++m_FilesDone;
    if (bSkipped)
        e.bSkipped = true;
    else
        e.bDone = true;
    Reweigh();
    Update(NowMs);
}

void TQueueEta::Update(qint64 NowMs)
{
    const qint64 elapsed = qMax<qint64>(0, NowMs - m_StartMs);
    const double total = TotalWork();
    const double done = DoneWork();
    const double left = qMax(0.0, total - done);
    if (left <= 0.0) {
        m_bHasEstimate = true;
        m_RemainingMs = 0.0;
        m_EstimateAtMs = NowMs;
        return;
    }
    // Early figures mostly measure ffmpeg's start: wait for enough of them
    // (a skipped file says nothing about the speed).
    bool anyConverted = false;
    for (const TEntry& e : m_Items)
        anyConverted = anyConverted || e.bDone;
    const bool enough
        = elapsed >= kEtaWarmUpMs && done > 0 && (anyConverted || (total > 0 && done / total >= kEtaMinDoneShare));
    if (!enough)
        return;
    const double raw = left * double(elapsed) / done;
    if (!m_bHasEstimate) {
        m_RemainingMs = raw;
        m_bHasEstimate = true;
    } else {
        // The old estimate, counted down to now, moves towards the new one
        // by a share that grows with the time since it was made.
        const double dt = double(qMax<qint64>(0, NowMs - m_EstimateAtMs));
        const double predicted = qMax(0.0, m_RemainingMs - dt);
        const double alpha = 1.0 - std::exp(-dt / double(kEtaSmoothingMs));
        m_RemainingMs = predicted + alpha * (raw - predicted);
    }
    m_EstimateAtMs = NowMs;
}

TQueueEtaFigures TQueueEta::Figures(qint64 NowMs) const
{
    TQueueEtaFigures f;
    f.ElapsedMs = qMax<qint64>(0, NowMs - m_StartMs);
    f.FileCount = int(m_Items.size());
    f.FilesDone = m_FilesDone;
    if (m_bHasEstimate) {
        const double r = qMax(0.0, m_RemainingMs - double(qMax<qint64>(0, NowMs - m_EstimateAtMs)));
        if (r <= double(kEtaMaxRemainingMs))
            f.RemainingMs = qint64(std::llround(r));
    }
    return f;
}

QList<TQueueItem> QueueItemsOf(const TFileListModel& Model, int RowEnd)
{
    QList<TQueueItem> items;
    const int rows = RowEnd < 0 ? Model.RowCount() : qMin(RowEnd, Model.RowCount());
    for (int row = 0; row < rows; ++row) {
        if (!Model.IsChecked(row))
            continue;
        const TFileListRow& r = Model.Row(row);
        TQueueItem it;
        it.DurationMs = r.Duration > 0 ? qint64(std::llround(r.Duration)) : 0;
        it.SizeBytes = r.Size;
        items << it;
    }
    return items;
}

namespace {

QString ClockText(qint64 ms)
{
    // Whole seconds, cut as a clock shows them (the time left is rounded up
    // by the caller, so that it reads 00:00:00 only at the end).
    return SecondsToClockText(int(qMin<qint64>(ms / 1000, INT_MAX)));
}

}  // namespace

QString QueueEtaText(const TQueueEtaFigures& Figures, const TProgressModuleStrings& Texts)
{
    QString text = ExpandLangText(Texts.QueueElapsed, ClockText(Figures.ElapsedMs));
    text += QStringLiteral(", ");
    if (Figures.HasEstimate())
        text += ExpandLangText(Texts.QueueLeft, ClockText(Figures.RemainingMs + 999));
    else
        text += Texts.QueueEstimating;
    return text;
}
