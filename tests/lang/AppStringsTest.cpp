/*
 * Tests the interface string table TAppStrings: its built-in English texts, how LoadFromFile lays
 * a language file over them, and how LoadLanguage and SetEN return it to English. Most checks walk
 * the table with ForEachText, which passes each section name, key name and a reference to its
 * text. Whole tables are compared through Snapshot maps. The AppStringsFiles fixture writes each
 * test file into its own temporary folder in a chosen encoding.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include "common/LangTestFiles.h"
#include "lang/AppStrings.h"
#include "lang/LangStartup.h"

namespace {

// Every text of a table keyed "SECTION/Key" (section as written in files).
QMap<QString, QString> Snapshot(TAppStrings& s)
{
    QMap<QString, QString> out;
    s.ForEachText([&out](const char* section, const char* key, QString& text) {
        out.insert(QString::fromLatin1(section) + u'/' + QString::fromLatin1(key), text);
    });
    // ForEachText never visits INFO, as the per-section counts below show. The language name is
    // added by hand so that a comparison also catches a changed or cleared name.
    out.insert(QStringLiteral("INFO/LangName_InEnglish"), s.LanguageName);
    return out;
}

class AppStringsFiles : public ::testing::Test {
protected:
    // An empty path means the write failed. The check is non-fatal, so the test goes on and its
    // later checks fail instead.
    QString Write(const QString& name, const QString& text, TLangTestEncoding enc = TLangTestEncoding::Utf8Bom)
    {
        const QString path = WriteLangTestFile(m_dir.path(), name, LangFileBytes(text, enc));
        EXPECT_FALSE(path.isEmpty());
        return path;
    }
    // Removed together with its files when the fixture is destroyed, so every test starts from an
    // empty folder.
    QTemporaryDir m_dir;
};

TEST(AppStrings, EveryRecordHasItsKeysOnceWithEnglishTexts)
{
    TAppStrings s;
    QMap<QString, int> perSection;
    QSet<QString> seen;
    QStringList empty;
    s.ForEachText([&](const char* section, const char* key, QString& text) {
        const QString id = QString::fromLatin1(section) + u'/' + QString::fromLatin1(key);
        // Ids are compared case-folded. Two keys that differ only in case count as duplicates,
        // because file lookups ignore case, as the next test shows.
        EXPECT_FALSE(seen.contains(id.toCaseFolded())) << qPrintable(id) << " listed twice";
        seen.insert(id.toCaseFolded());
        ++perSection[QString::fromLatin1(section)];
        if (text.isEmpty())
            empty << id;
    });
    // These counts pin the size of the table: 282+5+63+25+32+5+11+17+12 = 452 texts. Adding or
    // removing a key must change this map and the total in the next test.
    const QMap<QString, int> expected{{"MAIN", 282}, {"Errors", 5},    {"FileInfo", 63},
                                      {"Options", 25}, {"Progress", 32}, {"About", 5},
                                      {"ToolsInfo", 11}, {"DirectoryList", 17}, {"CheckUpdate", 12}};
    EXPECT_EQ(perSection, expected);
    // Only these two are blank in English (their controls show a picture).
    EXPECT_EQ(empty, QStringList({"MAIN/btnStayOnTop", "DirectoryList/colActive"}));
    EXPECT_EQ(s.LanguageName, "English");

    EXPECT_EQ(s.Main.Done, "Done");
    EXPECT_EQ(s.Main.OK_Renamed, "OK - Renamed");
    // Texts keep "%s" and the two-character escape backslash-n as written; they are expanded only
    // when shown.
    EXPECT_EQ(s.Main.CantCreateDirectory, "Couldn't create directory \"%s\" !");
    EXPECT_EQ(s.Main.FPSMustBeFloat, "Video FPS: %s\\nFPS must be a float value!");
    EXPECT_EQ(s.Main.chKeepDates, "Keep the dates of the source files");
    EXPECT_TRUE(s.Main.FFmpegNotExists.startsWith(
        "Could not find FFmpeg (the ffmpeg encoder)!\\n\\nInstall it with the system's package manager"));
    // Exactly two placeholders, matching the two arguments that ExpandLangText fills.
    EXPECT_EQ(s.Main.FFmpegNotExists.count(QStringLiteral("%s")), 2);
    EXPECT_EQ(s.FileInfo.lblBitsPerPixel, "Bits per pixel:");
    EXPECT_EQ(s.CheckUpdate.NoUpdates, "No updates available.\\nYou have the latest version.");
    EXPECT_EQ(s.Progress.Conversion_FramesPerSecond, "frames/sec");
    EXPECT_EQ(s.DirectoryList.lblDragInfo, "You can drop folders from the file manager");
}

TEST_F(AppStringsFiles, EveryKeyOfEveryRecordIsReadIntoItsOwnField)
{
    // A file that gives every key a distinct value, keys written in lower case.
    TAppStrings s;
    QMap<QString, QString> sections;
    QStringList order;
    s.ForEachText([&](const char* section, const char* key, QString&) {
        const QString sec = QString::fromLatin1(section);
        // QMap sorts its keys, so this list keeps sections in the order the table gives them.
        if (!sections.contains(sec))
            order << sec;
        // Each key is written in lower case with blanks around '=' to prove that lookups ignore
        // case and trim. Each value carries the table's spelling of section and key, so every
        // field can be traced to the key it came from.
        sections[sec] += QString::fromLatin1(key).toLower() + " = v_" + sec + "_" + key + "\r\n";
    });
    QString text = "[INFO]\r\nLangName_InEnglish=Test\r\n";
    for (const QString& sec : order)
        text += "[" + sec + "]\r\n" + sections[sec];
    s.LoadFromFile(Write("All.ini", text));

    int checked = 0;
    s.ForEachText([&](const char* section, const char* key, QString& value) {
        EXPECT_EQ(value, QString("v_%1_%2").arg(QLatin1String(section), QLatin1String(key)));
        ++checked;
    });
    // 452 visits, the same total as above, so no field is skipped or visited twice.
    EXPECT_EQ(checked, 282 + 5 + 63 + 25 + 32 + 5 + 11 + 17 + 12);
    EXPECT_EQ(s.LanguageName, "Test");
    // The field chKeepDates is filled from the file key chKeepFileDates, so a field name and its
    // key can differ.
    EXPECT_EQ(s.Main.chKeepDates, "v_MAIN_chKeepFileDates");
    EXPECT_EQ(s.Main.KeepDates, "v_MAIN_KeepFileDates");
}

TEST_F(AppStringsFiles, FileOverlaysOnlyTheKeysItHas)
{
    TAppStrings s;
    const auto english = Snapshot(s);
    // Section and key names may be in any case. Blanks around names and values are trimmed, and a
    // line without '=' is skipped. A repeated section is ignored, and a repeated key keeps its
    // first value.
    s.LoadFromFile(Write("Done.ini",
                         "[info]\nLANGNAME_INENGLISH = Polish\n"
                         "[main]\n  DONE  =  Gotowe  \n"
                         "Ready=\n"
                         "Skipped\n"
                         "chKeepDates=ignored, the key is chKeepFileDates\n"
                         "[MAIN]\nAborted=second MAIN section is ignored\n"
                         "[Progress]\nlblTime=Czas:\nlbltime=second occurrence\n"));
    // Only four entries differ from English; every key the file lacks keeps its previous text.
    auto expected = english;
    expected["MAIN/Done"] = "Gotowe";
    expected["MAIN/Ready"] = "";  // an empty value blanks the text
    expected["Progress/lblTime"] = "Czas:";
    expected["INFO/LangName_InEnglish"] = "Polish";
    EXPECT_EQ(Snapshot(s), expected);
}

TEST_F(AppStringsFiles, Utf8AndUtf16FilesGiveTheSameTexts)
{
    // UTF-8 with a mark, UTF-16LE with a mark and UTF-8 without a mark must give identical tables.
    const QString text = QString::fromUtf8("[INFO]\r\nLangName_InEnglish=Russian\r\n[MAIN]\r\nDone=Готово\r\n"
                                           "[FileInfo]\r\nCaption=Свойства видеофайла\r\n");
    TAppStrings a, b, c;
    a.LoadFromFile(Write("u8.ini", text, TLangTestEncoding::Utf8Bom));
    b.LoadFromFile(Write("u16.ini", text, TLangTestEncoding::Utf16LEBom));
    c.LoadFromFile(Write("plain.ini", text, TLangTestEncoding::Utf8NoBom));
    EXPECT_EQ(a.Main.Done, QString::fromUtf8("Готово"));
    EXPECT_EQ(a.FileInfo.Caption, QString::fromUtf8("Свойства видеофайла"));
    EXPECT_EQ(Snapshot(a), Snapshot(b));
    EXPECT_EQ(Snapshot(a), Snapshot(c));
}

TEST_F(AppStringsFiles, SwitchingLanguagesFallsBackToEnglishNotToThePreviousLanguage)
{
    TAppStrings s;
    const QString full = Write("Full.ini", "[INFO]\nLangName_InEnglish=German\n[MAIN]\nDone=Fertig\nReady=Bereit\n");
    const QString partial = Write("Partial.ini", "[INFO]\nLangName_InEnglish=Dutch\n[MAIN]\nDone=Klaar\n");
    LoadLanguage(s, full);
    EXPECT_EQ(s.Main.Ready, "Bereit");
    // LoadLanguage resets to English before reading. Ready, which the second file lacks, goes back
    // to "Ready" rather than keeping "Bereit".
    LoadLanguage(s, partial);
    EXPECT_EQ(s.Main.Done, "Klaar");
    EXPECT_EQ(s.Main.Ready, "Ready");
    EXPECT_EQ(s.LanguageName, "Dutch");

    // LoadFromFile alone overlays: what the file lacks stays as it was.
    s.LoadFromFile(full);
    s.LoadFromFile(partial);
    EXPECT_EQ(s.Main.Ready, "Bereit");

    // SetEN brings back every text and the name, so the result equals a freshly built table.
    s.SetEN();
    TAppStrings fresh;
    EXPECT_EQ(Snapshot(s), Snapshot(fresh));
}

TEST_F(AppStringsFiles, MissingFileChangesNothingGarbageChangesNoText)
{
    TAppStrings s;
    s.LoadFromFile(Write("Fr.ini", "[INFO]\nLangName_InEnglish=French\n[MAIN]\nDone=Terminé\n"));
    const auto before = Snapshot(s);

    // A path that does not exist and a folder are both left unread, and nothing changes.
    s.LoadFromFile(QDir(m_dir.path()).filePath("Missing.ini"));
    s.LoadFromFile(m_dir.path());  // a folder is not a language file
    EXPECT_EQ(Snapshot(s), before);

    QByteArray noise;
    quint32 x = 12345;
    // A fixed seed makes the 4096 pseudo-random bytes the same on every run.
    for (int i = 0; i < 4096; ++i) {
        x = x * 1103515245u + 12345u;
        noise.append(static_cast<char>(x >> 16));
    }
    // The noise yields no entry, so no text changes. The file is still read, though, and the name
    // is replaced by the missing name key's empty value.
    s.LoadFromFile(WriteLangTestFile(m_dir.path(), "Noise.ini", noise));
    auto expected = before;
    expected["INFO/LangName_InEnglish"] = "";  // a loaded file without the name key
    EXPECT_EQ(Snapshot(s), expected);
}

}  // namespace
