#pragma once
// Reader for language files. Deliberately separate from TIniFile: in a
// language file only the FIRST occurrence of a section counts (a repeated
// section is ignored as a whole) and the first occurrence of a key wins.
//
// Format: a UTF-8 (EF BB BF), UTF-16 LE (FF FE) or UTF-16 BE (FE FF)
// byte-order mark selects the encoding; without one the bytes are read as
// UTF-8, and bytes that are not valid UTF-8 are taken as Latin-1 so nothing is
// lost. Lines end with CR LF, LF or CR and are trimmed; empty lines and lines
// starting with ";" are skipped; "[name]" opens a section (name trimmed);
// lines before the first section are ignored; "key=value" splits at the first
// "=" (both sides trimmed); a line without "=" defines nothing. Section names
// and keys compare without regard to case. Values are taken literally.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class TLangFileReader {
public:
    TLangFileReader() = default;
    explicit TLangFileReader(const QByteArray& bytes) { Parse(bytes); }

    // Parses the file; false (and an empty reader) when it does not exist or
    // cannot be read.
    bool LoadFromFile(const QString& fileName);
    // Replaces the content with the parse of raw file bytes.
    void Parse(const QByteArray& bytes);
    // Replaces the content with the parse of already decoded text.
    void ParseText(const QString& text);

    // Bytes of a language file to text (byte-order mark handling, see above).
    static QString DecodeBytes(const QByteArray& bytes);

    // The value of key in section, or nothing when either is absent.
    std::optional<QString> Value(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& def = QString()) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // Sections (first occurrences only) in file order, names as written.
    QStringList Sections() const;
    // Keys of a section (first occurrences only) in file order, as written.
    QStringList Keys(const QString& section) const;

private:
    struct TSection {
        QString name;
        QList<QPair<QString, QString>> entries;  // key as written, value
        QHash<QString, qsizetype> index;          // folded key -> entries position
    };

    const TSection* FindSection(const QString& name) const;

    QList<TSection> m_sections;
    QHash<QString, qsizetype> m_sectionIndex;  // folded name -> m_sections position
};
