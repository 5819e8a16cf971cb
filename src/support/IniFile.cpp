/*
 * Keeps an INI document as an ordered list of sections whose entries are either key/value pairs or
 * verbatim comment and blank lines, so a rewrite keeps the file's layout. Load and LoadFromBytes
 * decode the bytes, remember the encoding found, and hand the text to LoadFromText; Save turns the
 * document back into text with ToText and writes it in that same encoding. Readers and writers
 * find a section or key by case-insensitive name through FindSection and FindEntry, which skip the
 * nameless leading section. Where a section name occurs more than once, lookups take the first
 * matching key in document order.
 */
#include "IniFile.h"

#include "support/FileUtils.h"
#include "support/SafeFileWrite.h"

#include <QFile>
#include <limits>
#include <QStringConverter>

namespace {

// Case folding maps each UTF-16 unit to one unit, so names of different
// lengths never match: the length test spares most comparisons.
bool SameName(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Values may be written in double quotes; a matching pair is removed, as the
// classic profile-string reader does.
QString Unquote(const QString& v)
{
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        return v.mid(1, v.size() - 2);
    return v;
}

// Trims the text, then reads "0x"/"-0x" as hex with the prefix stripped ("-0x10" gives -16) and
// anything else as decimal; out is left untouched when the text does not convert.
bool ParseInt64(const QString& text, qint64& out)
{
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("-0x"), Qt::CaseInsensitive)) {
        const bool neg = t.startsWith(QLatin1Char('-'));
        v = t.mid(neg ? 3 : 2).toLongLong(&ok, 16);
        if (neg)
            v = -v;
    } else {
        v = t.toLongLong(&ok, 10);
    }
    if (ok)
        out = v;
    return ok;
}

}  // namespace

TIniFile::TIniFile(const QString& fileName)
{
    // Load sets the file name even when reading fails, so a missing file still gives a document
    // that Save can create.
    Load(fileName);
    m_fileName = fileName;
}

// On failure the content is already cleared but the encoding keeps its previous value; an empty
// file is a success.
bool TIniFile::Load(const QString& fileName)
{
    m_fileName = fileName;
    Clear();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    LoadFromBytes(f.readAll());
    return true;
}

void TIniFile::LoadFromBytes(const QByteArray& bytes)
{
    // The form found is kept so Save writes the file back with the same mark; a UTF-16 BE file is
    // reported as Utf16LEBom and is therefore saved as UTF-16 LE.
    TTextEncoding form = TTextEncoding::Utf8;
    const QString text = DecodeTextBytes(bytes, &form);
    switch (form) {
    case TTextEncoding::Utf8: m_encoding = TEncoding::Utf8; break;
    case TTextEncoding::Utf8Bom: m_encoding = TEncoding::Utf8Bom; break;
    case TTextEncoding::Utf16LEBom: m_encoding = TEncoding::Utf16LE; break;
    }
    LoadFromText(text);
}

void TIniFile::LoadFromText(const QString& text)
{
    Clear();
    // Index 0 is always this nameless section after a load, and FindSection never matches it, so
    // keys placed before any header can be kept and rewritten but not read by name.
    m_sections.append(TSection{});  // lines before the first section
    const QStringView all(text);
    qsizetype from = 0;
    while (from < all.size()) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), from);
        const bool last = end < 0;
        if (last)
            end = all.size();
        QStringView line = all.mid(from, end - from);
        from = end + 1;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView t = line.trimmed();
        // A last piece after the final line break that holds only blanks is dropped rather than
        // stored as a blank line.
        if (last && t.isEmpty())
            break;  // the final line break adds no blank line
        // close must be above 0, so "[]" is a section with an empty name; a line such as "[abc"
        // with no closing bracket is parsed as a key line or kept as a comment.
        const qsizetype close = t.startsWith(QLatin1Char('[')) ? t.indexOf(QLatin1Char(']')) : -1;
        if (close > 0) {
            TSection s;
            s.name = t.mid(1, close - 1).trimmed().toString();
            m_sections.append(s);
            continue;
        }
        // eq is searched in the untrimmed line, so "=x" or "  =x" gives an empty key and the line
        // is kept verbatim as a comment.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QStringView key = eq > 0 ? line.left(eq).trimmed() : QStringView();
        TEntry e;
        if (t.startsWith(QLatin1Char(';')) || key.isEmpty()) {
            e.isComment = true;
            e.value = line.toString();
        } else {
            e.key = key.toString();
            // The value is trimmed before unquoting: ' "a b" ' reads back as 'a b'.
            e.value = Unquote(line.mid(eq + 1).trimmed().toString());
        }
        m_sections.last().entries.append(e);
    }
}

