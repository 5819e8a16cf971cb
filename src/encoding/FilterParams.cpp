/*
 * Builds the video filter piece from the controls and the source's first video stream, then
 * reshapes it for the stream plan. GetFiltersStr first records every filter setting in ep, then
 * joins the active filters in a fixed order into one "-vf" chain; only a re-encoded video gets a
 * chain. ApplyPlanToFilterPiece, run once the video piece exists, turns that chain into an overlay
 * graph when a subtitle is burned in, or into a per-stream "-filter:v:0" piece when a picture
 * stream is kept. FilterPreviewPiece turns either form back into a plain "-vf" chain for the
 * preview.
 */
#include "encoding/FilterParams.h"

#include "encoding/CodecChoice.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncodingParams.h"
#include "encoding/ResolutionList.h"
#include "media/VideoFileInfo.h"
#include "media/VideoTraits.h"
#include "support/NumberText.h"

#include <QRegularExpression>

#include <numbers>

namespace {

const TVideoStreamInfo& FirstVideo(const TVideoFileInfo& source)
{
    // A default stream is returned when the source stores no video stream. It is static so the
    // returned reference stays valid.
    static const TVideoStreamInfo none;
    return StoredVideoStreams(source) > 0 ? source.VideoStreams[0] : none;
}

int RaiseToEven(int v)
{
    // Rounds an odd size up to the next even one: 853 becomes 854.
    return (v % 2 != 0) ? v + 1 : v;
}

// Replaces the first occurrence of what in text.
void ReplaceFirst(QString& text, const QString& what, const QString& with)
{
    // An empty what would match at position 0 and insert with at the front; that case is skipped.
    const int at = what.isEmpty() ? -1 : text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
}

// The display aspect for setdar: "16:9" gives "16/9", "2,39" gives "2.39";
// empty for Auto. Blanks (any white space) and double quotes are dropped, since no aspect holds
// them and they would break the filter argument apart.
QString AspectText(const QString& boxText)
{
    if (IsAutoText(boxText))
        return QString();
    QString t = boxText.trimmed().toUpper();
    // Only the first comma, separator and colon are replaced: "2,39" becomes "2.39" and "16:9"
    // becomes "16/9".
    ReplaceFirst(t, QStringLiteral(","), QStringLiteral("."));
    ReplaceFirst(t, LocaleDecimalSeparator(), QStringLiteral("."));
    ReplaceFirst(t, QStringLiteral(":"), QStringLiteral("/"));
    t.removeIf([](QChar ch) { return ch.isSpace() || ch == QLatin1Char('"'); });
    return t;
}

}  // namespace

void ApplyPlanToFilterPiece(TEncodingParams& ep)
{
    // An ERROR piece is left exactly as it is, so that HasErrorPiece still finds it.
    if (ep.ParamsFilters == ParamsErrorText || ep.ParamsVideo == ParamsErrorText)
        return;
    const QString vf = QStringLiteral("-vf ");
    // The chain is the filter list without its "-vf " prefix, and it is empty when there was no
    // filter piece.
    const QString chain = ep.ParamsFilters.startsWith(vf) ? ep.ParamsFilters.mid(vf.size()) : QString();
    const TStreamDecision* video = ep.Plan.Video();
    // A subtitle is only burned into a converted video, because a copied stream goes through no
    // filters.
    if (ep.Plan.BurnInSubtitle >= 0 && video && video->Action == TStreamAction::Convert) {
        // The overlay comes first, on the picture at its source size (a
        // subtitle's canvas is the video's), so cropping and scaling treat
        // the subtitle as part of the picture.
        ep.ParamsFilters = QStringLiteral("-filter_complex \"[0:%1][0:%2]overlay%3[v]\"")
                               .arg(video->SourceIndex)
                               .arg(ep.Plan.BurnInSubtitle)
                               .arg(chain.isEmpty() ? QString() : QLatin1Char(',') + chain);
        // The lookahead makes the match a whole token, so index 1 does not match "-map 0:10". The
        // \1 keeps the blank in front, and the graph output [v] then takes the place of the source
        // stream.
        const QRegularExpression map(QStringLiteral("(^| )-map 0:%1(?= |$)").arg(video->SourceIndex));
        ep.ParamsVideo.replace(map, QStringLiteral("\\1-map \"[v]\""));
        return;
    }
    // With a kept picture stream, "-filter:v:0" limits the chain to the first output video stream.
    if (!chain.isEmpty() && !ep.Plan.Kept(TStreamKind::Picture).isEmpty())
        ep.ParamsFilters = QStringLiteral("-filter:v:0 ") + chain;
}

