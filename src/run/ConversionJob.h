#pragma once
// The conversion run as an event-driven job: a small state machine over the
// checked rows of the file list that reacts to the console runner's signals
// (no nested event loops):
//
//   Idle -> PrepareFile -> Pass1 [-> Pass2] -> FinishFile -> PrepareFile ...
//        -> CleanUp -> Idle
//
// A conversion may start while the list is still analysing files: the walk
// waits at a row whose analysis has not arrived (its values and chapter rows
// are still to come) and goes on when it is in; rows inserted or removed
// meanwhile (chapter rows, a stopped analysis) move the walk's place, and
// the queue's count and time estimate follow them. A script waits for every
// analysis first.
//
// PrepareFile analyses the input (AnalyseInput, the one place that reads
// it), asks for the output name (skip, rename, overwrite; the run's claims
// keep every output off the checked rows' inputs and off earlier outputs),
// creates the output folder and builds the arguments (GetEncodingParams),
// always in the order of the list; the prepared file is handed to a
// TFileConversion, which runs its passes, checks its output and gives it its
// final name. Up to Simultaneous() conversions run side by side; their
// error records and notes are kept in the order of the files, so a run
// gives the same names, statuses, records and exit code whatever the
// number. FinishFile writes the row's Status (text and TRowStatus) and
// counts the file. An early end (missing ffmpeg, invalid typed value,
// output-name message, folder that cannot be created) goes straight to
// CleanUp; its message reaches the user through TRunReporter::Warning once
// the job is idle (the job never shows a message box).
//
// The same walk, run to its end at once, writes the commands into a script
// (WriteScript): ".bat" (Windows batch) or ".sh" (POSIX shell) by the file's
// extension; nothing is converted and no Status changes.
#include "encoding/EncodingParams.h"
#include "encoding/OutputName.h"
#include "encoding/OutputNameClaims.h"
#include "encoding/RowChapter.h"
#include "filelist/RowStatus.h"
#include "media/EncoderProbe.h"
#include "media/VideoFileInfo.h"
#include "run/BatchScript.h"
#include "run/FileConversionHost.h"
#include "run/FilePreparation.h"
#include "run/OrderedRecords.h"
#include "run/OutputCheck.h"
#include "run/QueueEta.h"
#include "run/RunClock.h"
#include "run/RunContext.h"
#include "run/RunReporter.h"
#include "support/FileUtils.h"

#include <QTimer>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TAbortControl;
class TConsoleRunner;
class TErrorLog;
class TFileConversion;
class TFileListModel;
struct TAppParams;
struct TEncoderControls;

class TConversionJob : public QObject, private TFileConversionHost {
    Q_OBJECT
public:
    enum TJobState { jsIdle, jsPrepareFile, jsPass1, jsPass2, jsFinishFile, jsCleanUp };
    Q_ENUM(TJobState)

    // The job reads the model's checked rows and writes their Status, reads
    // the controls (encoder settings, chVideo2Pass, chKeepDates, chSaveHtml,
    // output boxes) and the parameters (ffmpeg, RunParams, colours) and
    // writes error records to Log. All four must outlive the job.
    TConversionJob(TFileListModel& Model, TEncoderControls& Controls, TAppParams& Params, TErrorLog& Log,
                   QObject* Parent = nullptr);
    ~TConversionJob() override;

    // Starts a conversion run; returns at once (the run goes on in the event
    // loop) with true, or false when a run is already in progress. A run
    // that ends early (missing ffmpeg, no checked rows...) has still ended
    // through Finished when this returns true. Reporter may be null and must
    // stay valid until Finished.
    bool Start(TRunReporter* Reporter);
    // Writes the script of the checked rows to BatFileName (".bat": batch
    // form, anything else: shell form) and returns how it went. Nothing is
    // converted, no Status changes. Fails (ExitCode 1) while a run is in
    // progress. ParallelJobs: how many conversions are meant to run at a
    // time (0: automatic, as a run would choose); when that is more than one
    // a shell script also gets the job list of the same files beside it
    // (JobListFileFor) and its header says how to run it. The script counts
    // as written only when both files were.
    TRunSummary WriteScript(const QString& BatFileName, TRunReporter* Reporter, int ParallelJobs = 1);

    // The abort command: "q" to ffmpeg, forced after 2500 ms. False when no
    // conversion is running or an abort was already requested.
    bool Abort();

    bool IsRunning() const { return m_State != jsIdle; }
    // Pause stops every running ffmpeg (SIGSTOP) and starts no new file;
    // Resume continues them. The time estimate leaves the pause out. False
    // when no conversion runs or nothing changes.
    bool Pause();
    bool Resume();
    bool IsPaused() const { return m_bPaused; }
    TJobState State() const { return m_State; }
    // The summary of the last run that ended.
    const TRunSummary& LastSummary() const { return m_Summary; }

    // The file prepared last (the conversion under way in a serial run).
    const TRunContext& Context() const { return m_Ctx; }
    // Conversions running now.
    int RunningCount() const { return int(m_Running.size()); }

