/*
 * Provides path, folder and file helpers on top of Qt's file classes, with separate Windows and
 * Unix branches where the platforms differ. Folder paths are kept without a trailing separator,
 * except for a bare root, and JoinPath inserts one separator when joining. SaveTextToFile and
 * DecodeTextBytes pair up through TTextEncoding: decoding reports the byte order mark it found,
 * and saving writes the chosen form with CRLF line breaks through SafeWriteFile. FindFiles first
 * collects folders level by level and then lists matching regular files in them, reporting
 * progress through callbacks that can stop the search.
 */
#include "support/FileUtils.h"
#include "support/SafeFileWrite.h"

#include <QStringDecoder>

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

bool IsSeparator(QChar c)
{
#ifdef Q_OS_WIN
    // On Windows both slashes separate components; elsewhere a backslash is an ordinary name
    // character.
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
#else
    return c == QLatin1Char('/');
#endif
}

// Drops one final separator unless the path is a bare root ("/").
QString DropTrailingSeparator(const QString& path)
{
    // "/a/b/" gives "/a/b", and "/" has size 1 so it stays. Only one separator is dropped, so
    // "/a//" gives "/a/".
    if (path.size() > 1 && IsSeparator(path.back()))
        return path.left(path.size() - 1);
    return path;
}

QString JoinPath(const QString& folder, const QString& name)
{
    // An empty folder yields the bare name, and "/" plus "x" gives "/x" rather than "//x".
    if (folder.isEmpty() || IsSeparator(folder.back()))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool IsLinkedEntry(const QFileInfo& fi)
{
#ifdef Q_OS_WIN
    // Junctions count as links on Windows, so FindFiles skips them along with links unless linked
    // folders are requested.
    return fi.isSymLink() || fi.isJunction();
#else
    return fi.isSymLink();
#endif
}

// Mask with "*" and "?" as wildcards, compared without regard to case. As on
// Windows, a final ".*" may also match nothing, so "*.*" takes every name.
QRegularExpression MaskToRegex(const QString& mask)
{
    QString m = mask.isEmpty() ? QStringLiteral("*") : mask;
    bool optionalExtension = false;
    // Example: "*.*" becomes "*", which turns into ".*" followed by "(\..*)?"; this matches
    // "README" as well as "a.txt". "*.txt" becomes ".*\.txt".
    if (m.endsWith(QLatin1String(".*"))) {
        optionalExtension = true;
        m.chop(2);
    }
    QString pattern;
    for (const QChar c : m) {
        if (c == QLatin1Char('*'))
            pattern += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    if (optionalExtension)
        pattern += QLatin1String("(\\..*)?");
    // Anchored, so the whole name must match; DotMatchesEverything lets '*' cover any character a
    // name can hold.
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::DotMatchesEverythingOption);
}

// Hidden and system entries are included and "." and ".." are not, so walks see hidden folders and
// never revisit a folder through its own dot entries.
constexpr QDir::Filters kAllEntries =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

}  // namespace

// ---- Paths and folders --------------------------------------------------------

QString DropTrailingDotAndSeparator(const QString& path)
{
    QString s = path;
#ifdef Q_OS_WIN
    // On Windows, "C:\dir." becomes "C:\dir", while "." and ".." stay as they are.
    if (s.endsWith(QLatin1Char('.')) && s != QLatin1String(".") && s != QLatin1String(".."))
        s.chop(1);
    // "C:\" becomes "C:", as every folder is stored without its separator.
    if (s.size() > 1 && IsSeparator(s.back()))
        s.chop(1);
    return s;
#else
    // Only a "." that is a whole component means "this folder": "name." is a
    // different name here.
    if (s.size() >= 2 && s.endsWith(QLatin1String("/.")))
        s.chop(1);
    return DropTrailingSeparator(s);
#endif
}

QString ExeDir()
{
    QString dir;
    // applicationDirPath needs an application object; without one, Linux falls back to the folder
    // of the target of /proc/self/exe.
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
#ifdef Q_OS_LINUX
    if (dir.isEmpty())
        dir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
#endif
    return DropTrailingDotAndSeparator(dir);
}

QString TempDir(const QString& def)
{
    QString dir = QDir::tempPath();
    if (dir.isEmpty())
        return def;
    // The result always ends with a separator, so "/tmp" gives "/tmp/"; def is returned unchanged
    // when there is no temp path.
    if (!IsSeparator(dir.back()))
        dir += QLatin1Char('/');
    return dir;
}

QString SpecialFolder(TSpecialFolder folder, const QString& def)
{
    QStandardPaths::StandardLocation location = QStandardPaths::DesktopLocation;
    switch (folder) {
    case TSpecialFolder::Desktop: location = QStandardPaths::DesktopLocation; break;
    case TSpecialFolder::Movies: location = QStandardPaths::MoviesLocation; break;
    case TSpecialFolder::Documents: location = QStandardPaths::DocumentsLocation; break;
    }
    const QString path = QStandardPaths::writableLocation(location);
    return path.isEmpty() ? def : path;
}

QString DesktopDir()
{
    return SpecialFolder(TSpecialFolder::Desktop, QString());
}

