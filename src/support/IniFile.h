#pragma once
// The project's own INI reader and writer. Sections and keys keep their file
// order (unknown keys survive a rewrite), names compare without regard to
// case, the first occurrence of a key wins, and a UTF-8 or UTF-16 byte-order
// mark is recognised when reading. QSettings is deliberately not used: it
// reorders and escapes these files.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TIniFile {
public:
    enum class TEncoding { Utf8, Utf8Bom, Utf16LE };

    TIniFile() = default;
    // Loads the file when it exists; a missing or unreadable file gives an
    // empty document bound to that name.
    explicit TIniFile(const QString& fileName);

    // Replaces the content with the file's; false when it cannot be read.
    bool Load(const QString& fileName);
    // Replaces the content by parsing raw bytes (BOM detection, else UTF-8;
    // bytes that are not valid UTF-8 are read as Latin-1).
    void LoadFromBytes(const QByteArray& bytes);
    void LoadFromText(const QString& text);

    // Writes the document to FileName() (or fileName); false on any failure.
    // The file is replaced atomically, so a failed write never truncates it.
    // The file is replaced only when every byte was written (SafeWriteFile):
    // on failure the old file stays and errorText (when given) says why.
    bool Save(QString* errorText = nullptr) const;
    bool Save(const QString& fileName, QString* errorText = nullptr) const;
    QString ToText() const;

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& name) { m_fileName = name; }
    void SetEncoding(TEncoding e) { m_encoding = e; }
    TEncoding Encoding() const { return m_encoding; }

    // Reading: the default comes back when the section or key is absent.
    QString ReadString(const QString& section, const QString& key, const QString& def = {}) const;
    // Integers accept an optional sign and decimal digits (also "0x" hex);
    // anything else gives the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    qint64 ReadInt64(const QString& section, const QString& key, qint64 def) const;
    // Booleans are stored as integers: 0 is false, any other number is true.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    // The section's lines as "key=value" pairs in file order.
    QList<QPair<QString, QString>> SectionValues(const QString& section) const;

    // Writing: an existing key keeps its place and spelling; a new key goes at
    // the end of its section; a new section goes at the end of the document.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, qint64 value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);
    void Clear();

private:
    struct TEntry {
        QString key;    // empty for comment or blank lines kept verbatim
        QString value;  // the value, or the verbatim line for comments
        bool isComment = false;
    };
    struct TSection {
        QString name;
        QList<TEntry> entries;
    };

    const TSection* FindSection(const QString& name) const;
    TSection* FindSection(const QString& name);
    const TEntry* FindEntry(const QString& section, const QString& key) const;

    QString m_fileName;
    TEncoding m_encoding = TEncoding::Utf8;
    QList<TSection> m_sections;  // lines before any section live in a nameless one
};
