/*
 * Runs an analysis tool as a child process with its output channels merged. It polls the process
 * in slices of at most 100 ms until it exits, the deadline passes or the collected output passes
 * MaxBytes. A tool still running at that point is killed, and what was collected is split into
 * lines. The result records whether the program started, timed out or was cut off; an exit code is
 * recorded only for a normal exit.
 */
#include "media/AnalysisRun.h"

#include "support/TextUtils.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

QStringList SplitToolOutput(const QByteArray& Bytes)
{
    return SplitTextLines(QString::fromUtf8(Bytes));
}

TToolOutput RunAnalysisTool(const QString& Program, const QStringList& Args, int TimeoutMs, qint64 MaxBytes)
{
    TToolOutput out;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!appDir.isEmpty())
        p.setWorkingDirectory(appDir);
#ifdef Q_OS_LINUX
    // The tool must not outlive us if we are killed while waiting for it.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    // One deadline covers both starting and reading; a negative TimeoutMs counts as zero.
    QDeadlineTimer deadline(qMax(0, TimeoutMs));
    p.start(Program, Args, QIODevice::ReadWrite);
    // The start wait is capped at 10 s and kept at 1 ms or more, so even a zero timeout gives the
    // program a brief chance to start.
    if (!p.waitForStarted(qMax(1, int(qMin<qint64>(deadline.remainingTime(), 10000))))) {
        out.Started = false;
        return out;
    }
    out.Started = true;
    p.closeWriteChannel();  // nothing to answer; a tool waiting for input sees end of file

    QByteArray bytes;
    while (true) {
        bytes += p.readAll();
        if (bytes.size() > MaxBytes) {
            bytes.truncate(MaxBytes);
            out.Truncated = true;
            break;
        }
        if (p.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired()) {
            out.TimedOut = true;
            break;
        }
        // Waits no more than 100 ms, so the size and deadline checks run often; for example, with
        // 250 ms left it waits 100, and with 40 ms left it waits 40.
        const int wait = int(std::clamp<qint64>(deadline.remainingTime(), 1, 100));
        p.waitForReadyRead(wait);
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
    } else {
        // Picks up output written after the loop's last read, unless the size limit was already
        // reached.
        if (bytes.size() < MaxBytes)
            bytes += p.readAll();
        if (p.exitStatus() == QProcess::NormalExit)
            out.ExitCode = p.exitCode();
    }
    out.Lines = SplitToolOutput(bytes);
    return out;
}
