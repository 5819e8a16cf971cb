#pragma once
// Short helpers around the console runner.
#include "run/ConsoleRunner.h"

#include <QString>
#include <QStringList>

// Default time limit of a blocking analysis run.
inline constexpr int DefaultRunTimeLimitMs = 30000;

// Runs ProgramPath with Args to its end (at most TimeLimitMs; the child is
// killed at the limit) and returns its exit code, its lines and, when it
// could not start or was stopped, an error text. Never throws.
// OnLine (optional) is called after every line.
TConsoleRunResult RunConsoleProcess(const QString& ProgramPath, const QStringList& Args,
                                    const QString& WorkDir = QString(),
                                    int TimeLimitMs = DefaultRunTimeLimitMs,
                                    const TConsoleRunner::TLineFn& OnLine = {},
                                    TLineRules Rules = TLineRules());

// ToOemText is declared in run/ConsoleRunner.h.
