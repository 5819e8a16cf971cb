#pragma once
// The conversions running right now, as the progress displays list them:
// one line per file ("name  42%  3.1x"), in the order of the files. Fed by
// the reporter calls of a run (a pass started, progress, the file ended).
#include <QList>
#include <QString>
#include <QStringList>

struct TProgressSnapshot;
struct TRunFileInfo;

class TRunningFiles {
public:
    void Clear() { m_Files.clear(); }
    void Started(const TRunFileInfo& File);
    void Progress(const TRunFileInfo& File, const TProgressSnapshot& Snapshot);
    void Ended(int FileNo);

    int Count() const { return int(m_Files.size()); }
    // One line per running file: its name, its percentage (when known) and
    // ffmpeg's speed (when known).
    QStringList Lines() const;
    // The mean of the running files' percentages (a tray tooltip).
    int MeanPercent() const;

private:
    struct TEntry {
        int FileNo = 0;
        QString Name;
        int Percent = 0;
        QString Speed;
    };
    TEntry* Find(int FileNo);

    QList<TEntry> m_Files;
};
