#include "run/FilePreparation.h"

#include "config/AppParams.h"
#include "encoding/CodecChoice.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncodingAssembly.h"
#include "encoding/OutputNameClaims.h"
#include "encoding/RowChapter.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "run/OutputPlacement.h"
#include "support/SafeFileWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

TPrepareStep EndWith(const QString& Message)
{
    return {TPrepareStep::End, Message};
}

// A chapter row whose range holds nothing: no length (a chapter mark at the
// very end, two marks at one time) or a start at or after the end of the
// file (a chapter list longer than the file). ffmpeg would write no packet.
bool ChapterRangeIsEmpty(const TRunContext& Ctx)
{
    if (Ctx.EP.DurationMs == 0)
        return true;
    return Ctx.VFI.Duration > 0 && Ctx.EP.StartOffsetMs >= qint64(Ctx.VFI.Duration);
}

}  // namespace

QStringList TFilePreparation::TakeNotes()
{
    QStringList notes;
    notes.swap(m_Notes);
    return notes;
}

TPrepareStep TFilePreparation::ClaimOutputName(TRunContext& Ctx, const TRowChapter& Chapter)
{
    const TAppStrings& lang = Lang();
    const TEncoderControls& c = *m_Env.Controls;
    const TOutputNameResult name = GetOutputFileName(Ctx.Input, Chapter, GetExt(c, true), c, m_Env.Params->RunParams,
                                                     *m_Env.Folders, TextOr(lang.Main.Done, "Done"), m_Env.Claims);
    Ctx.Status = name.sStatus;
    Ctx.StatusCode = name.bRenamed ? TRowStatus::Renamed : name.bOverwritten ? TRowStatus::Overwritten
                                                                              : TRowStatus::Done;
    bool bRedo = false;
    if (name.bSkip || name.sErr == OutputSkipMarker) {
        // The name stays this row's: a later row with the same name gets a
        // number instead of being skipped for this row's file.
        if (!name.FileName.isEmpty())
            m_Env.Claims->AddOutput(name.FileName);
        if (name.FileName.isEmpty() || !ExistingOutputIsIncomplete(Ctx, name.FileName, Chapter))
            return {TPrepareStep::Skip, QString()};
        Ctx.Status = TextOr(lang.Main.ConvertedAgain, "Done - converted again (the old output was incomplete)");
        Ctx.StatusCode = TRowStatus::Overwritten;
        // The old file is kept under the marked name, so that nothing is
        // lost even when it was not ours (a script only writes the commands).
        bRedo = m_Env.bBatch || MoveIntoPlace(name.FileName, IncompleteOutputName(name.FileName), true)
                                    != TPlaceResult::Placed;
    } else if (!name.sErr.isEmpty() || name.FileName.isEmpty()) {
        return EndWith(name.sErr);
    }
    Ctx.OutFile = name.FileName;
    Ctx.bReplaceOutput = name.bOverwritten || bRedo;
    m_Env.Claims->AddOutput(Ctx.OutFile);
    return {};
}

TPrepareStep TFilePreparation::MakeOutputFolder(const TRunContext& Ctx) const
{
    const QString outDir = QFileInfo(Ctx.OutFile).absolutePath();
    if (!QFileInfo(outDir).isDir())
        QDir().mkpath(outDir);
    if (QFileInfo(outDir).isDir())
        return {};
    return EndWith(ExpandLangText(TextOr(Lang().Main.CantCreateDirectory, "Couldn't create directory \"%s\" !"),
                                  QDir::toNativeSeparators(outDir)));
}

TPrepareStep TFilePreparation::BuildCommands(TRunContext& Ctx, const TRowChapter& Chapter)
{
    if (!m_Env.bBatch) {
        RemoveStaleTempOutputs(Ctx.OutFile);
        Ctx.TempOut = TempOutputName(Ctx.OutFile, QCoreApplication::applicationPid());
    }
    Ctx.EP.fIn = Ctx.Input;
    Ctx.EP.fOut = m_Env.bBatch ? Ctx.OutFile : Ctx.TempOut;
    GetEncodingParams(Ctx.EP, Ctx.Row, *m_Env.Controls, Ctx.VFI, Chapter, *m_Env.Params, *m_Env.Encoders);

    Ctx.DurationSec = Ctx.EP.DurationMs / 1000;
    if (Ctx.EP.StartOffsetMs > 0 && Ctx.EP.EndOffsetMs < 0)
        Ctx.DurationSec = qint64(Ctx.VFI.Seconds) - Ctx.EP.StartOffsetMs / 1000;

    if (HasErrorPiece(Ctx.EP))
        return EndWith(Ctx.EP.Errors.join(QLatin1Char('\n')));
    if (Chapter.IsChapter && ChapterRangeIsEmpty(Ctx)) {
        m_Notes << RunRecordStart(Ctx) + QStringLiteral("\": chapter ") + QString::number(Chapter.ChapterNo)
                       + QStringLiteral(" holds nothing to convert (it has no length or starts at the end of the "
                                        "file) and was skipped.");
        return {TPrepareStep::Skip, QString()};
    }
    // Two passes only when the video is encoded to a bitrate: a copied
    // stream or a constant quality gains nothing from a second pass (the box
    // stays checked while disabled).
    Ctx.bTwoPassRun = Ctx.EP.bVideo2Pass;
    return {};
}

// Under "Skip": an existing output is taken for finished only when it lasts
// as long as the source (or range) asks for; one that is shorter (written by
// an older program that trusted ffmpeg's word, or cut short) is converted
// again. Read from the headers only; without a tool to read it, it is trusted.
bool TFilePreparation::ExistingOutputIsIncomplete(const TRunContext& Ctx, const QString& OutFile,
                                                  const TRowChapter& Chapter)
{
    if (!m_Env.bCheckOutputs)
        return false;
    TEncodingParams ep = Ctx.EP;
    ep.fIn = Ctx.Input;
    ep.fOut = OutFile;
    GetEncodingParams(ep, Ctx.Row, *m_Env.Controls, Ctx.VFI, Chapter, *m_Env.Params, *m_Env.Encoders);
    const QString problem = HasErrorPiece(ep) ? QString()
                                              : ExistingOutputProblem(ep, Ctx.VFI, OutFile, m_Env.FFprobe,
                                                                      m_Env.Params->MediaInfoDll);
    if (problem.isEmpty())
        return false;
    m_Notes << RunRecordStart(Ctx) + QStringLiteral("\": the existing output \"") + QDir::toNativeSeparators(OutFile)
                   + QStringLiteral("\" is incomplete and is converted again:\r\n") + problem;
    return true;
}
