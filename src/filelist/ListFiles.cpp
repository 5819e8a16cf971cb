/*
 * Reads and writes two list formats. Plain .LST files hold one path per line. Keyed list files
 * hold "[Item_NN]" sections with Active and Value keys. ReadRecs parses keyed text in a single
 * pass and merges repeated section names. ListFileRecsText writes the form ReadRecs reads back,
 * including the brackets around each value that the reader strips. LoadListFiles and SaveListFiles
 * tie the output directory list to TAppParams, and LoadComboList turns a list into combo box
 * contents.
 */
#include "filelist/ListFiles.h"

#include "config/AppParams.h"
#include "support/FileUtils.h"
#include "support/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

QString OneLine(QString value)
{
    // CR and LF become spaces, so a value cannot spill onto a new line that would be read as
    // another key or section.
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// With ignoreCase, "c:/a" and " C:/A/ " both give "C:/A/", so trailing separators and case do not
// keep duplicates apart.
QString DirKey(const QString& value, bool ignoreCase)
{
    QString key = value.trimmed();
    if (ignoreCase)
        key = key.toUpper();
    if (!key.endsWith(QLatin1Char('/')) && !key.endsWith(QDir::separator()))
        key += QLatin1Char('/');
    return key;
}

}  // namespace

bool ReadListFileLines(const QString& fileName, QStringList& lines, QString* errorText)
{
    // Lines are cleared first, so a missing file, which returns true, leaves an empty list.
    lines.clear();
    QFileInfo fi(fileName);
    if (!fi.exists())
        return true;
    QFile f(fileName);
    if (fi.isDir() || !f.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = f.errorString().isEmpty() ? QStringLiteral("Cannot open file %1").arg(fileName)
                                                   : QStringLiteral("Cannot open file \"%1\". %2")
                                                         .arg(QDir::toNativeSeparators(fileName), f.errorString());
        return false;
    }
    lines = ListFileLinesFromBytes(f.readAll());
    return true;
}

QStringList ListFileLinesFromBytes(const QByteArray& bytes)
{
    return SplitTextLines(DecodeTextBytes(bytes));
}

bool WriteListFileLines(const QString& fileName, const QStringList& paths)
{
    QString text;
    // Every path, the last included, is followed by '\n'.
    for (const QString& p : paths)
        text += p + QLatin1Char('\n');
    return SaveTextToFile(fileName, text, TTextEncoding::Utf8);
}

QString ListLineToPath(const QString& line)
{
    if (line.isEmpty())
        return {};
    // A line without '/' gives -1, so the folder is empty and the whole line is the name.
    const int slash = line.lastIndexOf(QLatin1Char('/'));
    QString folder = line.left(slash + 1);
    const QString name = line.mid(slash + 1);
    folder = DropTrailingDotAndSeparator(folder);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // "/v/./a.mkv" and "/v//a.mkv" name the same file as "/v/a.mkv".
    return QDir::cleanPath(folder + name);
}

namespace {

// Values may be written in double quotes; a matching pair is removed (the
// settings-file rule).
QString Unquoted(const QString& v)
{
    // Requires at least two characters, so a lone quote is kept as the value.
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        return v.mid(1, v.size() - 2);
    return v;
}

// "Active" as the settings-file reader reads a Boolean: a decimal or "0x" hex
// number, 0 false and anything else true; no number gives the default.
bool ActiveValue(const QString& text, bool def)
{
    // "-0x" is stripped with its sign, so "-0x1" reads as 1 (true) and "-0x0" as false. Text such
    // as "yes" is no number and yields def.
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("-0x"), Qt::CaseInsensitive))
        v = t.mid(3).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    return ok ? v != 0 : def;
}

// One section of a keyed list file while it is read. A section name that
// comes again adds to the first one; the first "Value" and "Active" win.
struct TKeyedSection {
    QString Value;
    QString Active;
    bool bHasValue = false;
    bool bHasActive = false;
};

// Reads the keyed list text in one pass (the settings-file syntax: "[name]"
// starts a section, "key=value" lines, names without regard to case), so a
// list of hundreds of thousands of entries loads in linear time.
void ReadRecs(const QString& text, QList<TListFileRec>& arr, bool isDirList)
{
    QList<TKeyedSection> sections;
    QHash<QString, qsizetype> byName;  // upper-cased name -> index in sections
    TKeyedSection* current = nullptr;  // null before the first section and in nameless ones
    const QStringView all(text);
    // Using <= lets a last line without '\n' be read. Text ending in '\n' adds one empty line,
    // which is skipped.
    for (qsizetype from = 0; from <= all.size();) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = all.size();
        QStringView line = all.mid(from, end - from);
        from = end + 1;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            // The name runs from after '[' to the first ']'; anything after that bracket is
            // ignored.
            const QString name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed().toString();
            // Any header clears current. A nameless "[]" therefore drops the keys below it until
            // the next named section.
            current = nullptr;
            if (name.isEmpty())
                continue;
            const QString folded = name.toUpper();
            auto it = byName.constFind(folded);
            if (it == byName.cend()) {
                // The hash stores indexes, not pointers. The pointer is taken only after the
                // append, because appending may move the sections.
                it = byName.insert(folded, sections.size());
                sections.append(TKeyedSection {});
            }
            current = &sections[it.value()];
            continue;
        }
        if (!current || t.isEmpty() || t.startsWith(QLatin1Char(';')))
            continue;
        // The '=' is searched in the untrimmed line. A line without one, or starting with it, is
        // skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QStringView key = line.left(eq).trimmed();
        if (key.compare(QLatin1String("Value"), Qt::CaseInsensitive) == 0 && !current->bHasValue) {
            current->Value = Unquoted(line.mid(eq + 1).trimmed().toString());
            current->bHasValue = true;
        } else if (key.compare(QLatin1String("Active"), Qt::CaseInsensitive) == 0 && !current->bHasActive) {
            current->Active = Unquoted(line.mid(eq + 1).trimmed().toString());
            current->bHasActive = true;
        }
    }
    // Sections yield records in the order their names first appeared. A section with no Value ends
    // up empty and is dropped.
    arr.reserve(arr.size() + sections.size());
    for (const TKeyedSection& s : sections) {
        QString value = s.Value;
        // One '[' and one ']' are removed, undoing the "Value=[...]" that ListFileRecsText writes.
        if (value.startsWith(QLatin1Char('[')))
            value.remove(0, 1);
        if (value.endsWith(QLatin1Char(']')))
            value.chop(1);
        if (isDirList)
            value = DropTrailingDotAndSeparator(value);
        if (value.isEmpty())
            continue;
        TListFileRec rec;
        // Active is true when the key is missing or holds no number.
        rec.Active = s.bHasActive ? ActiveValue(s.Active, true) : true;
        rec.ItemValue = value;
        arr.append(rec);
    }
}

}  // namespace

