#pragma once
// Where the converted file of one file-list row goes and what it is called:
// the output folder (beside the input, a system folder, a folder the user
// typed, or what the command line gave), the extension, the chapter suffix of
// a chapter row, the cleaning of the name, and the rule for an output that
// exists already (rename, overwrite or skip).
//
// Paths may come with either separator; results use the platform's native
// separators.
#include <QString>

#include "config/RunParams.h"
#include "encoding/OutputNameClaims.h"
#include "encoding/RowChapter.h"

struct TEncoderControls;

// The user's standard folders offered as output folders.
struct TOutputFolders {
    QString Desktop;
    QString Videos;     // "My Videos"
    QString Documents;  // "My Documents"
};

// The folders as the system names them.
TOutputFolders SystemOutputFolders();

// What GetOutputFileName decided.
struct TOutputNameResult {
    // The output file. Empty only when the run must stop (sErr then holds
    // the message). With bSkip it is still the (existing) name.
    QString FileName;
    // The row's status after a successful conversion: the status passed in
    // (normally "Done"), "OK - Renamed", "OK - Overwritten" or "Skipped".
    QString sStatus;
    // Empty; OutputSkipMarker ("skip") when the row is skipped; otherwise a
    // message that is shown before the whole run ends.
    QString sErr;
    bool bSkip = false;         // an output exists and the rule says skip
    bool bRenamed = false;      // an output existed; a numbered name was chosen
    bool bOverwritten = false;  // an output exists and will be replaced
    // The name that was found was the input file itself (overwrite rule): a
    // numbered name was chosen instead, so the input is never replaced. (A
    // folder of that name likewise gets a numbered name.) sStatus is still
    // "OK - Overwritten", as the rule chosen was overwrite.
    bool bWasInputFile = false;
    // The command-line output folder could not be created (and Silent < 2):
    // after showing sErr the caller closes the main window.
    bool bCloseMainWindow = false;
};

// The sErr value of a skipped row.
inline const QString OutputSkipMarker = QStringLiteral("skip");

// The output file of one row.
//   fullFileName  the row's input file (file and chapter rows alike)
//   chapter       the row's chapter data; IsChapter marks a chapter row
//   ext           the output extension with its dot (GetExt(true)); may be empty
//   controls      reads cbOutDirMode, cbOutDir (text) and cbOutputExists
//   run           the command-line fields bAutoConvert, OutFile, OutDir,
//                 Silent, Overwrite and bOverwriteParams
//   folders       the standard folders of the output modes 1 to 3
//   status        the status kept when nothing else applies; empty means the
//                 string table's "Done"
//   claims        (optional) the inputs of the run's checked rows and the
//                 outputs given to its earlier rows: a claimed output counts
//                 as existing, and the overwrite rule never replaces a
//                 claimed output or a checked row's input (a numbered name,
//                 "OK - Renamed", as for the row's own input). The caller
//                 adds the result to the claims.
// The command-line output folder is created here (with its parents); other
// output folders are left to the caller. The messages come from Lang().
TOutputNameResult GetOutputFileName(const QString& fullFileName, const TRowChapter& chapter, const QString& ext,
                                    const TEncoderControls& controls, const TRunParams& run,
                                    const TOutputFolders& folders, const QString& status = QString(),
                                    const TOutputNameClaims* claims = nullptr);

// Cleans the file-name part of a path: double quotes become apostrophes and
// ? * : / \ < > | become "_" (the folder part is kept as it is). A name too
// long for the file system (more than 255 bytes in UTF-8) is shortened before
// its extension, leaving room for the numbered suffix of the rename rule.
void ProcessFileName(QString& fileName);

// name when nothing of that name exists; otherwise the first free name of
// the form <name without extension><sep><i zero-padded to digits><extension>
// for i = 1 .. 100000; empty when all of them exist. Any entry (file, folder,
// link, even a broken link) counts as existing, and so does an output in
// claims. The name before the number is shortened when the numbered name
// would exceed 255 bytes.
QString UniqueFileName(const QString& name, const QString& sep, int digits);
QString UniqueFileName(const QString& name, const QString& sep, int digits, const TOutputNameClaims* claims);

// True when both paths name the same existing file: the same canonical path
// (case-sensitive on Linux), or, where the system has them, the same device
// and inode (hard links, case-insensitive mounts).
bool IsSameFile(const QString& a, const QString& b);
