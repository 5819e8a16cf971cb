/*
 * Keeps the running conversions in a list sorted by FileNo, each with its name, last known
 * percentage and speed text. Started adds or resets an entry, Progress updates it and Ended drops
 * it. Lines and MeanPercent read the list for display.
 */
#include "run/RunningFiles.h"

#include "run/RunReporter.h"

#include <QFileInfo>

#include <algorithm>

TRunningFiles::TEntry* TRunningFiles::Find(int FileNo)
{
    for (TEntry& e : m_Files)
        if (e.FileNo == FileNo)
            return &e;
    return nullptr;
}

void TRunningFiles::Started(const TRunFileInfo& File)
{
    TEntry* e = Find(File.FileNo);
    if (!e) {
        TEntry fresh;
        fresh.FileNo = File.FileNo;
        // upper_bound keeps the list ordered by FileNo, so the lines follow queue order even when
        // side-by-side files start out of order.
        const auto at = std::upper_bound(m_Files.begin(), m_Files.end(), File.FileNo,
                                         [](int No, const TEntry& x) { return No < x.FileNo; });
        e = &*m_Files.insert(at, fresh);
    }
    e->Name = QFileInfo(File.Input).fileName();
    e->Percent = 0;
    e->Speed.clear();
}

void TRunningFiles::Progress(const TRunFileInfo& File, const TProgressSnapshot& Snapshot)
{
    TEntry* e = Find(File.FileNo);
    if (!e || Snapshot.bFrozen)
        return;
    // A zero percentage or a line without a speed keeps the previous value.
    if (Snapshot.Percent > 0)
        e->Percent = Snapshot.Percent;
    if (Snapshot.bSpeedFound)
        e->Speed = Snapshot.SpeedText;
}

void TRunningFiles::Ended(int FileNo)
{
    m_Files.removeIf([FileNo](const TEntry& e) { return e.FileNo == FileNo; });
}

QStringList TRunningFiles::Lines() const
{
    QStringList lines;
    for (const TEntry& e : m_Files) {
        QString line = e.Name;
        if (e.Percent > 0)
            line += QStringLiteral("  %1%").arg(e.Percent);
        if (!e.Speed.isEmpty())
            line += QStringLiteral("  ") + e.Speed;
        lines << line;
    }
    return lines;
}

int TRunningFiles::MeanPercent() const
{
    if (m_Files.isEmpty())
        return 0;
    int sum = 0;
    for (const TEntry& e : m_Files)
        sum += e.Percent;
    // Integer mean: 40 and 45 give 42.
    return sum / int(m_Files.size());
}
