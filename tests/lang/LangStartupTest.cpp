/*
 * Tests how the language file is chosen at startup. A QLocale language maps to a table number and
 * a file name, and the choice weighs a saved setting against the system locale. The chosen name is
 * then resolved and loaded from the language folder. ChooseStartupLanguage takes the folder
 * listing as strings, so its rules are tested without the disk. ListLangDir, ResolveLangFile and
 * LoadLanguage work on a real temporary folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/LangTestFiles.h"
#include "lang/AppStrings.h"
#include "lang/LangStartup.h"

namespace {

TEST(LangStartup, LocaleLanguagesMapOntoTheLanguageFileTable)
{
    const struct {
        QLocale::Language language;
        int id;
        const char* file;
    } cases[] = {
        {QLocale::Polish, 21, "Polish.ini"},
        {QLocale::German, 7, "German.ini"},
        {QLocale::Chinese, 4, "Chinese_Simplified.ini"},
        {QLocale::Portuguese, 22, "Portuguese_BR.ini"},
        {QLocale::NorwegianNynorsk, 20, "Norwegian.ini"},
        {QLocale::Serbian, 26, "Croatian.ini"},  // shares the Croatian number
        {QLocale::Vietnamese, 42, "Vietnamese.ini"},
        {QLocale::English, 9, "English.ini"},
        {QLocale::C, 9, "English.ini"},           // no language reported
        {QLocale::Swahili, 0, "English.ini"},     // no file of its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(PrimaryLanguageId(c.language), c.id);
        EXPECT_EQ(LangFileForLanguage(c.language), c.file);
    }
    // Numbers that the table skips fall to English.
    EXPECT_EQ(LangFileForPrimaryLanguage(3), "English.ini");
    EXPECT_EQ(LangFileForPrimaryLanguage(23), "English.ini");
    EXPECT_EQ(LangFileForPrimaryLanguage(41), "English.ini");
}

TEST(LangStartup, ChoosesBetweenSettingsAndLocale)
{
    // Holds one file in lower case and one with another extension, to test case-blind matching and
    // filtering.
    const QStringList listing{"English.ini", "Polish.ini", "german.ini", "notes.txt"};
    const struct {
        const char* name;
        QString saved;
        bool firstRun;
        QLocale::Language system;
        QString file;
        bool setIni;
    } cases[] = {
        {"settings name a file", "Polish.ini", false, QLocale::German, "Polish.ini", false},
        {"settings name it in another case", "POLISH.INI", false, QLocale::English, "Polish.ini", false},
        {"settings name a missing file", "French.ini", false, QLocale::Polish, "", false},
        {"settings name no file", "", false, QLocale::Polish, "", false},
        {"settings point outside the folder", "../Polish.ini", false, QLocale::Polish, "", false},
        {"first run, locale file present", "French.ini", true, QLocale::Polish, "Polish.ini", true},
        {"first run, found without regard to case", "", true, QLocale::German, "german.ini", true},
        {"first run, locale file missing", "", true, QLocale::Czech, "", false},
        {"first run, English locale", "", true, QLocale::English, "English.ini", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TLangChoice choice = ChooseStartupLanguage(listing, c.saved, c.firstRun, c.system);
        EXPECT_EQ(choice.FileName, c.file);
        EXPECT_EQ(choice.bSetLanguageIni, c.setIni);
    }
    // With an empty listing even a first run finds no file.
    EXPECT_EQ(ChooseStartupLanguage({}, "", true, QLocale::Polish).FileName, "");
}

TEST(LangStartup, ResolvesAndLoadsFromTheLanguageFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_FALSE(WriteLangTestFile(dir.path(), "Polish.ini",
                                   LangFileBytes("[INFO]\nLangName_InEnglish=Polish\n[MAIN]\nDone=Gotowe\n",
                                                 TLangTestEncoding::Utf8Bom))
                     .isEmpty());
    // A folder named like a language file is neither listed nor resolved.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub.ini"));
    EXPECT_EQ(ListLangDir(dir.path()), QStringList({"Polish.ini"}));
    EXPECT_TRUE(ListLangDir(dir.filePath("missing")).isEmpty());

    // Matched ignoring case; the returned path uses the spelling on disk.
    const QString path = ResolveLangFile(dir.path(), "polish.ini");
    EXPECT_EQ(path, QDir(dir.path()).filePath("Polish.ini"));
    EXPECT_EQ(ResolveLangFile(dir.path(), "sub.ini"), "");
    EXPECT_EQ(ResolveLangFile(dir.path(), ""), "");

    TAppStrings s;
    LoadLanguage(s, path);
    EXPECT_EQ(s.Main.Done, "Gotowe");
    EXPECT_EQ(s.LanguageName, "Polish");
    // A name that does not resolve leaves the table in English, dropping the Polish loaded before.
    LoadLanguage(s, ResolveLangFile(dir.path(), "Missing.ini"));
    EXPECT_EQ(s.Main.Done, "Done");
    EXPECT_EQ(s.LanguageName, "English");
}

}  // namespace
