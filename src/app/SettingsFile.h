#pragma once
// The application settings file: sections [MAIN] and [PROGRESS]. Loading and
// saving work on plain records; the windows fill the records from their
// controls before saving and apply them after loading. Keys the program does
// not write (for example hand-added "ffmpeg" or "EscExit") stay in the file.
#include "config/AppParams.h"
#include "encoding/EncoderControls.h"
#include "config/WebAddresses.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

class TIniFile;

// Number of file-list columns kept in the settings file, and their names in
// the order the keys are read and written.
inline constexpr int kSettingsColumnCount = 37;
const QStringList& SettingsColumnNames();
// Index of a column name in SettingsColumnNames(), -1 when unknown.
int SettingsColumnIndex(const QString& name);

// Total number of columns of the file grid (the settings columns plus the
// two hidden ones); column positions are clamped to 0 .. this - 2.
inline constexpr int kGridColumnCount = 39;

// Number of items of the output folder mode box (TOutDirModeIndex).
inline constexpr int kOutDirModeCount = 5;

struct TGridColumnSettings {
    int Width = 0;
    int Position = 0;
    bool Visible = true;
};

// The main window's part of the settings file. Before loading, the caller
// fills it with the current state: a missing key keeps that value.
struct TMainWindowSettings {
    bool EscExit = false;                 // enables the Esc command (read only)
    bool fpOutputExpanded = true;
    bool fpProfileExpanded = true;
    bool fpVideoExpanded = true;
    bool fpAudioExpanded = true;
    bool fpAdditionalExpanded = true;
    int Left = 0;
    int Top = 0;
    int Width = 1045;
    int Height = 676;
    bool Maximized = false;
    bool RightPanelCollapsed = false;
    int cbOutputExists = 0;               // selected item; taken as it is
    int cbAfterConversion = 0;            // selected item; taken as it is
    int OutDirMode = odmTheSame;          // TOutDirModeIndex
    QString OutDir;                       // text of the output folder box
    bool KeepFileDates = false;           // check box "keep the dates"
    bool FastStart = true;                // MP4 index before the media data ("Optimise for streaming")
    bool SaveHtml = false;                // check box "save HTML"
    int OutputExtIndex = 0;               // set by loading: 0 ".mp4", 1 ".m4v"
    QString OutputExt = QStringLiteral(".mp4");  // box text, written on save
    bool GridLines = true;
    bool RowIndicator = false;
    bool GridFooter = false;
    bool AllowRowMoving = false;
    bool AllowColumnMoving = false;
    int RowHeight = 20;
    QString ListFontName;
    int ListFontSize = 9;
    int HeaderHeight = 22;                // derived from ListFontSize when loading
    QString LastDir;                      // initial folder of the file dialogs
    std::array<TGridColumnSettings, kSettingsColumnCount> Columns{};
    TWebAddresses Web;                    // read only: "UpdateUrl", "DownloadUrl", "HomePageUrl" ...
};

// The progress window's part ([PROGRESS]). AutoScrollMemoToBottom lives in
// TAppParams::ScrollProgressToBottom.
struct TProgressSettings {
    bool DontShowEncoderOutput = false;
    bool CloseAfterConversion = false;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// Everything SaveSettingsToIni writes besides the TAppParams fields.
struct TSettingsFile {
    TMainWindowSettings Main;
    TProgressSettings Progress;
    bool bProgressWindowExists = true;   // [PROGRESS] is written only then
    bool bStyleManagerExists = true;     // "StyleName" is written only then
};

// Reads [MAIN] into main and params. screen is the size of the screen the
// window is placed on (for the position checks). Tool paths that name no
// existing file are searched again (FindFFmpeg and its siblings). The
// caller then loads the language file params.LanguageIni and applies
// params.StyleName. False (and nothing changed) when the file does not exist.
// Temporary files left beside it by an interrupted save are removed first
// (RemoveStaleSettingsTemps); what ReadMainSettings finds wrong is printed on
// standard error, one line each.
bool LoadSettingsFromIni(const QString& iniName, TMainWindowSettings& main, TAppParams& params,
                         const QSize& screen);
// problems, when given, receives one line per value that was not taken
// (see ReadWebAddresses).
void ReadMainSettings(const TIniFile& ini, TMainWindowSettings& main, TAppParams& params,
                      const QSize& screen, QStringList* problems = nullptr);

// Reads the web address keys of [MAIN] ("HomePageUrl", "UpdateUrl",
// "DownloadUrl", "DonationUrl", "FacebookUrl", "TwitterUrl", "FFmpegUrl",
// "MediaInfoUrl"); a key that is missing or empty keeps the current value, and
// so does one that holds no http(s) address, which is then named in problems
// (when given): "UpdateUrl=ftp://x is not an http or https address; ADDRESS
// is used", the value printable.
void ReadWebAddresses(const TIniFile& ini, TWebAddresses& web, QStringList* problems = nullptr);

// Removes the temporary files an interrupted save left beside iniName
// (".Vexlor.ini.tmp-*", see support/SafeFileWrite.h) that are older than ten
// minutes (younger ones may belong to a save in progress in another
// instance). Returns how many were removed.
int RemoveStaleSettingsTemps(const QString& iniName);

// True for an existing settings file that is read-only: not writable by this
// process, or without its owner's write permission.
bool IsReadOnlySettingsFile(const QString& iniName);

// Reads [PROGRESS]: the options, the size (the position is not read) and the
// auto-scroll flag. False when the file does not exist.
bool LoadProgressSettings(const QString& iniName, TProgressSettings& progress, TAppParams& params);
void ReadProgressSettings(const TIniFile& ini, TProgressSettings& progress, TAppParams& params);

// Rewrites the settings file, keeping the keys it does not write. The caller
// sets params.StyleName to the active style and main.LastDir to the file
// dialog's folder first. False when the file cannot be written or an existing
// file cannot be read (the file on disk is then unchanged; errorText, when
// given, says why). A read-only settings file is the user's choice: it is left
// as it is, the first such save of the process says on standard error that
// settings are not saved, and the result is true.
bool SaveSettingsToIni(const QString& iniName, const TSettingsFile& settings, const TAppParams& params,
                       QString* errorText = nullptr);
void WriteSettings(TIniFile& ini, const TSettingsFile& settings, const TAppParams& params);

// The words of the output folder mode and the file analysis as the file
// writes them, and back.
int OutDirModeFromText(const QString& text);
QString OutDirModeToText(int mode);
TFileAnalysis FileAnalysisFromText(const QString& text);
QString FileAnalysisToText(TFileAnalysis analysis);
