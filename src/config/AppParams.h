#pragma once
#include "config/ListFileRec.h"
#include "config/RunParams.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// How deeply files are analysed when they are added to the list.
enum TFileAnalysis { faNone, faQuick, faFull };

// Colours of the (unused) panel profile; 32-bit values, red in the lowest byte.
struct TPanelProfileInfo {
    quint32 ColorPanelBackground = 0;
    quint32 ColorItem = 0;
    quint32 ColorItemFocused = 0;
    quint32 ColorFont = 0;
};

// A font by name and point size.
struct TFontParams {
    QString Name;
    int Size = 0;
};

// Builds a colour value with red in the lowest byte.
constexpr quint32 RgbColor(quint32 red, quint32 green, quint32 blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

inline constexpr int MaxJobs = 8;

// A number of simultaneous conversions as text ("Auto" or 0: automatic;
// 1..MaxJobs); false for anything else (Jobs untouched).
bool JobsFromText(const QString& Text, int& Jobs);

// Application-wide folders, tool paths, file names, colours and options.
// Paths carry no trailing separator.
struct TAppParams {
    // A conversion whose ffmpeg prints nothing for this long is ended and
    // fails ("no progress"); 0 turns the watchdog off.
    int NoProgressTimeoutSec = 120;
    // Conversions run side by side: 0 automatic (from the cores and the
    // settings), else 1..MaxJobs.
    int Jobs = 0;
    bool DeleteIncomplete = false;
    QString LanguageIni;      // file name (no folder) of the language file in LangDir
    QString ffmpeg;           // full path of ffmpeg, empty when none was found
    QString ffplay;
    QString ffprobe;
    QString MediaInfoDll;     // path (or soname) of the MediaInfo library
    QString ToolsDir;
    QString LangDir;
    QString DataDir;
    QString StylesDir;
    QString DirListFile;
    QString LastDir;
    QString IniName;          // the settings file
    QString LnkShortName;
    QString FourccTagsFile;
    QString AudioBitratesTxt;
    QString AudioBitratesHtml;
    QString ResolutionTxt;
    QString FileNamePrefixTxt;
    QString FileNameSuffixTxt;
    QString RotateTxt;
    QString ProfilesDir;
    QString LastProfileFile;  // encoder settings of the previous run
    quint32 ColorProgressDark = 0;
    quint32 ColorProgressLight = 0;
    quint32 ColorOK = 0;
    quint32 ColorError = 0;
    bool DragAcceptDirectories = false;
    TPanelProfileInfo PanelProfile;
    QString BatPreview;       // script written for a preview; deleted at shutdown
    TRunParams RunParams;
    bool AcceptAllMediaFiles = false;
    int ProgressPercentRounding = 0;
    bool OpenFileAfterIconClick = false;
    TFileAnalysis FileAnalysis = faNone;
    QString StyleName;
    bool SplitChapters = false;
    TFontParams MonospaceFont;
    QString ListFile_Directories;  // the output folder list file
    QList<TListFileRec> ArrListOutputDirectories;
    bool ScrollProgressToBottom = false;
    // A desktop notification when a conversion run ends while no window of
    // the program is active (settings key "RunEndNotification").
    bool RunEndNotification = true;
    // The list of the last session comes back at the start without asking
    // (settings key "RestoreLastList"; off: the status bar offers it).
    bool RestoreLastList = false;
    // Where the list is kept between sessions (in the user's data folder).
    QString LastListFile;
    // The program folder (kept here so that routines can take the record
    // instead of reading a global). The tools search starts from it.
    QString AppDir;
    // The folder of the shipped, read-only data: lang, styles, data and the
    // shipped profiles (see ShippedDataDir).
    QString ShareDir;
    // The shipped profiles (ShareDir/profiles); the profile list offers them
    // beside the user's own in ProfilesDir. Equal to ProfilesDir when the
    // program keeps its files beside itself.
    QString ShippedProfilesDir;
};

// The program folder (where the executable lives) without a trailing separator.
QString ProgramDir();

// The folder of the shipped data for a program in appDir. A program that
// carries any of the folders "lang", "styles", "data" or "profiles" beside
// itself (a build tree, a portable copy) uses appDir. An installed program,
// one in a folder named "bin", uses "../share/vexlor" beside that folder
// (whether or not it exists: start-up reports a missing one). Anything else
// uses appDir.
QString ShippedDataDir(const QString& appDir);

// The folder for the files the program writes (settings, profiles, lists):
// appDir when it can be written, else the user's application data folder.
QString WritableDataDir(const QString& appDir);

// Where the files the program writes go.
struct TUserFolders {
    QString Config;  // the settings file
    QString Data;    // profiles, the previous-run profile, list files
};

// Beside the program (appDir for both) when the program keeps its data
// beside itself (shareDir equal to appDir) and appDir can be written;
// otherwise the user's XDG folders: the application's folder in the config
// home (XDG_CONFIG_HOME, ~/.config) and in the data home (XDG_DATA_HOME,
// ~/.local/share). An installed program never writes beside itself, also
// when run by an administrator who could.
TUserFolders UserFolders(const QString& appDir, const QString& shareDir);

// Resets params and sets every default, deriving the shipped folders from
// ShippedDataDir(appDir) and the written files from UserFolders. The tool
// fields get their tools-folder defaults; the tool search is separate.
void InitAppParams(TAppParams& params, const QString& appDir);

// The one record of the process. Initialised from the program folder on first use.
TAppParams& AppParams();
