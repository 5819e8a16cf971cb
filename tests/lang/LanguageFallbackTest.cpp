// Damaged language files: the table falls back to English where the file
// gives nothing, and the caller gets one line saying what was wrong.
#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/LangTestFiles.h"
#include "lang/AppStrings.h"
#include "lang/LangStartup.h"

namespace {

// An empty array when the file cannot be opened, which the test then treats as a fatal failure.
QByteArray ShippedPolish()
{
    QFile f(QStringLiteral(VEXLOR_SOURCE_DIR "/lang/Polish.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Utf16WithoutMark(const QString& text, bool bigEndian)
{
    QByteArray withMark
        = LangFileBytes(text, bigEndian ? TLangTestEncoding::Utf16BEBom : TLangTestEncoding::Utf16LEBom);
    // Drops the two-byte mark that LangFileBytes puts first, leaving bare UTF-16 code units.
    return withMark.mid(2);
}

struct TBadFile {
    const char* Name;
    QByteArray Bytes;
    const char* ExpectedDone;      // Main.Done afterwards
    const char* ExpectedLanguage;  // LanguageName afterwards
    const char* ProblemPart;       // part of the problem line ("" = no line)
};

TEST(LanguageFallback, DamagedFilesLeaveEnglishWhereTheyGiveNothingAndSayWhy)
{
    const QByteArray polish = ShippedPolish();
    ASSERT_FALSE(polish.isEmpty());
    const QString polishText = QString::fromUtf8(polish);
    // Filler bytes that follow a fixed pattern, so the garbled file is the same on every run.
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    // Cut in the middle of the [MAIN] section: the keys before the cut are read.
    const QByteArray truncated = polish.left(polish.indexOf("Done=") + 12);

    // A file that yields no interface texts falls back wholly to English, name included, even when
    // it gives a name. UTF-16 without a mark is read without a problem line. In unknown-keys, the
    // repeated [MAIN] is skipped, so Done stays Polish and only the two Bogus keys are counted.
    const TBadFile cases[] = {
        {"garbled", garbage, "Done", "English", "holds no interface texts"},
        {"empty", QByteArray(), "Done", "English", "holds no interface texts"},
        {"truncated", truncated, "Gotowe", "Polish", "missing, shown in English"},
        {"utf16le-nomark", Utf16WithoutMark(polishText, false), "Gotowe", "Polish", ""},
        {"utf16be-nomark", Utf16WithoutMark(polishText, true), "Gotowe", "Polish", ""},
        {"utf16le-mark", LangFileBytes(polishText, TLangTestEncoding::Utf16LEBom), "Gotowe", "Polish", ""},
        {"unknown-keys", polish + "\n[MAIN]\nDone=x\n[Bogus]\nKey=1\nOther=2\n", "Gotowe", "Polish",
            "2 unknown key(s) ignored (first: Bogus/Key)"},
        {"only-info", "[INFO]\nLangName_InEnglish=Klingon\n", "Done", "English", "holds no interface texts"},
    };
    QTemporaryDir dir;
    for (const TBadFile& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = WriteLangTestFile(dir.path(), QString::fromLatin1(c.Name) + ".ini", c.Bytes);
        ASSERT_FALSE(path.isEmpty());
        TAppStrings s;
        // Loading Polish first proves that the fallback resets to English rather than keeping the
        // previous language.
        s.LoadFromFile(QStringLiteral(VEXLOR_SOURCE_DIR "/lang/Polish.ini"));  // a previous language
        const TLangLoadReport report = LoadLanguage(s, path);
        EXPECT_EQ(s.Main.Done, QString::fromUtf8(c.ExpectedDone));
        EXPECT_EQ(s.LanguageName, QLatin1String(c.ExpectedLanguage));
        const QString line = LangLoadProblem(report);
        // An empty expected part means the report must produce no line.
        if (*c.ProblemPart) {
            EXPECT_TRUE(line.contains(QLatin1String(c.ProblemPart))) << line.toStdString();
            EXPECT_TRUE(line.contains(path)) << line.toStdString();
        } else {
            EXPECT_TRUE(line.isEmpty()) << line.toStdString();
        }
        EXPECT_FALSE(line.contains(u'\n'));
    }
}

TEST(LanguageFallback, MissingFileIsSilentAndLeavesEnglish)
{
    TAppStrings s;
    s.LoadFromFile(QStringLiteral(VEXLOR_SOURCE_DIR "/lang/Polish.ini"));
    // An unreadable path still resets the table to English, sets bRead to false and gives no
    // problem line.
    const TLangLoadReport report = LoadLanguage(s, QStringLiteral("/nonexistent/Polish.ini"));
    EXPECT_FALSE(report.bRead);
    EXPECT_EQ(s.Main.Done, "Done");
    EXPECT_TRUE(LangLoadProblem(report).isEmpty());
}

TEST(LanguageFallback, Utf16MarkIsAddedOnlyToUtf16Text)
{
    const QString text = QStringLiteral("[MAIN]\nDone=Fertig\n");
    // Unmarked UTF-16 gets the mark for its byte order. UTF-8, already-marked UTF-16 and two plain
    // bytes come back unchanged.
    EXPECT_TRUE(WithUtf16MarkIfMissing(Utf16WithoutMark(text, false)).startsWith("\xFF\xFE"));
    EXPECT_TRUE(WithUtf16MarkIfMissing(Utf16WithoutMark(text, true)).startsWith("\xFE\xFF"));
    for (const QByteArray& same : {text.toUtf8(), LangFileBytes(text, TLangTestEncoding::Utf8Bom),
             LangFileBytes(text, TLangTestEncoding::Utf16BEBom), QByteArray("ab")})
        EXPECT_EQ(WithUtf16MarkIfMissing(same), same);
}

}  // namespace