void LoadListFileRecs(const QString& fileName, QList<TListFileRec>& arr, bool isDirList)
{
    // A missing path, a folder or a file that cannot be opened all add nothing, without an error.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    QFile f(fileName);
    if (f.open(QIODevice::ReadOnly))
        ReadRecs(DecodeTextBytes(f.readAll()), arr, isDirList);
}

void LoadListFileRecsFromBytes(const QByteArray& bytes, QList<TListFileRec>& arr, bool isDirList)
{
    ReadRecs(DecodeTextBytes(bytes), arr, isDirList);
}

QString ListFileRecsText(const QList<TListFileRec>& arr, bool withEncodingLine, bool isDirList, const QString& comment)
{
    QString text;
    if (withEncodingLine)
        text += QStringLiteral(";Encoding: UTF-8\n");
    if (!comment.isEmpty()) {
        QString c = comment;
        // Line ends are unified to '\n', but only the start gets ';'. DirectoryListComment's
        // "\n;List of directories\n;" thus becomes ";", ";List of directories" and ";" on three
        // lines.
        c.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        text += QLatin1Char(';') + c + QLatin1Char('\n');
    }
    int n = 0;
    for (const TListFileRec& rec : arr) {
        ++n;
        QString value = OneLine(rec.ItemValue);
        if (isDirList)
            value = DropTrailingDotAndSeparator(value);
        // Numbering starts at 1 and is padded to two digits (Item_01 … Item_99, then Item_100). It
        // keeps section names distinct, which the reader needs since it merges repeated names.
        text += QStringLiteral("[Item_%1]\n").arg(n, 2, 10, QLatin1Char('0'));
        text += rec.Active ? QStringLiteral("Active=1\n") : QStringLiteral("Active=0\n");
        text += QStringLiteral("Value=[") + value + QStringLiteral("]\n");
        text += QLatin1Char('\n');
    }
    return text;
}

bool SaveListFileRecs(const QString& fileName, const QList<TListFileRec>& arr, bool withEncodingLine, bool isDirList,
    const QString& comment)
{
    if (fileName.isEmpty())
        return false;
    return SaveTextToFile(
        fileName, ListFileRecsText(arr, withEncodingLine, isDirList, comment), TTextEncoding::Utf8Bom);
}

void RemoveDuplicateDirs(QList<TListFileRec>& arr, bool ignoreCase)
{
    // Lists of more than 1000 entries are returned unchanged.
    if (arr.isEmpty() || arr.size() > 1000)
        return;
    QSet<QString> seen;
    QList<TListFileRec> kept;
    kept.reserve(arr.size());
    // Walking backwards keeps the last entry of each group, and prepending restores the original
    // order. [A, B, a/] with ignoreCase keeps [B, a/].
    for (qsizetype i = arr.size() - 1; i >= 0; --i) {
        const QString key = DirKey(arr[i].ItemValue, ignoreCase);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.prepend(arr[i]);
    }
    arr = kept;
}

QString DirectoryListComment()
{
    return QStringLiteral("\n;List of directories\n;");
}

void LoadListFiles(TAppParams& params)
{
    // Cleared first because LoadListFileRecs only appends.
    params.ArrListOutputDirectories.clear();
    LoadListFileRecs(params.ListFile_Directories, params.ArrListOutputDirectories, true);
}

bool SaveListFiles(const TAppParams& params)
{
    if (params.ListFile_Directories.isEmpty())
        return false;
    // The result of mkpath is not checked; a folder that cannot be made shows up as the save
    // failing.
    QDir().mkpath(QFileInfo(params.ListFile_Directories).absolutePath());
    return SaveListFileRecs(
        params.ListFile_Directories, params.ArrListOutputDirectories, true, true, DirectoryListComment());
}

TComboListData LoadComboList(const QList<TListFileRec>& arr, const QString& currentText)
{
    TComboListData d;
    // Inactive entries are left out of the items.
    for (const TListFileRec& rec : arr)
        if (rec.Active)
            d.Items << rec.ItemValue;
    if (!currentText.isEmpty())
        d.Text = currentText;
    return d;
}
