#pragma once
// The steps of the start and close sequences that need no window.
#include "config/AppParams.h"

#include <QString>
#include <QStringList>

// True when this looks like the first run: the settings file does not exist,
// or its [MAIN] "Left" reads as 0 (any other number, or none, reads as true).
bool CheckIniFile(const QString& iniName);

// A new per-run temporary folder name: <temp>/Vexlor_<date-time stamp with ms>.
// The folder itself is not created.
QString GetLogDirName();

// The preview script in the temporary folder: "vexlor_preview.sh" on Linux,
// "vexlor_preview.bat" on Windows.
QString GetPreviewBatName();

// Start-up steps that fill the parameter record: defaults from appDir, then
// the tool search for ffmpeg, ffplay, ffprobe and MediaInfo in that order,
// then the progress scroll flag, the style name and the preview script name.
// Shipped folders that cannot be read are named on standard error
// (UnreadableShippedFolders); the program goes on with its built-in
// defaults for them.
void PrepareAppParams(TAppParams& params, const QString& appDir);

// The shipped folders the program cannot read. An installed program (its
// shipped data apart from the program folder) expects ShareDir and its
// "lang", "styles", "data" and "profiles" folders: a missing ShareDir is
// reported alone, else each folder that is missing or cannot be listed. A
// program with its data beside itself reports only folders that exist but
// cannot be listed (a missing one there just means nothing is shipped).
QStringList UnreadableShippedFolders(const TAppParams& params);

// The line start-up prints for one such folder.
QString UnreadableFolderMessage(const QString& folder);

// Creates ProfilesDir when missing (failure ignored). Shipped profiles are
// not copied: the profile list reads them from ShippedProfilesDir.
void PrepareProfilesDir(const TAppParams& params);

// The monospace font for the text areas, from the font families the system
// offers: "Fira Mono" 9, else "Consolas" 10, else "Courier New" 9, else the
// given system fixed-pitch family at 9 (the last choice when even that is empty
// is "Courier New" 9). Family names compare without regard to case.
TFontParams ChooseMonospaceFont(const QStringList& families, const QString& systemFixedFamily = {});
