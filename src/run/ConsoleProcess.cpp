/*
 * Wraps one blocking run: a fresh TConsoleRunner gets the line rules and the optional callback,
 * then RunToEnd returns its result.
 */
#include "run/ConsoleProcess.h"

TConsoleRunResult RunConsoleProcess(const QString& ProgramPath, const QStringList& Args, const QString& WorkDir,
                                    int TimeLimitMs, const TConsoleRunner::TLineFn& OnLine, TLineRules Rules)
{
    TConsoleRunner runner;
    runner.SetLineRules(Rules);
    if (OnLine)
        runner.SetOnLine(OnLine);
    return runner.RunToEnd(ProgramPath, Args, WorkDir, TimeLimitMs);
}

QString ToOemText(const QString& Text)
{
    return Text;
}
