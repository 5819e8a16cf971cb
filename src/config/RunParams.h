#pragma once
#include <QString>

// What happens when an output file already exists.
enum TOverwriteParams { opRename, opOverwrite, opSkip };

// Run parameters given on the command line.
struct TRunParams {
    bool bAutoConvert = false;      // convert the checked files at start-up
    bool bAutoClose = false;        // close the program after that conversion
    TOverwriteParams Overwrite = opRename;
    bool bOverwriteParams = false;  // Overwrite was given on the command line
    bool bJobsParams = false;       // a valid -jobs was given on the command line
    QString OutFile;                // output file name for an automatic conversion
    QString OutDir;                 // output folder for an automatic conversion
    int Silent = 0;                 // 0 normal, 1 no progress window, 2 also no error window
    bool bSaveHtml = true;
    // Unattended use: write the conversion script for the checked rows to
    // this file instead of converting, then close. Empty when not requested.
    QString SaveBatFile;
};
