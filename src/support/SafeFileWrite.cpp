/*
 * Writes files by writing a temporary file and renaming it over the target, and moves files into
 * place with or without replacing. SafeWriteFile creates a hidden, randomly named file in the
 * target's folder, writes it in a loop, then flushes, syncs and closes it. It then copies the old
 * file's permissions and renames the temporary file over the target. Its fail lambda removes the
 * temporary file and builds the message through SafeWriteErrorText. MoveIntoPlace without bReplace
 * uses renameat2 with RENAME_NOREPLACE where present, a hard link otherwise, and on systems other
 * than Unix a check followed by a rename.
 */
#include "support/SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace {

// A name beside fileName that nothing uses yet.
QString TemporaryNameBeside(const QString& fileName)
{
    const QFileInfo fi(fileName);
    // The same folder keeps the final rename within one file system, and the leading dot hides the
    // file in ordinary listings; the random base-36 suffix makes a clash unlikely, and NewOnly at
    // open refuses the rest.
    const QString base = fi.absolutePath() + QLatin1Char('/') + QLatin1Char('.') + fi.fileName();
    return base + QStringLiteral(".tmp-") + QString::number(QRandomGenerator::global()->generate64(), 36);
}

// Forces the written data to the disk: delayed allocation on a full disk
// fails only here. A file system that cannot sync (EINVAL) is no failure.
bool SyncToDisk(QFile& file, QString& reason)
{
#ifdef Q_OS_UNIX
    // ENOTSUP is also taken as a file system that cannot sync, not as a failed write.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#elif defined(Q_OS_WIN)
    if (::_commit(file.handle()) != 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#else
    (void)file;
    (void)reason;
#endif
    return true;
}

bool RenameOver(const QString& from, const QString& to, QString& reason)
{
    std::error_code ec;
    // std::filesystem::rename replaces an existing file under the new name, which is what lets the
    // temporary file take the target's place in one step.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    if (ec) {
        reason = QString::fromLocal8Bit(ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

QString SafeWriteErrorText(const QString& fileName, const QString& reason)
{
    QString text = QStringLiteral("Cannot write the file \"%1\"").arg(QDir::toNativeSeparators(fileName));
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    return text;
}

bool SafeWriteFile(const QString& fileName, const QByteArray& bytes, QString* errorText,
                   QFileDevice::Permissions addPermissions)
{
    QString reason;
    // The lambda is given the temporary file only once it has been opened; before that there is
    // nothing to remove.
    auto fail = [&](QFile* tmp) {
        if (tmp) {
            tmp->close();
            tmp->remove();
        }
        if (errorText)
            *errorText = SafeWriteErrorText(fileName, reason);
        return false;
    };
    if (fileName.isEmpty()) {
        reason = QStringLiteral("no file name");
        return fail(nullptr);
    }
    const QFileInfo target(fileName);
    if (target.isDir()) {
        reason = QStringLiteral("a folder of that name exists");
        return fail(nullptr);
    }
    // A link is replaced by the file it points to being rewritten: write
    // beside the link's target so that the link stays a link.
    const QString finalName = target.isSymLink() && target.exists() ? target.canonicalFilePath() : fileName;

    QFile tmp(TemporaryNameBeside(finalName));
    // NewOnly makes the open fail if the name already exists instead of writing into another file;
    // Unbuffered sends each write straight to the file, so its errors show at write.
    if (!tmp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        reason = tmp.errorString();
        return fail(nullptr);
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = tmp.write(bytes.constData() + done, bytes.size() - done);
        // A write may take fewer bytes than asked, so the loop continues from done; zero or a
        // negative count stops it.
        if (n <= 0) {
            reason = tmp.errorString();
            return fail(&tmp);
        }
        done += n;
    }
    if (!tmp.flush()) {
        reason = tmp.errorString();
        return fail(&tmp);
    }
    if (!SyncToDisk(tmp, reason))
        return fail(&tmp);
    tmp.close();
    // A failure to close is seen only through error() afterwards.
    if (tmp.error() != QFileDevice::NoError) {
        reason = tmp.errorString();
        return fail(&tmp);
    }
    const QFileInfo old(finalName);
    // The temporary file was created under the umask, so for a new target its permissions are the
    // usual ones; addPermissions is added in both cases.
    const QFileDevice::Permissions perms = (old.exists() ? old.permissions() : tmp.permissions()) | addPermissions;
    tmp.setPermissions(perms);
    if (!RenameOver(tmp.fileName(), finalName, reason))
        return fail(&tmp);
    return true;
}

TPlaceResult MoveIntoPlace(const QString& from, const QString& to, bool bReplace, QString* errorText)
{
    QString reason;
    auto failed = [&](TPlaceResult r) {
        if (errorText)
            *errorText = SafeWriteErrorText(to, reason);
        return r;
    };
    if (bReplace) {
        // With replacement allowed, a folder under to is still reported as NameTaken before any
        // rename is tried.
        if (QFileInfo(to).isDir()) {
            reason = QStringLiteral("a folder of that name exists");
            return failed(TPlaceResult::NameTaken);
        }
        return RenameOver(from, to, reason) ? TPlaceResult::Placed : failed(TPlaceResult::Failed);
    }
#ifdef Q_OS_UNIX
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return TPlaceResult::Placed;
    if (errno == EEXIST)
        return failed(TPlaceResult::NameTaken);
    // EINVAL, ENOSYS and ENOTSUP mean that the call or its flag is not available here, so the
    // hard-link route below is tried instead.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return failed(TPlaceResult::Failed);
    }
#endif
    // A file system without that call: a hard link is made only when the
    // name is free, in one step.
    if (::link(a.constData(), b.constData()) == 0) {
        ::unlink(a.constData());
        return TPlaceResult::Placed;
    }
    if (errno == EEXIST)
        return failed(TPlaceResult::NameTaken);
    reason = QString::fromLocal8Bit(std::strerror(errno));
    return failed(TPlaceResult::Failed);
#else
    // QFile::rename also refuses an existing target; after it fails, a name that now exists is
    // reported as NameTaken.
    if (QFileInfo::exists(to))
        return failed(TPlaceResult::NameTaken);
    QFile f(from);
    if (f.rename(to))
        return TPlaceResult::Placed;
    reason = f.errorString();
    return failed(QFileInfo::exists(to) ? TPlaceResult::NameTaken : TPlaceResult::Failed);
#endif
}