QString FilterPreviewPiece(const TEncodingParams& ep)
{
    const QString& f = ep.ParamsFilters;
    const QString perStream = QStringLiteral("-filter:v:0 ");
    if (f.startsWith(perStream))
        return QStringLiteral("-vf ") + f.mid(perStream.size());
    if (!f.startsWith(QStringLiteral("-filter_complex ")))
        return f;
    // -filter_complex "[0:v][0:s]overlay[,<chain>][v]"
    const QString overlay = QStringLiteral("overlay");
    // Example: -filter_complex "[0:0][0:3]overlay,scale=1280:720[v]" leaves ",scale=1280:720"
    // between overlay and [v], which gives "-vf scale=1280:720". An overlay without a chain, or a
    // text without these markers, gives an empty piece.
    const int from = f.indexOf(overlay);
    const int to = f.lastIndexOf(QStringLiteral("[v]"));
    if (from < 0 || to < from)
        return QString();
    const QString rest = f.mid(from + overlay.size(), to - from - overlay.size());
    return rest.startsWith(QLatin1Char(',')) ? QStringLiteral("-vf ") + rest.mid(1) : QString();
}

QString RotationRadiansText(int degrees)
{
    // The rotate filter takes radians: 180 gives "3.1416" and 90 gives "1.5708".
    return QString::number(degrees * std::numbers::pi / 180.0, 'f', 4);
}