QString TIniFile::ToText() const
{
    QString out;
    bool first = true;
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        const TSection& s = m_sections.at(i);
        // Skips the leading nameless section when it holds nothing, so an empty document gives an
        // empty text.
        if (s.name.isEmpty() && s.entries.isEmpty())
            continue;
        // Only the lines before the first section go without a header: a
        // section line "[]" keeps its own, or its keys would join the
        // section before it when the text is read again.
        if (i > 0 || !s.name.isEmpty()) {
            // Puts exactly one blank line before each header after the first; with stored blank
            // lines dropped below, reading and writing a file repeatedly does not grow its
            // spacing.
            if (!first && !out.endsWith(QLatin1String("\n\n")))
                out += QLatin1Char('\n');
            out += QLatin1Char('[');
            out += s.name;
            out += QLatin1String("]\n");
        }
        first = false;
        for (const TEntry& e : s.entries) {
            if (e.isComment) {
                // Blank lines between sections are regenerated, not stacked.
                if (e.value.trimmed().isEmpty())
                    continue;
                out += e.value;
            } else {
                out += e.key;
                out += QLatin1Char('=');
                out += e.value;
            }
            out += QLatin1Char('\n');
        }
    }
    return out;
}

bool TIniFile::Save(QString* errorText) const
{
    return Save(m_fileName, errorText);
}

bool TIniFile::Save(const QString& fileName, QString* errorText) const
{
    // The reason text is produced through SafeWriteErrorText so it reads like the messages
    // SafeWriteFile gives for its own failures.
    if (fileName.isEmpty()) {
        if (errorText)
            *errorText = SafeWriteErrorText(fileName, QStringLiteral("no file name"));
        return false;
    }
    QByteArray bytes;
    const QString text = ToText();
    switch (m_encoding) {
    case TEncoding::Utf8:
        bytes = text.toUtf8();
        break;
    case TEncoding::Utf8Bom:
        // UTF-8 byte-order mark followed by the UTF-8 text.
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        break;
    case TEncoding::Utf16LE: {
        QStringEncoder enc(QStringEncoder::Utf16LE);
        // The UTF-16 LE mark is written by hand and the encoder gets no BOM flag, so the mark
        // appears once.
        bytes = QByteArray("\xFF\xFE") + QByteArray(enc(text));
        break;
    }
    }
    return SafeWriteFile(fileName, bytes, errorText);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const TEntry* e = FindEntry(section, key);
    return e ? e->value : def;
}

