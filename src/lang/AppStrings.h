#pragma once
// The string table: every text the interface shows, grouped per window.
// The built-in English texts come from SetEN; a language file can replace any
// subset of them (LoadFromFile). One instance lives for the whole process and
// is reached through Lang().
//
// The field list of each record lives once, in its .def file:
//   LANG_TEXT(Field, "English")                    key in the file == field name
//   LANG_TEXT_KEYED(Field, "KeyInFile", "English") key in the file differs
// Those lists expand into the record fields, SetEN and the language-file lookup.
#include <QByteArray>
#include <QString>

#include <functional>

#include "lang/LangText.h"

class TLangFileReader;

#define LANG_TEXT(field, english) QString field;
#define LANG_TEXT_KEYED(field, key, english) QString field;

// Main window, its menus, lists and messages, and texts shared by several
// windows (Yes, No, Auto, Close, Error...). Section [MAIN].
struct TMainModuleStrings {
#include "lang/MainStrings.def"
};

// Error log window. Section [Errors].
struct TErrorsModuleStrings {
#include "lang/ErrorsStrings.def"
};

// File information window and its text report. Section [FileInfo].
struct TFileInfoModuleStrings {
#include "lang/FileInfoStrings.def"
};

// Options window. Section [Options].
struct TOptionsModuleStrings {
#include "lang/OptionsStrings.def"
};

// Conversion progress window. Section [Progress].
struct TProgressModuleStrings {
#include "lang/ProgressStrings.def"
};

// About window. Section [About].
struct TAboutModuleStrings {
#include "lang/AboutStrings.def"
};

// Tools information window. Section [ToolsInfo].
struct TToolsInfoModuleStrings {
#include "lang/ToolsInfoStrings.def"
};

// Output directory list editor. Section [DirectoryList].
struct TDirectoryListModuleStrings {
#include "lang/DirectoryListStrings.def"
};

// Update check window. Section [CheckUpdate].
struct TCheckUpdateModuleStrings {
#include "lang/CheckUpdateStrings.def"
};

#undef LANG_TEXT
#undef LANG_TEXT_KEYED

class TAppStrings {
public:
    // The table starts with the English texts.
    TAppStrings();

    // Every text back to its English default and LanguageName to "English".
    // Nothing is read from disk.
    void SetEN();

    // Overlays the texts of the language file fName (full path) on the current
    // contents. A file that does not exist (or cannot be read) changes nothing.
    // Otherwise LanguageName becomes [INFO] LangName_InEnglish (empty when
    // missing), every key present replaces its text (an empty value blanks it)
    // and every missing key keeps the current text. It does not reset the
    // table first: to switch languages call SetEN before it.
    void LoadFromFile(const QString& fName);
    // The same overlay from the raw bytes of a language file.
    void LoadFromBytes(const QByteArray& bytes);
    // The same overlay from an already parsed language file.
    void Apply(const TLangFileReader& file);

    // Calls fn for every text of the table with its section and key as they
    // are written in a language file, in the order of the key lists.
    void ForEachText(const std::function<void(const char* section, const char* key, QString& text)>& fn);

    TMainModuleStrings Main;
    TErrorsModuleStrings Errors;
    TFileInfoModuleStrings FileInfo;
    TOptionsModuleStrings Options;
    TProgressModuleStrings Progress;
    TAboutModuleStrings About;
    TToolsInfoModuleStrings ToolsInfo;
    TDirectoryListModuleStrings DirectoryList;
    TCheckUpdateModuleStrings CheckUpdate;
    // English name of the loaded language ("English" until a file gives another).
    QString LanguageName;
};

// The process-wide string table.
TAppStrings& Lang();
