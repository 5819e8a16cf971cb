/*
 * Exercises TAbortControl on a TConsoleRunner child: a first abort request sends "q" to the child,
 * and if the child still runs after ForceDelayMs the control enters asForcedAbort and terminates
 * it. A request is accepted only between BeginRun and EndRun; EndRun returns the control to idle
 * but keeps the force flag. The last test checks TerminateApp, which ends direct children of this
 * process that run the given program.
 */
#include "run/AbortControl.h"
#include "run/ConsoleRunner.h"
#include "run/ProcessControl.h"
#include "run/RunTestUtil.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <unistd.h>

TEST(AbortControl, ForcesAChildThatIgnoresQuitAfterTheDelay)
{
    const QString sleepPath = RunTest::ToolPath(QStringLiteral("sleep"));
    ASSERT_FALSE(sleepPath.isEmpty());
    TConsoleRunner runner;
    TAbortControl abort;
    abort.SetRunner(&runner);
    abort.SetToolPath(sleepPath);
    QObject::connect(&runner, &TConsoleRunner::LineReady, &abort, &TAbortControl::OnOutputLine);

    bool runningWhenForced = false;
    qint64 forcedAfterMs = -1;
    QElapsedTimer clock;
    // Records whether the child was still alive at the moment of forcing, and how long after the
    // request that came.
    QObject::connect(&abort, &TAbortControl::StateChanged, [&](TAbortControl::TAbortState s) {
        if (s == TAbortControl::asForcedAbort) {
            runningWhenForced = runner.IsRunning();
            forcedAfterMs = clock.elapsed();
        }
    });

    ASSERT_TRUE(runner.Start(sleepPath, {QStringLiteral("60")}));
    abort.BeginRun();
    // The clock starts just before the request, so both times are measured from it.
    clock.start();
    ASSERT_TRUE(abort.RequestAbort());
    EXPECT_TRUE(abort.AbortRequested());
    EXPECT_FALSE(abort.AbortForce());
    EXPECT_FALSE(abort.RequestAbort()) << "further clicks do nothing";

    // sleep ignores the "q"; the forced step kills it although it prints nothing.
    ASSERT_TRUE(RunTest::WaitForFinished(runner, 15000));
    const qint64 endedAfterMs = clock.elapsed();
    EXPECT_TRUE(runningWhenForced);
    EXPECT_GE(forcedAfterMs, TAbortControl::ForceDelayMs);
    // The child ends no earlier than ForceDelayMs plus QuitGraceMs after the request.
    EXPECT_GE(endedAfterMs, TAbortControl::ForceDelayMs + TAbortControl::QuitGraceMs);
    EXPECT_TRUE(abort.AbortForce());
    // Exactly one termination was made.
    EXPECT_EQ(abort.TerminateCount(), 1);
    EXPECT_TRUE(runner.LastResult().bCrashed);
    EXPECT_NE(runner.LastResult().ExitCode, 0u);

    abort.EndRun();
    EXPECT_EQ(abort.State(), TAbortControl::asIdle);
    EXPECT_FALSE(abort.AbortRequested());
    EXPECT_TRUE(abort.AbortForce()) << "kept for the steps after the run";
}

TEST(AbortControl, SoftAbortThatEndsInTimeKillsNothing)
{
    TConsoleRunner runner;
    TAbortControl abort;
    abort.SetRunner(&runner);
    int terminations = 0;
    // The terminator is replaced by a counter, so any forced step would show without killing
    // anything.
    abort.SetTerminator([&] {
        ++terminations;
        return true;
    });
    // Idle: the abort command does nothing.
    EXPECT_FALSE(abort.RequestAbort());
    EXPECT_EQ(abort.State(), TAbortControl::asIdle);

    abort.BeginRun();
    // head quits as soon as it has read the "q".
    ASSERT_TRUE(runner.Start(QStringLiteral("head"), {QStringLiteral("-c"), QStringLiteral("1")}));
    // Ending the run when the child finishes is what must cancel the pending forced step.
    QObject::connect(&runner, &TConsoleRunner::Finished, &abort, &TAbortControl::EndRun);
    ASSERT_TRUE(abort.RequestAbort());
    ASSERT_TRUE(RunTest::WaitForFinished(runner, 15000));
    EXPECT_EQ(runner.LastResult().ExitCode, 0u);
    EXPECT_EQ(runner.ConsoleLines().Lines(), QStringList{QStringLiteral("q")});

    // Waits 300 ms past ForceDelayMs, so a forced step left pending would have fired by now.
    RunTest::Spin(TAbortControl::ForceDelayMs + 300);
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(abort.AbortForce());
    EXPECT_EQ(abort.State(), TAbortControl::asIdle);
}

TEST(AbortControl, TerminateAppKillsOnlyDirectChildrenOfThatProgram)
{
    const QString sleepPath = RunTest::ToolPath(QStringLiteral("sleep"));
    ASSERT_FALSE(sleepPath.isEmpty());
    TConsoleRunner direct;
    TConsoleRunner viaShell;
    ASSERT_TRUE(direct.Start(sleepPath, {QStringLiteral("60")}));
    // The shell's own sleep is a grandchild: not ours to kill.
    ASSERT_TRUE(viaShell.Start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 60; exit 0")}));

    EXPECT_TRUE(TerminateApp(QStringLiteral("sleep")));  // a bare name is looked up on PATH
    ASSERT_TRUE(RunTest::WaitForFinished(direct, 10000));
    EXPECT_TRUE(direct.LastResult().bCrashed);
    RunTest::Spin(200);
    // The shell is not a sleep process and its own sleep is not our child, so after 200 ms the
    // shell still runs.
    EXPECT_TRUE(viaShell.IsRunning());
    EXPECT_FALSE(TerminateApp(sleepPath)) << "nothing left to kill";
    // A program path that does not exist also gives false.
    EXPECT_FALSE(TerminateApp(QStringLiteral("/nonexistent/ffmpeg")));
}
