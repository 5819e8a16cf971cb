#pragma once
// The record of the child process a runner is running now. All empty while
// no child runs; filled right after the start and cleared when the run ends.
#include <QString>
#include <QStringList>

class QProcess;

struct TRunningChild {
    QProcess* hProcess = nullptr;  // non-null while a child runs
    qint64 ProcessId = 0;          // operating-system process id
    bool bInputOpen = false;       // the child's standard input can be written
    QString ProgramPath;
    QStringList Args;

    bool IsRunning() const { return hProcess != nullptr; }
};
