#pragma once
// The built program started as on a machine without a display (no DISPLAY,
// no WAYLAND_DISPLAY, no QT_QPA_PLATFORM), for the tests of its command line.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct TProgramRun {
    bool bFinished = false;
    int ExitCode = -1;  // -1 when the program crashed or did not end
    QString Out;
    QString Err;
};

// The path of the built program; empty when it was not built.
QString VexlorProgram();

// Prepares p to start the program headless in WorkDir; Extra is applied to
// the environment after that (a value of QString() removes the variable).
void PrepareHeadless(QProcess& p, const QString& WorkDir, const QList<QPair<QString, QString>>& Extra = {});

// Runs the program to its end (at most TimeoutMs) and collects its output.
TProgramRun RunVexlor(const QStringList& Args, const QString& WorkDir, int TimeoutMs = 120000,
    const QList<QPair<QString, QString>>& Extra = {});
