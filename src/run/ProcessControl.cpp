/*
 * Finds the child processes of this program by walking /proc and kills those running a given
 * executable. FindChildProcesses reads each numeric /proc entry's stat file for its parent id and
 * its exe link for the executable, then compares that link with the target path after resolving
 * links. TerminateApp first turns a bare program name into a path through PATH, then sends SIGKILL
 * to each match whose parent is this process. Off Unix, TerminateApp kills nothing and returns
 * false.
 */
#include "run/ProcessControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

// A path with links resolved; the absolute path when it does not exist.
QString ResolvedPath(const QString& Path)
{
    const QFileInfo fi(Path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

// The parent id from /proc/<pid>/stat ("pid (name) state ppid ..."; the name
// may itself hold blanks and parentheses). -1 when unreadable.
qint64 ParentPidOf(const QString& ProcDir)
{
    QFile f(ProcDir + QLatin1String("/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.read(4096);
    // The last ')' ends the name even when the name holds parentheses. After it come the state and
    // then the parent id, so field 1 is the parent: "42 (a) b) S 7 ..." leaves "S 7 ...", giving
    // 7.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() < 2)
        return -1;
    bool ok = false;
    const qint64 ppid = fields.at(1).toLongLong(&ok);
    return ok ? ppid : -1;
}

} // namespace

QList<qint64> FindChildProcesses(qint64 ParentPid, const QString& ExePath)
{
    QList<qint64> found;
    if (ExePath.isEmpty())
        return found;
    const QString target = ResolvedPath(ExePath);
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        bool isPid = false;
        const qint64 pid = name.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QString dir = proc.filePath(name);
        if (ParentPidOf(dir) != ParentPid)
            continue;
        // An empty target means the entry is gone or its link cannot be read; such a process is
        // skipped.
        const QString exe = QFile::symLinkTarget(dir + QLatin1String("/exe"));
        if (exe.isEmpty())
            continue;
        // The raw link is tried first; resolving it as well matches a target that is reached
        // through further links.
        if (exe == target || ResolvedPath(exe) == target)
            found.append(pid);
    }
    return found;
}

bool TerminateApp(const QString& AppPath)
{
#ifdef Q_OS_UNIX
    QString path = AppPath;
    if (!path.contains(QLatin1Char('/'))) {
        const QString onPath = QStandardPaths::findExecutable(path);
        path = onPath.isEmpty() ? QFileInfo(path).absoluteFilePath() : onPath;
    }
    bool any = false;
    const QList<qint64> pids = FindChildProcesses(qint64(::getpid()), path);
    for (qint64 pid : pids)
        if (::kill(pid_t(pid), SIGKILL) == 0)
            any = true;
    return any;
#else
    Q_UNUSED(AppPath);
    return false;
#endif
}
