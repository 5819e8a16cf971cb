#pragma once
// The filter piece of the ffmpeg arguments: one "-vf" option with the chain
// deinterlace, crop, scale, hue, colour mixer, flips, negate, rotate and
// display aspect. Filters apply only when video is re-encoded.
#include <QString>

struct TEncodingParams;
struct TEncoderControls;
struct TVideoFileInfo;

inline const QString kGrayscaleFilter = QStringLiteral("colorchannelmixer=.3:.4:.3:0:.3:.4:.3:0:.3:.4:.3");
inline const QString kSepiaFilter =
    QStringLiteral("colorchannelmixer=.393:.769:.189:0:.349:.686:.168:0:.272:.534:.131");

// Builds the filter piece ("-vf ..." or empty) and fills Resolution (NewWidth
// and NewHeight only when scaling), FiltersDeinterlace, FiltersCrop, the
// saturation, brightness, colour, flip, negative and rotation fields and
// VideoAspect. Reads bVideoConvert. No error cases.
QString GetFiltersStr(TEncodingParams& ep, const TEncoderControls& c,
                      const TVideoFileInfo& source);

// The filter piece as the stream plan shapes it, once every piece is built
// (the filter preview keeps the plain "-vf" chain):
//   a burned-in subtitle  the chain becomes one complex filter that first
//                         lays the subtitle stream over the video:
//                         -filter_complex "[0:<v>][0:<s>]overlay[,<chain>][v]"
//                         and the video piece maps its output (-map "[v]")
//                         in place of the video stream;
//   a kept cover picture  "-vf <chain>" becomes "-filter:v:0 <chain>" (the
//                         cover is a copied video stream, and ffmpeg refuses
//                         a filter on a copied stream).
// Nothing changes otherwise, nor when the video or filter piece is "ERROR".
void ApplyPlanToFilterPiece(TEncodingParams& ep);

// The filter piece of ffplay's filter preview: ep.ParamsFilters as a plain
// "-vf <chain>" (or empty), the shape ApplyPlanToFilterPiece gave it taken
// back (ffplay has no complex filters; its preview shows the filters, not a
// burned-in subtitle).
QString FilterPreviewPiece(const TEncodingParams& ep);

// The rotation filter value: degrees in radians with four decimals
// (15 gives "0.2618").
QString RotationRadiansText(int degrees);
