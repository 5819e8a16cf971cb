#pragma once
// A run reporter for a terminal or a log: one line per file with its result
// and, on a terminal, the percentage of the file being converted and the
// queue's elapsed and estimated remaining time, refreshed in place (carriage
// return) while it converts.
#include "run/RunReporter.h"

#include <QHash>
#include <QString>

#include <cstdio>

class TConsoleReporter : public TRunReporter {
public:
    // Out: where the lines go. bTerminal: Out is a terminal (the percentage
    // is shown and rewritten in place).
    // Err: where warnings go (a run that stopped before converting).
    explicit TConsoleReporter(FILE* Out = stdout, bool bTerminal = false, FILE* Err = stderr);

    // True when the file descriptor of Out is a terminal.
    static bool IsTerminal(FILE* Out);

    void FileStarted(const TRunFileInfo& File) override;
    void PassStarted(const TRunFileInfo& File) override;
    void OutputRenamed(const TRunFileInfo& File) override;
    void Progress(const TProgressSnapshot& Snapshot, const TRunFileInfo& File) override;
    void QueueProgress(const TQueueEtaFigures& Figures) override;
    void RowStatus(int Row, const QString& Text, TRunStatusKind Kind) override;
    void Warning(const QString& Text) override;
    void RunNote(const QString& Text) override;
    // One line on Err: "vexlor: failed: INPUT: REASON" (every -silent level).
    void FileFailed(const TRunFileInfo& File, const QString& Reason) override;
    void RunFinished(const TRunSummary& Summary) override;

private:
    void Write(const QString& Text);
    // One line (a line end is added) on Err.
    void WriteErr(const QString& Line);
    void ClearProgressLine();
    void DrawProgressLine();

    FILE* m_Out;
    FILE* m_Err;
    bool m_bTerminal;
    TRunFileInfo m_File;          // the file whose progress shows
    QHash<int, TRunFileInfo> m_FilesByRow;  // files under way (several may convert at once)
    int m_LastPercent = -1;
    QString m_QueueText;   // the queue's times as last shown
    bool m_bProgressShown = false;
};

// Every text from outside (names, statuses, warnings, notes) is printed with
// its control characters escaped (support/PrintableText.h), so that a file
// name cannot send the terminal a command.

// The result line of one file: "[2/3] movie.mkv -> movie.mp4: Done".
QString ConsoleResultLine(const TRunFileInfo& File, const QString& Status);
