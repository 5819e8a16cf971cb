#pragma once
// One file's conversion, from its first ffmpeg pass to its placed output:
//
//   Start -> Pass1 [-> Pass2] -> output check -> final name -> Finished
//
// The run job prepares the file (analysis, output name, arguments) into a
// TRunContext and hands it over; the conversion owns that context, its own
// console runner and its watchdog, so that several conversions can run side
// by side. A pass that succeeded is followed by the check of the temporary
// output (streams and lengths); the output then gets its final name in one
// step that never replaces a file which appeared meanwhile (a numbered name
// instead) unless the rule is overwrite. A failed or aborted file leaves no
// temporary file; an output that does not match what was asked for is kept
// under a marked name. Error records and notes go to the host, which keeps
// them in the order of the files.
#include "run/RunContext.h"

#include <QObject>
#include <QString>
#include <QTimer>

class TAbortControl;
class TConsoleRunner;
struct TOutputCheckResult;
class TFileConversionHost;
class TOutputNameClaims;
class TRunClock;
struct TAppParams;
struct TEncoderControls;

// What every conversion of one run shares (owned by the run job).
struct TFileRunSettings {
    const TEncoderControls* Controls = nullptr;
    const TAppParams* Params = nullptr;
    TAbortControl* Abort = nullptr;
    TOutputNameClaims* Claims = nullptr;
    const TRunClock* RunClock = nullptr;
    QString FFprobe;              // the tool that checks outputs (empty: none)
    bool bCheckOutputs = true;
    qint64 StallLimitMs = 0;      // no output line for this long ends a pass (0: off)
};

class TFileConversion : public QObject {
    Q_OBJECT
public:
    TFileConversion(TFileConversionHost& Host, const TFileRunSettings& Settings, QObject* Parent = nullptr);
    ~TFileConversion() override;

    // Starts the first pass of the prepared file. False when ffmpeg could
    // not be started (StartError says why; no temporary file is left). An
    // abort already requested finishes the file at once (from the event
    // loop) without starting anything.
    bool Start(TRunContext Ctx);
    // Ends ffmpeg now and removes the temporary output (the run is being
    // cleaned up); no Finished follows.
    void Kill();

    bool IsRunning() const { return m_bActive; }
    const TRunContext& Context() const { return m_Ctx; }
    // Stops (SIGSTOP) or continues (SIGCONT) the running ffmpeg; a pass
    // started while paused is stopped at once.
    void SetPaused(bool bPaused);
    // The row moved in the list while the file converts (-1: it is gone).
    void SetRow(int Row) { m_Ctx.Row = Row; }
    // Why the last start of a pass failed (empty when it did not).
    QString StartError() const { return m_StartError; }
    TConsoleRunner& Runner() { return *m_Runner; }

signals:
    // A pass (0 the only one, 1 or 2) has started.
    void PassStarted(int PassNo);
    // The file is over: Context() holds its status and outcome. When
    // StartError() is not empty, the second pass could not be started and
    // the run should end.
    void Finished(TFileConversion* Conversion);

private:
    bool StartPass(int PassNo);
    void SignalChild(int Signal);
    void OnLine(int Index, bool bReplaced);
    void OnPassFinished(quint32 ExitCode);
    void CheckOutputThenComplete();
    void CompleteWith(const TOutputCheckResult& Check);
    bool CompleteOutput(const TOutputCheckResult& Check);
    void KeepIncompleteOutput(const QString& Problem);
    void RecordFailure(quint32 ExitCode);
    void RecordCheckFailure(const QString& Rest);
    QString RecordStart() const;
    void CheckStall();
    QString StalledText() const;
    void NoteDecodeErrors();
    void AddNote(const QString& Note);
    void RemoveTempOutput();
    void Finish();
    void WriteHtmlReportOf();

    TFileConversionHost& m_Host;
    TFileRunSettings m_Settings;
    TConsoleRunner* m_Runner = nullptr;
    QTimer m_Watchdog;
    TRunContext m_Ctx;
    QString m_StartError;
    bool m_bActive = false;
    bool m_bLastLineDecodeError = false;
    bool m_bPaused = false;
};
