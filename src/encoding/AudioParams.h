#pragma once
// The audio piece of the ffmpeg arguments: encoder, bitrate (with the
// automatic rule), sampling frequency, channels, volume and the audio track
// map; and the entries of the audio track box.
#include <QString>
#include <QStringList>

struct TEncodingParams;
struct TEncoderControls;
struct TEncoderList;
struct TVideoFileInfo;

inline constexpr int kDefaultAudioBitrate = 128;  // kbit/s, when a value is still missing
inline constexpr int kMinAutoAudioBitrate = 80;

// Builds the audio piece and fills AudioCodec, AudioBitrate, AudioSampling,
// AudioChannels and AudioVolume. Reads bAudioConvert and bAudioAsync. A typed
// bitrate or sampling frequency that is not an integer makes the piece
// exactly "ERROR" whatever the codec choice, and adds a message to ep.Errors
//. encoders: what the ffmpeg in
// use offers (for the AAC encoder choice).
QString GetAudioParamsStr(TEncodingParams& ep, const TEncoderControls& c,
                          const TVideoFileInfo& source, const TEncoderList& encoders);

// "-map 0:N" for the chosen track of the audio track box: Auto the first
// audio stream of source, n the n-th; empty when there is no such stream or
// nothing is selected.
QString GetMapParams(const TEncoderControls& c, const TVideoFileInfo& source);

// The automatic audio bitrate for a source bitrate (kbit/s, taken as an
// unsigned 16-bit value): the next step of the ladder, kept within
// minimum..maximum; def above 640.
int AutoAudioBitrate(int sourceKbps, int def, int minimum, int maximum);
// 320 for "libmp3lame", else 500.
int MaxAudioBitrate(const QString& encoder);

// Volume percent as the factor written to ffmpeg: 150 gives "1.50".
QString VolumeFactorText(int percent);
// The text of the volume label: the factor and "x" ("1.00x").
QString VolumeLabelText(int percent);

// The entries of the audio track box for a file: item 0 (Auto, first audio
// track), then one entry per audio stream such as
// "2: AAC - 192 kbit/s - Channels: 6 - Language: eng".
QStringList AudioTrackItems(const TVideoFileInfo& info);
