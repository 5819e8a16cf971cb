/*
 * Runs the built program headless for the command-line tests. PrepareHeadless strips the display
 * variables, applies Extra and sets the working folder. RunVexlor starts the program with stdin
 * closed, waits at most TimeoutMs, kills it on timeout, and returns the exit code and both outputs
 * decoded as UTF-8.
 */
#include "common/ProgramRun.h"

#include <QFileInfo>

QString VexlorProgram()
{
    const QString path = QStringLiteral(VEXLOR_BINARY_DIR "/vexlor");
    return QFileInfo(path).isExecutable() ? path : QString();
}

void PrepareHeadless(QProcess& p, const QString& WorkDir, const QList<QPair<QString, QString>>& Extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Extra is applied after the removals, so a test can set a display variable again. A null
    // value removes the variable instead of setting it to empty.
    for (const auto& kv : Extra) {
        if (kv.second.isNull())
            env.remove(kv.first);
        else
            env.insert(kv.first, kv.second);
    }
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(WorkDir);
}

TProgramRun RunVexlor(
    const QStringList& Args, const QString& WorkDir, int TimeoutMs, const QList<QPair<QString, QString>>& Extra)
{
    QProcess p;
    PrepareHeadless(p, WorkDir, Extra);
    p.start(QStringLiteral(VEXLOR_BINARY_DIR "/vexlor"), Args);
    p.closeWriteChannel();
    TProgramRun r;
    r.bFinished = p.waitForFinished(TimeoutMs);
    // After a timeout the child is killed and given up to 5 s to end, so its output up to that
    // point can still be read.
    if (!r.bFinished) {
        p.kill();
        p.waitForFinished(5000);
    }
    // A crash or a killed run ends with CrashExit, so ExitCode is -1 in both cases.
    r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
