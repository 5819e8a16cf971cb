#include "filelist/ListFiles.h"

#include "app/AppParams.h"
#include "support/FileUtils.h"
#include "support/IniFile.h"
#include "support/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

QString OneLine(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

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
    for (const QString& p : paths)
        text += p + QLatin1Char('\n');
    return SaveTextToFile(fileName, text, TTextEncoding::Utf8);
}

QString ListLineToPath(const QString& line)
{
    if (line.isEmpty())
        return {};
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

void ReadRecs(const TIniFile& ini, QList<TListFileRec>& arr, bool isDirList)
{
    QSet<QString> seen;
    for (const QString& section : ini.Sections()) {
        if (section.trimmed().isEmpty())
            continue;
        // A repeated section name reads as one section.
        const QString folded = section.toUpper();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        QString value = ini.ReadString(section, QStringLiteral("Value"));
        if (value.startsWith(QLatin1Char('[')))
            value.remove(0, 1);
        if (value.endsWith(QLatin1Char(']')))
            value.chop(1);
        if (isDirList)
            value = DropTrailingDotAndSeparator(value);
        if (value.isEmpty())
            continue;
        TListFileRec rec;
        rec.Active = ini.ReadBool(section, QStringLiteral("Active"), true);
        rec.ItemValue = value;
        arr.append(rec);
    }
}

}  // namespace

void LoadListFileRecs(const QString& fileName, QList<TListFileRec>& arr, bool isDirList)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    TIniFile ini;
    if (ini.Load(fileName))
        ReadRecs(ini, arr, isDirList);
}

void LoadListFileRecsFromBytes(const QByteArray& bytes, QList<TListFileRec>& arr, bool isDirList)
{
    TIniFile ini;
    ini.LoadFromBytes(bytes);
    ReadRecs(ini, arr, isDirList);
}

QString ListFileRecsText(const QList<TListFileRec>& arr, bool withEncodingLine, bool isDirList,
                         const QString& comment)
{
    QString text;
    if (withEncodingLine)
        text += QStringLiteral(";Encoding: UTF-8\n");
    if (!comment.isEmpty()) {
        QString c = comment;
        c.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        text += QLatin1Char(';') + c + QLatin1Char('\n');
    }
    int n = 0;
    for (const TListFileRec& rec : arr) {
        ++n;
        QString value = OneLine(rec.ItemValue);
        if (isDirList)
            value = DropTrailingDotAndSeparator(value);
        text += QStringLiteral("[Item_%1]\n").arg(n, 2, 10, QLatin1Char('0'));
        text += rec.Active ? QStringLiteral("Active=1\n") : QStringLiteral("Active=0\n");
        text += QStringLiteral("Value=[") + value + QStringLiteral("]\n");
        text += QLatin1Char('\n');
    }
    return text;
}

bool SaveListFileRecs(const QString& fileName, const QList<TListFileRec>& arr, bool withEncodingLine,
                      bool isDirList, const QString& comment)
{
    if (fileName.isEmpty())
        return false;
    return SaveTextToFile(fileName, ListFileRecsText(arr, withEncodingLine, isDirList, comment),
                          TTextEncoding::Utf8Bom);
}

void RemoveDuplicateDirs(QList<TListFileRec>& arr, bool ignoreCase)
{
    if (arr.isEmpty() || arr.size() > 1000)
        return;
    QSet<QString> seen;
    QList<TListFileRec> kept;
    kept.reserve(arr.size());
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
    params.ArrListOutputDirectories.clear();
    LoadListFileRecs(params.ListFile_Directories, params.ArrListOutputDirectories, true);
}

bool SaveListFiles(const TAppParams& params)
{
    if (params.ListFile_Directories.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(params.ListFile_Directories).absolutePath());
    return SaveListFileRecs(params.ListFile_Directories, params.ArrListOutputDirectories, true, true,
                            DirectoryListComment());
}

TComboListData LoadComboList(const QList<TListFileRec>& arr, const QString& currentText)
{
    TComboListData d;
    for (const TListFileRec& rec : arr)
        if (rec.Active)
            d.Items << rec.ItemValue;
    if (!currentText.isEmpty())
        d.Text = currentText;
    return d;
}
