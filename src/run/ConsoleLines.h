#pragma once
// The collected output lines of a child run (ConsoleLines), with what each
// line contributes to the progress figures kept beside it, so that the
// progress refresh and the noise filter cost the same per new line however
// many lines were collected.
#include "run/ProgressScan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class TConsoleLines {
public:
    int Count() const { return int(m_Lines.size()); }
    bool IsEmpty() const { return m_Lines.isEmpty(); }
    const QString& At(int Index) const { return m_Lines.at(Index); }
    const QStringList& Lines() const { return m_Lines; }
    // All lines joined by CR LF.
    QString Text() const;

    // Takes a flushed line: appended when bNewEntry is set or the list is
    // empty, otherwise it replaces the last entry. Returns its index.
    int AddFlushed(const QString& Line, bool bNewEntry, bool* bReplaced = nullptr);
    void Append(const QString& Line);
    // Replaces the last entry (appends to an empty list).
    void ReplaceLast(const QString& Line);
    void RemoveAt(int Index);
    void Clear();

    // What line Index contributes to the progress figures. The list keeps
    // only which fields each line carries, and the full reading of its last
    // line (usually the statistics line); other lines are parsed again.
    TStatsLineInfo InfoAt(int Index) const;
    // Index of the oldest line that carries Field, -1 when none does.
    int FirstWith(TStatsField Field) const { return m_First[Field]; }
    // A "Multiple frames in a packet" line is in the list.
    bool HasMultipleFramesWarning() const { return m_MultipleFrames > 0; }
    // FFmpeg's closing summary is in the list: some line contains
    // "global headers:" and some line contains "muxing overhead:".
    bool HasFinalSummary() const { return m_GlobalHeaders > 0 && m_MuxingOverhead > 0; }

    // Number of leading lines already checked by the noise filter (they are
    // known to be kept); only lines from here on need checking again.
    int NoiseCheckedCount() const { return m_NoiseChecked; }
    void SetNoiseCheckedCount(int Count) { m_NoiseChecked = qBound(0, Count, this->Count()); }

private:
    // What the list keeps per line: the fields found and the markers.
    struct TLineMarks {
        quint8 Found = 0;
        bool bMultipleFrames = false;
        bool bGlobalHeaders = false;
        bool bMuxingOverhead = false;
        bool Has(TStatsField f) const { return (Found >> f) & 1; }
    };
    static TLineMarks MarksOf(const TStatsLineInfo& Info);
    void Account(const TLineMarks& Marks, int Sign);
    int FindFirstFrom(TStatsField Field, int From) const;

    QStringList m_Lines;
    QList<TLineMarks> m_Info;
    std::array<int, sfFieldCount> m_First{-1, -1, -1, -1, -1, -1};
    int m_MultipleFrames = 0;
    int m_GlobalHeaders = 0;
    int m_MuxingOverhead = 0;
    int m_NoiseChecked = 0;
    TStatsLineInfo m_LastInfo;      // reading of the last line, when m_bLastInfo
    bool m_bLastInfo = false;
};
