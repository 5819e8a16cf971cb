#pragma once
// Runs one external tool as a child process: program path plus argument list
// (never through a shell), standard output and error merged, standard input
// open for keystrokes. The output is cut into lines (TLineCutter) and
// collected in ConsoleLines(); after every line the LineReady signal is
// emitted and the OnLine callback is called.
//
// Two ways to run:
//   - Start(): returns at once; lines and the end arrive through the event
//     loop (LineReady, Finished). The conversion job uses this.
//   - RunToEnd(): blocks until the child ends or the time limit passes (then
//     the child is killed). No events are processed meanwhile, so nothing
//     can re-enter the caller. For short analysis runs.
//
// A run ends when the child's output has ended (every process holding the
// pipe closed it) and the child has exited. If the child closes its output
// but keeps running, the runner waits ChildEndWaitMs more and then ends the
// run with the code StillActiveExitCode (the child is left alone, and is
// killed when the runner is destroyed). A child killed by the runner (Kill,
// time limit) ends the run as soon as it is gone. A child that ends by a signal gives
// 128 + the signal number. Children are tied to this process (on Linux they
// get SIGKILL when it dies) and are killed when the runner is destroyed.
//
// Do not delete the runner from inside a LineReady handler (use deleteLater).
#include "run/ConsoleLines.h"
#include "run/LineCutter.h"
#include "run/RunningChild.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

class QSocketNotifier;
class QTimer;

// Exit code reported when the child is still active after its output ended.
inline constexpr quint32 StillActiveExitCode = 259;
// How long the end of a child is awaited after its output closed.
inline constexpr int ChildEndWaitMs = 5000;
// Largest piece read from the output at once.
inline constexpr int ReadPieceBytes = 10240;

// Text in the console's code page, one character per byte. The console reads
// UTF-8 here, so the text is returned unchanged.
QString ToOemText(const QString& Text);

// Outcome of one run.
struct TConsoleRunResult {
    quint32 ExitCode = 0;         // the child's code; non-zero for every failure below
    bool bStarted = false;        // false: the program could not be started (see ErrorText)
    bool bCrashed = false;        // ended by a signal (also when killed)
    bool bTimedOut = false;       // RunToEnd stopped it at the time limit
    bool bStillRunning = false;   // output closed, child still alive: ExitCode is StillActiveExitCode
    QString ErrorText;            // why it did not start or was stopped; empty otherwise
    QStringList Lines;            // the collected lines (filled by RunToEnd and RunConsoleProcess)

    bool Succeeded() const { return bStarted && ExitCode == 0; }
};

class TConsoleRunner : public QObject {
    Q_OBJECT
public:
    using TLineFn = std::function<void(const QString& Line)>;
    using TSetupFn = std::function<void(QProcess& Process)>;

    explicit TConsoleRunner(QObject* Parent = nullptr);
    ~TConsoleRunner() override;

    // Line-end rules for the next runs.
    void SetLineRules(TLineRules Rules) { m_Cutter.SetRules(Rules); }
    const TLineRules& LineRules() const { return m_Cutter.Rules(); }
    // Called with each flushed line (after it is stored in ConsoleLines).
    void SetOnLine(TLineFn OnLine) { m_OnLine = std::move(OnLine); }
    // Called with the process right before it is started (for example to
    // join it to another process with setStandardOutputProcess).
    void SetProcessSetup(TSetupFn Setup) { m_Setup = std::move(Setup); }
    // Keep the collected lines of the previous run when the next starts
    // (off by default: every run starts with an empty list).
    void SetKeepLinesBetweenRuns(bool bKeep) { m_bKeepLines = bKeep; }
    // Collect the child's standard output as well as its standard error (the
    // default). Switch off when the setup function sends the standard output
    // elsewhere (for example into another process).
    void SetCaptureStandardOutput(bool bCapture) { m_bCaptureStdout = bCapture; }

    // Starts ProgramPath with Args in WorkDir (empty: the program's own
    // folder). Returns false when a child is already running or the program
    // cannot be started; then LastResult().ErrorText says why and no
    // Finished signal follows.
    bool Start(const QString& ProgramPath, const QStringList& Args, const QString& WorkDir = QString());
    // Runs to the end, at most TimeLimitMs (<= 0: no limit). Emits the same
    // signals as an event-driven run. The result carries the lines.
    TConsoleRunResult RunToEnd(const QString& ProgramPath, const QStringList& Args,
                               const QString& WorkDir = QString(), int TimeLimitMs = 0);

    bool IsRunning() const { return m_Child.IsRunning(); }
    const TRunningChild& RunningChild() const { return m_Child; }
    // Writes Text to the child's standard input, one byte per character (no
    // line end added). False when no child runs or its input is closed.
    bool WriteChildInput(const QString& Text);
    // Closes the child's standard input (it then reads end of file).
    void CloseChildInput();
    // Kills the running child at once; the run ends through Finished.
    void Kill();

    TConsoleLines& ConsoleLines() { return m_Lines; }
    const TConsoleLines& ConsoleLines() const { return m_Lines; }
    // The outcome of the last run that ended (or failed to start).
    const TConsoleRunResult& LastResult() const { return m_Result; }

signals:
    // A line was stored at Index of ConsoleLines(), as a new entry or
    // replacing the last one.
    void LineReady(int Index, bool bReplaced);
    // The run has ended; LastResult() holds the details.
    void Finished(quint32 ExitCode);

private:
    void OnReadyRead();
    qint64 ReadPiece();
    void OnOutputClosed();
    void CloseOutput();
    void OnProcessFinished(int ExitCode, QProcess::ExitStatus Status);
    void OnEndWaitTimeout();
    void StoreLine(const QString& Line, bool bNewEntry);
    void EndRun(quint32 ExitCode);
    void ParkProcess();

    TLineCutter m_Cutter;
    TConsoleLines m_Lines;
    TRunningChild m_Child;
    TConsoleRunResult m_Result;
    TLineFn m_OnLine;
    TSetupFn m_Setup;
    QProcess* m_Process = nullptr;
    QTimer* m_EndWait = nullptr;
    QSocketNotifier* m_Notifier = nullptr;  // readable output (event-driven runs)
    int m_ReadFd = -1;                      // parent's end of the output pipe
    bool m_bKeepLines = false;
    bool m_bCaptureStdout = true;
    bool m_bOutputClosed = false;
    bool m_bProcessEnded = false;
    quint32 m_EndCode = 0;
    bool m_bKilledByUs = false;
    char m_ReadBuf[ReadPieceBytes];
};
