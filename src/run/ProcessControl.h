#pragma once
// Finding and stopping the child processes this program started.
#include <QList>
#include <QString>
#include <QtGlobal>

// Process ids of the running processes whose parent is ParentPid and whose
// executable is ExePath (compared after resolving links). Read from /proc.
QList<qint64> FindChildProcesses(qint64 ParentPid, const QString& ExePath);

// Kills every child process of this program whose executable is AppPath.
// A path without a folder is looked up on PATH first. True when at least one
// process was killed; processes that cannot be signalled are skipped.
bool TerminateApp(const QString& AppPath);
