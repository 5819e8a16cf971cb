#pragma once
// The video piece of the ffmpeg arguments: encoder, frame rate, bitrate (with
// the automatic rule), threads, preset, profile, level, tune and the video
// stream map.
#include <QString>

struct TEncodingParams;
struct TEncoderControls;
struct TResolutionParams;
struct TVideoFileInfo;

// Constants of the automatic bitrate rule.
inline constexpr double kMaxBitsPerPixel = 0.4;
inline constexpr int kUnknownSourceVideoBitrate = 1500;  // kbit/s
inline constexpr int kMinAutoVideoBitrate = 150;         // kbit/s
inline constexpr int kH265BitratePercent = 75;

// Builds the video piece (returned and stored nowhere else) and fills
// VideoCodec, bX264, bX265, VideoFPS, VideoBitrate, VideoQuality,
// bVideo2Pass and the profile, level and tune fields. With a constant quality
// (EncoderVideoQuality) the piece holds "-crf N" where a bitrate would
// stand, VideoBitrate stays -1 and bVideo2Pass is false whatever
// chVideo2Pass says. Reads bVideoConvert, bVideoDontCopy,
// DisableSubtitles and Resolution (the filter piece runs first). source is the
// file being converted. processorCount: processors to assume (0: as the
// system reports). An invalid typed frame rate or bitrate while video is
// re-encoded makes the piece exactly "ERROR" and adds a message to ep.Errors
//.
QString GetVideoParamsStr(TEncodingParams& ep, const TEncoderControls& c,
                          const TVideoFileInfo& source, int processorCount = 0);

// True when video is re-encoded with libx264 (no high10, high422 or high444
// profile chosen) or libxvid and the source's first video stream is known
// not to be 8-bit 4:2:0: the video piece then ends with "-pix_fmt yuv420p",
// so that the output plays on ordinary players (Debian's libx264 would keep
// 10 bits or 4:4:4). H.265 keeps the source's depth.
bool NeedsEightBit420Output(const TEncodingParams& ep, const TEncoderControls& c, const TVideoFileInfo& source);

// "-map 0:N" for the first video stream of source; empty when video is not
// copied at all or the file has no video stream.
QString GetMapParams_Video(const TEncoderControls& c, const TVideoFileInfo& source);

// The automatic bitrate without scaling: the source bitrate, lowered to 0.4
// bits per pixel when the source uses more; 1500 when it is unknown.
int SourceVideoBitrate(const TVideoFileInfo& source);
// The automatic bitrate when scaling: the new size at the source's bits per
// pixel (at most 0.4); the source bitrate when something is unknown.
int ScaledVideoBitrate(const TResolutionParams& resolution, const TVideoFileInfo& source);
// Completes a size of which one side is negative from the original size.
void ScaleToOriginalAspect(int& width, int& height, int originalWidth, int originalHeight);

// The processors to use: reported (0 or less: ask the system), 2 when the
// system reports none, 4 when it reports more than 32.
int ThreadCount(int reported = 0);
int HalfThreadCount(int reported = 0);
// The threads one encode uses by the threads box: its number, half the
// processors for "Auto", 0 when the encoder decides (every processor).
int EncoderThreadsSetting(const QString& BoxText, int ProcessorCount);

// The encoder preset of a preset box index ("faster" for Auto).
QString VideoPresetText(int index);
