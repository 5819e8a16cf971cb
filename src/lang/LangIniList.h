#pragma once
// The catalogue of language files in the language folder: one entry per file
// whose identifying section names the language. Only that section is read;
// the texts are loaded by TAppStrings.
#include <QList>
#include <QString>

struct TLangIniListItem {
    QString FileName;            // full path of the language file
    QString LangName_InEnglish;  // [INFO] LangName_InEnglish
    QString LangName_Native;     // [INFO] LangName_Native, the name shown to the user
    QString DisplayName;         // value of the DisplayNameID key
};

class TLangIniList {
public:
    // The section that identifies a language file and the key in it whose
    // value is an entry's display name.
    QString SectionWithDisplayName = QStringLiteral("INFO");
    QString DisplayNameID = QStringLiteral("LangName_InEnglish");

    // Appends a new, empty entry and returns it.
    TLangIniListItem& Add();

    // Adds the files of dir whose extension is ext ("ini" or ".ini"; any
    // case), not descending into subfolders, hidden files included, in name
    // order. A file is taken when its display-name key has a non-empty value.
    // A missing folder adds nothing.
    void AddIniFilesFromDir(const QString& dir, const QString& ext);

    // The first entry whose LangName_Native equals nativeName, compared in
    // upper case with blanks trimmed at both ends; null when there is none.
    const TLangIniListItem* GetItemByNativeName(const QString& nativeName) const;
    // The first entry whose file name (without folder) equals shortFileName,
    // compared the same way; null when there is none.
    const TLangIniListItem* GetItemByShortFileName(const QString& shortFileName) const;

    int Count() const { return static_cast<int>(m_items.size()); }
    const TLangIniListItem& Items(int index) const { return m_items.at(index); }
    const QList<TLangIniListItem>& AllItems() const { return m_items; }
    void Clear() { m_items.clear(); }

private:
    QList<TLangIniListItem> m_items;
};

// The language list of a language folder with the identifying section "INFO"
// and the display-name key "LangName_InEnglish".
TLangIniList PrepareLangIniList(const QString& langDir);