bool DirExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString AddLongPathPrefix(const QString& path)
{
#ifdef Q_OS_WIN
    // A path that already starts with two backslashes, whether UNC or already prefixed, is
    // returned unchanged; "C:\x" becomes "\\?\C:\x".
    if (path.startsWith(QLatin1String("\\\\")))
        return path;
    return QStringLiteral("\\\\?\\") + path;
#else
    return path;
#endif
}

QString RemoveLongPathPrefix(const QString& path)
{
#ifdef Q_OS_WIN
    QString s = path;
    // Removes the first occurrence wherever it appears, not only at the start.
    const int pos = int(s.indexOf(QLatin1String("\\\\?\\")));
    if (pos >= 0)
        s.remove(pos, 4);
    return s;
#else
    return path;
#endif
}

// ---- Files ------------------------------------------------------------------

qint64 GetFileSize64(const QString& fileName)
{
    if (fileName.isEmpty())
        return 0;
    // The size comes from the file system without opening the file, so a file
    // that someone else holds open, or that we may not read, still has a size.
    const QFileInfo fi(fileName);
    // A missing file and an empty file both give 0; only entries that exist but are not regular
    // files give -1.
    if (!fi.exists())
        return 0;
    if (!fi.isFile())
        return -1;  // a folder, pipe or device has no file size
    return fi.size();
}

bool ForceDeleteFile(const QString& fileName)
{
    auto present = [&fileName] {
        const QFileInfo fi(fileName);
        return fi.exists() || fi.isSymLink();  // a dangling link is still there
    };
    if (!present())
        return true;
    QFile::remove(fileName);
    // The retry adds the owner's write permission and removes the file again. Links are not
    // retried, because setting permissions on a link acts on its target.
    if (present() && !QFileInfo(fileName).isSymLink()) {
        QFile::setPermissions(fileName, QFile::permissions(fileName) | QFileDevice::WriteOwner
                                            | QFileDevice::WriteUser);
        QFile::remove(fileName);
    }
    // The result says whether the entry is gone, not whether a remove call succeeded.
    return !present();
}

bool SaveTextToFile(const QString& fileName, const QString& text, TTextEncoding encoding, QString* errorText)
{
    QString body;
    // Reserves room for the added carriage returns, estimated at one per 16 characters, plus a
    // final break.
    body.reserve(text.size() + text.size() / 16 + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // All three line-break forms become CRLF, and a CR LF pair is consumed only once:
        // "a\nb\r\nc\rd" gives "a\r\nb\r\nc\r\nd".
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            body += QLatin1String("\r\n");
        } else if (c == QLatin1Char('\n')) {
            body += QLatin1String("\r\n");
        } else {
            body += c;
        }
    }
    // A non-empty text always ends with CRLF. An empty text stays empty, so Utf8 writes a
    // zero-byte file and the BOM forms write only the mark.
    if (!body.isEmpty() && !body.endsWith(QLatin1String("\r\n")))
        body += QLatin1String("\r\n");

    QByteArray bytes;
    switch (encoding) {
    case TTextEncoding::Utf8:
        bytes = body.toUtf8();
        break;
    case TTextEncoding::Utf8Bom:
        bytes = QByteArray("\xEF\xBB\xBF") + body.toUtf8();
        break;
    case TTextEncoding::Utf16LEBom:
        // Two bytes per UTF-16 unit follow the two-byte mark FF FE; qToLittleEndian writes
        // body.size() units in that order on any machine.
        bytes.resize(2 + body.size() * 2);
        bytes[0] = char(0xFF);
        bytes[1] = char(0xFE);
        qToLittleEndian<quint16>(body.utf16(), body.size(), bytes.data() + 2);
        break;
    }

    return SafeWriteFile(fileName, bytes, errorText);
}

bool GetFileTimes(const QString& fileName, TFileTimes& times)
{
    const QFileInfo fi(fileName);
    if (fileName.isEmpty() || !fi.exists())
        return false;
    times.Creation = fi.birthTime();
    times.LastAccess = fi.lastRead();
    times.LastWrite = fi.lastModified();
#ifdef Q_OS_WIN
    // Each platform checks the times it can supply: Windows needs the creation and access times,
    // other systems the access and modification times, because birth time may be invalid there.
    return times.Creation.isValid() && times.LastAccess.isValid();
#else
    return times.LastAccess.isValid() && times.LastWrite.isValid();
#endif
}

