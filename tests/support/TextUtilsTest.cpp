/*
 * Pins down the small string helpers: splitting with trimming, file-name cleaning, padding and
 * enclosing, case and space handling, one-based character positions and random hex text. Each
 * expectation fixes an edge case, such as empty text, an empty separator or search text, or a
 * value that is already long enough.
 */
#include "support/TextUtils.h"

#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

#include <QRegularExpression>
#include <QSet>

TEST(TextUtils, SplitTrimmed)
{
    // The rows show that SplitTrimmed trims each piece and keeps empty pieces between separators
    // and at the start, but drops one trailing empty piece. Blank text gives nothing, and an empty
    // separator leaves the text as a single item.
    const struct {
        const char* text;
        const char* sep;
        QStringList items;
    } cases[] = {
        {"a, ,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b"}},
        {" a , b ,  ", ",", {"a", "b"}},
        {",a", ",", {"", "a"}},
        {"", ",", {}},
        {"   ", ",", {}},
        {"one", ",", {"one"}},
        {"x :: y::z", "::", {"x", "y", "z"}},
        {"a,b", "", {"a,b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The list starts non-empty to prove that SplitTrimmed appends to it instead of replacing
        // its contents.
        QStringList list{"kept"};
        SplitTrimmed(QString::fromLatin1(c.text), QString::fromLatin1(c.sep), list);
        EXPECT_EQ(list, QStringList{"kept"} + c.items);
    }
}

TEST(TextUtils, SafeFileName)
{
    EXPECT_EQ(SafeFileName("a?b*c:d/e\\f<g>h|i", "_"), "a_b_c_d_e_f_g_h_i");
    // With the flag true, double quotes become single quotes. The empty replacement makes the
    // colon vanish outright.
    EXPECT_EQ(SafeFileName("say \"hi\": now", "", true), "say 'hi' now");
    EXPECT_EQ(SafeFileName("say \"hi\"", "-", false), "say \"hi\"");
    EXPECT_EQ(SafeFileName("Ünïcödé — ok.mkv", "_"), "Ünïcödé — ok.mkv");
    // The replacement may be several characters long.
    EXPECT_EQ(SafeFileName("a/b", "[x]"), "a[x]b");
}

TEST(TextUtils, PaddingEnclosingAndStripping)
{
    EXPECT_EQ(PadLeft("7", 3, '0'), "007");
    // PadLeft never truncates text that is already wider than the width.
    EXPECT_EQ(PadLeft("1234", 3, '0'), "1234");
    EXPECT_EQ(PadLeft("", 2, ' '), "  ");
    EXPECT_EQ(Enclose("x", '"', '"'), "\"x\"");
    EXPECT_EQ(Enclose("x", "[[", "]]"), "[[x]]");
    EXPECT_EQ(StripEnclosure("[x]", "[", "]"), "x");
    // StripEnclosure removes each delimiter only where it is present, so a half-enclosed text
    // loses just that side and a lone "[" becomes empty.
    EXPECT_EQ(StripEnclosure("x]", "[", "]"), "x");
    EXPECT_EQ(StripEnclosure("[x", "[", "]"), "x");
    EXPECT_EQ(StripEnclosure("[", "[", "]"), "");
    EXPECT_EQ(DropTrailingChar("abc/", '/'), "abc");
    // Only one trailing copy is removed.
    EXPECT_EQ(DropTrailingChar("abc//", '/'), "abc/");
    EXPECT_EQ(DropTrailingChar("abc", '/'), "abc");
    EXPECT_EQ(DropTrailingChar("", '/'), "");
}

TEST(TextUtils, CaseSpacesAndReplacing)
{
    EXPECT_EQ(UpperTrim("  auto \t"), "AUTO");
    EXPECT_EQ(RemoveSpaces(" 1 920 x 1 080 "), "1920x1080");
    EXPECT_EQ(RemoveAll("a--b--c", "--"), "abc");
    // An empty search text leaves the string unchanged instead of matching between every
    // character.
    EXPECT_EQ(RemoveAll("abc", ""), "abc");
    // The last argument true makes the match ignore case.
    EXPECT_EQ(ReplaceAllText("Auto auto AUTO", "auto", "x", true), "x x x");
    EXPECT_EQ(ReplaceAllText("Auto auto AUTO", "auto", "x", false), "Auto x AUTO");
    EXPECT_EQ(ReplaceAllText("abc", "", "x", false), "abc");
}

TEST(TextUtils, CharacterPositionsCountFromOne)
{
    EXPECT_EQ(CountChar("a.b.c", '.'), 2);
    EXPECT_EQ(CountChar("", '.'), 0);
    EXPECT_TRUE(IsDigitChar('0'));
    EXPECT_TRUE(IsDigitChar('9'));
    EXPECT_FALSE(IsDigitChar('a'));
    EXPECT_FALSE(IsDigitChar(QChar(0x0663)));  // ARABIC-INDIC DIGIT THREE
    // Positions count from one and 0 means none. In "123abc" the first non-digit, a, is character
    // 4, and text made only of digits, or empty text, gives 0.
    EXPECT_EQ(FirstNonDigitPos("123abc"), 4);
    EXPECT_EQ(FirstNonDigitPos("x"), 1);
    EXPECT_EQ(FirstNonDigitPos("123"), 0);
    EXPECT_EQ(FirstNonDigitPos(""), 0);
    EXPECT_EQ(LastCharPos("a.b.c", '.'), 4);
    EXPECT_EQ(LastCharPos("abc", '.'), 0);
    EXPECT_EQ(ChooseText(true, "y", "n"), "y");
    EXPECT_EQ(ChooseText(false, "y", "n"), "n");
}

TEST(TextUtils, RandomHexText)
{
    static const QRegularExpression upper(QStringLiteral("^[0-9A-F]{8}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        // RandomHexText(n, sep, lower) gives n bytes as two hex digits each, joined by sep, in
        // upper case unless lower is true. So 4 bytes give 8 characters.
        const QString s = RandomHexText(4, "", false);
        EXPECT_TRUE(upper.match(s).hasMatch()) << s.toStdString();
        seen.insert(s);
    }
    EXPECT_GT(seen.size(), 1);  // 50 draws of 32 bits are never all equal

    static const QRegularExpression lower(QStringLiteral("^[0-9a-f]{2}(-[0-9a-f]{2}){2}$"));
    EXPECT_TRUE(lower.match(RandomHexText(3, "-", true)).hasMatch());
    EXPECT_EQ(RandomHexText(0, "-", false), "");

    // Bytes are drawn from 0 to 254: FF never appears.
    const QStringList bytes = RandomHexText(5000, " ", false).split(' ');
    // Splitting on the space gives exactly 5000 items, so the separator appears only between
    // bytes, never at either end.
    EXPECT_EQ(bytes.size(), 5000);
    // If 255 could be drawn, the chance that 5000 draws miss FF would be (255/256)^5000, about
    // e^-19.5.
    EXPECT_FALSE(bytes.contains("FF"));
}
