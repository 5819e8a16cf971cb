#pragma once
// Choosing the interface language at start-up and switching to a language
// file. Pure routines: the caller passes the language folder listing, the
// saved settings and the system language.
#include <QLocale>
#include <QString>
#include <QByteArray>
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

// What loading a language file found.
struct TLangLoadReport {
    QString FileName;          // the file asked for (full path)
    bool bRead = false;        // it existed and could be read
    int KnownKeys = 0;         // keys of the table the file gave
    int MissingKeys = 0;       // keys of the table it lacks (English shown for them)
    QStringList UnknownKeys;   // "Section/Key" of entries the table does not know ([INFO] aside)
    bool bFellBackToEnglish = false;  // read, but it gave no text of the table: English kept
};

// Switches the table to a language: English first, then the file on top (a
// missing key shows English, not the previous language). An empty or missing
// file leaves English. A file that gives no key of the table at all (garbled,
// not a language file) leaves English too, LanguageName included. A file in
// UTF-16 without a byte-order mark is recognised by its zero bytes and read
// as UTF-16.
TLangLoadReport LoadLanguage(TAppStrings& strings, const QString& fullPath);

// One line for standard error describing what was wrong with a loaded file
// (no texts, unknown keys, missing keys); empty when nothing was wrong or the
// file did not exist (a missing file is silent).
QString LangLoadProblem(const TLangLoadReport& report);

// The bytes of a language file ready for the reader: a file in UTF-16
// without a byte-order mark (every second byte zero in its first line) gets
// the mark it lacks; every other file is returned as it is.
QByteArray WithUtf16MarkIfMissing(const QByteArray& bytes);
