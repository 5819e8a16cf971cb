#include "run/ConsoleRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

// On Unix the merged output goes through a pipe of our own: the child gets its
// write end as standard output and error, so the end of output (every holder
// closed it) is seen even while the child keeps running. Elsewhere QProcess's
// merged channel is read and its end is the end of the child.

namespace {

// The folder a child runs in when the caller names none: the program's own
// folder, else the root of the file system.
QString ChildWorkDir(const QString& WorkDir)
{
    if (!WorkDir.isEmpty())
        return WorkDir;
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return appDir.isEmpty() ? QDir::rootPath() : appDir;
}

// Milliseconds to wait: at most a second, and no later than either deadline.
int WaitSlice(const QDeadlineTimer& A, const QDeadlineTimer& B)
{
    qint64 ms = 1000;
    for (const QDeadlineTimer* d : {&A, &B})
        if (!d->isForever())
            ms = qMin(ms, d->remainingTime());
    return int(qMax<qint64>(0, ms));
}

} // namespace

TConsoleRunner::TConsoleRunner(QObject* Parent)
    : QObject(Parent)
{
    m_EndWait = new QTimer(this);
    m_EndWait->setSingleShot(true);
    m_EndWait->setInterval(ChildEndWaitMs);
    connect(m_EndWait, &QTimer::timeout, this, &TConsoleRunner::OnEndWaitTimeout);
}

TConsoleRunner::~TConsoleRunner()
{
    CloseOutput();
    // The running child and any child left running after its output closed.
    const auto processes = findChildren<QProcess*>(Qt::FindDirectChildrenOnly);
    for (QProcess* p : processes) {
        disconnect(p, nullptr, this, nullptr);
        disconnect(p, nullptr, p, nullptr);
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
}

bool TConsoleRunner::Start(const QString& ProgramPath, const QStringList& Args, const QString& WorkDir)
{
    const auto fail = [this, &ProgramPath](const QString& Reason) {
        m_Result.ErrorText = QStringLiteral("Cannot start \"%1\": %2").arg(QDir::toNativeSeparators(ProgramPath), Reason);
        m_Result.ExitCode = 1;
        m_Result.bStarted = false;
        return false;
    };
    if (m_Child.IsRunning()) {
        m_Result = TConsoleRunResult();
        return fail(QStringLiteral("another program is still running."));
    }
    m_Result = TConsoleRunResult();
    if (!m_bKeepLines)
        m_Lines.Clear();
    m_Cutter.Reset();
    m_bOutputClosed = false;
    m_bProcessEnded = false;
    m_EndCode = 0;
    m_bKilledByUs = false;
    if (ProgramPath.isEmpty())
        return fail(QStringLiteral("no program given."));

    auto p = std::make_unique<QProcess>(this);
    p->setWorkingDirectory(ChildWorkDir(WorkDir));
#ifdef Q_OS_UNIX
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return fail(QStringLiteral("cannot create the output pipe (%1).").arg(QString::fromLocal8Bit(std::strerror(errno))));
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    const int writeFd = fds[1];
    const bool captureStdout = m_bCaptureStdout;
    const pid_t parentPid = ::getpid();
    p->setChildProcessModifier([writeFd, captureStdout, parentPid] {
#ifdef Q_OS_LINUX
        // Tie the child to this process: it gets SIGKILL when we die, even
        // when we are killed ourselves and no destructor runs.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parentPid)
            ::_exit(127);
#else
        (void)parentPid;
#endif
        if (captureStdout)
            ::dup2(writeFd, STDOUT_FILENO);
        ::dup2(writeFd, STDERR_FILENO);
    });
#else
    p->setProcessChannelMode(QProcess::MergedChannels);
#endif
    if (m_Setup)
        m_Setup(*p);

    p->start(ProgramPath, Args, QIODevice::ReadWrite);
    const bool started = p->waitForStarted(30000);
#ifdef Q_OS_UNIX
    ::close(fds[1]);
    if (!started)
        ::close(fds[0]);
#endif
    if (!started) {
        const QString reason = p->errorString();
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(3000);
        }
        return fail(reason);
    }

    connect(p.get(), &QProcess::finished, this, &TConsoleRunner::OnProcessFinished);
#ifdef Q_OS_UNIX
    m_ReadFd = fds[0];
    m_Notifier = new QSocketNotifier(qintptr(m_ReadFd), QSocketNotifier::Read, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, &TConsoleRunner::OnReadyRead);
#else
    connect(p.get(), &QProcess::readyRead, this, &TConsoleRunner::OnReadyRead);
#endif
    m_Process = p.release();
    m_Child.hProcess = m_Process;
    m_Child.ProcessId = m_Process->processId();
    m_Child.bInputOpen = true;
    m_Child.ProgramPath = ProgramPath;
    m_Child.Args = Args;
    m_Result.bStarted = true;
    return true;
}

