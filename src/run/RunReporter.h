#pragma once
// What a conversion run tells the outside world while it works: the progress
// window, the error window, the main window's title and a console reporter
// all implement this interface (every method has an empty default, so an
// implementation overrides only what it shows). The job calls it on the
// thread it runs on; no call may block or process events.
#include "run/ProgressScan.h"
#include "run/QueueEta.h"

#include <QString>
#include <QStringList>

// The colour a status is shown in.
enum class TRunStatusKind {
    Normal,  // the normal window-text colour (file being prepared)
    OK,      // TAppParams::ColorOK: converted without error
    Error,   // TAppParams::ColorError: failed or aborted
    Warning, // converted, with something the user should know (damaged source data)
};

// The file being handled.
struct TRunFileInfo {
    int Row = -1;              // file-list row, from 0
    int FileNo = 0;            // ordinal among the checked rows, from 1
    int CheckedCount = 0;      // checked rows at the start of the run
    QString Input;             // input file
    QString Output;            // output file (empty until the name is known)
    bool bTwoPass = false;     // converted in two passes
    int PassNo = 1;            // 1 or 2 (2 only in a two-pass conversion)
    qint64 DurationSec = 0;    // expected length of the output (percentage base)
    QStringList Args;          // arguments of the ffmpeg run being started (empty before)
};

// How a run ended.
struct TRunSummary {
    int CheckedCount = 0;      // checked rows at the start
    int Converted = 0;         // files whose conversion ended with exit code 0
    int Skipped = 0;           // files skipped by the existing-output rule
    int Failed = 0;            // files whose ffmpeg run failed or whose output check failed (error records)
    int CheckFailed = 0;       // of Failed: converted, but the output check found a mismatch
    int ErrorCount = 0;        // error records written in this run
    bool bAborted = false;     // the user aborted (soft or forced)
    bool bAbortForce = false;  // the abort had to kill ffmpeg
    // The run ended before its walk was done (missing ffmpeg, output-name
    // message, folder that could not be created, invalid settings, a runner
    // that could not start ffmpeg). EarlyEndMessage says why (may be empty).
    bool bEndedEarly = false;
    QString EarlyEndMessage;
    bool bBatchMode = false;   // the walk wrote a script instead of converting
    QString BatFileName;       // the script written (batch mode)
    bool bScriptWritten = false;
    // 0 when every checked file converted or was skipped by the rule; 1 when a
    // file failed, the run was aborted or ended early for an error (missing
    // ffmpeg, folder, invalid settings, a script that could not be written).
    int ExitCode = 0;

    // Sets ExitCode from the counts: bEarlyError, an early end was an error;
    // bScriptDue, a script should have been written.
    void SetExitCode(bool bEarlyError, bool bScriptDue)
    {
        const bool failed =
            Failed > 0 || bAborted || (bEndedEarly && bEarlyError) || (bScriptDue && !bScriptWritten);
        ExitCode = failed ? 1 : 0;
    }
};

class TRunReporter {
public:
    virtual ~TRunReporter() = default;

    // A run starts with CheckedCount checked rows (batch mode: bBatchMode).
    virtual void RunStarted(int CheckedCount, bool bBatchMode) { (void)CheckedCount; (void)bBatchMode; }
    // A checked row is being prepared (input known, output not yet).
    virtual void FileStarted(const TRunFileInfo& File) { (void)File; }
    // ffmpeg is started for File (its output name and pass are set).
    virtual void PassStarted(const TRunFileInfo& File) { (void)File; }
    // The finished output got another name than the one it was written
    // under (another program took that name meanwhile): File.Output is the
    // name it has now.
    virtual void OutputRenamed(const TRunFileInfo& File) { (void)File; }
    // One output line of ffmpeg was stored (bReplaced: it replaced the last
    // line, as FFmpeg's statistics line does).
    virtual void OutputLine(const QString& Line, bool bReplaced) { (void)Line; (void)bReplaced; }
    // The progress figures after that line.
    virtual void Progress(const TProgressSnapshot& Snapshot, const TRunFileInfo& File)
    {
        (void)Snapshot;
        (void)File;
    }
    // The whole queue's elapsed time and estimated time left (after every
    // progress line and when a file ends or is skipped; conversion runs only).
    virtual void QueueProgress(const TQueueEtaFigures& Figures) { (void)Figures; }
    // The status label of the progress window ("Please wait...", "Done"...).
    virtual void StatusText(const QString& Text, TRunStatusKind Kind) { (void)Text; (void)Kind; }
    // The row's Status column was written (the model is updated already).
    virtual void RowStatus(int Row, const QString& Text, TRunStatusKind Kind)
    {
        (void)Row;
        (void)Text;
        (void)Kind;
    }
    // The output area gets the noise-filtered lines (after a failure and at
    // the end of the run).
    virtual void OutputArea(const QStringList& Lines) { (void)Lines; }
    // A message for the user: why the run stopped before converting (missing
    // ffmpeg, a typed value that is not a number, an output name or folder
    // problem, a script that could not be written). Sent after the run is
    // over, just before RunFinished. The window layer shows it in a message
    // box; a console reporter prints it to standard error.
    virtual void Warning(const QString& Text) { (void)Text; }
    // A file failed (its error record follows): Reason is the decisive line of
    // ffmpeg's output or the output check's finding (may be empty).
    // The file is over (converted, failed, aborted or skipped): its Status.
    virtual void FileEnded(const TRunFileInfo& File, const QString& Status, TRunStatusKind Kind)
    {
        (void)File;
        (void)Status;
        (void)Kind;
    }
    virtual void FileFailed(const TRunFileInfo& File, const QString& Reason)
    {
        (void)File;
        (void)Reason;
    }
    // A record was added to the error log; Count is the run's error count.
    virtual void ErrorRecord(const QString& Text, int Count) { (void)Text; (void)Count; }
    // A remark on the file being converted that is no error (it is in the
    // error log already, without a number): picture subtitles left out.
    virtual void RunNote(const QString& Text) { (void)Text; }
    // The run is over (after the clean-up, before the after-run steps).
    virtual void RunFinished(const TRunSummary& Summary) { (void)Summary; }
    // The progress window's "close after conversion" choice.
    virtual bool CloseAfterConversion() const { return false; }
};
