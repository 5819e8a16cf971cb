#pragma once
// The --plan switch: "vexlor [switches] --plan FILE..." prints the stream
// plan of each file (what every stream becomes: copied, converted or left
// out, and why) with the encoder settings a run would use (the previous
// run's, then -profile= and the other switches), and converts nothing. It is
// handled before the program starts its windows.
#include <QString>
#include <QStringList>

#include <cstdio>

// True when the arguments (program first) hold --plan (any letter case).
bool HasPlanSwitch(const QStringList& Args);

// Prints, for every file named, its name and the plan's lines to Out, and
// returns 0; 1 when a name cannot be taken, a file cannot be read as media, a
// profile cannot be loaded or ffmpeg is missing (one line each on Err, the
// other files are still printed). AppDir: where the tools and data are
// searched from (empty: the program's folder).
int RunPlanSwitch(const QStringList& Args, FILE* Out, FILE* Err, const QString& AppDir = QString());

// For main(): runs --plan under a QCoreApplication of its own when asked and
// returns the exit code; otherwise returns -1 and nothing was done.
int RunPlanSwitchIfAsked(int argc, char* argv[]);
