#pragma once
// Small judgements over the values of an analysed video stream that several
// builders share.
#include <QString>

// The scan type text of an analysis (trimmed, compared without regard to
// case) names interlaced video: "interlaced", or "MBAFF" (H.264 coded with
// macroblock-adaptive frame/field, which libmediainfo reports for most
// interlaced H.264, x264's interlaced mode included). Every other value,
// "PAFF" and "mixed" among them, counts as progressive.
bool IsInterlacedScanType(const QString& ScanType);

// The pixel format text of the ffmpeg summary ("yuv420p", "yuv420p(tv,
// progressive)", "yuv420p10le(tv)") names 8-bit 4:2:0 video: yuv420p,
// yuvj420p, nv12 or nv21. An empty text gives false.
bool IsEightBit420PixelFormat(const QString& PixelFormat);

// The pixel format is known (not empty once the parenthesised details are cut)
// and is not 8-bit 4:2:0.
bool IsKnownNonEightBit420(const QString& PixelFormat);
