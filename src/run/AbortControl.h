#pragma once
// The abort of a conversion run, as a small state machine the run job drives:
//
//   Idle --BeginRun--> Running --RequestAbort--> SoftAbort --ForceDelayMs--> ForcedAbort
//
// RequestAbort writes "q" to every running child (FFmpeg then finishes the
// file and exits) and raises AbortRequested. If the run has not ended ForceDelayMs
// later, AbortForce is raised and the forced step runs: "q" once more and,
// QuitGraceMs after a "q" that could be written (at once otherwise), the
// child processes of this program running the tool (ToolPath) are killed.
// The forced step runs when the delay passes and again for every further
// output line (OnOutputLine) while the run lasts, so a child that prints
// nothing is stopped as well. EndRun stops every timer.
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class TConsoleRunner;

class TAbortControl : public QObject {
    Q_OBJECT
public:
    enum TAbortState { asIdle, asRunning, asSoftAbort, asForcedAbort };
    Q_ENUM(TAbortState)

    static constexpr int ForceDelayMs = 2500;
    static constexpr int QuitGraceMs = 500;

    explicit TAbortControl(QObject* Parent = nullptr);

    // The runner whose child gets "q" (the only one; null: none).
    void SetRunner(TConsoleRunner* Runner);
    // Runners of conversions running side by side: each child gets "q".
    void AddRunner(TConsoleRunner* Runner);
    void RemoveRunner(TConsoleRunner* Runner);
    // The tool whose processes the forced step kills (the ffmpeg in use).
    void SetToolPath(const QString& Path) { m_ToolPath = Path; }
    // Replaces the kill of the forced step (default: TerminateApp(ToolPath)).
    void SetTerminator(std::function<bool()> Fn) { m_Terminator = std::move(Fn); }

    // Start of a run: both flags cleared, state Running.
    void BeginRun();
    // End of a run (the driver's clean-up): AbortRequested cleared, timers
    // stopped, state Idle. AbortForce stays as it was until the next run.
    void EndRun();
    // The abort command while a run is in progress: the soft abort. Returns
    // false (and does nothing) when no run is in progress or an abort was
    // already requested.
    bool RequestAbort();
    // To be called after every output line of the run.
    void OnOutputLine();

    TAbortState State() const { return m_State; }
    bool AbortRequested() const { return m_bAbortRequested; }
    bool AbortForce() const { return m_bAbortForce; }
    bool AnyAbort() const { return m_bAbortRequested || m_bAbortForce; }
    // Number of forced kills that stopped at least one process in this run.
    int TerminateCount() const { return m_TerminateCount; }

signals:
    void StateChanged(TAbortControl::TAbortState State);
    // The forced step killed processes (bAny: at least one).
    void Terminated(bool bAny);

private:
    void OnForceTimer();
    void ForcedStep();
    void Terminate();
    void SetState(TAbortState State);

    bool WriteQuit();

    QList<TConsoleRunner*> m_Runners;
    QString m_ToolPath;
    std::function<bool()> m_Terminator;
    QTimer* m_ForceTimer = nullptr;
    QTimer* m_GraceTimer = nullptr;
    TAbortState m_State = asIdle;
    bool m_bAbortRequested = false;
    bool m_bAbortForce = false;
    int m_TerminateCount = 0;
};
