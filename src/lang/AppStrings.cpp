#include "lang/AppStrings.h"

#include "lang/LangFileReader.h"

// Where the "FFmpeg not found" message sends the user for the latest version.
// A build for distribution sets the address, for example
// -DVEXLOR_DOWNLOAD_SITE="\"https://...\"".
#ifndef VEXLOR_DOWNLOAD_SITE
#define VEXLOR_DOWNLOAD_SITE "its home page"
#endif

namespace {

// Calls fn(section, key, english, text) for every text of the table, in the
// order of the key lists. This is the one place the lists are expanded.
template <typename Fn>
void VisitTexts(TAppStrings& strings, Fn&& fn)
{
#define LANG_TEXT(field, english) fn(section, #field, QStringLiteral(english), rec.field);
#define LANG_TEXT_KEYED(field, key, english) fn(section, key, QStringLiteral(english), rec.field);
    {
        auto& rec = strings.Main;
        const char* section = "MAIN";
#include "lang/MainStrings.def"
    }
    {
        auto& rec = strings.Errors;
        const char* section = "Errors";
#include "lang/ErrorsStrings.def"
    }
    {
        auto& rec = strings.FileInfo;
        const char* section = "FileInfo";
#include "lang/FileInfoStrings.def"
    }
    {
        auto& rec = strings.Options;
        const char* section = "Options";
#include "lang/OptionsStrings.def"
    }
    {
        auto& rec = strings.Progress;
        const char* section = "Progress";
#include "lang/ProgressStrings.def"
    }
    {
        auto& rec = strings.About;
        const char* section = "About";
#include "lang/AboutStrings.def"
    }
    {
        auto& rec = strings.ToolsInfo;
        const char* section = "ToolsInfo";
#include "lang/ToolsInfoStrings.def"
    }
    {
        auto& rec = strings.DirectoryList;
        const char* section = "DirectoryList";
#include "lang/DirectoryListStrings.def"
    }
    {
        auto& rec = strings.CheckUpdate;
        const char* section = "CheckUpdate";
#include "lang/CheckUpdateStrings.def"
    }
#undef LANG_TEXT
#undef LANG_TEXT_KEYED
}

}  // namespace

TAppStrings::TAppStrings()
{
    SetEN();
}

void TAppStrings::SetEN()
{
    LanguageName = QStringLiteral("English");
    VisitTexts(*this, [](const char*, const char*, const QString& english, QString& text) { text = english; });
}

void TAppStrings::ForEachText(const std::function<void(const char*, const char*, QString&)>& fn)
{
    VisitTexts(*this, [&fn](const char* section, const char* key, const QString&, QString& text) {
        fn(section, key, text);
    });
}

void TAppStrings::Apply(const TLangFileReader& file)
{
    LanguageName = file.ReadString(QStringLiteral("INFO"), QStringLiteral("LangName_InEnglish"));
    // A present key replaces the text (an empty value blanks it); a missing
    // key keeps the current text.
    ForEachText([&file](const char* section, const char* key, QString& text) {
        if (auto value = file.Value(QLatin1String(section), QLatin1String(key)))
            text = *value;
    });
}

void TAppStrings::LoadFromBytes(const QByteArray& bytes)
{
    Apply(TLangFileReader(bytes));
}

void TAppStrings::LoadFromFile(const QString& fName)
{
    TLangFileReader file;
    if (!file.LoadFromFile(fName))
        return;
    Apply(file);
}

TAppStrings& Lang()
{
    static TAppStrings strings;
    return strings;
}
