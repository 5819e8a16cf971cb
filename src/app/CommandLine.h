#pragma once
// The program's command-line parameters. Switches are recognised in any letter
// case; values keep theirs. Path switches take effect only when the named
// file or folder exists. A name that is no switch is a file, a folder or a
// file list to add; one that cannot be taken (missing, not a regular file,
// over the path limit, not valid UTF-8) and a profile that cannot be found
// become actions that say why, for the caller to report; an automatic run
// does not start after a profile that could not be loaded. A name that is not
// valid UTF-8 reaches the parser with its bytes kept (support/RawNames.h);
// the lines for the caller show it, and every other name, with control
// characters escaped (support/PrintableText.h).
#include "config/AppParams.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the command line asks of the windows, in the order given.
enum TRunParamActionKind {
    rpaSetDefaultEncoderSettings,  // -profile=default
    rpaLoadProfile,                // -profile=NAME: Path is the profile file
    rpaSetSaveHtml,                // -html...: bValue is the new state of "save HTML"
    rpaLoadFileList,               // a ".lst" file: Path
    rpaAddFile,                    // any other existing file: Path, added checked
    rpaAddRawNamedFile,            // an existing file whose name is not valid UTF-8: Path (escaped bytes), added through an alias
    rpaAddFolder,                  // an existing folder: Path, added as a dropped folder is
    rpaNotTaken,                   // a name that cannot be added: Path as given, Reason
    rpaBadProfile,                 // -profile=NAME naming no profile, or a file that is none: Path as given, Reason
    rpaToolIgnored,                // -ffmpeg=, -ffplay=, -mediainfo=, -tools= naming nothing usable: Path = the switch as given, Reason
};

struct TRunParamAction {
    TRunParamActionKind Kind = rpaAddFile;
    QString Path;
    bool bValue = false;
    QString Reason;  // rpaNotTaken, rpaBadProfile, rpaToolIgnored: why, in a few words ("no such file or folder")
};

// The line on standard error for a tool switch that names nothing usable:
// "Vexlor: ignored: -ffmpeg=PATH: REASON" (the tool found otherwise is used).
QString ToolIgnoredLine(const QString& Switch, const QString& Reason);

// The one line on standard error for an input that was not taken:
// "Vexlor: not added: NAME: REASON" (NAME printable, see above).
QString NotTakenLine(const QString& Name, const QString& Reason);
// The line for a profile that was not loaded:
// "Vexlor: profile not loaded: NAME: REASON".
QString BadProfileLine(const QString& Name, const QString& Reason);

// Why an existing-or-not name cannot be added as a file or folder; empty when
// it names a regular file or a folder. Asks the file system (stat) so that
// missing files, FIFOs and devices, permission errors and names over the
// system's length limit are told apart.
QString WhyNotAFileOrFolder(const QString& Name);

// The lines to print for a file list named on the command line: one when the
// list cannot be read, else one per entry that names no regular file (a
// missing file, a FIFO, a folder...). Entries that name files are left to
// the list.
QStringList ListFileProblemLines(const QString& LstFile);

// Requests answered before any window or platform exists.
enum TEarlyRequest {
    erNone,
    erHelp,     // -h, --help (any letter case, anywhere on the line)
    erVersion,  // --version
};
TEarlyRequest EarlyRequestOf(const QStringList& Arguments);

// The text of --help: every switch with one line each.
QString CommandLineHelpText();
// The text of --version: "Vexlor 1.2".
QString VersionText();

// Reads the parameters (arguments as the process received them: the first
// one, the program, is skipped) into params.RunParams and the tool fields of
// params, and returns the actions for the caller to carry out in order.
// Touches nothing but params and reads the file system only to test names
// (and a named profile: whether it reads as one).
QList<TRunParamAction> ParseRunParams(const QStringList& arguments, TAppParams& params);
