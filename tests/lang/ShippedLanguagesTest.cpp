// The language files shipped in lang/: English.ini holds every key of the
// string table with its English text, Polish.ini every key translated.
// With VEXLOR_REGENERATE=1 in the environment English.ini is written from the
// table instead (scripts/regen-data.sh).
#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "app/AppCore.h"
#include "lang/AppStrings.h"
#include "lang/LangFileReader.h"
#include "lang/LangIniList.h"
#include "support/FileUtils.h"
#include "support/IniFile.h"

namespace {

QString ShippedLangDir()
{
    return QStringLiteral(VEXLOR_SOURCE_DIR "/lang");
}

struct TTableKey {
    QString Section;
    QString Key;
    QString English;
};

QList<TTableKey> TableKeys()
{
    TAppStrings english;
    QList<TTableKey> keys;
    english.ForEachText([&keys](const char* section, const char* key, QString& text) {
        keys.append({QString::fromLatin1(section), QString::fromLatin1(key), text});
    });
    return keys;
}

// The text of English.ini as the table gives it.
QString EnglishFileText()
{
    QString t = QStringLiteral("; Vexlor - English interface texts (UTF-8).\n"
                               "; Written from the string table by scripts/regen-data.sh; do not edit by hand.\n"
                               "[INFO]\nLangName_InEnglish=English\nLangName_Native=English\n");
    QString section;
    for (const TTableKey& k : TableKeys()) {
        if (k.Section != section) {
            section = k.Section;
            t += QStringLiteral("\n[%1]\n").arg(section);
        }
        t += k.Key + QLatin1Char('=') + k.English + QLatin1Char('\n');
    }
    return t;
}

// Keys of the file as "SECTION/Key", INFO left out.
QSet<QString> FileKeys(const TLangFileReader& file)
{
    QSet<QString> keys;
    for (const QString& section : file.Sections()) {
        if (section.compare(QLatin1String("INFO"), Qt::CaseInsensitive) == 0)
            continue;
        for (const QString& key : file.Keys(section))
            keys.insert(section.toUpper() + u'/' + key.toUpper());
    }
    return keys;
}

QSet<QString> TableKeySet()
{
    QSet<QString> keys;
    for (const TTableKey& k : TableKeys())
        keys.insert(k.Section.toUpper() + u'/' + k.Key.toUpper());
    return keys;
}

QString Describe(const QSet<QString>& keys)
{
    QStringList l(keys.begin(), keys.end());
    l.sort();
    return l.join(QStringLiteral(", "));
}

TEST(ShippedLanguages, EnglishFileHoldsEveryKeyOfTheTableWithItsEnglishText)
{
    const QString path = QDir(ShippedLangDir()).filePath(QStringLiteral("English.ini"));
    if (qEnvironmentVariableIntValue("VEXLOR_REGENERATE") == 1) {
        ASSERT_TRUE(SaveTextToFile(path, EnglishFileText(), TTextEncoding::Utf8Bom));
    }
    TLangFileReader file;
    ASSERT_TRUE(file.LoadFromFile(path)) << path.toStdString();
    const QSet<QString> inFile = FileKeys(file);
    const QSet<QString> inTable = TableKeySet();
    EXPECT_TRUE((inTable - inFile).isEmpty())
        << "missing in English.ini (run scripts/regen-data.sh): " << Describe(inTable - inFile).toStdString();
    EXPECT_TRUE((inFile - inTable).isEmpty())
        << "not in the string table: " << Describe(inFile - inTable).toStdString();
    for (const TTableKey& k : TableKeys())
        EXPECT_EQ(file.ReadString(k.Section, k.Key), k.English)
            << k.Section.toStdString() << "/" << k.Key.toStdString();
    EXPECT_EQ(file.ReadString("INFO", "LangName_InEnglish"), "English");
    EXPECT_EQ(file.ReadString("INFO", "LangName_Native"), "English");
}

// Keys whose Polish text is rightly the same as the English one (words both
// languages use, units, abbreviations).
const QSet<QString>& SameInPolish()
{
    static const QSet<QString> keys {
        "MAIN/Auto",
        "MAIN/colMenu",
        "MAIN/actGoToFacebook",
        "MAIN/lblTimeS",
        "MAIN/lblTimeMs",
        "MAIN/btnStayOnTop",
        "FileInfo/lblFormat",
        "DirectoryList/actOk",
        "DirectoryList/colActive",
    };
    return keys;
}

TEST(ShippedLanguages, PolishFileTranslatesEveryKeyKeepingPlaceholdersAndBreaks)
{
    const QString path = QDir(ShippedLangDir()).filePath(QStringLiteral("Polish.ini"));
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Real Polish letters, stored as UTF-8.
    const QString decoded = QString::fromUtf8(bytes);
    EXPECT_EQ(decoded.toUtf8(), bytes) << "Polish.ini is not valid UTF-8";
    for (const char* letters : {"ą", "ę", "ł", "ń", "ó", "ś", "ź", "ż", "Ł", "Ś"})
        EXPECT_TRUE(decoded.contains(QString::fromUtf8(letters))) << letters;

    TLangFileReader file(bytes);
    const QSet<QString> inFile = FileKeys(file);
    const QSet<QString> inTable = TableKeySet();
    EXPECT_TRUE((inTable - inFile).isEmpty()) << "not translated yet: " << Describe(inTable - inFile).toStdString();
    EXPECT_TRUE((inFile - inTable).isEmpty())
        << "not in the string table: " << Describe(inFile - inTable).toStdString();
    EXPECT_EQ(file.ReadString("INFO", "LangName_InEnglish"), "Polish");
    EXPECT_EQ(file.ReadString("INFO", "LangName_Native"), "Polski");

    for (const TTableKey& k : TableKeys()) {
        const QString id = k.Section + u'/' + k.Key;
        SCOPED_TRACE(id.toStdString());
        const std::optional<QString> polish = file.Value(k.Section, k.Key);
        if (!polish)
            continue;  // reported above
        EXPECT_EQ(polish->count(QStringLiteral("%s")), k.English.count(QStringLiteral("%s")));
        EXPECT_EQ(polish->count(QStringLiteral("\\n")), k.English.count(QStringLiteral("\\n")));
        EXPECT_EQ(polish->count(QStringLiteral("\\t")), k.English.count(QStringLiteral("\\t")));
        EXPECT_EQ(polish->isEmpty(), k.English.isEmpty());
        if (SameInPolish().contains(id)) {
            EXPECT_EQ(*polish, k.English);
        } else {
            EXPECT_NE(*polish, k.English) << "left in English";
        }
    }
}

TEST(ShippedLanguages, TheLanguageListOffersBothFilesAndLoadsPolish)
{
    const TLangIniList list = PrepareLangIniList(ShippedLangDir());
    const TLangIniListItem* polish = list.GetItemByShortFileName("polish.ini");
    ASSERT_NE(polish, nullptr);
    EXPECT_EQ(polish->LangName_Native, "Polski");
    ASSERT_NE(list.GetItemByNativeName(" english "), nullptr);

    TAppStrings strings;
    strings.LoadFromFile(polish->FileName);
    EXPECT_EQ(strings.LanguageName, "Polish");
    EXPECT_EQ(strings.Main.Done, QString::fromUtf8("Gotowe"));
    EXPECT_EQ(strings.Options.pnFileList, QString::fromUtf8("Lista plików"));
    EXPECT_EQ(strings.Main.chKeepDates, QString::fromUtf8("Zachowaj daty plików źródłowych"));
}

}  // namespace

