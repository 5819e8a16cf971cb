/*
 * Checks that PrintableText turns any string into text with no raw control characters, while
 * letters, punctuation and emoji pass through unchanged. The second test follows file-name bytes
 * through NameFromBytes, HasRawBytes, NameBytes and PrintableText. It shows that bytes which are
 * not valid UTF-8 survive the QString round trip unchanged and print as byte escapes.
 */
#include "support/PrintableText.h"
#include "support/RawNames.h"

#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

TEST(PrintableText, EscapesEveryControlCharacter)
{
    const struct {
        QString text;
        // When true, \n, \t and a \r directly before \n stay raw. A \r anywhere else, as in the
        // spoof and end rows, is still escaped.
        bool bKeepLineBreaks;
        const char* printed;
    } cases[] = {
        {QStringLiteral("plain name.mkv"), false, "plain name.mkv"},
        {QStringLiteral("back\\slash and \"quotes\""), false, "back\\slash and \"quotes\""},
        {QStringLiteral("Ünïcödé — 映画.mkv"), false, "Ünïcödé — 映画.mkv"},
        {QStringLiteral("emoji \U0001F600"), false, "emoji \U0001F600"},
        // A colour change, a title change (OSC ... BEL), a cursor move.
        {QStringLiteral("\x1b[31mred\x1b[0m.mkv"), false, "\\x1B[31mred\\x1B[0m.mkv"},
        {QStringLiteral("\x1b]0;owned\x07.mkv"), false, "\\x1B]0;owned\\x07.mkv"},
        {QString(QChar(0)) + QStringLiteral("nul"), false, "\\x00nul"},
        {QStringLiteral("del\x7f"), false, "del\\x7F"},
        // C1: CSI and NEL as single characters.
        {QStringLiteral("a\u009b2Jb\u0085c"), false, "a\\u009B2Jb\\u0085c"},
        {QStringLiteral("line\nbreak\rover\ttab"), false, "line\\nbreak\\rover\\ttab"},
        {QStringLiteral("one\ntwo\r\nthree\tcol"), true, "one\ntwo\r\nthree\tcol"},
        {QStringLiteral("spoof\rfake line\n"), true, "spoof\\rfake line\n"},
        {QStringLiteral("end\r"), true, "end\\r"},
        {QStringLiteral("\x1b[2J\n"), true, "\\x1B[2J\n"},
        // Bytes of a name that is not UTF-8, and a lone surrogate.
        {QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".mkv"), false, "caf\\xE9.mkv"},
        {QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y"), false, "x\\uD800y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        // The expected text is decoded from UTF-8, so rows with non-Latin letters and emoji
        // compare as characters rather than as bytes.
        EXPECT_EQ(PrintableText(c.text, c.bKeepLineBreaks), QString::fromUtf8(c.printed));
    }
}

TEST(RawNames, BytesSurviveTheRoundTrip)
{
    // Only well-formed UTF-8 decodes to characters. A sequence that is cut short, overlong or
    // encodes a surrogate is flagged as raw, and each of its bytes prints as \xHH.
    const struct {
        QByteArray bytes;
        bool bRaw;
        const char* printed;
    } cases[] = {
        {QByteArray("movie.mkv"), false, "movie.mkv"},
        {QByteArray("\xc3\xa9t\xc3\xa9.mkv"), false, "été.mkv"},
        {QByteArray("caf\xe9-\xff.mkv"), true, "caf\\xE9-\\xFF.mkv"},
        {QByteArray("cut\xc3"), true, "cut\\xC3"},                       // a sequence cut short
        {QByteArray("over\xc0\xaflong"), true, "over\\xC0\\xAFlong"},      // an overlong '/'
        {QByteArray("sur\xed\xa0\x80"), true, "sur\\xED\\xA0\\x80"},       // an encoded surrogate
        {QByteArray("mix\xc3\xa9\xe9\xf0\x9f\x98\x80"), true, "mixé\\xE9\U0001F600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        const QString name = NameFromBytes(c.bytes);
        EXPECT_EQ(HasRawBytes(name), c.bRaw);
        // Every row, including the raw ones, must come back as exactly the original bytes.
        EXPECT_EQ(NameBytes(name), c.bytes);
        // In the last row the valid é and emoji still decode, and only the stray 0xE9 between them
        // is escaped. Decoding therefore goes one sequence at a time rather than rejecting the
        // whole name.
        EXPECT_EQ(PrintableText(name), QString::fromUtf8(c.printed));
    }
}
