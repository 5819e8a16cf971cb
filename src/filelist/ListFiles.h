#pragma once
// File list files (.LST) and keyed list files (the output directory list).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "config/ListFileRec.h"

struct TAppParams;

// ---- .LST files ------------------------------------------------------------

// The lines of a .LST file: a UTF-8 or UTF-16 byte-order mark selects that
// encoding, otherwise UTF-8 (bytes that are not valid UTF-8 are read as
// Latin-1). Lines end at CR LF, LF or CR. False when the file exists but
// cannot be read; a missing file gives no lines and true.
bool ReadListFileLines(const QString& fileName, QStringList& lines, QString* errorText = nullptr);

// The lines of a .LST file from its raw bytes (same rules as above).
QStringList ListFileLinesFromBytes(const QByteArray& bytes);

// Writes the paths as a .LST file: UTF-8 without a byte-order mark, every line
// ended by CR LF. False on failure.
bool WriteListFileLines(const QString& fileName, const QStringList& paths);

// The path a list line names: the folder part without a trailing "." and
// separator, then the name ("/v/./a.mkv" and "/v/a.mkv" are the same file).
// Empty for an empty line.
QString ListLineToPath(const QString& line);

// ---- Keyed list files ---------------------------------------------------------

// Appends the entries of a keyed list file to arr: one per section with a
// non-empty name, in file order; the value loses one leading "[" and one
// trailing "]" (and, for a directory list, a trailing "." and separator);
// empty values are skipped; "Active" defaults to true. A missing file adds
// nothing.
void LoadListFileRecs(const QString& fileName, QList<TListFileRec>& arr, bool isDirList);

// The same from the raw bytes of a keyed list file.
void LoadListFileRecsFromBytes(const QByteArray& bytes, QList<TListFileRec>& arr, bool isDirList);

// The text of a keyed list file (without the byte-order mark).
QString ListFileRecsText(const QList<TListFileRec>& arr, bool withEncodingLine, bool isDirList,
                         const QString& comment);

// Writes a keyed list file in UTF-8 with a byte-order mark; false when it
// cannot be written (an existing file is then left as it was).
bool SaveListFileRecs(const QString& fileName, const QList<TListFileRec>& arr, bool withEncodingLine,
                      bool isDirList, const QString& comment);

// Removes repeated directories, keeping the last of each group, for lists of
// 1 to 1000 entries. Entries are equal when their trimmed values (upper-cased
// when ignoreCase) with a separator at the end are equal.
void RemoveDuplicateDirs(QList<TListFileRec>& arr, bool ignoreCase);

// The comment written above the output directory list.
QString DirectoryListComment();

// Start-up: reads ListFile_Directories into ArrListOutputDirectories.
void LoadListFiles(TAppParams& params);
// Shutdown: creates the data folder when missing and writes the list. False
// when it could not be written.
bool SaveListFiles(const TAppParams& params);

// ---- Combo box contents ---------------------------------------------------------

struct TComboListData {
    QStringList Items;  // ItemValue of every active entry, in order
    QString Text;       // the text to put back into the box (empty: leave it)
};

// What a combo box gets from a list: the active values as items and the
// remembered current text when it was not empty.
TComboListData LoadComboList(const QList<TListFileRec>& arr, const QString& currentText);
