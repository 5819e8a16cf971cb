#pragma once
// Everything one running conversion owns: the row and its file, the output's
// names, the passes, the encoding record and analysis it runs from, the
// folder of its pass logs and what its output line told so far. The job
// prepares one per file and hands it to the file's conversion; nothing of a
// conversion lives in the shared application parameters.
#include "encoding/EncodingParams.h"
#include "filelist/RowStatus.h"
#include "media/VideoFileInfo.h"
#include "run/FileDates.h"
#include "run/RunReporter.h"

#include <QString>
#include <QStringList>

struct TRunContext {
    // The file: a new file starts from a fresh state (ResetFile), so that
    // nothing of the previous file (dates, status, temporary name) leaks in.
    int Row = -1;
    int FileNo = 0;               // ordinal among the run's files, from 1
    QString StatusBefore;         // the row's Status before the run reached it
    int StatusCodeBefore = 0;
    QString StatusReasonBefore;
    QString Input;
    QString OutFile;              // the output's final name
    QString TempOut;              // where ffmpeg writes (empty in batch mode)
    bool bReplaceOutput = false;  // the output may replace an existing file
    bool bPlaced = false;         // the output got its final name in this run
    QString Status;               // the row's Status text after the file
    TRowStatus StatusCode = TRowStatus::Done;
    QString Reason;  // why the file failed (its decisive line), for the row's tool tip
    bool bTwoPassRun = false;
    int PassNo = 0;               // 0 one pass, 1 or 2 in a two-pass conversion
    qint64 DurationSec = 0;
    quint32 ExitCode = 0;
    bool bFileFailed = false;
    bool bDatesRead = false;
    TFileTimes Dates;
    QStringList CurrentArgs;
    bool bStalled = false;        // ended by the watchdog: no output for too long
    qint64 LastOutputMs = 0;      // run clock at ffmpeg's last output line
    int DecodeErrors = 0;         // ffmpeg's decoding-error lines of the passes so far
    bool bCheckFailed = false;    // converted, but the output check found a mismatch
    bool bAborted = false;        // ended by the user's abort
    TRunStatusKind Kind = TRunStatusKind::Normal;  // the colour of the final Status

    // Kept from file to file.
    TEncodingParams EP;           // built anew for every file from the settings
    TVideoFileInfo VFI;           // the input's analysis (read for every file)
    QString LogDir;               // this conversion's folder for two-pass statistics
    bool bKeepDates = false;      // the output takes the input's file dates

    void ResetFile()
    {
        TRunContext fresh;
        fresh.EP = std::move(EP);
        fresh.VFI = std::move(VFI);
        fresh.LogDir = LogDir;
        fresh.bKeepDates = bKeepDates;
        *this = std::move(fresh);
    }

    // The file as the run's reporter sees it (CheckedCount: the run's).
    TRunFileInfo FileInfo(int CheckedCount) const
    {
        TRunFileInfo f;
        f.Row = Row;
        f.FileNo = FileNo;
        f.CheckedCount = CheckedCount;
        f.Input = Input;
        f.Output = OutFile;
        f.bTwoPass = bTwoPassRun;
        f.PassNo = PassNo == 0 ? 1 : PassNo;
        f.DurationSec = DurationSec;
        f.Args = CurrentArgs;
        return f;
    }
};

// The start every error record and note of a file shares:
// File no N "input (the caller closes the quote).
inline QString RunRecordStart(const TRunContext& Ctx)
{
    return QStringLiteral("File no ") + QString::number(Ctx.Row + 1) + QStringLiteral(" \"") + Ctx.Input;
}
