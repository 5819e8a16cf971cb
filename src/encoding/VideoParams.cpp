/*
 * Builds the video part of the ffmpeg arguments from the encoder controls, the source's first
 * video stream and the stream plan, and stores what it decided in the encoding parameters.
 * GetVideoParamsStr settles the frame rate, then the bitrate or constant quality, then the
 * encoder's own options. It then replaces the whole piece by "-vn", "-c:v copy" or the error text
 * when one of those applies. The automatic bitrate comes from the source bitrate or, when scaling,
 * from the new size at the source's bits per pixel.
 */
#include "encoding/VideoParams.h"

#include "encoding/CodecChoice.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncodingParams.h"
#include "encoding/IntRange.h"
#include "encoding/PieceErrors.h"
#include "encoding/StreamPlanParams.h"
#include "lang/AppStrings.h"
#include "media/VideoFileInfo.h"
#include "media/VideoTraits.h"
#include "support/NumberText.h"

#include <QThread>

namespace {

// With no stored video stream every caller gets the same default-constructed record, so the size,
// rate and bitrate checks further on need no separate test.
const TVideoStreamInfo& FirstVideo(const TVideoFileInfo& source)
{
    static const TVideoStreamInfo none;
    return StoredVideoStreams(source) > 0 ? source.VideoStreams[0] : none;
}

int ToInt(double v)
{
    // Rounds half to even before clamping to the int range: 2.5 gives 2 and 3.5 gives 4.
    return ClampToInt(RoundHalfEven(v));
}

// The thread option of H.264 (" -threads N") or H.265 (" -x265-params pools=N").
QString ThreadsOption(const QString& boxText, const QString& option, int processorCount)
{
    // A typed integer is used as typed, and Auto takes half the processors, so 8 processors give "
    // -threads 4"; any other text adds no option.
    if (IsIntText(boxText))
        return option + boxText.trimmed();
    if (boxText == Lang().Main.Auto)
        return option + QString::number(HalfThreadCount(processorCount));
    return QString();
}

QString X264ProfileText(int index)
{
    static const char* const profiles[] = {"", "baseline", "main", "high", "high10", "high422", "high444"};
    return QString::fromLatin1(profiles[qBound(0, index, 6)]);
}

// The trimmed item text of an index above 0, else empty.
QString ChosenText(const TComboState& box)
{
    return box.ItemIndex > 0 ? box.Text.trimmed() : QString();
}

// The bitrate of the box into ep.VideoBitrate: a typed number as it is, Auto
// (or a quality item the encoder does not take) by the automatic rule. False
// when a typed text is no number while video is re-encoded (the message is
// in ep.Errors).
bool ReadVideoBitrate(TEncodingParams& ep, const TEncoderControls& c, const TVideoFileInfo& source)
{
    const QString& text = c.cbVideoBitrate.Text;
    // A typed number, or any text that is neither Auto nor a quality item, takes this branch; a
    // non-number while video is only copied is accepted and leaves VideoBitrate as the caller set
    // it.
    if (!IsAutoText(text) && VideoQualityOfText(text) == 0) {
        const QString t = text.trimmed();
        if (IsIntText(t)) {
            ep.VideoBitrate = TextToInt(t);
        } else if (ep.bVideoConvert) {
            ReportPieceError(ep, Lang().Main.VideoBitrateMustBeInteger, text);
            return false;
        }
        return true;
    }
    // Example: a 1920x1080 source at 25 fps using more than 0.4 bits per pixel is lowered to 1920
    // × 0.4 × 1080 × 25 / 1000 = 20736 kbit/s.
    ep.VideoBitrate = ep.Resolution.Scaling ? ScaledVideoBitrate(ep.Resolution, source) : SourceVideoBitrate(source);
    if (ep.VideoBitrate < kMinAutoVideoBitrate)
        ep.VideoBitrate = kMinAutoVideoBitrate;
    // The floor comes before the H.265 share, so an automatic H.265 bitrate can fall below it: 150
    // × 75 / 100 = 112.5, rounded to 112.
    if (ep.bX265)
        ep.VideoBitrate = ToInt(kH265BitratePercent * double(ep.VideoBitrate) / 100.0);
    return true;
}

}  // namespace

int EncoderThreadsSetting(const QString& BoxText, int ProcessorCount)
{
    if (IsIntText(BoxText))
        return qMax(0, BoxText.trimmed().toInt());
    if (BoxText == Lang().Main.Auto)
        return HalfThreadCount(ProcessorCount);
    return 0;
}

int ThreadCount(int reported)
{
    // Example: a system reporting 8 gives 8, and half of that is 4; 64 processors give 4, and half
    // of that is 2; a single processor halves to 0.
    if (reported <= 0)
        reported = QThread::idealThreadCount();
    if (reported <= 0)
        return 2;
    if (reported > 32)
        return 4;
    return reported;
}

