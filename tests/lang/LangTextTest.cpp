/*
 * Tests ExpandLangText, which makes a stored text ready to show. The escapes backslash-n and
 * backslash-t become CRLF and a tab, and up to two "%s" placeholders take the given arguments in
 * turn. The checks use a case table and the table's real English messages.
 */
#include <gtest/gtest.h>

#include "lang/AppStrings.h"
#include "lang/LangText.h"

namespace {

struct TExpandCase {
    const char* text;
    const char* arg1;
    const char* arg2;
    const char* expected;
};

TEST(ExpandLangText, EscapesAndPlaceholders)
{
    // Placeholders are filled left to right in the growing text. "A%s" with "x%sy" first gives
    // "Ax%sy"; that new "%s" is now the second placeholder and takes "Z", giving "AxZy".
    const TExpandCase cases[] = {
        {"Video FPS: %s\\nFPS must be a float value!", "abc", "",
         "Video FPS: abc\r\nFPS must be a float value!"},
        {"%s of %s", "1", "2", "1 of 2"},
        {"%s of %s", "1", "", "1 of "},             // empty argument removes its placeholder
        {"%s|%s|%s", "a", "b", "a|b|%s"},           // at most two placeholders
        {"A%s", "x%sy", "Z", "AxZy"},               // a "%s" arriving in arg1 takes arg2
        {"col1\\tcol2\\n\\nend", "", "", "col1\tcol2\r\n\r\nend"},
        {"%S stays, \\N stays", "x", "y", "%S stays, \\N stays"},  // case-sensitive
        {"no placeholders", "x", "y", "no placeholders"},
        {"", "x", "y", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExpandLangText(QString::fromUtf8(c.text), QString::fromUtf8(c.arg1), QString::fromUtf8(c.arg2)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(ExpandLangText, EnglishMessagesExpand)
{
    TAppStrings s;
    EXPECT_EQ(ExpandLangText(s.Main.CantCreateDirectory, "/out"), "Couldn't create directory \"/out\" !");
    EXPECT_EQ(ExpandLangText(s.Main.StartFrom_Percent, "70%"), "Start from 70%");
    // With both arguments given, neither a placeholder nor an escape is left in the long message.
    const QString ffmpeg = ExpandLangText(s.Main.FFmpegNotExists, "ffmpeg", "Vexlor");
    EXPECT_TRUE(ffmpeg.startsWith("Could not find FFmpeg (the ffmpeg encoder)!\r\n\r\nInstall it with the system's "
                                  "package manager (on Debian and Ubuntu: the package \"ffmpeg\")"));
    EXPECT_TRUE(ffmpeg.contains("The latest version of Vexlor can be downloaded from "));
    EXPECT_FALSE(ffmpeg.contains("%s"));
    EXPECT_FALSE(ffmpeg.contains("\\n"));
}

}  // namespace
