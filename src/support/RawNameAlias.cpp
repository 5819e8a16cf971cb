/*
 * Creates and clears symbolic links that give a file with a non-UTF-8 name a path Qt can open.
 * MakeRawNameAlias turns the escaped name back into bytes and checks that it names a regular file.
 * It then makes sure the root and this process's folder (named by its PID) are private, and puts
 * the link in a fresh mkdtemp folder. The other functions recognise a link by its place under the
 * root and read its target back into escaped form. They also remove this process's folder, or
 * those of processes that no longer exist.
 */
#include "support/RawNameAlias.h"

#include "support/RawNames.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// A folder of ours only: made with mode 0700 when missing; an existing one
// must be a real folder of this user that nobody else may write to.
bool OwnFolder(const QByteArray& path)
{
    // EEXIST is accepted so that the checks below decide for an existing path; lstat, not stat, so
    // a symbolic link put there is refused rather than followed.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st = {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & 0077) == 0;
}

QByteArray ProcessFolder()
{
    return QFile::encodeName(RawNameAliasRoot()) + '/' + QByteArray::number(qint64(::getpid()));
}

QByteArray Absolute(const QByteArray& path)
{
    if (path.startsWith('/'))
        return path;
    char cwd[PATH_MAX];
    // When the current folder cannot be read, the relative path is returned as it is and stat
    // resolves it itself.
    if (!::getcwd(cwd, sizeof cwd))
        return path;
    return QByteArray(cwd) + '/' + path;
}

QByteArray LinkTarget(const QString& alias)
{
    QByteArray target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(alias).constData(), target.data(), size_t(target.size()));
    // readlink adds no terminator, and a result that fills the whole buffer may be cut short, so
    // it is treated like a failure.
    if (n <= 0 || n >= target.size())
        return {};
    target.truncate(n);
    return target;
}

}  // namespace

QString RawNameAliasRoot()
{
    // The user's runtime folder (private, cleared at logout); without one, a
    // folder of this user in the temporary folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/vexlor-aliases");
    return QDir::tempPath() + QStringLiteral("/vexlor-aliases-%1").arg(::getuid());
}

QString MakeRawNameAlias(const QString& RawPath, QString* Error)
{
    auto fail = [Error](const QString& why) {
        if (Error)
            *Error = why;
        return QString();
    };
    const QByteArray target = Absolute(NameBytes(RawPath));
    struct stat st = {};
    if (::stat(target.constData(), &st) != 0)
        return fail(SystemError(errno));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("not a regular file"));
    const QByteArray process = ProcessFolder();
    if (!OwnFolder(QFile::encodeName(RawNameAliasRoot())) || !OwnFolder(process))
        return fail(QStringLiteral("no private folder for its alias in %1").arg(RawNameAliasRoot()));
    // Each alias gets a folder of its own, so the link can keep the file's last name and two files
    // shown with the same U+FFFD name never collide.
    QByteArray folder = process + "/XXXXXX";
    if (!::mkdtemp(folder.data()))
        return fail(SystemError(errno));
    // The name as a valid UTF-8 text: the undecodable bytes become U+FFFD.
    const QByteArray fileName = target.mid(target.lastIndexOf('/') + 1);
    const QString alias = QFile::decodeName(folder) + QLatin1Char('/') + QString::fromUtf8(fileName);
    if (::symlink(target.constData(), QFile::encodeName(alias).constData()) != 0)
        return fail(SystemError(errno));
    return alias;
}

bool IsRawNameAlias(const QString& Path)
{
    const QString root = RawNameAliasRoot() + QLatin1Char('/');
    return Path.startsWith(root) && QFileInfo(Path).isSymLink();
}

QString RawNameAliasTarget(const QString& Path)
{
    if (!IsRawNameAlias(Path))
        return Path;
    const QByteArray target = LinkTarget(Path);
    // An unreadable link gives back the alias path itself rather than an empty text.
    return target.isEmpty() ? Path : NameFromBytes(target);
}

QString RawNameAliasFolder(const QString& Path)
{
    if (!IsRawNameAlias(Path))
        return QString();
    const QByteArray target = LinkTarget(Path);
    const qsizetype slash = target.lastIndexOf('/');
    if (slash < 0)
        return QString();
    // A target directly under the root has its slash at 0, so its folder is "/" rather than an
    // empty text.
    return NameFromBytes(slash == 0 ? QByteArray("/") : target.left(slash));
}

void RemoveRawNameAliases()
{
    const QString folder = QFile::decodeName(ProcessFolder());
    if (QFileInfo(folder).isDir())
        QDir(folder).removeRecursively();
}

void RemoveStaleRawNameAliases()
{
    const QDir root(RawNameAliasRoot());
    if (!root.exists())
        return;
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok || pid <= 0 || pid == qint64(::getpid()))
            continue;
        // Signal 0 only tests whether the PID exists; only ESRCH removes the folder, so a process
        // of another user (EPERM) keeps it.
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QDir(root.filePath(name)).removeRecursively();
    }
}
