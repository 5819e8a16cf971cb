/*
 * Converts between captions carrying an accelerator marker and plain text: removal walks the text
 * once, character by character, and escaping doubles every ampersand.
 */
#include "ui/controls/MnemonicText.h"

QString WithoutMnemonic(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&x" is x, "&&" is "&", a last lone "&" is dropped.
        if (text.at(i) == QLatin1Char('&')) {
            // Stepping past the "&" makes the next character be copied as it is: "A && B" gives "A
            // & B", and a trailing "&" ends the loop without output.
            if (++i >= text.size())
                break;
        }
        out += text.at(i);
    }
    return out;
}

QString EscapedForMnemonic(const QString& text)
{
    QString out = text;
    return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
