#pragma once
// The steps of the start and close sequences that need no window.
#include "app/AppParams.h"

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
void PrepareAppParams(TAppParams& params, const QString& appDir);

// Creates ProfilesDir when missing (failure ignored). When the profiles live
// apart from the program (program folder not writable), the shipped profiles
// of appDir/profiles that the user folder lacks are copied there first time.
void PrepareProfilesDir(const TAppParams& params);

// The monospace font for the text areas, from the font families the system
// offers: "Fira Mono" 9, else "Consolas" 10, else "Courier New" 9, else the
// given system fixed-pitch family at 9 (the last choice when even that is empty
// is "Courier New" 9). Family names compare without regard to case.
TFontParams ChooseMonospaceFont(const QStringList& families, const QString& systemFixedFamily = {});
