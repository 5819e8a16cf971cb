/*
 * Two single-shot precise timers drive the abort. The force timer turns a soft abort into the
 * forced step after ForceDelayMs, and the grace timer calls Terminate QuitGraceMs after that step
 * wrote a "q". OnForceTimer, OnOutputLine and Terminate return early when the state is idle, so a
 * late timer or output line does nothing after EndRun.
 */
#include "run/AbortControl.h"

#include "run/ConsoleProcess.h"
#include "run/ConsoleRunner.h"
#include "run/ProcessControl.h"

#include <QTimer>

TAbortControl::TAbortControl(QObject* Parent)
    : QObject(Parent)
{
    m_ForceTimer = new QTimer(this);
    m_ForceTimer->setSingleShot(true);
    m_ForceTimer->setTimerType(Qt::PreciseTimer);
    m_ForceTimer->setInterval(ForceDelayMs);
    connect(m_ForceTimer, &QTimer::timeout, this, &TAbortControl::OnForceTimer);

    m_GraceTimer = new QTimer(this);
    m_GraceTimer->setSingleShot(true);
    m_GraceTimer->setTimerType(Qt::PreciseTimer);
    m_GraceTimer->setInterval(QuitGraceMs);
    connect(m_GraceTimer, &QTimer::timeout, this, &TAbortControl::Terminate);
}

void TAbortControl::SetState(TAbortState State)
{
    // Setting the same state again emits nothing, so StateChanged fires only on a real change.
    if (m_State == State)
        return;
    m_State = State;
    emit StateChanged(State);
}

void TAbortControl::BeginRun()
{
    m_ForceTimer->stop();
    m_GraceTimer->stop();
    m_bAbortRequested = false;
    m_bAbortForce = false;
    // m_bAbortForce is cleared here and not in EndRun, so it can still be read after a run has
    // ended.
    m_TerminateCount = 0;
    SetState(asRunning);
}

void TAbortControl::EndRun()
{
    m_ForceTimer->stop();
    m_GraceTimer->stop();
    m_bAbortRequested = false;
    SetState(asIdle);
}

bool TAbortControl::RequestAbort()
{
    if (m_State == asIdle || m_bAbortRequested)
        return false;
    WriteQuit();
    // The force timer starts even when no child took the "q"; the forced step then kills at once
    // if its own "q" also reaches nobody.
    m_ForceTimer->start();
    m_bAbortRequested = true;
    SetState(asSoftAbort);
    return true;
}

void TAbortControl::OnForceTimer()
{
    if (m_State == asIdle)
        return;
    m_bAbortForce = true;
    SetState(asForcedAbort);
    ForcedStep();
}

void TAbortControl::OnOutputLine()
{
    if (m_bAbortForce && m_State != asIdle)
        ForcedStep();
}

void TAbortControl::ForcedStep()
{
    // A "q" already sent is still being given its grace period.
    if (m_GraceTimer->isActive())
        return;
    if (WriteQuit())
        m_GraceTimer->start();
    else
        Terminate();
}

void TAbortControl::Terminate()
{
    if (m_State == asIdle)
        return;
    // A set terminator replaces TerminateApp entirely, and only a kill that reached at least one
    // process raises the count.
    const bool any = m_Terminator ? m_Terminator() : TerminateApp(m_ToolPath);
    if (any)
        ++m_TerminateCount;
    emit Terminated(any);
}

void TAbortControl::SetRunner(TConsoleRunner* Runner)
{
    m_Runners.clear();
    if (Runner)
        m_Runners << Runner;
}

void TAbortControl::AddRunner(TConsoleRunner* Runner)
{
    if (Runner && !m_Runners.contains(Runner))
        m_Runners << Runner;
}

void TAbortControl::RemoveRunner(TConsoleRunner* Runner)
{
    m_Runners.removeAll(Runner);
}

// "q" to every running child; true when it reached at least one.
bool TAbortControl::WriteQuit()
{
    bool any = false;
    const QString quit = ToOemText(QStringLiteral("q"));
    // The write is placed before the || so every runner gets its "q" even after an earlier one
    // succeeded.
    for (TConsoleRunner* r : std::as_const(m_Runners))
        any = r->WriteChildInput(quit) || any;
    return any;
}
