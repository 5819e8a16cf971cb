#pragma once
// Short blocking runs of the analysis tools (ffmpeg -i, ffprobe, the encoder
// probe). The program starts from its path and an argument list (never a
// shell); standard output and error are merged and cut into lines. A run is
// bounded in time and in output size, so a stuck tool or one that prints
// without end cannot hang the program or exhaust its memory.
#include <QString>
#include <QStringList>

struct TToolOutput {
    bool Started = false;    // false: the program could not be started
    bool TimedOut = false;   // stopped at the time limit
    bool Truncated = false;  // stopped because the output grew too large
    int ExitCode = -1;       // -1 when the tool did not end normally
    QStringList Lines;       // what it printed before it ended or was stopped
};

// Most output bytes kept from one analysis run.
inline constexpr qint64 MaxAnalysisOutputBytes = 16 * 1024 * 1024;

// Runs Program with Args in the program's own folder and waits at most
// TimeoutMs. Line ends are LF, CR LF or a bare CR. The text is read as UTF-8.
TToolOutput RunAnalysisTool(const QString& Program, const QStringList& Args, int TimeoutMs,
                            qint64 MaxBytes = MaxAnalysisOutputBytes);

// The line cutting of RunAnalysisTool over raw bytes.
QStringList SplitToolOutput(const QByteArray& Bytes);