namespace {

// A first run on a Polish system starts in Polish with the shipped files; a
// settings file that names English keeps English whatever the system.
TEST(ShippedLanguages, FirstRunOnAPolishSystemStartsInPolish)
{
    QTemporaryDir appDir;
    ASSERT_TRUE(QDir().mkpath(QDir(appDir.path()).filePath("lang")));
    for (const char* name : {"English.ini", "Polish.ini"})
        ASSERT_TRUE(QFile::copy(
            QDir(ShippedLangDir()).filePath(name), QDir(appDir.path()).filePath(QStringLiteral("lang/") + name)));
    TAppStartOptions options;
    options.AppDir = appDir.path();
    options.SystemLanguage = QLocale::Polish;
    {
        TAppCore core;
        core.Start({QStringLiteral("vexlor")}, options);
        EXPECT_EQ(core.Params().LanguageIni, "Polish.ini");
        EXPECT_EQ(Lang().Main.Done, QString::fromUtf8("Gotowe"));
        EXPECT_EQ(core.LangList().Count(), 2);
    }
    TIniFile ini;
    ini.WriteString("MAIN", "Left", "10");
    ini.WriteString("MAIN", "LanguageIni", "English.ini");
    ASSERT_TRUE(ini.Save(QDir(appDir.path()).filePath("Vexlor.ini")));
    {
        TAppCore core;
        core.Start({QStringLiteral("vexlor")}, options);
        EXPECT_EQ(Lang().Main.Done, "Done");
        EXPECT_EQ(Lang().LanguageName, "English");
    }
    Lang().SetEN();
}

}  // namespace
