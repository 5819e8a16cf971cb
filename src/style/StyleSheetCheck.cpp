#include "style/StyleSheetCheck.h"

#include <QStringList>

namespace {

// Always returns false, so a caller can return its result directly.
bool Fail(QString* error, int line, const QString& reason)
{
    if (error)
        *error = QStringLiteral("line %1: %2").arg(line).arg(reason);
    return false;
}

bool ValidPropertyName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_'))
            return false;
    return true;
}

// One declaration of a block ("color: #fff"); blank ones are allowed.
bool CheckDeclaration(const QString& decl, int line, QString* error)
{
    const QString d = decl.trimmed();
    if (d.isEmpty())
        return true;
    // Split at the first colon only, so a value such as url(c:/x) may hold more colons.
    const qsizetype colon = d.indexOf(u':');
    if (colon < 0)
        return Fail(error, line, QStringLiteral("declaration without ':': %1").arg(d.left(40)));
    if (!ValidPropertyName(d.left(colon).trimmed()))
        return Fail(error, line, QStringLiteral("bad property name: %1").arg(d.left(colon).trimmed().left(40)));
    if (d.mid(colon + 1).trimmed().isEmpty())
        return Fail(error, line, QStringLiteral("property without a value: %1").arg(d.left(colon).trimmed()));
    return true;
}

}  // namespace

bool CheckStyleSheet(const QString& text, QString* error)
{
    int line = 1;
    bool inBlock = false;
    int blockLine = 0;
    QString selector;
    QString decl;
    int declLine = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n')
            ++line;
        if (c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'*') {
            const int start = line;
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                return Fail(error, start, QStringLiteral("comment not closed"));
            // The comment's newlines are counted here, since the jump skips the per-character
            // count; i lands on the closing '/', and the loop's ++i moves past it.
            line += static_cast<int>(text.mid(i, end - i).count(u'\n'));
            i = end + 1;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype eol = text.indexOf(u'\n', i + 1);
            // A quote must close on its own line; its text goes in verbatim, so braces and ';'
            // inside it are not taken as structure.
            if (end < 0 || (eol >= 0 && eol < end))
                return Fail(error, line, QStringLiteral("quote not closed"));
            (inBlock ? decl : selector) += text.mid(i, end - i + 1);
            i = end;
            continue;
        }
        // Tab through carriage return count as whitespace and pass.
        if (c.unicode() == 0 || (c.unicode() < 0x20 && !c.isSpace()))
            return Fail(error, line, QStringLiteral("control character in the sheet"));
        if (c == u'{') {
            if (inBlock)
                return Fail(error, line, QStringLiteral("'{' inside a block"));
            if (selector.trimmed().isEmpty())
                return Fail(error, line, QStringLiteral("'{' without a selector"));
            if (selector.contains(u';'))
                return Fail(error, line, QStringLiteral("';' outside a block"));
            inBlock = true;
            blockLine = line;
            selector.clear();
            decl.clear();
            declLine = line;
            continue;
        }
        if (c == u'}') {
            if (!inBlock)
                return Fail(error, line, QStringLiteral("'}' without '{'"));
            // A last declaration without a trailing ';' is checked here.
            if (!CheckDeclaration(decl, declLine, error))
                return false;
            inBlock = false;
            decl.clear();
            continue;
        }
        if (inBlock) {
            if (c == u';') {
                if (!CheckDeclaration(decl, declLine, error))
                    return false;
                decl.clear();
                declLine = line;
            } else {
                // The declaration's line is where its first non-blank character sits, not the line
                // of the preceding ';'.
                if (decl.trimmed().isEmpty())
                    declLine = line;
                decl += c;
            }
        } else {
            selector += c;
        }
    }
    if (inBlock)
        return Fail(error, blockLine, QStringLiteral("block not closed"));
    // Stray text after the final '}', such as a selector that never opened a block, fails here.
    if (!selector.trimmed().isEmpty())
        return Fail(error, line, QStringLiteral("text after the last rule: %1").arg(selector.trimmed().left(40)));
    return true;
}
