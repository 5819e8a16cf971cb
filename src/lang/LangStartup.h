#pragma once
// Choosing the interface language at start-up and switching to a language
// file. Pure routines: the caller passes the language folder listing, the
// saved settings and the system language.
#include <QLocale>
#include <QString>
#include <QStringList>

class TAppStrings;

// Primary language number of a Windows locale identifier for a Qt language
// (Polish 21, German 7, English 9...). Languages that have no such number give
// 0; QLocale::C and QLocale::AnyLanguage (no language reported) give 9.
int PrimaryLanguageId(QLocale::Language language);

// The language file for a primary language number ("Polish.ini" for 21);
// "English.ini" for every number without a file of its own.
QString LangFileForPrimaryLanguage(int primaryLanguageId);
QString LangFileForLanguage(QLocale::Language language);

// The entry of listing (bare file names of the language folder) that names
// the file fileName: the exact name, otherwise the first name equal to it
// without regard to case. Empty when there is none, when fileName is empty or
// when it holds a folder part (a saved name can never reach outside the
// language folder).
QString FindLangFileName(const QStringList& listing, const QString& fileName);

// Bare names of the files (hidden ones included, no folders) directly in
// langDir, sorted by name without regard to case. Empty when the folder does
// not exist.
QStringList ListLangDir(const QString& langDir);

// Full path of the language file languageIni inside langDir (resolved as by
// FindLangFileName), or empty when the folder holds no such file.
QString ResolveLangFile(const QString& langDir, const QString& languageIni);

struct TLangChoice {
    // Bare name of the language file to load (an entry of the listing);
    // empty: load nothing, the interface stays English.
    QString FileName;
    // True when FileName is to become TAppParams.LanguageIni (first run with
    // the locale's file present).
    bool bSetLanguageIni = false;
};

// The start-up language. Not a first run: the file named in the settings
// (savedLanguageIni), when the folder holds it. First run: the file of the
// system language by the language-file table, when the folder holds it; its
// name then also becomes LanguageIni.
TLangChoice ChooseStartupLanguage(const QStringList& langDirListing, const QString& savedLanguageIni,
                                  bool bFirstRun, QLocale::Language systemLanguage);

// Switches the table to a language: English first, then the file on top (a
// missing key shows English, not the previous language). An empty or missing
// file leaves English.
void LoadLanguage(TAppStrings& strings, const QString& fullPath);