    // How many conversions may run side by side (0: automatic, from the
    // machine's cores and the settings; see AutoSimultaneous).
    void SetSimultaneous(int Count) { m_Simultaneous = qMax(0, Count); }
    // The number the current (or last) run used.
    int Simultaneous() const { return m_MaxRunning; }
    // The standard folders of the output modes (default: the system's).
    void SetOutputFolders(const TOutputFolders& Folders)
    {
        m_Folders = Folders;
        m_bFoldersSet = true;
    }
    // Replaces the encoder list (default: asked of the ffmpeg in use once per
    // run through TEncoderProbe).
    void SetEncoders(const TEncoderList& Encoders) { m_FixedEncoders = Encoders; }
    // Turns the check of each output off or on (default on; it needs ffprobe).
    void SetCheckOutputs(bool bCheck) { m_bCheckOutputs = bCheck; }

    TAbortControl& AbortControl() { return *m_Abort; }

signals:
    void StateChanged(TConversionJob::TJobState State);
    // A run (conversion or script) has started / ended.
    void Started();
    void Finished(const TRunSummary& Summary);
    // A file's conversion is about to start its first pass.
    void ConversionStarted(TFileConversion* Conversion);

private:
    // What preparing a file led to.
    enum TPrepareResult { prNextFile, prRunning, prEnded };

    void SetState(TJobState State);
    // Rows inserted into or removed from the list during the run.
    void OnRowsInserted(int First, int Last);
    void OnRowsRemoved(int First, int Last);
    // An analysis of the list arrived: a walk waiting for one goes on.
    void OnAnalysisArrived();
    // The run's checked rows changed (analyses during the run): count and
    // time estimate follow.
    void QueueChanged();
    bool BeginRun(TRunReporter* Reporter, bool bBatch);
    void ResetRun(TRunReporter* Reporter, bool bBatch);
    QString OutputCheckTool();
    void Walk();
    TPrepareResult PrepareFile(int Row);
    TPrepareResult Act(const TPrepareStep& Step);
    void RestoreRowStatusOf(const TRunContext& Ctx);
    void KeepLastOutput(TFileConversion& Conversion);
    // Reads the input of the current file into m_VFI (the only analysis of
    // the run).
    void AnalyseInput();
    TPrepareResult StartConversion();
    void OnConversionFinished(TFileConversion* Conversion);
    void ForgetConversion(TFileConversion* Conversion);
    void AddNote(const QString& Note);
    void EndEarly(const QString& Message, bool bError, bool bWarn = true);
    void CleanUp(bool bCompleted);
    void ClearLogs();
    void SetRowStatus(
        int Row, const QString& Text, TRunStatusKind Kind, TRowStatus Code, const QString& Reason = QString());
    TRunFileInfo FileInfo() const { return FileInfo(m_Ctx); }
    void ReportQueueEta();
    int AutoSimultaneousForRun() const;
    // The script's first lines, with its job list when one is due.
    void BeginScript();
    // Records of the files in order: those of a file that is not the first
    // one still open wait until every earlier file is over.
    void CloseFile(int FileNo);
    void EmitRecords(const QList<TOrderedRecords::TRecord>& Records);

    // TFileConversionHost
    TRunReporter* Reporter() const override { return m_Reporter; }
    TRunFileInfo FileInfo(const TRunContext& Ctx) const override;
    void AddRecord(const TRunContext& Ctx, const QString& Text, bool bError) override;
    void AddWarning(const QString& Text) override { m_PendingWarnings << Text; }
    void PassProgress(const TRunContext& Ctx, int PassNo, qint64 DoneMs) override;
    void NoteStreamPlan();
    // The row of the current file is skipped (counted, shown, estimate updated).
    void SkipFile();

    TFileListModel& m_Model;
    TEncoderControls& m_Controls;
    TAppParams& m_Params;
    TErrorLog& m_Log;
    TAbortControl* m_Abort = nullptr;
    TRunReporter* m_Reporter = nullptr;

    TJobState m_State = jsIdle;
    TRunSummary m_Summary;
    TOutputFolders m_Folders;
    bool m_bFoldersSet = false;
    std::optional<TEncoderList> m_FixedEncoders;
    TEncoderList m_Encoders;
    bool m_bCheckOutputs = true;
    QString m_FFprobe;            // the ffprobe that checks outputs (empty: no check)
    int m_Simultaneous = 1;       // asked for (0: automatic)
    int m_MaxRunning = 1;         // used by the run
    int m_ScriptJobs = 1;         // the script's commands meant to run at a time (0: automatic)
    std::vector<TFileConversion*> m_Running;
    TOrderedRecords m_Records;
    std::unique_ptr<TFilePreparation> m_Prep;
    QString m_LogDir;             // the run's folder for two-pass statistics
    QStringList m_LastOutput;     // what ffmpeg printed last (shown at the end)

    // The walk.
    bool m_bBatchMode = false;
    bool m_bEarlyError = false;
    int m_RowCount = 0;
    int m_NextRow = 0;
    int m_FileNo = 0;
    bool m_bWaitingAnalysis = false;  // the walk waits for the analysis of row m_NextRow
    bool m_bAnyTwoPass = false;
    QStringList m_PendingWarnings;  // shown through the reporter once the job is idle
    TOutputNameClaims m_Claims;
    TRunContext m_Ctx;  // the file being prepared (then handed to its conversion)
    std::unique_ptr<TBatchScript> m_Script;
    // The whole queue's elapsed time and time left (conversion runs).
    TQueueEta m_Eta;
    TRunClock m_RunClock;      // without the paused time
    // A pass without an output line for this long is ended (0: off).
    qint64 m_StallLimitMs = 0;
    bool m_bPaused = false;
};
