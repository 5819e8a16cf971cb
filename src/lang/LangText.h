#pragma once
// Small routines on the texts of the string table.
#include <QString>

// Expands a table text: every two-character "\n" becomes CR LF, then every
// "\t" a tab, then the first "%s" is replaced by arg1 and then the first
// remaining "%s" by arg2 (an empty argument just removes its placeholder).
// The steps run in this order, so a "%s" that arrives inside arg1 is itself
// replaced by arg2.
QString ExpandLangText(const QString& text, const QString& arg1 = QString(), const QString& arg2 = QString());

// A table text, or the English text while the table has none.
inline QString TextOr(const QString& text, const char* english)
{
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}
