/*
 * Turns ffprobe's INI output into sections of ordered key/value lists. Parse cuts the text into
 * lines and opens a section for each bracketed header. It splits every other line with
 * SeparatorPos and unescapes key and value separately with UnescapeFFProbeText. m_index maps a
 * lower-cased section name to its slot in m_sections, so SectionExists, Entries and Value all look
 * sections up without regard to case.
 */
#include "media/FFProbeIni.h"

#include "support/TextUtils.h"

namespace {

// Position of the first "=" that no backslash escapes, or -1.
int SeparatorPos(const QString& line)
{
    // A backslash skips the character after it, so in a\=b=c the split falls at the second "=". A
    // backslash as the last character just ends the loop.
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\'))
            ++i;
        else if (line[i] == QLatin1Char('='))
            return i;
    }
    return -1;
}

}  // namespace

QString UnescapeFFProbeText(const QString& Text)
{
    // Text without any backslash is returned unchanged, with no copy built.
    if (!Text.contains(QLatin1Char('\\')))
        return Text;
    QString out;
    out.reserve(Text.size());
    for (int i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        // A backslash with nothing after it is copied as written.
        if (c != QLatin1Char('\\') || i + 1 >= Text.size()) {
            out += c;
            continue;
        }
        const char16_t n = Text[i + 1].unicode();
        switch (n) {
        case u':': case u'\'': case u'"': case u'?': case u'=': case u'#': case u';': case u'\\':
            out += QChar(n);
            break;
        case u'n':
        case u'r':
            out += QLatin1String("\r\n");
            break;
        case u't': out += QLatin1Char('\t'); break;
        case u'b': out += QLatin1Char('\b'); break;
        case u'f': out += QLatin1Char('\f'); break;
        default:
            out += c;  // not an escape: the backslash stays, the next character follows
            continue;
        }
        // Steps over the escaped character just written, so for a doubled backslash followed by n,
        // the n is then read as plain text and not as a line break.
        ++i;
    }
    return out;
}

void TFFProbeIni::Parse(const QString& Output)
{
    m_sections.clear();
    m_index.clear();
    TFFEntryList* current = nullptr;
    for (const QString& raw : SplitTextLines(Output)) {
        const QString t = raw.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            const QString name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed().toLower();
            auto it = m_index.constFind(name);
            if (it == m_index.constEnd()) {
                it = m_index.insert(name, int(m_sections.size()));
                m_sections.append(TFFEntryList());
            }
            // current is taken again after every append, because appending to m_sections may move
            // its elements and an older pointer would then be stale.
            current = &m_sections[*it];
            continue;
        }
        if (!current)
            continue;
        // The separator is looked for in the untrimmed line, so spaces inside the value survive;
        // only the key is trimmed, after unescaping.
        const int eq = SeparatorPos(raw);
        if (eq < 0)
            continue;
        const QString key = UnescapeFFProbeText(raw.left(eq)).trimmed();
        if (key.isEmpty())
            continue;
        current->append({key, UnescapeFFProbeText(raw.mid(eq + 1))});
    }
}

bool TFFProbeIni::SectionExists(const QString& Section) const
{
    return m_index.contains(Section.toLower());
}

TFFEntryList TFFProbeIni::Entries(const QString& Section) const
{
    const auto it = m_index.constFind(Section.toLower());
    return it == m_index.constEnd() ? TFFEntryList() : m_sections.at(*it);
}

QString TFFProbeIni::Value(const QString& Section, const QString& Key) const
{
    const auto it = m_index.constFind(Section.toLower());
    if (it == m_index.constEnd())
        return {};
    for (const TFFEntry& e : m_sections.at(*it))
        if (e.first.compare(Key, Qt::CaseInsensitive) == 0)
            return e.second;
    return {};
}