qint64 TIniFile::ReadInt64(const QString& section, const QString& key, qint64 def) const
{
    const TEntry* e = FindEntry(section, key);
    qint64 v = def;
    // A value that does not parse, such as "yes", falls back to def just as an absent key does.
    if (e && ParseInt64(e->value, v))
        return v;
    return def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const qint64 v = ReadInt64(section, key, def);
    // A stored value that does not fit in int, such as "3000000000", gives def rather than a
    // truncated number.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return def;
    return static_cast<int>(v);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // The default goes in as 1 or 0, so an unparsable value also yields def.
    return ReadInt64(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return FindEntry(section, key) != nullptr;
}

QStringList TIniFile::Sections() const
{
    QStringList out;
    for (const TSection& s : m_sections)
        if (!s.name.isEmpty())
            out << s.name;
    return out;
}

QStringList TIniFile::Keys(const QString& section) const
{
    QStringList out;
    for (const auto& kv : SectionValues(section))
        out << kv.first;
    return out;
}

QList<QPair<QString, QString>> TIniFile::SectionValues(const QString& section) const
{
    QList<QPair<QString, QString>> out;
    QStringList seen;
    // Every section with this name contributes; the first occurrence of a key wins.
    for (const TSection& s : m_sections) {
        // Nameless sections are skipped, so neither the leading lines nor a "[]" section is ever
        // listed.
        if (s.name.isEmpty() || !SameName(s.name, section))
            continue;
        for (const TEntry& e : s.entries) {
            if (e.isComment || seen.contains(e.key, Qt::CaseInsensitive))
                continue;
            seen << e.key;
            out.append({e.key, e.value});
        }
    }
    return out;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // A value must stay on one line.
    QString v = value;
    // Each CR and LF becomes a space: "a\r\nb" is stored as "a  b".
    if (v.contains(QLatin1Char('\r')) || v.contains(QLatin1Char('\n')))
        v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The search runs over every same-named section in order, the same order FindEntry reads, so
    // the entry changed is the one later reads return.
    for (TSection& s : m_sections) {
        if (s.name.isEmpty() || !SameName(s.name, section))
            continue;
        for (TEntry& e : s.entries) {
            if (!e.isComment && SameName(e.key, key)) {
                e.value = v;
                return;
            }
        }
    }
    // A new key goes into the first section with this name, or into a new section appended at the
    // end.
    TSection* s = FindSection(section);
    if (!s) {
        m_sections.append(TSection{section, {}});
        s = &m_sections.last();
    }
    // Keep trailing comment lines after the new key out of the way: insert
    // after the last key of the section.
    int pos = static_cast<int>(s->entries.size());
    // Only blank lines are stepped over; for entries "a=1", ";x", "" pos ends at 2, so the new key
    // lands after ";x" and before the blank line.
    while (pos > 0 && s->entries[pos - 1].isComment && s->entries[pos - 1].value.trimmed().isEmpty())
        --pos;
    TEntry e;
    e.key = key;
    e.value = v;
    s->entries.insert(pos, e);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, qint64 value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    for (TSection& s : m_sections) {
        if (s.name.isEmpty() || !SameName(s.name, section))
            continue;
        // Every occurrence of the key in every same-named section is removed; comment lines stay.
        s.entries.removeIf([&](const TEntry& e) { return !e.isComment && SameName(e.key, key); });
    }
}

void TIniFile::EraseSection(const QString& section)
{
    // Removes all sections with this name together with their comments; nameless sections can
    // never be erased this way.
    m_sections.removeIf([&](const TSection& s) { return !s.name.isEmpty() && SameName(s.name, section); });
}

void TIniFile::Clear()
{
    // Only the content is cleared; the file name and encoding stay for a later Save.
    m_sections.clear();
}

const TIniFile::TSection* TIniFile::FindSection(const QString& name) const
{
    for (const TSection& s : m_sections)
        if (!s.name.isEmpty() && SameName(s.name, name))
            return &s;
    return nullptr;
}

TIniFile::TSection* TIniFile::FindSection(const QString& name)
{
    for (TSection& s : m_sections)
        if (!s.name.isEmpty() && SameName(s.name, name))
            return &s;
    return nullptr;
}

const TIniFile::TEntry* TIniFile::FindEntry(const QString& section, const QString& key) const
{
    for (const TSection& s : m_sections) {
        if (s.name.isEmpty() || !SameName(s.name, section))
            continue;
        for (const TEntry& e : s.entries)
            if (!e.isComment && SameName(e.key, key))
                return &e;
    }
    return nullptr;
}
