/*
 * Maps a system language to a language file name, finds that name or a saved one in the folder
 * listing, and loads a chosen file into TAppStrings. At start-up, ChooseStartupLanguage matches
 * names against the listing from ListLangDir through FindLangFileName. LoadLanguage resets the
 * table to English and reads the bytes, adding a UTF-16 mark when WithUtf16MarkIfMissing detects
 * one is needed. It counts known, missing and unknown keys and applies the file only when at least
 * one known key was found. LangLoadProblem turns the resulting report into one message line.
 */
#include "lang/LangStartup.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QFileInfo>

#include "lang/AppStrings.h"
#include "lang/LangFileReader.h"

#include <algorithm>

namespace {

struct TLanguageNumber {
    QLocale::Language Language;
    int Id;
};

// Qt languages and the primary language numbers of Windows locale
// identifiers. Serbian and Bosnian share Croatian's number there; Bokmal and
// Nynorsk share Norwegian's.
constexpr TLanguageNumber kLanguageNumbers[] = {
    {QLocale::Arabic, 1},      {QLocale::Bulgarian, 2},  {QLocale::Chinese, 4},
    {QLocale::Czech, 5},       {QLocale::Danish, 6},     {QLocale::German, 7},
    {QLocale::Greek, 8},       {QLocale::English, 9},    {QLocale::Spanish, 10},
    {QLocale::Finnish, 11},    {QLocale::French, 12},    {QLocale::Hebrew, 13},
    {QLocale::Hungarian, 14},  {QLocale::Icelandic, 15}, {QLocale::Italian, 16},
    {QLocale::Japanese, 17},   {QLocale::Korean, 18},    {QLocale::Dutch, 19},
    {QLocale::NorwegianBokmal, 20}, {QLocale::NorwegianNynorsk, 20},
    {QLocale::Polish, 21},     {QLocale::Portuguese, 22}, {QLocale::Romanian, 24},
    {QLocale::Russian, 25},    {QLocale::Croatian, 26},  {QLocale::Serbian, 26},
    {QLocale::Bosnian, 26},    {QLocale::Slovak, 27},    {QLocale::Albanian, 28},
    {QLocale::Swedish, 29},    {QLocale::Thai, 30},      {QLocale::Turkish, 31},
    {QLocale::Ukrainian, 34},  {QLocale::Belarusian, 35}, {QLocale::Slovenian, 36},
    {QLocale::Estonian, 37},   {QLocale::Latvian, 38},   {QLocale::Lithuanian, 39},
    {QLocale::Vietnamese, 42},
};

struct TLanguageFile {
    int Id;
    const char* FileName;
};

// A number with no entry here, such as 9, falls through to "English.ini" in
// LangFileForPrimaryLanguage.
constexpr TLanguageFile kLanguageFiles[] = {
    {1, "Arabic.ini"},     {2, "Bulgarian.ini"}, {4, "Chinese_Simplified.ini"}, {5, "Czech.ini"},
    {6, "Danish.ini"},     {7, "German.ini"},    {8, "Greek.ini"},              {10, "Spanish.ini"},
    {11, "Finnish.ini"},   {12, "French.ini"},   {13, "Hebrew.ini"},            {14, "Hungarian.ini"},
    {15, "Icelandic.ini"}, {16, "Italian.ini"},  {17, "Japanese.ini"},          {18, "Korean.ini"},
    {19, "Dutch.ini"},     {20, "Norwegian.ini"}, {21, "Polish.ini"},           {22, "Portuguese_BR.ini"},
    {24, "Romanian.ini"},  {25, "Russian.ini"},  {26, "Croatian.ini"},          {27, "Slovak.ini"},
    {28, "Albanian.ini"},  {29, "Swedish.ini"},  {30, "Thai.ini"},              {31, "Turkish.ini"},
    {34, "Ukrainian.ini"}, {35, "Belarusian.ini"}, {36, "Slovenian.ini"},       {37, "Estonian.ini"},
    {38, "Latvian.ini"},   {39, "Lithuanian.ini"}, {42, "Vietnamese.ini"},
};

}  // namespace

int PrimaryLanguageId(QLocale::Language language)
{
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return 9;
    // First match wins; a language absent from the table gives 0, which LangFileForPrimaryLanguage
    // turns into "English.ini".
    for (const auto& n : kLanguageNumbers)
        if (n.Language == language)
            return n.Id;
    return 0;
}

QString LangFileForPrimaryLanguage(int primaryLanguageId)
{
    for (const auto& f : kLanguageFiles)
        if (f.Id == primaryLanguageId)
            return QString::fromLatin1(f.FileName);
    return QStringLiteral("English.ini");
}

QString LangFileForLanguage(QLocale::Language language)
{
    // Example: QLocale::Serbian gives 26, and 26 gives "Croatian.ini".
    return LangFileForPrimaryLanguage(PrimaryLanguageId(language));
}

