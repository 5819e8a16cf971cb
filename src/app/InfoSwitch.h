#pragma once
// The --info FILE switch: prints the file information report of FILE (the
// text the file information window saves) to standard output, without any
// window. It is handled before the program starts its windows.
#include <QString>
#include <QStringList>

#include <cstdio>

// The file named after "--info" (any letter case of the switch), or a null
// text when the switch is absent. "--info" as the last argument gives an
// empty (non-null) text. Args are the program's arguments, program first.
QString InfoSwitchFile(const QStringList& Args);

// Prints the report of FileName to Out (lines ended by the platform's line
// end) and returns 0. A missing file, a file ffmpeg cannot read as media or a
// missing ffmpeg: one line to Err, returns 1. The tools are searched as at
// start-up from AppDir (empty: the program's folder).
int RunInfoSwitch(const QString& FileName, FILE* Out, FILE* Err, const QString& AppDir = QString());

// For main(): when the arguments hold --info, runs it under a
// QCoreApplication of its own and returns the exit code; otherwise returns
// -1 and nothing was done.
int RunInfoSwitchIfAsked(int argc, char* argv[]);
