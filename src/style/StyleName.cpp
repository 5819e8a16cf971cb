/*
 * Reduces a style name to its first word and tests that word against the platform-look and
 * dark-style lists; both tests share StyleFirstWord.
 */
#include "style/StyleName.h"

#include <QStringList>

namespace {

// Blanks only the first occurrence of c, so "A,B,C" becomes "A B,C", which the cut at the first
// blank then turns into "A".
void ReplaceFirst(QString& text, QChar c)
{
    const qsizetype at = text.indexOf(c);
    if (at >= 0)
        text[at] = QLatin1Char(' ');
}

}  // namespace

QString StyleFirstWord(const QString& styleName)
{
    QString t = styleName.toUpper().trimmed();
    ReplaceFirst(t, QLatin1Char(','));
    ReplaceFirst(t, QLatin1Char('.'));
    ReplaceFirst(t, QLatin1Char(':'));
    // Trimmed again because a replaced character at either end, as in "LUNA.", leaves an edge
    // blank.
    t = t.trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank);
}

bool IsPlatformLookStyle(const QString& styleName)
{
    const QString word = StyleFirstWord(styleName);
    return word.isEmpty() || word == QLatin1String("WINDOWS");
}

bool IsDarkStyle(const QString& styleName)
{
    static const char* const dark[]
        = {"AURIC", "CARBON", "CHARCOAL", "TABLETDARK", "COBALT", "GLOSSY", "GLOW", "ONYX", "JET"};
    const QString word = StyleFirstWord(styleName);
    for (const char* d : dark)
        if (word == QLatin1String(d))
            return true;
    return false;
}
