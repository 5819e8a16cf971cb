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

// The rotation filter value: degrees in radians with four decimals
// (15 gives "0.2618").
QString RotationRadiansText(int degrees);
