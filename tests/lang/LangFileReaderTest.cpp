/*
 * Tests TLangFileReader, which parses a language file's bytes, given to its constructor or read by
 * LoadFromFile, into sections of key/value entries. The checks cover detecting the encoding from a
 * byte order mark or falling back when there is none. They also cover line endings, trimming,
 * comments, lookups that ignore case, the rule that the first occurrence wins, and broken input.
 * ReadString returns a value or a given default; ValueExists, SectionExists, Sections and Keys
 * expose what was parsed.
 */
#include <gtest/gtest.h>

#include "common/LangTestFiles.h"
#include "lang/LangFileReader.h"

namespace {

// Non-ASCII letters and a dash that come out wrong under any decoding other than the intended one.
const QString kPolish = QString::fromUtf8("Zakończono – żółć");

TEST(LangFileReader, DecodesEveryByteOrderMarkAndPlainUtf8)
{
    const QString text = QStringLiteral("[INFO]\r\nLangName_InEnglish=Polish\r\n[MAIN]\r\nDone=") + kPolish + "\r\n";
    for (auto enc : {TLangTestEncoding::Utf8NoBom, TLangTestEncoding::Utf8Bom, TLangTestEncoding::Utf16LEBom,
                     TLangTestEncoding::Utf16BEBom}) {
        // Failures report the encoding by its number.
        SCOPED_TRACE(static_cast<int>(enc));
        TLangFileReader r(LangFileBytes(text, enc));
        EXPECT_EQ(r.ReadString("MAIN", "Done"), kPolish);
        // The mark never becomes part of the first section name.
        EXPECT_EQ(r.Sections(), QStringList({"INFO", "MAIN"}));
    }
}

TEST(LangFileReader, BytesThatAreNotUtf8AreReadAsLatin1WithoutLosingTheRest)
{
    // "Grüße" in Latin-1 next to a valid UTF-8 "ł", a stray continuation byte
    // and a truncated sequence at the end.
    const QByteArray bytes = QByteArray("[MAIN]\nDone=Gr\xFC\xDF" "e \xC5\x82 \x80x\nNo=a\xE2\x82");
    TLangFileReader r(bytes);
    // A byte that does not start a valid UTF-8 sequence becomes the character with the same code
    // value. Valid sequences around it still decode, so one bad byte does not spoil the rest of
    // the line.
    EXPECT_EQ(r.ReadString("MAIN", "Done"), QString::fromUtf8("Grüße ł \u0080x"));
    // A sequence cut short by the end of the data falls back the same way, one byte at a time.
    EXPECT_EQ(r.ReadString("MAIN", "No"), QString::fromUtf8("a\u00E2\u0082"));
}

TEST(LangFileReader, LineEndsTrimmingCommentsAndEntries)
{
    // Lines end at CR, LF or CRLF. Names and values lose blanks and tabs at both ends. A line
    // whose first non-blank character is ';' is a comment, and a line without '=' is dropped. Only
    // the first '=' splits a line, and blanks inside section brackets are trimmed.
    const QByteArray bytes =
        "Done=before any section\r\n"
        "[MAIN]\rA=1\nB=2\r\n"
        "   C   =   spaced value \t \r\n"
        "; D=commented\r\n"
        "   ;E=indented comment\n"
        "F without equals sign\n"
        "G=x=y\n"
        "\n\r\n"
        "  [  Other Section  ]  \n"
        "H=\n";
    TLangFileReader r(bytes);
    // An entry before the first section header belongs to no section and is lost.
    EXPECT_FALSE(r.ValueExists("MAIN", "Done"));
    EXPECT_EQ(r.ReadString("MAIN", "A"), "1");
    EXPECT_EQ(r.ReadString("MAIN", "B"), "2");
    EXPECT_EQ(r.ReadString("MAIN", "C"), "spaced value");
    EXPECT_FALSE(r.ValueExists("MAIN", "D"));
    EXPECT_FALSE(r.ValueExists("MAIN", ";E"));
    EXPECT_FALSE(r.ValueExists("MAIN", "F without equals sign"));
    EXPECT_EQ(r.ReadString("MAIN", "G"), "x=y");
    EXPECT_EQ(r.Keys("MAIN"), QStringList({"A", "B", "C", "G"}));
    ASSERT_TRUE(r.SectionExists("Other Section"));
    EXPECT_TRUE(r.ValueExists("Other Section", "H"));
    // A key that exists with an empty value returns that empty value; the default is used only
    // when the key is absent.
    EXPECT_EQ(r.ReadString("Other Section", "H", "default"), "");
    EXPECT_EQ(r.ReadString("Other Section", "Missing", "default"), "default");
}

TEST(LangFileReader, SectionsAndKeysIgnoreCase)
{
    TLangFileReader r(QByteArray("[main]\nDONE=Fertig\n[ÄÖÜ]\nÉcole=x\n"));
    EXPECT_EQ(r.ReadString("MAIN", "Done"), "Fertig");
    EXPECT_EQ(r.ReadString("Main", "done"), "Fertig");
    // Case folding goes beyond ASCII, covering umlauts and accented capitals.
    EXPECT_EQ(r.ReadString(QString::fromUtf8("äöü"), QString::fromUtf8("école")), "x");
}

TEST(LangFileReader, OnlyTheFirstSectionAndTheFirstKeyCount)
{
    TLangFileReader r(QByteArray("[MAIN]\nDone=first\ndone=second\n"
                                 "[Errors]\nCaption=E\n"
                                 "[main]\nDone=third\nReady=only in the repeated section\n"));
    EXPECT_EQ(r.ReadString("MAIN", "Done"), "first");
    // Ready appears only inside the repeated section, which is skipped as a whole.
    EXPECT_FALSE(r.ValueExists("MAIN", "Ready"));
    EXPECT_EQ(r.Sections(), QStringList({"MAIN", "Errors"}));
    EXPECT_EQ(r.Keys("MAIN"), QStringList({"Done"}));
    // Entries after a repeated section never leak into the previous one.
    EXPECT_EQ(r.Keys("Errors"), QStringList({"Caption"}));
}

TEST(LangFileReader, MissingFileAndGarbageGiveNothing)
{
    TLangFileReader r;
    EXPECT_FALSE(r.LoadFromFile(QStringLiteral("/nonexistent/folder/Polish.ini")));
    EXPECT_TRUE(r.Sections().isEmpty());

    // The mark announces UTF-16, but an odd number of bytes follows it, and the reader yields no
    // sections at all rather than a partial parse.
    TLangFileReader odd(QByteArray("\xFF\xFE[\0M\0x", 7));  // UTF-16 with an odd tail byte
    EXPECT_TRUE(odd.Sections().isEmpty());
    TLangFileReader brackets(QByteArray("[\n]\n[]\nA=1\n"));
    // "[]" opens a section with an empty name, and its entry is found by an empty section name.
    EXPECT_EQ(brackets.ReadString("", "A"), "1");
}

}  // namespace
