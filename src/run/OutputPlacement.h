#pragma once
// Where an output lives before and after it is finished.
//
// ffmpeg never writes under the output's name: it writes a hidden file beside
// it, "." + name (cut to a valid length) + "-" + a short hash of the name +
// ".vexlor-" + the id of the writing process + ".part". A run uses its own
// process id; a script or job line uses its shell's ("$$"). Only a finished
// output gets its name (see MoveIntoPlace); an output that is finished but
// fails its check is kept under a marked name ("movie.incomplete.mp4") so
// that the "Skip" rule never takes it for a finished file.
//
// A temporary file whose writer is gone (a killed run or script) is stale:
// it is removed the next time its output is made, and any temporary file of
// any output left in a folder for more than a day is removed when a run
// writes into that folder.
#include <QString>

// The hidden temporary name's start for OutFile: "<folder>/.<name>-<hash>.vexlor-"
// (the folder included); the writer's id and ".part" follow.
QString TempOutputPrefix(const QString& OutFile);
// The temporary name a process with id WriterId uses for OutFile.
QString TempOutputName(const QString& OutFile, qint64 WriterId);
// ".part": the end of every temporary output name.
QString TempOutputSuffix();

// Removes the temporary files of OutFile whose writer is no longer running
// (or whose id cannot be read), and every temporary output file in OutFile's
// folder older than MaxAgeSecs. The calling process's own files of OutFile
// are removed too (a new conversion of OutFile starts). Returns the count
// removed.
int RemoveStaleTempOutputs(const QString& OutFile, qint64 MaxAgeSecs = 24 * 3600);

// The name a finished output that failed its check is kept under: ".incomplete"
// before the extension ("a/movie.mp4" -> "a/movie.incomplete.mp4").
QString IncompleteOutputName(const QString& OutFile);

class TOutputNameClaims;
struct TEncodingParams;
struct TVideoFileInfo;

// Where a finished output ended up.
struct TPlacedOutput {
    bool bPlaced = false;  // TempOut now has FinalName
    QString FinalName;     // OutFile, or the next free number when another program took OutFile meanwhile
    QString ErrorText;     // why it could not be placed
};

// Gives the finished TempOut its name OutFile (bReplace: over an existing
// file). When a file appeared under OutFile meanwhile, the output takes the
// next free number (claimed in Claims) and theirs is left alone.
TPlacedOutput PlaceFinishedOutput(const QString& TempOut, const QString& OutFile, bool bReplace,
                                  TOutputNameClaims& Claims);

// Why an existing output is not finished (shorter than Ep asks of Source, or
// unreadable), checked from its headers with libmediainfo or ffprobe; empty
// when it is finished, when its length is not known or when no tool can
// read it.
QString ExistingOutputProblem(const TEncodingParams& Ep, const TVideoFileInfo& Source, const QString& OutFile,
                              const QString& FFprobe, const QString& MediaInfoDll);

// Removes a run's folder of two-pass statistics with whatever an encoder
// left in it.
void RemovePassLogFolder(const QString& LogDir);
