/*
 * Escapes control characters, one UTF-16 unit at a time, into a new string so that escape
 * sequences in outside text print as visible characters. Printable ASCII and ordinary characters
 * are copied as they are. C0, DEL and C1 controls become hex escapes. Surrogates are copied when
 * they form a valid pair; otherwise they are escaped, with U+DC80..U+DCFF written back as the byte
 * they carry.
 */
#include "support/PrintableText.h"

namespace {

// Upper-case and zero-padded to width: Hex(0x1B, 2) gives "1B".
QString Hex(uint value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QString PrintableText(const QString& text, bool bKeepLineBreaks)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else if (u == '\n' && bKeepLineBreaks) {
            out += c;
        } else if (u == '\r' && bKeepLineBreaks && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            out += c;
        } else if (u == '\t' && bKeepLineBreaks) {
            out += c;
        } else if (u == '\t') {
            out += QStringLiteral("\\t");
        } else if (u == '\n') {
            out += QStringLiteral("\\n");
        } else if (u == '\r') {
            out += QStringLiteral("\\r");
        } else if (u < 0x20 || u == 0x7F) {
            out += QStringLiteral("\\x") + Hex(u, 2);
        } else if (u >= 0x80 && u <= 0x9F) {
            out += QStringLiteral("\\u") + Hex(u, 4);
        } else if (c.isSurrogate()) {
            // A high surrogate followed by a low one is a real character above U+FFFF, so both
            // units are copied and i skips the second.
            const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            if (pair) {
                out += c;
                out += text.at(++i);
            } else if (u >= 0xDC80 && u <= 0xDCFF) {
                out += QStringLiteral("\\x") + Hex(u - 0xDC00, 2);
            } else {
                out += QStringLiteral("\\u") + Hex(u, 4);
            }
        } else {
            out += c;
        }
    }
    return out;
}
