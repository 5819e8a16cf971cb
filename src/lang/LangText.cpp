/*
 * Expands the escape pairs and up to two "%s" placeholders of string-table texts.
 */
#include "lang/LangText.h"

namespace {

void ReplaceFirst(QString& s, QStringView what, const QString& with)
{
    // Replaces only the first occurrence; a text without one is left unchanged.
    const qsizetype i = s.indexOf(what);
    if (i >= 0)
        s.replace(i, what.size(), with);
}

}  // namespace

QString ExpandLangText(const QString& text, const QString& arg1, const QString& arg2)
{
    QString s = text;
    s.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    s.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    ReplaceFirst(s, u"%s", arg1);
    ReplaceFirst(s, u"%s", arg2);
    return s;
}