QString GetFiltersStr(TEncodingParams& ep, const TEncoderControls& c,
                      const TVideoFileInfo& source)
{
    const TVideoStreamInfo& video = FirstVideo(source);
    const bool convert = ep.bVideoConvert;
    TResolutionParams& res = ep.Resolution;
    res.OriginalWidth = video.Width;
    res.OriginalHeight = video.Height;
    res.ScaleStr.clear();
    ep.FiltersDeinterlace.clear();

    // Deinterlace.
    if (convert) {
        // Item 0 deinterlaces only a source whose scan type reads as interlaced, item 1 always
        // does, and any other item never does.
        const int mode = c.cbInterlacing.ItemIndex;
        const bool interlaced = IsInterlacedScanType(video.ScanType);
        if (mode == 1 || (mode == 0 && interlaced))
            ep.FiltersDeinterlace = QStringLiteral("yadif");
    }

    // Crop.
    TCropParams& crop = ep.FiltersCrop;
    crop.Top = c.udCropTop;
    crop.Bottom = c.udCropBottom;
    crop.Left = c.udCropLeft;
    crop.Right = c.udCropRight;
    crop.CropStr.clear();
    // The sizes are computed in qint64. Example: a 1920 x 1080 source with 140 cropped at the top
    // and at the bottom gives crop=1920:800:0:140.
    if (convert && (crop.Top > 0 || crop.Bottom > 0 || crop.Left > 0 || crop.Right > 0)) {
        crop.CropStr = QStringLiteral("crop=%1:%2:%3:%4")
                           .arg(qint64(res.OriginalWidth) - crop.Left - crop.Right)
                           .arg(qint64(res.OriginalHeight) - crop.Top - crop.Bottom)
                           .arg(crop.Left)
                           .arg(crop.Top);
    }

    // Scale.
    const int resolution = c.cbResolution.ItemIndex;
    // Item 0 means no scaling and item 1 takes the spin-box size. Any other item derives its size
    // from the entry text; when the index is past the list, the box text is used instead.
    res.Scaling = resolution > 0 && convert;
    if (res.Scaling) {
        if (resolution == 1) {
            res.NewWidth = c.udResWidth;
            res.NewHeight = c.udResHeight;
        } else {
            const QString entry = c.cbResolution.Items.value(resolution, c.cbResolution.Text);
            const QSize size = ResolutionEntrySize(entry, res.OriginalWidth, res.OriginalHeight);
            res.NewWidth = size.width();
            res.NewHeight = size.height();
        }
    } else if (resolution == 0 && convert && res.OriginalWidth > 0 && res.OriginalHeight > 0
               && (res.OriginalWidth % 2 != 0 || res.OriginalHeight % 2 != 0)) {
        // The encoders want even dimensions.
        res.Scaling = true;
        res.NewWidth = RaiseToEven(res.OriginalWidth);
        res.NewHeight = RaiseToEven(res.OriginalHeight);
    }

    // Saturation and brightness.
    ep.FiltersSaturationPos = c.tbSaturation;
    // The slider positions are tenths: saturation 15 gives s=1.5, and brightness -20 gives b=-2.0.
    ep.FiltersSaturation = c.tbSaturation / 10.0;
    ep.bFiltersSaturation = c.chSaturation && convert;
    ep.FiltersBrightnessPos = c.tbBrightness;
    ep.FiltersBrightness = c.tbBrightness / 10.0;
    ep.bFiltersBrightness = c.chBrightness && convert;

    // Colour conversion.
    ep.FiltersConvertColors = c.cbConvertColors.ItemIndex == 1 ? kSepiaFilter : kGrayscaleFilter;
    ep.bFiltersConvertColors = c.chConvertColors && convert;

    // Flips, negative, rotation.
    ep.bFiltersFlipHorizontal = c.chFlipHorizontal;
    ep.bFiltersFlipVertical = c.chFlipVertical;
    ep.bFiltersNegative = c.chNegative;
    ep.bFiltersRotate = c.chRotate;
    // A rotation text that is not an integer gives 0 degrees.
    ep.FiltersRotate = IsIntText(c.cbRotate.Text) ? TextToInt(c.cbRotate.Text) : 0;

    // Display aspect.
    ep.VideoAspect = AspectText(c.cbVideoAspect.Text);

    // With copied or dropped video, every field above is still filled, but the piece itself is
    // empty.
    if (!convert)
        return QString();

    // The order is fixed: deinterlace, then crop, then scale (so the size applies to the cropped
    // picture), then the colour filters, the geometry filters and setdar last.
    QStringList chain;
    if (!ep.FiltersDeinterlace.isEmpty())
        chain << ep.FiltersDeinterlace;
    if (!crop.CropStr.isEmpty())
        chain << crop.CropStr;
    if (res.Scaling)
        chain << QStringLiteral("scale=%1:%2").arg(res.NewWidth).arg(res.NewHeight);
    if (ep.bFiltersSaturation || ep.bFiltersBrightness) {
        QString hue;
        if (ep.bFiltersSaturation)
            hue += QStringLiteral("s=") + QString::number(ep.FiltersSaturation, 'f', 1);
        if (ep.bFiltersBrightness)
            hue += QStringLiteral(":b=") + QString::number(ep.FiltersBrightness, 'f', 1);
        // With only brightness on, the text starts with ":", which is removed: "hue=b=0.5". Both
        // together give "hue=s=1.5:b=0.3".
        if (hue.startsWith(QLatin1Char(':')))
            hue.remove(0, 1);
        chain << QStringLiteral("hue=") + hue;
    }
    if (ep.bFiltersConvertColors)
        chain << ep.FiltersConvertColors;
    if (ep.bFiltersFlipHorizontal)
        chain << QStringLiteral("hflip");
    if (ep.bFiltersFlipVertical)
        chain << QStringLiteral("vflip");
    if (ep.bFiltersNegative)
        chain << QStringLiteral("negate");
    if (ep.bFiltersRotate)
        chain << QStringLiteral("rotate=") + RotationRadiansText(ep.FiltersRotate);
    if (!ep.VideoAspect.isEmpty())
        chain << QStringLiteral("setdar=") + ep.VideoAspect;
    if (chain.isEmpty())
        return QString();
    return QStringLiteral("-vf ") + chain.join(QLatin1Char(','));
}
