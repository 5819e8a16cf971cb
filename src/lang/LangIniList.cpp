/*
 * Builds the catalogue of language files in one folder. ListLangDir supplies the sorted bare
 * names, each file with the wanted extension is parsed by TLangFileReader, and only a file whose
 * display-name key has a non-empty value becomes an entry. The two lookups scan the entries in
 * list order and return the first match. PrepareLangIniList sets the identifying section and key
 * before scanning, because AddIniFilesFromDir reads both fields.
 */
#include "lang/LangIniList.h"

#include <QDir>
#include <QFileInfo>

#include "lang/LangFileReader.h"
#include "lang/LangStartup.h"

namespace {

bool SameName(const QString& a, const QString& b)
{
    // Both sides are trimmed and upper-cased, so " polski" and "POLSKI" match.
    return a.trimmed().toUpper() == b.trimmed().toUpper();
}

}  // namespace

TLangIniListItem& TLangIniList::Add()
{
    m_items.append(TLangIniListItem());
    // The reference points into m_items and becomes invalid once another append reallocates the
    // list.
    return m_items.last();
}

void TLangIniList::AddIniFilesFromDir(const QString& dir, const QString& ext)
{
    QString suffix = ext;
    // Either spelling of ext gives ending ".ini", and it is compared without case, so "Polish.INI"
    // is taken too.
    if (suffix.startsWith(u'.'))
        suffix.remove(0, 1);
    const QString ending = QStringLiteral(".") + suffix;
    const QDir folder(dir);
    for (const QString& name : ListLangDir(dir)) {
        if (!name.endsWith(ending, Qt::CaseInsensitive))
            continue;
        const QString path = folder.filePath(name);
        TLangFileReader file;
        // A file that cannot be read is skipped without an entry or a message.
        if (!file.LoadFromFile(path))
            continue;
        // An empty value means the identifying section or key is absent, so the file is not
        // listed.
        const QString display = file.ReadString(SectionWithDisplayName, DisplayNameID);
        if (display.isEmpty())
            continue;
        TLangIniListItem& item = Add();
        item.FileName = path;
        item.DisplayName = display;
        item.LangName_InEnglish = file.ReadString(SectionWithDisplayName, QStringLiteral("LangName_InEnglish"));
        item.LangName_Native = file.ReadString(SectionWithDisplayName, QStringLiteral("LangName_Native"));
    }
}

const TLangIniListItem* TLangIniList::GetItemByNativeName(const QString& nativeName) const
{
    for (const TLangIniListItem& item : m_items)
        if (SameName(item.LangName_Native, nativeName))
            return &item;
    return nullptr;
}

const TLangIniListItem* TLangIniList::GetItemByShortFileName(const QString& shortFileName) const
{
    for (const TLangIniListItem& item : m_items)
        if (SameName(QFileInfo(item.FileName).fileName(), shortFileName))
            return &item;
    return nullptr;
}

TLangIniList PrepareLangIniList(const QString& langDir)
{
    TLangIniList list;
    list.SectionWithDisplayName = QStringLiteral("INFO");
    list.DisplayNameID = QStringLiteral("LangName_InEnglish");
    list.AddIniFilesFromDir(langDir, QStringLiteral("ini"));
    return list;
}
