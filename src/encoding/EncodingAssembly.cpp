#include "encoding/EncodingAssembly.h"

#include "config/AppParams.h"
#include "config/ToolSearch.h"
#include "encoding/AdditionalParams.h"
#include "encoding/AudioParams.h"
#include "encoding/CodecChoice.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncodingParams.h"
#include "encoding/FFmpegArguments.h"
#include "encoding/FilterParams.h"
#include "encoding/PreviewParams.h"
#include "encoding/RowChapter.h"
#include "encoding/SubtitleParams.h"
#include "encoding/VideoParams.h"
#include "media/EncoderProbe.h"
#include "media/VideoFileInfo.h"
#include "support/TimeText.h"

void SplitStartOffset(TEncodingParams& ep)
{
    ep.StartOffsetQuickMs = -1;
    ep.StartOffsetSlowMs = -1;
    if (ep.StartOffsetMs <= 0)
        return;
    const int quick = ep.StartOffsetMs - kExactSeekMarginMs;
    ep.StartOffsetQuickMs = quick;
    ep.StartOffsetSlowMs = quick > 0 ? kExactSeekMarginMs : ep.StartOffsetMs;
}

void AssembleArgumentLines(TEncodingParams& ep)
{
    ep.ParamsALL = ep.ParamsVideo + QLatin1Char(' ') + ep.ParamsAudio
                   + (ep.ParamsSubtitles.isEmpty() ? QString() : QStringLiteral(" ") + ep.ParamsSubtitles)
                   + QLatin1Char(' ') + ep.ParamsFilters + QLatin1Char(' ') + ep.ParamsAdditional;

    const QString head = QStringLiteral("-y ") + InputSeekText(ep) + QStringLiteral(" -i \"") + ep.fIn
                         + QStringLiteral("\" ") + OutputSeekText(ep) + ep.ParamsALL;
    const QString tail = QStringLiteral(" -f mp4 \"") + ep.fOut + QLatin1Char('"');
    ep.Params_OnePass = head + tail;
    ep.Params_1stPass = head + QStringLiteral(" -pass 1") + tail;
    ep.Params_2ndPass = head + QStringLiteral(" -pass 2") + tail;

    ep.Args_OnePass = FFmpegArgumentList(ep, pkOnePass);
    ep.Args_1stPass = FFmpegArgumentList(ep, pkFirstPass);
    ep.Args_2ndPass = FFmpegArgumentList(ep, pkSecondPass);
}

bool HasErrorPiece(const TEncodingParams& ep)
{
    return ep.ParamsVideo == ParamsErrorText || ep.ParamsAudio == ParamsErrorText
           || ep.ParamsFilters == ParamsErrorText || ep.ParamsAdditional == ParamsErrorText;
}

void GetEncodingParams(TEncodingParams& ep, bool ShowErrors, int RowIndex, const TEncoderControls& controls,
                       const TVideoFileInfo& source, const TRowChapter& chapter, TAppParams& app,
                       const TEncoderList& encoders, const TEncodingOptions& options)
{
    ep.Errors.clear();

    ep.bVideoConvert = IsVideoEncoding(controls);
    ep.bVideoCopy = cvCopy(controls);
    ep.bVideoDontCopy = cvDontCopy(controls);
    // Kept text subtitles replace the video piece's " -sn".
    ep.ParamsSubtitles = GetSubtitleParamsStr(controls, source);
    ep.DisableSubtitles = ep.ParamsSubtitles.isEmpty();

    ep.ffmpeg = FindFFmpeg(app);
    ep.ffplay = FindFFplay(app);

    ep.bAudioConvert = IsAudioEncoding(controls);
    ep.bAudioCopy = caCopy(controls);
    ep.bAudioDontCopy = caDontCopy(controls);
    ep.bAudioAsync = true;

    ep.StartOffsetQuickMs = -1;
    ep.StartOffsetSlowMs = -1;

    // The video piece needs the scaling result of the filter piece.
    ep.ParamsFilters = GetFiltersStr(ep, ShowErrors, controls, source);
    ep.ParamsVideo = GetVideoParamsStr(ep, ShowErrors, controls, source, options.ProcessorCount);
    ep.ParamsAudio = GetAudioParamsStr(ep, ShowErrors, controls, source, encoders);
    ep.ParamsAdditional =
        GetAdditionalParamsStr(ep, ShowErrors, RowIndex, controls, chapter, options.bPreviewFromPercent);

    SplitStartOffset(ep);
    if (ep.StartOffsetMs <= 0 && ep.EndOffsetMs <= 0)
        ep.DurationMs = SecondsToMs(int(qMin<quint32>(source.Seconds, INT_MAX)));

    ep.ParamsFFplay = GetFFplayParamsStr(ep);
    ep.ParamsPreviewEncoding = GetPreviewParams_Encoding(ep);

    AssembleArgumentLines(ep);
}
