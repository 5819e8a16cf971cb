/*
 * Produces the command text the program shows for the current settings. BuildCommandLineText fills
 * TEncodingParams once with CmdLineInputPlaceholder and CmdLineOutputPlaceholder as names and
 * empty file info. For a valid row it fills them again with that row's file and its probed info.
 * CommandLineText then formats the result, and the outer overload puts the row's stream plan above
 * the command.
 */
#include "run/CommandLineText.h"

#include "config/AppParams.h"
#include "config/ToolSearch.h"
#include "encoding/CodecChoice.h"
#include "encoding/EncodingAssembly.h"
#include "encoding/EncodingParams.h"
#include "encoding/OutputName.h"
#include "encoding/RowChapter.h"
#include "encoding/StreamPlanText.h"
#include "filelist/ChapterRows.h"
#include "filelist/FileListModel.h"
#include "media/EncoderProbe.h"
#include "media/FFmpegInfo.h"
#include "media/VideoFileInfo.h"

QString CommandLineText(const TEncodingParams& ep, const QString& Ext)
{
    const QString ffmpeg = QLatin1Char('"') + ep.ffmpeg + QLatin1Char('"') + QLatin1Char(' ');
    QString text = ep.bVideo2Pass
                       ? ffmpeg + ep.Params_1stPass + QStringLiteral("\r\n\r\n") + ffmpeg + ep.Params_2ndPass
                       : ffmpeg + ep.Params_OnePass;
    // replace makes one pass from the left, so three spaces become one, while a run of five
    // becomes three.
    text.replace(QStringLiteral("   "), QStringLiteral(" "));

    QString sample = QStringLiteral("output_file") + Ext;
    ProcessFileName(sample);
    sample = sample.trimmed();
    // Only the first occurrence of CmdLineOutputPlaceholder is replaced by the sample output name.
    const int at = text.indexOf(CmdLineOutputPlaceholder);
    if (at >= 0)
        text.replace(at, CmdLineOutputPlaceholder.size(), sample);
    return text;
}

QString BuildCommandLineText(const TEncoderControls& Controls, const TFileListModel& Model, int Row,
                             TAppParams& Params, const TEncoderList& Encoders, TEncodingParams* epOut)
{
    TEncodingParams ep;
    ep.fIn = CmdLineInputPlaceholder;
    ep.fOut = CmdLineOutputPlaceholder;
    TVideoFileInfo vfi;
    // The first call runs with row -1 and an empty TVideoFileInfo, so a text exists even when Row
    // is not a valid row.
    GetEncodingParams(ep, -1, Controls, vfi, TRowChapter(), Params, Encoders);
    if (Model.IsValidRowIndex(Row)) {
        ep.fIn = Model.RowFilePath(Row);
        // The file is probed with ep.ffmpeg as the first call left it, which is one reason that
        // call comes before the row is read.
        GetFileInfo_FFmpeg(ep.fIn, ep.ffmpeg, Params.MediaInfoDll, vfi);
        GetEncodingParams(ep, Row, Controls, vfi, GetRowChapter(Model, Row), Params, Encoders);
    }
    const QString text = CommandLineText(ep, GetExt(Controls, true));
    if (epOut)
        *epOut = ep;
    return text;
}

QString CommandLineText(const TEncoderControls& Controls, const TFileListModel& Model, int Row, TAppParams& Params)
{
    const TEncoderList encoders = TEncoderProbe::Instance().Encoders(FindFFmpeg(Params));
    TEncodingParams ep;
    const QString command = BuildCommandLineText(Controls, Model, Row, Params, encoders, &ep);
    // Without a valid row there is no stream plan for a file, so only the command is returned.
    if (!Model.IsValidRowIndex(Row))
        return command;
    // What happens to every stream, above the command that does it.
    return StreamPlanLines(ep.Plan).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + command;
}
