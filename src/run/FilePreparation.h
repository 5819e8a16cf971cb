#pragma once
// The steps that make a file of a run ready to convert, in the order of the
// list (so that output names are claimed race-free even when conversions
// run side by side): the output name by the existing-output rule (skip,
// rename, overwrite; an incomplete existing output is converted again), the
// output folder, then the temporary name and the ffmpeg arguments. Each
// step says whether the file goes on, is skipped, or ends the run (with the
// message); the notes it made for the error log are taken by the caller.
#include "encoding/OutputName.h"
#include "run/RunContext.h"

#include <QString>
#include <QStringList>

class TOutputNameClaims;
struct TAppParams;
struct TEncoderControls;
struct TEncoderList;
struct TRowChapter;

// What every file of one run is prepared with (owned by the run job).
struct TFilePreparationEnv {
    const TEncoderControls* Controls = nullptr;
    TAppParams* Params = nullptr;
    const TEncoderList* Encoders = nullptr;
    const TOutputFolders* Folders = nullptr;
    TOutputNameClaims* Claims = nullptr;
    QString FFprobe;              // reads existing outputs under "Skip" (empty: none)
    bool bCheckOutputs = true;
    bool bBatch = false;          // a script: no temporary names, nothing moved
};

struct TPrepareStep {
    enum TKind { Go, Skip, End };
    TKind Kind = Go;
    QString Message;              // End: why the run ends
};

class TFilePreparation {
public:
    explicit TFilePreparation(const TFilePreparationEnv& Env) : m_Env(Env) {}

    // The output's name, claimed for the row (Ctx.OutFile, Status, StatusCode,
    // bReplaceOutput).
    TPrepareStep ClaimOutputName(TRunContext& Ctx, const TRowChapter& Chapter);
    // Creates the output's folder.
    TPrepareStep MakeOutputFolder(const TRunContext& Ctx) const;
    // The temporary name and the arguments (Ctx.EP, DurationSec,
    // bTwoPassRun); a chapter with nothing in it is skipped.
    TPrepareStep BuildCommands(TRunContext& Ctx, const TRowChapter& Chapter);
    // The notes the steps made since the last call.
    QStringList TakeNotes();

private:
    bool ExistingOutputIsIncomplete(const TRunContext& Ctx, const QString& OutFile, const TRowChapter& Chapter);

    TFilePreparationEnv m_Env;
    QStringList m_Notes;
};
