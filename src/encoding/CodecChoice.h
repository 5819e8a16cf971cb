#pragma once
// What the two codec boxes stand for, and the output extension box.
#include <QString>

struct TEncoderControls;
struct TEncoderList;

// The video codec box index, -1 when nothing (or something unknown) is selected.
int VideoCodecIndex(const TEncoderControls& c);
// The audio codec box index, -1 when nothing (or something unknown) is selected.
int AudioCodecIndex(const TEncoderControls& c);

// Video codec box at "Copy original video stream" / "Do not copy video stream".
bool cvCopy(const TEncoderControls& c);
bool cvDontCopy(const TEncoderControls& c);
// Audio codec box at "Copy original audio stream" / "Do not copy audio stream".
bool caCopy(const TEncoderControls& c);
bool caDontCopy(const TEncoderControls& c);

// Video is re-encoded: H.264, H.265, Xvid, or nothing selected.
bool IsVideoEncoding(const TEncoderControls& c);
// Audio is re-encoded: Auto, AAC, MP3, or nothing selected.
bool IsAudioEncoding(const TEncoderControls& c);

// The constant quality video is encoded with ("-crf N"): the quality item of
// the bitrate box (VideoQualityOfText, ControlLists.h) when the codec box is
// at H.264 or H.265; 0 otherwise: bitrate mode (Xvid ignores a quality item
// and takes the automatic bitrate; copied or dropped video has none).
int EncoderVideoQuality(const TEncoderControls& c);

// "libx264", "libx265", "libxvid", "copy", or empty (no video).
QString GetVideoCodecStr(const TEncoderControls& c);

// "libfdk_aac", "libmp3lame", "copy", or empty (no audio). Auto is MP3 with
// Xvid video, else AAC. Where "libfdk_aac" is chosen but the ffmpeg in use is
// known to lack it, its own encoder "aac" is used instead.
QString GetAudioCodecStr(const TEncoderControls& c, const TEncoderList& encoders);

// The text of the output extension box (".mp4", ".m4v" or what was typed);
// without its leading "." when bIncludeDot is false.
QString GetExt(const TEncoderControls& c, bool bIncludeDot);
