/*
 * Tests TLangIniList, which PrepareLangIniList or AddIniFilesFromDir fills from the language files
 * in one folder, and its lookups by native name and by file name. SetUp builds a folder where only
 * some files qualify: others lack an English name, have an empty one, use another extension or sit
 * in a subfolder. Names reduces a list to bare file names for comparison.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/LangTestFiles.h"
#include "lang/LangIniList.h"

namespace {

class LangIniListFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Write("Polish.ini", "[INFO]\nLangName_InEnglish=Polish\nLangName_Native=Polski\n",
              TLangTestEncoding::Utf8Bom);
        // Upper-case extension, lower-case section and key, UTF-16: the file is still recognised.
        Write("Deutsch.INI", "[info]\nlangname_inenglish = German\nLangName_Native = Deutsch\n",
              TLangTestEncoding::Utf16LEBom);
        // Its native name differs from Deutsch.INI's only in case, to test which match a lookup
        // returns.
        Write("German2.ini", "[INFO]\nLangName_InEnglish=German (old)\nLangName_Native=deutsch\n");
        Write("English.ini", "[INFO]\nLangName_Native=English\n[MAIN]\nDone=Done\n");  // no English name
        Write("Empty.ini", "[INFO]\nLangName_InEnglish=\n");
        // Has an English name but no native name, so it is listed with an empty native name.
        Write("NoNative.ini", "[INFO]\nLangName_InEnglish=Nameless\n");
        Write("Readme.txt", "[INFO]\nLangName_InEnglish=Text\n");
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("sub"));
        // Files in subfolders are not searched.
        WriteLangTestFile(m_dir.filePath("sub"), "Czech.ini",
                          LangFileBytes("[INFO]\nLangName_InEnglish=Czech\n", TLangTestEncoding::Utf8NoBom));
    }
    void Write(const QString& name, const QString& text, TLangTestEncoding enc = TLangTestEncoding::Utf8NoBom)
    {
        ASSERT_FALSE(WriteLangTestFile(m_dir.path(), name, LangFileBytes(text, enc)).isEmpty());
    }
    static QStringList Names(const TLangIniList& list)
    {
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << QFileInfo(list.Items(i).FileName).fileName();
        return out;
    }
    QTemporaryDir m_dir;
};

TEST_F(LangIniListFolder, ListsFilesThatNameTheirLanguage)
{
    const TLangIniList list = PrepareLangIniList(m_dir.path());
    // Only files in the folder itself with a matching extension and a non-empty English name are
    // listed.
    EXPECT_EQ(Names(list), QStringList({"Deutsch.INI", "German2.ini", "NoNative.ini", "Polish.ini"}));
    const TLangIniListItem& de = list.Items(0);
    EXPECT_EQ(de.FileName, QDir(m_dir.path()).filePath("Deutsch.INI"));
    EXPECT_EQ(de.DisplayName, "German");
    EXPECT_EQ(de.LangName_InEnglish, "German");
    EXPECT_EQ(de.LangName_Native, "Deutsch");
    EXPECT_EQ(list.Items(2).LangName_Native, "");

    TLangIniList dotted;
    // The extension matches with or without a leading dot and in any case.
    dotted.AddIniFilesFromDir(m_dir.path(), ".ini");
    EXPECT_EQ(Names(dotted), Names(list));
    TLangIniList txt;
    txt.AddIniFilesFromDir(m_dir.path(), "TXT");
    EXPECT_EQ(Names(txt), QStringList({"Readme.txt"}));
    // A missing folder gives an empty list rather than an error.
    EXPECT_EQ(PrepareLangIniList(m_dir.filePath("missing")).Count(), 0);
}

TEST_F(LangIniListFolder, LookupsIgnoreCaseAndSurroundingBlanksAndTakeTheFirstMatch)
{
    const TLangIniList list = PrepareLangIniList(m_dir.path());
    // Deutsch.INI and German2.ini both match once case and blanks are ignored; the item earlier in
    // the list wins.
    const TLangIniListItem* de = list.GetItemByNativeName("  DEUTSCH ");
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(QFileInfo(de->FileName).fileName(), "Deutsch.INI");  // not German2.ini
    const TLangIniListItem* pl = list.GetItemByShortFileName("polish.ini");
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->LangName_Native, "Polski");
    // English.ini is on disk but was not listed, so lookups search only the listed items.
    EXPECT_EQ(list.GetItemByShortFileName("English.ini"), nullptr);
    EXPECT_EQ(list.GetItemByNativeName("Czech"), nullptr);
    // The entry without a native name is shown empty and found by an empty name.
    const TLangIniListItem* unnamed = list.GetItemByNativeName(" ");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->LangName_InEnglish, "Nameless");
}

}  // namespace
