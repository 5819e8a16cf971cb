/*
 * Small QString helpers, each returning a new string or appending to the caller's list, with no
 * shared state. The positions they return count from 1, with 0 for "not found".
 */
#include "support/TextUtils.h"

#include <QRandomGenerator>

QString PadLeft(const QString& text, int width, QChar ch)
{
    if (text.size() >= width)
        return text;
    // PadLeft("7", 3, '0') gives "007".
    return QString(width - text.size(), ch) + text;
}

void SplitTrimmed(const QString& text, const QString& sep, QStringList& list)
{
    QString rest = text;
    if (!sep.isEmpty()) {
        int pos;
        // Each remainder is trimmed as it is cut: "a, ,b" with "," gives "a", then from ",b" an
        // empty part, then "b". An empty sep skips the loop and appends the whole trimmed text; an
        // empty text appends nothing.
        while ((pos = rest.indexOf(sep)) >= 0) {
            list.append(rest.left(pos).trimmed());
            rest = rest.mid(pos + sep.size()).trimmed();
        }
    }
    rest = rest.trimmed();
    if (!rest.isEmpty())
        list.append(rest);
}

QString Enclose(const QString& text, QChar openCh, QChar closeCh)
{
    return openCh + text + closeCh;
}

QString Enclose(const QString& text, const QString& openText, const QString& closeText)
{
    return openText + text + closeText;
}

QString StripEnclosure(const QString& text, const QString& prefix, const QString& suffix)
{
    QString s = text;
    if (!prefix.isEmpty() && s.startsWith(prefix))
        s.remove(0, prefix.size());
    if (!suffix.isEmpty() && s.endsWith(suffix))
        s.chop(suffix.size());
    return s;
}

QString DropTrailingChar(const QString& text, QChar ch)
{
    if (!text.isEmpty() && text.back() == ch)
        return text.left(text.size() - 1);
    return text;
}

QString SafeFileName(const QString& text, const QString& repl, bool quotesToApostrophes)
{
    QString s = text;
    if (quotesToApostrophes)
        s.replace(QLatin1Char('"'), QLatin1Char('\''));
    // SafeFileName("a:b?", "_") gives "a_b_"; an empty repl drops these characters.
    static const QString kUnsafe = QStringLiteral("?*:/\\<>|");
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (kUnsafe.contains(c))
            out += repl;
        else
            out += c;
    }
    return out;
}

QString UpperTrim(const QString& text)
{
    return text.trimmed().toUpper();
}

QString RemoveSpaces(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    return s;
}

QString RemoveAll(const QString& text, const QString& sub)
{
    QString s = text;
    if (!sub.isEmpty())
        s.remove(sub);
    return s;
}

QString ReplaceAllText(const QString& text, const QString& oldText, const QString& newText,
                       bool ignoreCase)
{
    QString s = text;
    if (!oldText.isEmpty())
        s.replace(oldText, newText, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return s;
}

int CountChar(const QString& text, QChar ch)
{
    return int(text.count(ch));
}

bool IsDigitChar(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

int FirstNonDigitPos(const QString& text)
{
    // FirstNonDigitPos("12a") gives 3, the 1-based position of 'a'.
    for (int i = 0; i < text.size(); ++i)
        if (!IsDigitChar(text[i]))
            return i + 1;
    return 0;
}

int LastCharPos(const QString& text, QChar ch)
{
    // lastIndexOf gives -1 when ch is absent, which becomes 0; a match at index 4 gives 5.
    return int(text.lastIndexOf(ch)) + 1;
}

QString ChooseText(bool cond, const QString& ifTrue, const QString& ifFalse)
{
    return cond ? ifTrue : ifFalse;
}

QString RandomHexText(int count, const QString& sep, bool lower)
{
    QStringList parts;
    for (int i = 0; i < count; ++i) {
        const quint32 b = QRandomGenerator::global()->bounded(255u);  // 0..254
        parts.append(QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper());
    }
    const QString s = parts.join(sep);
    return lower ? s.toLower() : s;
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // A text of "a\r\n\nb" gives "a", "", "b": the LF of a CR LF is skipped so the pair ends just
    // one line.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // An empty text gives an empty list, and a text ending with a break adds no empty last line.
    if (start < n)
        lines << text.mid(start);
    return lines;
}