bool SetFileTimes(const QString& fileName, const TFileTimes& times)
{
    if (fileName.isEmpty() || !times.LastAccess.isValid() || !times.LastWrite.isValid())
        return false;
#ifdef Q_OS_UNIX
    auto toTimespec = [](const QDateTime& dt) {
        const qint64 ms = dt.toMSecsSinceEpoch();
        timespec ts{};
        ts.tv_sec = time_t(ms / 1000);
        // Milliseconds become nanoseconds; C++ division truncates towards zero, so negative times
        // need the correction below.
        ts.tv_nsec = long(ms % 1000) * 1000000L;
        // Example: -1500 ms gives -1 s and -500000000 ns, corrected to -2 s and 500000000 ns,
        // which is the same instant.
        if (ts.tv_nsec < 0) {  // before 1970
            ts.tv_sec -= 1;
            ts.tv_nsec += 1000000000L;
        }
        return ts;
    };
    const timespec ts[2] = {toTimespec(times.LastAccess), toTimespec(times.LastWrite)};
    // Flags 0 makes utimensat follow a link and set its target's times; the creation time cannot
    // be set here and is ignored.
    return ::utimensat(AT_FDCWD, QFile::encodeName(fileName).constData(), ts, 0) == 0;
#else
    QFile file(fileName);
    // ExistingOnly keeps the open from creating a missing file; the creation time is set only when
    // it is valid.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    if (times.Creation.isValid() && !file.setFileTime(times.Creation, QFileDevice::FileBirthTime))
        return false;
    if (!file.setFileTime(times.LastAccess, QFileDevice::FileAccessTime))
        return false;
    return file.setFileTime(times.LastWrite, QFileDevice::FileModificationTime);
#endif
}

// ---- File search ------------------------------------------------------------

void FindFiles(const QString& mask, const QString& dir, QStringList& list, int depth,
               bool includeLinkedFiles, bool includeLinkedDirs, const TFindFileCallback& onFile,
               const TFindDirCallback& onDir, const TFindScanCallback& onScan)
{
    const QString root = DropTrailingSeparator(dir);
    if (!DirExists(root))
        return;

    // Folders by level, each real folder once: a link loop cannot make the
    // walk endless and a folder reached through two paths is searched once.
    QStringList folders{root};
    // The root's canonical path is marked as seen from the start, so a link back to the root is
    // not searched a second time.
    QSet<QString> seen{QFileInfo(root).canonicalFilePath()};
    QStringList level{root};
    int scanned = 0;
    bool scanStopped = false;
    // depth counts levels below the root: depth 0 searches the root alone, depth 1 adds its direct
    // subfolders, and so on.
    for (int d = 0; d < depth && !level.isEmpty() && !scanStopped; ++d) {
        QStringList next;
        for (const QString& folder : std::as_const(level)) {
            QDirIterator it(folder, kAllEntries);
            while (it.hasNext()) {
                it.next();
                // onScan receives a running count of every entry visited during the folder walk,
                // files included. Returning false ends the walk, but the folders found so far are
                // still searched for files.
                if (onScan && !onScan(++scanned)) {
                    scanStopped = true;
                    break;
                }
                const QFileInfo fi = it.fileInfo();
                if (!fi.isDir() || (!includeLinkedDirs && IsLinkedEntry(fi)))
                    continue;
                const QString canonical = fi.canonicalFilePath();
                // An empty canonical path, as a dangling link gives, is skipped.
                if (canonical.isEmpty() || seen.contains(canonical))
                    continue;
                seen.insert(canonical);
                const QString path = JoinPath(folder, fi.fileName());
                folders.append(path);
                next.append(path);
                // onDir gets the number of folders so far and the new folder; returning false
                // returns at once, before any file is added.
                if (onDir && !onDir(int(folders.size()), path))
                    return;
            }
            if (scanStopped)
                break;
        }
        level = next;
    }

    // The root is a prefix of every other path, so it sorts first. The stable sort keeps paths
    // that differ only in case in the order they were found.
    std::stable_sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });

    const QRegularExpression re = MaskToRegex(mask);
    int fileCount = 0;
    for (int i = 0; i < folders.size(); ++i) {
        QDirIterator it(folders[i], kAllEntries);
        while (it.hasNext()) {
            it.next();
            const QString name = it.fileName();
            if (!re.match(name).hasMatch())
                continue;
            const QFileInfo fi = it.fileInfo();
            // Regular files only (through a link when allowed): a pipe or a
            // device would hang whoever opens it.
            if (!fi.isFile() || (!includeLinkedFiles && fi.isSymLink()))
                continue;
            const QString path = JoinPath(folders[i], name);
            // Files are appended without clearing list, so entries already there are kept; within
            // a folder they arrive in the iterator's order.
            list.append(path);
            ++fileCount;
            // onFile gets the folder count, the number of files found so far, the folder's index
            // and the path; returning false stops, keeping the files already added.
            if (onFile && !onFile(int(folders.size()), fileCount, i, path))
                return;
        }
    }
}

QString DecodeTextBytes(const QByteArray& bytes, TTextEncoding* found)
{
    TTextEncoding form = TTextEncoding::Utf8;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        form = TTextEncoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // Both UTF-16 marks report Utf16LEBom, while the text itself is decoded in the byte order
        // the mark gives.
        form = TTextEncoding::Utf16LEBom;
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = dec(bytes.mid(2));
    } else {
        // Without a mark the bytes are tried as UTF-8. On any invalid sequence the whole text is
        // read as Latin-1 instead, which maps each byte to one character and cannot fail; the
        // reported form is still Utf8.
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = dec(bytes);
        if (dec.hasError())
            text = QString::fromLatin1(bytes);
    }
    if (found)
        *found = form;
    return text;
}
