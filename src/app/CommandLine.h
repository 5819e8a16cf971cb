#pragma once
// The program's command-line parameters. Switches are recognised in any letter
// case; values keep theirs. Path switches take effect only when the named
// file or folder exists; switches of any other form and names of files that
// do not exist are ignored silently.
#include "app/AppParams.h"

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
};

struct TRunParamAction {
    TRunParamActionKind Kind = rpaAddFile;
    QString Path;
    bool bValue = false;
};

// Reads the parameters (arguments as the process received them: the first
// one, the program, is skipped) into params.RunParams and the tool fields of
// params, and returns the actions for the caller to carry out in order.
// Touches nothing but params and reads the file system only to test names.
QList<TRunParamAction> ParseRunParams(const QStringList& arguments, TAppParams& params);