TConsoleRunResult TConsoleRunner::RunToEnd(const QString& ProgramPath, const QStringList& Args,
                                           const QString& WorkDir, int TimeLimitMs)
{
    if (!Start(ProgramPath, Args, WorkDir)) {
        TConsoleRunResult r = m_Result;
        r.Lines = m_Lines.Lines();
        return r;
    }
    QProcess* const p = m_Process;
    // The loop below does the reading; no events are needed.
    if (m_Notifier)
        m_Notifier->setEnabled(false);
    // Keep the process object until this loop is done with it.
    p->setParent(nullptr);
    std::unique_ptr<QProcess> owner(p);
    const QDeadlineTimer limit = TimeLimitMs > 0 ? QDeadlineTimer(TimeLimitMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    QDeadlineTimer endWait(QDeadlineTimer::Forever);

    while (m_Process == p) {
        if (limit.hasExpired()) {
            m_Result.bTimedOut = true;
            m_Result.ErrorText = QStringLiteral("\"%1\" did not finish within %2 s and was stopped.")
                                     .arg(QDir::toNativeSeparators(ProgramPath))
                                     .arg((TimeLimitMs + 999) / 1000);
            Kill();
            p->waitForFinished(5000);
            if (m_Process == p)
                EndRun(128u + 9u);
            break;
        }
        if (p->bytesToWrite() > 0)
            p->waitForBytesWritten(0);
        if (!m_bOutputClosed) {
#ifdef Q_OS_UNIX
            pollfd pfd{m_ReadFd, POLLIN, 0};
            if (::poll(&pfd, 1, WaitSlice(limit, endWait)) > 0)
                OnReadyRead();
            // The child may be gone while something it started holds the pipe.
            if (m_Process == p && !m_bProcessEnded)
                p->waitForFinished(0);
#else
            p->waitForReadyRead(WaitSlice(limit, endWait));
#endif
            continue;
        }
        if (endWait.isForever())
            endWait = QDeadlineTimer(ChildEndWaitMs);
        if (!p->waitForFinished(WaitSlice(limit, endWait)) && m_Process == p && endWait.hasExpired())
            OnEndWaitTimeout();
    }
    if (p->state() != QProcess::NotRunning) {
        // Left running after its output closed: the runner keeps it and kills
        // it when it is destroyed.
        owner.release();
        p->setParent(this);
        connect(p, &QProcess::finished, p, &QObject::deleteLater);
    } else {
        disconnect(p, nullptr, this, nullptr);
    }
    return m_Result;
}

bool TConsoleRunner::WriteChildInput(const QString& Text)
{
    if (!m_Process || !m_Child.bInputOpen)
        return false;
    const QByteArray bytes = Text.toLatin1();
    return m_Process->write(bytes) == bytes.size();
}

void TConsoleRunner::CloseChildInput()
{
    if (!m_Process || !m_Child.bInputOpen)
        return;
    m_Child.bInputOpen = false;
    m_Process->closeWriteChannel();
}

void TConsoleRunner::Kill()
{
    if (!m_Process)
        return;
    m_bKilledByUs = true;
    m_Process->kill();
}

qint64 TConsoleRunner::ReadPiece()
{
#ifdef Q_OS_UNIX
    if (m_ReadFd < 0)
        return 0;
    for (;;) {
        const ssize_t n = ::read(m_ReadFd, m_ReadBuf, ReadPieceBytes);
        if (n >= 0)
            return qint64(n);
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? -1 : 0;
    }
#else
    const qint64 n = m_Process ? m_Process->read(m_ReadBuf, ReadPieceBytes) : 0;
    return n > 0 ? n : -1;  // the end of output is the end of the child here
#endif
}

void TConsoleRunner::OnReadyRead()
{
    QProcess* const p = m_Process;
    if (!p || m_bOutputClosed)
        return;
    const auto flush = [this](const QString& Line, bool bNewEntry) { StoreLine(Line, bNewEntry); };
    while (m_Process == p && !m_bOutputClosed) {
        const qint64 n = ReadPiece();
        if (n < 0)
            break;
        if (n == 0) {
            OnOutputClosed();
            break;
        }
        m_Cutter.Feed(m_ReadBuf, n, flush);
    }
}

void TConsoleRunner::StoreLine(const QString& Line, bool bNewEntry)
{
    bool replaced = false;
    const int index = m_Lines.AddFlushed(Line, bNewEntry, &replaced);
    emit LineReady(index, replaced);
    if (m_OnLine)
        m_OnLine(Line);
}

void TConsoleRunner::CloseOutput()
{
    if (m_Notifier) {
        m_Notifier->setEnabled(false);
        m_Notifier->deleteLater();
        m_Notifier = nullptr;
    }
#ifdef Q_OS_UNIX
    if (m_ReadFd >= 0) {
        ::close(m_ReadFd);
        m_ReadFd = -1;
    }
#endif
}

void TConsoleRunner::OnOutputClosed()
{
    m_bOutputClosed = true;
    CloseOutput();
    if (m_bProcessEnded)
        EndRun(m_EndCode);
    else
        m_EndWait->start();
}

void TConsoleRunner::OnProcessFinished(int ExitCode, QProcess::ExitStatus Status)
{
    QProcess* const p = m_Process;
    if (!p || sender() != p)
        return;
    quint32 code = quint32(ExitCode);
    if (Status == QProcess::CrashExit) {
        m_Result.bCrashed = true;
        // Ended by a signal: the shell's convention, never 0.
        code = 128u + quint32(qMax(0, ExitCode));
    }
    m_bProcessEnded = true;
    m_EndCode = code;
    m_EndWait->stop();
    if (m_bOutputClosed) {
        EndRun(code);
        return;
    }
    // What is left in the pipe; may reach its end and end the run (after
    // which a handler may already have started the next one).
    OnReadyRead();
    if (m_Process != p || m_bOutputClosed)
        return;
#ifndef Q_OS_UNIX
    OnOutputClosed();
#else
    // Something the child started still holds the output open: the run ends
    // with the output, unless we killed the child ourselves.
    if (m_bKilledByUs)
        EndRun(code);
#endif
}

void TConsoleRunner::OnEndWaitTimeout()
{
    if (!m_Process || m_bProcessEnded)
        return;
    m_Result.bStillRunning = true;
    ParkProcess();
    EndRun(StillActiveExitCode);
}

void TConsoleRunner::ParkProcess()
{
    QProcess* const p = m_Process;
    disconnect(p, nullptr, this, nullptr);
    // Still owned by the runner (killed in its destructor); goes away by
    // itself when it ends. RunToEnd takes care of its own process.
    if (p->parent() == this)
        connect(p, &QProcess::finished, p, &QObject::deleteLater);
}

void TConsoleRunner::EndRun(quint32 ExitCode)
{
    m_EndWait->stop();
    CloseOutput();
    const auto flush = [this](const QString& Line, bool bNewEntry) { StoreLine(Line, bNewEntry); };
    m_Cutter.Finish(flush);
    QProcess* const p = m_Process;
    m_Process = nullptr;
    if (p) {
        disconnect(p, &QProcess::finished, this, &TConsoleRunner::OnProcessFinished);
        if (p->parent() == this && p->state() == QProcess::NotRunning)
            p->deleteLater();
    }
    m_Child = TRunningChild();
    m_Result.ExitCode = ExitCode;
    m_Result.Lines = m_Lines.Lines();
    emit Finished(ExitCode);
}
