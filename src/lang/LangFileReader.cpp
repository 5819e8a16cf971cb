/*
 * Reads INI-style language files. The bytes are decoded by their byte-order mark (UTF-8, UTF-16
 * little or big endian); without one they are read as UTF-8, with Latin-1 for each byte that is
 * not valid UTF-8. ParseText then splits the text into lines, [sections] and key=value entries.
 * Sections and keys are found case-insensitively through case-folded index maps that point into
 * ordered lists, so Sections and Keys give names in file order with their first spelling. The
 * first occurrence of a section or key wins, and Value is the lookup the other queries build on.
 */
#include "lang/LangFileReader.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString Folded(const QString& s)
{
    // Case folding makes "main", "Main" and "MAIN" one name.
    return s.toCaseFolded();
}

// Blanks in the classic sense: space and every control character.
bool IsBlank(QChar c)
{
    // This covers space, tab, CR, LF and NUL, but no blank above U+0020 such as a non-breaking
    // space.
    return c.unicode() <= 0x20;
}

QString TrimBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

// Length of the valid UTF-8 sequence starting at p (0 when it is not one):
// no overlong forms, no surrogates, nothing above U+10FFFF.
int ValidUtf8Length(const unsigned char* p, qsizetype left)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    // The bounds check makes a sequence cut off by the end of the data count as invalid.
    auto cont = [&](qsizetype i) { return i < left && (p[i] & 0xC0) == 0x80; };
    // Lead bytes 0xC0 and 0xC1 would only start overlong two-byte forms, so the range starts at
    // 0xC2.
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        // For example, E0 80 80 would encode a character that fits in fewer bytes, and ED A0 80
        // would be the surrogate D800.
        if (c == 0xE0 && p[1] < 0xA0)
            return 0;  // overlong
        if (c == 0xED && p[1] >= 0xA0)
            return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        if (c == 0xF0 && p[1] < 0x90)
            return 0;  // overlong
        if (c == 0xF4 && p[1] >= 0x90)
            return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

// UTF-8 where the bytes are valid UTF-8, Latin-1 for every byte that is not.
QString DecodeUtf8OrLatin1(const char* data, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    QString out;
    out.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        // Copy the longest valid run in one go.
        qsizetype runStart = i;
        int len = 0;
        // For the bytes 'a', 0xE9, 'b', the run "a" is decoded as UTF-8. Then 0xE9 becomes U+00E9
        // on its own, and the loop goes on with 'b'.
        while (i < size && (len = ValidUtf8Length(p + i, size - i)) > 0)
            i += len;
        if (i > runStart)
            out += QString::fromUtf8(data + runStart, i - runStart);
        if (i < size) {
            // A Latin-1 byte's value is its code point.
            out += QChar(static_cast<char16_t>(p[i]));
            ++i;
        }
    }
    return out;
}

QString DecodeUtf16(const char* data, qsizetype size, bool bigEndian)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const qsizetype n = size / 2;  // a trailing odd byte carries no character
    QString out(n, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char a = p[2 * i];
        const unsigned char b = p[2 * i + 1];
        // In little endian the second byte is the high one. Surrogate pairs stay as two units,
        // which is how QString holds them.
        d[i] = QChar(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    return out;
}

}  // namespace

bool TLangFileReader::LoadFromFile(const QString& fileName)
{
    // Both maps are cleared first, so a failed load leaves an empty reader rather than the
    // previous file.
    m_sections.clear();
    m_sectionIndex.clear();
    // Only regular files: a folder or a pipe is never a language file.
    if (!QFileInfo(fileName).isFile())
        return false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // A read error after a successful open counts as a failure; only a complete read is parsed.
    if (f.error() != QFileDevice::NoError)
        return false;
    Parse(bytes);
    return true;
}

QString TLangFileReader::DecodeBytes(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    // The mark is stripped before decoding. Bytes without a mark take the UTF-8-or-Latin-1 path.
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return DecodeUtf8OrLatin1(bytes.constData() + 3, n - 3);
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return DecodeUtf16(bytes.constData() + 2, n - 2, false);
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return DecodeUtf16(bytes.constData() + 2, n - 2, true);
    return DecodeUtf8OrLatin1(bytes.constData(), n);
}

void TLangFileReader::Parse(const QByteArray& bytes)
{
    ParseText(DecodeBytes(bytes));
}

void TLangFileReader::ParseText(const QString& text)
{
    m_sections.clear();
    m_sectionIndex.clear();

    TSection* current = nullptr;  // null before the first section and inside a repeated one
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QString line = TrimBlanks(QStringView(text).mid(pos, end - pos));
        // CR LF is one line end; a lone CR or LF is one as well.
        pos = end;
        if (pos < n && text[pos] == u'\r')
            ++pos;
        if (pos < n && text[pos] == u'\n')
            ++pos;

        // A comment must start the trimmed line, so a ';' after a value stays part of the value.
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // A lone "[" both starts and ends with a bracket; the size check keeps mid from getting a
        // length of -1.
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            // The name is trimmed inside the brackets, so "[ MAIN ]" is MAIN.
            const QString name = TrimBlanks(QStringView(line).mid(1, line.size() - 2));
            const QString folded = Folded(name);
            if (m_sectionIndex.contains(folded)) {
                current = nullptr;  // only the first occurrence of a section counts
            } else {
                m_sectionIndex.insert(folded, m_sections.size());
                m_sections.append(TSection{name, {}, {}});
                // This is taken after the append, because an append may move the list's elements.
                current = &m_sections.last();
            }
            continue;
        }
        // Key lines before the first section, or under a repeated one, are dropped.
        if (!current)
            continue;
        // The line splits at its first '=', so "a = b=c" gives key "a" and value "b=c". A line
        // without '=' is ignored.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = TrimBlanks(QStringView(line).left(eq));
        const QString folded = Folded(key);
        if (current->index.contains(folded))
            continue;  // the first occurrence of a key wins
        current->index.insert(folded, current->entries.size());
        current->entries.append({key, TrimBlanks(QStringView(line).mid(eq + 1))});
    }
}

const TLangFileReader::TSection* TLangFileReader::FindSection(const QString& name) const
{
    const auto it = m_sectionIndex.constFind(Folded(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[*it];
}

std::optional<QString> TLangFileReader::Value(const QString& section, const QString& key) const
{
    const TSection* s = FindSection(section);
    if (!s)
        return std::nullopt;
    const auto it = s->index.constFind(Folded(key));
    if (it == s->index.constEnd())
        return std::nullopt;
    // A present but empty value is returned as an empty string, not nullopt; Apply relies on this
    // to blank a text.
    return s->entries[*it].second;
}

QString TLangFileReader::ReadString(const QString& section, const QString& key, const QString& def) const
{
    // The default applies only when the key is missing; an empty value still yields "".
    return Value(section, key).value_or(def);
}

bool TLangFileReader::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TLangFileReader::ValueExists(const QString& section, const QString& key) const
{
    return Value(section, key).has_value();
}

QStringList TLangFileReader::Sections() const
{
    QStringList out;
    out.reserve(m_sections.size());
    for (const TSection& s : m_sections)
        out.append(s.name);
    return out;
}

QStringList TLangFileReader::Keys(const QString& section) const
{
    QStringList out;
    // An unknown section gives an empty list.
    if (const TSection* s = FindSection(section)) {
        out.reserve(s->entries.size());
        for (const auto& e : s->entries)
            out.append(e.first);
    }
    return out;
}
