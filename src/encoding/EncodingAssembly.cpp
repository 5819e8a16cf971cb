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
#include "encoding/StreamPlanParams.h"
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
    if (ep.Plan.bSeekBeforeInput) {
        ep.StartOffsetQuickMs = ep.StartOffsetMs;
        return;
    }
    const int quick = ep.StartOffsetMs - kExactSeekMarginMs;
    ep.StartOffsetQuickMs = quick;
    ep.StartOffsetSlowMs = quick > 0 ? kExactSeekMarginMs : ep.StartOffsetMs;
}

void AssembleArgumentLines(TEncodingParams& ep)
{
    ep.ParamsALL = ep.ParamsVideo + QLatin1Char(' ') + ep.ParamsAudio
                   + (ep.ParamsSubtitles.isEmpty() ? QString() : QStringLiteral(" ") + ep.ParamsSubtitles)
                   + (ep.ParamsStreams.isEmpty() ? QString() : QStringLiteral(" ") + ep.ParamsStreams)
                   + QLatin1Char(' ') + ep.ParamsFilters + QLatin1Char(' ') + ep.ParamsAdditional;

    const QString head = QStringLiteral("-y ") + InputSeekText(ep) + QStringLiteral(" -i \"") + ep.fIn
                         + QStringLiteral("\" ") + OutputSeekText(ep) + ep.ParamsALL;
    const QString tail = (ep.bFastStart ? QStringLiteral(" ") + FastStartOption : QString())
                         + QStringLiteral(" -f mp4 \"") + ep.fOut + QLatin1Char('"');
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

namespace {

// Everything after the plan: the described builders over the effective
// settings, then the plan's own pieces and the seek placement.
void GetPlannedParams(TEncodingParams& ep, int RowIndex, const TEncoderControls& controls,
                      const TVideoFileInfo& source, const TRowChapter& chapter, TAppParams& app,
                      const TEncoderList& encoders, const TEncodingOptions& options)
{
    ep.bVideoConvert = IsVideoEncoding(controls);
    ep.bVideoCopy = cvCopy(controls);
    ep.bVideoDontCopy = cvDontCopy(controls);
    // Kept text subtitles replace the video piece's " -sn".
    ep.ParamsSubtitles = GetSubtitleParamsStr(ep.Plan);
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
    ep.ParamsFilters = GetFiltersStr(ep, controls, source);
    ep.ParamsVideo = GetVideoParamsStr(ep, controls, source, options.ProcessorCount);
    ep.ParamsAudio = GetAudioParamsStr(ep, controls, source, encoders);
    ep.ParamsAdditional =
        GetAdditionalParamsStr(ep, RowIndex, controls, chapter, options.bPreviewFromPercent);

    if (ep.Plan.Hdr == THdrHandling::ToneMapped && ep.ParamsFilters != ParamsErrorText)
        ep.ParamsFilters = ep.ParamsFilters.isEmpty()
                               ? QStringLiteral("-vf ") + ToneMapFilterChain()
                               : QStringLiteral("-vf ") + ToneMapFilterChain() + QLatin1Char(',') + ep.ParamsFilters.mid(4);
    // A burned-in subtitle or a kept cover reshape the filter piece.
    ApplyPlanToFilterPiece(ep);
    const TVideoStreamInfo noVideo;
    ep.ParamsStreams =
        GetStreamOptionsStr(ep.Plan, StoredVideoStreams(source) > 0 ? source.VideoStreams[0] : noVideo);
    ep.bFastStart = ep.Plan.bFastStart;

    // A copied video cut at a start offset: ffmpeg seeks before the input,
    // so the piece keeps the frames from the key frame before the cut as a
    // lead-in that the MP4 edit list hides; its picture then starts at the
    // cut. Seeking after the input would drop everything up to the next key
    // frame (a piece without picture for up to one key frame interval).
    const TStreamDecision* video = ep.Plan.Video();
    ep.Plan.bSeekBeforeInput =
        ep.StartOffsetMs > 0 && video && video->Action == TStreamAction::Copy && !options.bPreviewFromPercent;
    ep.Plan.CutStartMs = ep.Plan.bSeekBeforeInput ? ep.StartOffsetMs : -1;
    SplitStartOffset(ep);
    if (ep.StartOffsetMs <= 0 && ep.EndOffsetMs <= 0)
        ep.DurationMs = SecondsToMs(int(qMin<quint32>(source.Seconds, INT_MAX)));

    ep.ParamsFFplay = GetFFplayParamsStr(ep);
    ep.ParamsPreviewEncoding = GetPreviewParams_Encoding(ep);

    AssembleArgumentLines(ep);
}

}  // namespace

void GetEncodingParams(TEncodingParams& ep, int RowIndex, const TEncoderControls& controls,
                       const TVideoFileInfo& source, const TRowChapter& chapter, TAppParams& app,
                       const TEncoderList& encoders, const TEncodingOptions& options)
{
    ep.Errors.clear();

    // One plan decides per stream; the described builders then read the
    // settings as the plan leaves them (a copy MP4 cannot hold is converted).
    ep.Plan = MakeStreamPlan(controls, source, encoders);
    const TEncoderControls effective = EffectiveControls(controls, ep.Plan);
    GetPlannedParams(ep, RowIndex, effective, source, chapter, app, encoders, options);
}
