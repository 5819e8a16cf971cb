#pragma once
// Paths, files and folders shared by the whole program. Paths use Qt's "/"
// form internally; on Windows "\" is accepted as well.
#include <functional>

#include <QDateTime>
#include <QString>
#include <QStringList>

// ---- Paths and folders ----------------------------------------------------

// Removes a final "." component and then one final separator: "/a/b/."
// gives "/a/b", "/a/b/" gives "/a/b". A root keeps its separator ("/" stays
// "/"); on Windows "C:\." and "C:\" give "C:". On Linux a dot that ends a
// name ("name.") is part of the name and is kept.
QString DropTrailingDotAndSeparator(const QString& path);

// Folder of the running executable, normalised as above.
QString ExeDir();

// The user's temporary folder with a trailing separator; def when the system
// reports none.
QString TempDir(const QString& def = QString());

enum class TSpecialFolder {
    Desktop,
    Movies,     // "My Videos"
    Documents,  // "My Documents"
};

// The path of a standard user folder; def when it cannot be determined.
QString SpecialFolder(TSpecialFolder folder, const QString& def = QString());
// SpecialFolder(Desktop) with an empty default.
QString DesktopDir();

// True when the path exists and is a folder (a link to a folder counts).
bool DirExists(const QString& path);

// Windows long-path prefix "\\?\" (a path starting with "\\" is returned
// unchanged). Both are the identity on other platforms.
QString AddLongPathPrefix(const QString& path);
QString RemoveLongPathPrefix(const QString& path);

// ---- Files ------------------------------------------------------------------

// Size in bytes; 0 when the file does not exist, -1 when it exists but its
// size cannot be read (a folder, for instance).
qint64 GetFileSize64(const QString& fileName);

// Deletes the file; when it is still there, makes it writable and tries
// again. True when the file no longer exists afterwards. Never throws.
bool ForceDeleteFile(const QString& fileName);

enum class TTextEncoding {
    Utf8,       // no byte-order mark
    Utf8Bom,    // EF BB BF
    Utf16LEBom, // FF FE, little-endian
};

// Writes the text with every line ended by CR LF (LF, CR and CR LF in the
// text all become CR LF; a last line without a break gets one, an empty text
// gives an empty file). The file is replaced only when the whole text was
// written (SafeWriteFile); false on any failure, with the reason in
// errorText when given.
bool SaveTextToFile(const QString& fileName, const QString& text, TTextEncoding encoding,
                    QString* errorText = nullptr);

// Decodes the bytes of a text file: a byte-order mark selects UTF-8, UTF-16
// LE or UTF-16 BE (found as Utf16LEBom); without one the text is UTF-8, and
// bytes that are not valid UTF-8 are read as Latin-1 so nothing is lost.
// The mark is not part of the result. found (optional) receives the form.
QString DecodeTextBytes(const QByteArray& bytes, TTextEncoding* found = nullptr);

struct TFileTimes {
    QDateTime Creation;    // birth time; invalid where the file system has none
    QDateTime LastAccess;
    QDateTime LastWrite;
};

// Reads the three times. True when the last-access and last-write times
// could be read; Creation stays invalid where the file system does not record
// a birth time (Linux file systems may not).
bool GetFileTimes(const QString& fileName, TFileTimes& times);

// Sets the times. On Linux the birth time cannot be set: the access and
// modification times are set and success means both were set (Creation is
// ignored). On Windows all three are set, stopping at the first failure.
// Invalid access or write times give false.
bool SetFileTimes(const QString& fileName, const TFileTimes& times);

// ---- File search ------------------------------------------------------------

// Called for each directory entry examined while looking for subfolders;
// n counts the entries examined so far (from 1). False stops looking for
// further subfolders; the folders found so far are still searched for files.
using TFindScanCallback = std::function<bool(int n)>;
// Called after each file found: folderCount is the number of folders to
// search, fileCount the files found so far by this search (this one
// included), folderIndex the index (from 0) of the folder being searched in
// the sorted folder list. False ends the search.
using TFindFileCallback =
    std::function<bool(int folderCount, int fileCount, int folderIndex, const QString& path)>;
// Called after each subfolder found: folderCount is the size of the folder
// list so far (the start folder included). False ends the search.
using TFindDirCallback = std::function<bool(int folderCount, const QString& path)>;

// Appends to list the paths of the files in dir and in its subfolders down to
// depth levels (0: dir alone) whose names match mask. The mask uses "*" and
// "?" and matches without regard to case; "*.*" matches every name, also one
// without a dot. Hidden files are included; only regular files are listed
// (no sockets, pipes or devices). Links to files and folders are followed when
// includeLinkedFiles / includeLinkedDirs are set; a folder reached twice
// (a link loop) is searched once. Folders are searched in the order of their
// paths compared without regard to case; within a folder files come in the
// order the file system gives them. An unreadable folder is skipped.
void FindFiles(const QString& mask, const QString& dir, QStringList& list, int depth,
               bool includeLinkedFiles, bool includeLinkedDirs,
               const TFindFileCallback& onFile = {}, const TFindDirCallback& onDir = {},
               const TFindScanCallback& onScan = {});