int HalfThreadCount(int reported)
{
    return ThreadCount(reported) / 2;
}

QString VideoPresetText(int index)
{
    // Index 0 is the Auto item, which is why "faster" appears twice; any index outside 0 to 10
    // gives "medium".
    static const char* const presets[] = {"faster", "ultrafast", "superfast", "veryfast", "faster", "fast",
                                          "medium", "slow", "slower", "veryslow", "placebo"};
    if (index >= 0 && index <= 10)
        return QString::fromLatin1(presets[index]);
    return QStringLiteral("medium");
}

void ScaleToOriginalAspect(int& width, int& height, int originalWidth, int originalHeight)
{
    // Example: 1280 by -1 from a 1920x1080 original gives a height of 1080 × (1280 × 100 / 1920) /
    // 100 = 720.
    if (width < 0 && originalHeight > 0)
        width = ToInt(originalWidth * (height * 100.0 / originalHeight) / 100.0);
    if (height < 0 && originalWidth > 0)
        height = ToInt(originalHeight * (width * 100.0 / originalWidth) / 100.0);
}

int SourceVideoBitrate(const TVideoFileInfo& source)
{
    const TVideoStreamInfo& v = FirstVideo(source);
    int r = v.Bitrate;
    // The bitrate is lowered only when size, rate and bitrate are all known and the stream uses
    // more than 0.4 bits per pixel; a missing bitrate gives kUnknownSourceVideoBitrate.
    if (r > 0 && v.Width > 0 && v.Height > 0 && v.FPS > 0 && v.BitsPerPixel > kMaxBitsPerPixel)
        r = ToInt(v.Width * kMaxBitsPerPixel * v.Height * v.FPS / 1000.0);
    return r <= 0 ? kUnknownSourceVideoBitrate : r;
}

int ScaledVideoBitrate(const TResolutionParams& resolution, const TVideoFileInfo& source)
{
    const TVideoStreamInfo& v = FirstVideo(source);
    int w = resolution.NewWidth;
    int h = resolution.NewHeight;
    ScaleToOriginalAspect(w, h, resolution.OriginalWidth, resolution.OriginalHeight);
    const double bpp = qMin(v.BitsPerPixel, kMaxBitsPerPixel);
    // Example: 1280x720 at 25 fps with 0.1 bits per pixel gives 1280 × 0.1 × 720 × 25 / 1000 =
    // 2304 kbit/s. When anything is unknown the source bitrate is returned, and ReadVideoBitrate
    // raises a value under 150 to the minimum.
    if (bpp > 0 && w > 0 && h > 0 && v.FPS > 0)
        return ToInt(double(w) * bpp * h * v.FPS / 1000.0);
    return v.Bitrate;
}

QString GetMapParams_Video(const TEncoderControls& c, const TVideoFileInfo& source)
{
    if (cvDontCopy(c) || StoredVideoStreams(source) < 1)
        return QString();
    return QStringLiteral("-map 0:") + QString::number(source.VideoStreams[0].StreamIndex);
}

