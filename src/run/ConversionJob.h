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
// creates the output folder and builds the arguments (GetEncodingParams);
// the passes run ffmpeg through the asynchronous TConsoleRunner (two passes
// in the per-run temporary folder LogDir) into a temporary file beside the
// output ("." + name + ".vexlor-<pid>.part"). A pass that succeeded is
// followed by the check of the output (OutputCheck: streams and duration);
// the file then gets its final name in one step that never replaces a file
// which appeared meanwhile (a numbered name instead) unless the rule is
// overwrite. A failed or aborted file leaves no temporary file and never
// touches an existing output. FinishFile writes the row's Status (text and
// TRowStatus), applies the kept file dates and writes the HTML report. An
// early end (missing ffmpeg, invalid typed value, output-name message,
// folder that cannot be created) goes straight to CleanUp; its message
// reaches the user through TRunReporter::Warning once the job is idle (the
// job never shows a message box). The job owns CurrentEP and CurrentVFI.
//
// The same walk, run to its end at once, writes the commands into a script
// (WriteScript): ".bat" (Windows batch) or ".sh" (POSIX shell) by the file's
// extension; nothing is converted and no Status changes.
#include "encoding/EncodingParams.h"
#include "encoding/OutputName.h"
#include "encoding/OutputNameClaims.h"
#include "encoding/RowChapter.h"
#include "media/EncoderProbe.h"
#include "media/VideoFileInfo.h"
#include "run/BatchScript.h"
#include "run/OutputCheck.h"
#include "run/RowStatus.h"
#include "run/RunContext.h"
#include "run/QueueEta.h"
#include "run/RunReporter.h"
#include "support/FileUtils.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class TAbortControl;
class TConsoleRunner;
class TErrorLog;
class TFileListModel;
struct TAppParams;
struct TEncoderControls;

class TConversionJob : public QObject {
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
    // progress.
    TRunSummary WriteScript(const QString& BatFileName, TRunReporter* Reporter);

    // The abort command: "q" to ffmpeg, forced after 2500 ms. False when no
    // conversion is running or an abort was already requested.
    bool Abort();

    bool IsRunning() const { return m_State != jsIdle; }
    TJobState State() const { return m_State; }
    // The summary of the last run that ended.
    const TRunSummary& LastSummary() const { return m_Summary; }

    // The encoding record and the analysis of the file being converted.
    const TEncodingParams& CurrentEP() const { return m_Ctx.EP; }
    const TVideoFileInfo& CurrentVFI() const { return m_Ctx.VFI; }
    // The conversion under way (or the last one).
    const TRunContext& Context() const { return m_Ctx; }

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

    TConsoleRunner& Runner() { return *m_Runner; }
    TAbortControl& AbortControl() { return *m_Abort; }

signals:
    void StateChanged(TConversionJob::TJobState State);
    // A run (conversion or script) has started / ended.
    void Started();
    void Finished(const TRunSummary& Summary);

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
    TPrepareResult ClaimOutputName(const TRowChapter& Chapter);
    bool MakeOutputFolder();
    TPrepareResult BuildCommands(const TRowChapter& Chapter);
    void RestoreRowStatus();
    // Reads the input of the current file into m_VFI (the only analysis of
    // the run).
    void AnalyseInput();
    bool StartPass(int PassNo);
    void OnLine(int Index, bool bReplaced);
    void OnPassFinished(quint32 ExitCode);
    // After the last pass succeeded: checks the temporary output and gives
    // it its final name. False when the file failed (recorded).
    bool CompleteOutput();
    void KeepIncompleteOutput(const QString& Problem);
    bool ExistingOutputIsIncomplete(const QString& OutFile, const TRowChapter& Chapter);
    void RecordFailure(quint32 ExitCode);
    void CheckStall();
    QString StalledText() const;
    void NoteDecodeErrors();
    void AddNote(const QString& Note);
    void RecordCheckFailure(const QString& Rest);
    QString RecordStart() const;
    void FinishFile();
    void RemoveTempOutput();
    void EndEarly(const QString& Message, bool bError, bool bWarn = true);
    void CleanUp(bool bCompleted);
    void ClearLogs();
    void SetRowStatus(int Row, const QString& Text, TRunStatusKind Kind, TRowStatus Code);
    TRunFileInfo FileInfo() const;
    void ReportQueueEta();
    void NoteStreamPlan();
    // The row of the current file is skipped (counted, shown, estimate updated).
    void SkipFile();
    bool ChapterRangeIsEmpty() const;
    void NoteEmptyChapter(const TRowChapter& Chapter);

    TFileListModel& m_Model;
    TEncoderControls& m_Controls;
    TAppParams& m_Params;
    TErrorLog& m_Log;
    TConsoleRunner* m_Runner = nullptr;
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
    TRunContext m_Ctx;  // the conversion under way
    // The row's Status before the file under way was prepared.
    struct {
        QString Text;
        int Code = 0;
    } m_RowBefore;
    std::unique_ptr<TBatchScript> m_Script;
    // The whole queue's elapsed time and time left (conversion runs).
    TQueueEta m_Eta;
    QElapsedTimer m_RunClock;
    // The watchdog: a pass without an output line for m_StallLimitMs (0: off)
    // is ended.
    QTimer m_Watchdog;
    qint64 m_StallLimitMs = 0;
    bool m_bLastLineDecodeError = false;
};
