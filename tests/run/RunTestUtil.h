#pragma once
// Small helpers shared by the run tests: waiting for a runner with the event
// loop, and the paths of the system tools the tests start as children.
#include "run/ConsoleRunner.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace RunTest {

// Runs the event loop until Runner emits Finished or TimeoutMs passes.
// True when the run finished.
inline bool WaitForFinished(TConsoleRunner& Runner, int TimeoutMs)
{
    if (!Runner.IsRunning())
        return true;
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&Runner, &TConsoleRunner::Finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return finished;
}

// Lets the event loop run for Ms milliseconds.
inline void Spin(int Ms)
{
    QEventLoop loop;
    QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Full path of a system tool (for example "sleep"), links resolved.
inline QString ToolPath(const QString& Name)
{
    const QString p = QStandardPaths::findExecutable(Name);
    return p.isEmpty() ? QString() : QFileInfo(p).canonicalFilePath();
}

inline bool ProcessExists(qint64 Pid)
{
    return Pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(Pid));
}

} // namespace RunTest