QString FindLangFileName(const QStringList& listing, const QString& fileName)
{
    const QString name = fileName.trimmed();
    // The name is trimmed first, so " Polish.ini " still matches; the separator and dot checks
    // keep the result a bare entry of listing.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..")
        return QString();
    // The exact spelling is tried before the case-insensitive scan, so with both "polish.ini" and
    // "Polish.ini" listed, asking for "Polish.ini" returns it even though the scan would reach
    // "polish.ini" first.
    if (listing.contains(name))
        return name;
    for (const QString& entry : listing)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

QStringList ListLangDir(const QString& langDir)
{
    if (langDir.isEmpty())
        return {};
    QDir dir(langDir);
    if (!dir.exists())
        return {};
    // NoSort is used because the sort below sets the order; System adds special files that Files
    // alone would leave out.
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    // Names equal without case are ordered case-sensitively, so "A.ini" comes before "a.ini" and
    // the order is total and repeatable.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString ResolveLangFile(const QString& langDir, const QString& languageIni)
{
    const QString name = FindLangFileName(ListLangDir(langDir), languageIni);
    // An unresolved name gives an empty path rather than the folder itself.
    return name.isEmpty() ? QString() : QDir(langDir).filePath(name);
}

TLangChoice ChooseStartupLanguage(const QStringList& langDirListing, const QString& savedLanguageIni,
                                  bool bFirstRun, QLocale::Language systemLanguage)
{
    TLangChoice choice;
    // Outside a first run only the saved name is tried, and bSetLanguageIni stays false even when
    // it is found.
    if (!bFirstRun) {
        choice.FileName = FindLangFileName(langDirListing, savedLanguageIni);
        return choice;
    }
    choice.FileName = FindLangFileName(langDirListing, LangFileForLanguage(systemLanguage));
    // The locale's file name is stored only when the folder holds it; otherwise the settings stay
    // as they are.
    choice.bSetLanguageIni = !choice.FileName.isEmpty();
    return choice;
}

QByteArray WithUtf16MarkIfMissing(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    // The length test comes first, so the mark tests read only bytes that exist; a file already
    // carrying any mark is returned unchanged.
    if (n < 4 || (p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) || (p[0] == 0xFF && p[1] == 0xFE)
        || (p[0] == 0xFE && p[1] == 0xFF))
        return bytes;
    // Count zero bytes at even and odd positions over the first 256 bytes.
    const qsizetype probe = std::min<qsizetype>(n - n % 2, 256);
    int zeroEven = 0, zeroOdd = 0;
    for (qsizetype i = 0; i < probe; ++i)
        if (p[i] == 0)
            ++(i % 2 == 0 ? zeroEven : zeroOdd);
    const int pairs = static_cast<int>(probe / 2);
    // Text in UTF-16 of mostly Latin letters: one byte of (nearly) every pair is zero.
    if (zeroOdd * 10 >= pairs * 8 && zeroEven * 10 < pairs)
        return QByteArray("\xFF\xFE", 2) + bytes;  // little-endian
    if (zeroEven * 10 >= pairs * 8 && zeroOdd * 10 < pairs)
        return QByteArray("\xFE\xFF", 2) + bytes;  // big-endian
    // Without a clear pattern of zeros the bytes stay as they are and the reader decodes them as
    // UTF-8 or Latin-1.
    return bytes;
}

TLangLoadReport LoadLanguage(TAppStrings& strings, const QString& fullPath)
{
    TLangLoadReport report;
    report.FileName = fullPath;
    // English is set before any early return, so every outcome starts from English and a key
    // missing from the file keeps its English text.
    strings.SetEN();
    if (fullPath.isEmpty())
        return report;
    QFile f(fullPath);
    if (!QFileInfo(fullPath).isFile() || !f.open(QIODevice::ReadOnly))
        return report;
    // bRead is set before parsing, so even an empty or garbled file is reported by
    // LangLoadProblem.
    report.bRead = true;
    const TLangFileReader file(WithUtf16MarkIfMissing(f.readAll()));

    QSet<QString> known;
    strings.ForEachText([&](const char* section, const char* key, QString&) {
        // Ids are upper-cased "SECTION/KEY", matching the reader's case-blind lookup of sections
        // and keys.
        const QString id = QString::fromLatin1(section).toUpper() + u'/' + QString::fromLatin1(key).toUpper();
        known.insert(id);
        if (file.ValueExists(QLatin1String(section), QLatin1String(key)))
            ++report.KnownKeys;
        else
            ++report.MissingKeys;
    });
    for (const QString& section : file.Sections()) {
        // Keys of [INFO] are never counted as unknown.
        if (section.compare(QLatin1String("INFO"), Qt::CaseInsensitive) == 0)
            continue;
        for (const QString& key : file.Keys(section))
            if (!known.contains(section.toUpper() + u'/' + key.toUpper()))
                report.UnknownKeys << section + u'/' + key;
    }
    // With no known key nothing is applied, so the table stays English.
    if (report.KnownKeys == 0) {
        report.bFellBackToEnglish = true;
        return report;
    }
    strings.Apply(file);
    return report;
}

QString LangLoadProblem(const TLangLoadReport& r)
{
    if (!r.bRead)
        return QString();
    const QString name = QDir::toNativeSeparators(r.FileName);
    if (r.bFellBackToEnglish)
        return QStringLiteral("Language file \"%1\" holds no interface texts (damaged or not a language file); "
                              "English is used.")
            .arg(name);
    QStringList parts;
    // Only the first unknown key is named, e.g. "3 unknown key(s) ignored (first: Main/Foo)".
    if (!r.UnknownKeys.isEmpty())
        parts << QStringLiteral("%1 unknown key(s) ignored (first: %2)").arg(r.UnknownKeys.size()).arg(r.UnknownKeys.first());
    if (r.MissingKeys > 0)
        parts << QStringLiteral("%1 text(s) missing, shown in English").arg(r.MissingKeys);
    if (parts.isEmpty())
        return QString();
    // Example: "Language file "C:\lang\Polish.ini": 2 unknown key(s) ignored (first: Main/Foo); 5
    // text(s) missing, shown in English."
    return QStringLiteral("Language file \"%1\": %2.").arg(name, parts.join(QStringLiteral("; ")));
}