QString GetVideoParamsStr(TEncodingParams& ep, const TEncoderControls& c,
                          const TVideoFileInfo& source, int processorCount)
{
    // The profile, level and tune fields are reset first, so only the branch of the chosen encoder
    // fills them.
    const int codec = VideoCodecIndex(c);
    ep.VideoCodec = GetVideoCodecStr(c);
    ep.bX264 = codec == vciH264;
    ep.bX265 = codec == vciH265;
    ep.x264Profile = 0;
    ep.x265Profile = 0;
    ep.x264Level.clear();
    ep.x265Level.clear();
    ep.x264Tune.clear();
    ep.x265Tune.clear();
    QString p;
    int errors = 0;

    // Frame rate.
    const QString sep = LocaleDecimalSeparator();
    if (!IsAutoText(c.cbVideoFPS.Text)) {
        // Both separators are turned into the locale's for IsFloatText and then back into a point
        // for ffmpeg, so "23,976" becomes "23.976".
        QString t = c.cbVideoFPS.Text.trimmed().toUpper();
        t.replace(QLatin1Char('.'), sep).replace(QLatin1Char(','), sep);
        if (!IsFloatText(t) && ep.bVideoConvert) {
            ++errors;
            ReportPieceError(ep, Lang().Main.FPSMustBeFloat, c.cbVideoFPS.Text);
            t = c.cbVideoFPS.Text;
        }
        t.replace(QLatin1Char(','), QLatin1Char('.')).replace(sep, QLatin1String("."));
        ep.VideoFPS = t;
    } else {
        // An unknown source rate writes no rate option at all.
        const double fps = FirstVideo(source).FPS;
        ep.VideoFPS = fps > 0 ? QString::number(fps, 'f', 3) : QString();
    }

    // Bitrate or constant quality.
    ep.VideoQuality = EncoderVideoQuality(c);
    ep.VideoBitrate = -1;
    // A bitrate is read only without a constant quality; an unreadable one counts as an error, but
    // the rest of the piece is still built.
    if (ep.VideoQuality == 0 && !ReadVideoBitrate(ep, c, source))
        ++errors;

    // A constant quality needs no first pass: there is no bitrate to meet.
    ep.bVideo2Pass = c.chVideo2Pass && ep.bVideoConvert && ep.VideoQuality == 0;

    if (ep.bVideoConvert) {
        if (!ep.VideoFPS.isEmpty())
            p += QStringLiteral(" -r ") + ep.VideoFPS;
        if (ep.VideoQuality > 0)
            p += QStringLiteral(" -crf ") + QString::number(ep.VideoQuality);
        else
            p += QStringLiteral(" -b:v ") + QString::number(ep.VideoBitrate) + QLatin1Char('k');
        if (ep.bX264) {
            p += ThreadsOption(c.cbVideoThreads.Text, QStringLiteral(" -threads "), processorCount);
            p += QStringLiteral(" -preset:v ") + VideoPresetText(c.cbVideoPreset.ItemIndex);
            ep.x264Profile = c.cbx264Profile.ItemIndex;
            if (ep.x264Profile >= 1 && ep.x264Profile <= 6)
                p += QStringLiteral(" -profile:v ") + X264ProfileText(ep.x264Profile);
            ep.x264Level = ChosenText(c.cbx264Level);
            if (!ep.x264Level.isEmpty())
                p += QStringLiteral(" -level:v ") + ep.x264Level;
            ep.x264Tune = ChosenText(c.cbx264Tune);
            if (!ep.x264Tune.isEmpty())
                p += QStringLiteral(" -tune:v ") + ep.x264Tune;
        } else if (ep.bX265) {
            // One "-x265-params" holds the pools and, when HDR is kept, the
            // HDR10 parameters (a second one would replace the first).
            QString x265 = ThreadsOption(c.cbVideoThreads.Text, QStringLiteral(" -x265-params pools="), processorCount);
            // The HDR10 parameters are added only when the plan keeps HDR, joined to the pools
            // with a colon inside the single -x265-params.
            const QString hdr = ep.Plan.Hdr == THdrHandling::Kept ? X265HdrParams(FirstVideo(source)) : QString();
            if (!hdr.isEmpty())
                x265 = x265.isEmpty() ? QStringLiteral(" -x265-params ") + hdr : x265 + QLatin1Char(':') + hdr;
            p += x265;
            p += QStringLiteral(" -preset:v ") + VideoPresetText(c.cbVideoPreset.ItemIndex);
            ep.x265Profile = c.cbx265Profile.ItemIndex;
            ep.x265Level = ChosenText(c.cbx265Level);
            ep.x265Tune = ChosenText(c.cbx265Tune);
            if (!ep.x265Tune.isEmpty())
                p += QStringLiteral(" -tune:v ") + ep.x265Tune;
        }
        // Xvid takes no quality option, in one pass or two: a fixed
        // quantiser ("-q:v") would make libxvid ignore the bitrate of a
        // two-pass conversion (three times the bitrate asked for).
    }

    if (!ep.VideoCodec.isEmpty())
        p = QStringLiteral("-c:v ") + ep.VideoCodec + p;
    // The codec goes in front of the collected options, and every double quote is removed from the
    // whole piece.
    p.remove(QLatin1Char('"'));

    if (errors > 0)
        return ParamsErrorText;

    // No codec, or copy, throws away everything built so far and keeps only "-vn" or "-c:v copy";
    // -sn, the map and the pixel format are added after this.
    if (ep.VideoCodec.isEmpty())
        p = QStringLiteral("-vn");
    else if (ep.VideoCodec == QLatin1String("copy"))
        p = QStringLiteral("-c:v copy");
    if (ep.DisableSubtitles)
        p += QStringLiteral(" -sn");
    if (!cvDontCopy(c)) {
        // The map follows the plan's video decision, so a dropped video stream adds no map.
        const TStreamDecision* video = ep.Plan.Video();
        p += QLatin1Char(' ');
        if (video && video->Action != TStreamAction::Drop)
            p += QStringLiteral("-map 0:") + QString::number(video->SourceIndex);
    }
    if (NeedsEightBit420Output(ep, c, source))
        p += QStringLiteral(" -pix_fmt yuv420p");
    return p;
}

bool NeedsEightBit420Output(const TEncodingParams& ep, const TEncoderControls& c, const TVideoFileInfo& source)
{
    if (!ep.bVideoConvert)
        return false;
    const int codec = VideoCodecIndex(c);
    if (codec == vciH264) {
        // high10, high422 and high444 ask for more than 8-bit 4:2:0.
        const int profile = c.cbx264Profile.ItemIndex;
        if (profile >= 4 && profile <= 6)
            return false;
    } else if (codec != vciXvid) {
        return false;
    }
    return IsKnownNonEightBit420(FirstVideo(source).PixelFormat);
}
