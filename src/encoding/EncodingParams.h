#pragma once
// All settings of one conversion and the ffmpeg arguments built from them.
// Filled by GetEncodingParams (EncodingAssembly.h); the record is reused from
// call to call and every field the builders fill is overwritten each time,
// except Resolution.NewWidth / NewHeight, which are set only when scaling.
#include "encoding/StreamPlan.h"

#include <QString>
#include <QStringList>

// Scaling. -2 in NewWidth or NewHeight: derive that side from the other,
// keeping the aspect ratio.
struct TResolutionParams {
    bool Scaling = false;
    int OriginalWidth = 0;
    int OriginalHeight = 0;
    int NewWidth = 0;
    int NewHeight = 0;
    QString ScaleStr;   // cleared, never filled
};

// Cropping in pixels and the crop filter text (empty when not cropping).
struct TCropParams {
    int Top = 0;
    int Bottom = 0;
    int Left = 0;
    int Right = 0;
    QString CropStr;
};

// The text a piece holds when a typed value is invalid; callers test for it.
inline const QString ParamsErrorText = QStringLiteral("ERROR");

struct TEncodingParams {
    bool bVideoConvert = false;   // video re-encoded (codec index 0..2 or none)
    bool bVideoCopy = false;      // video stream copied (index 3)
    bool bVideoDontCopy = false;  // no video in the output (index 4)
    QString VideoCodec;           // encoder name, "copy" or empty
    int VideoBitrate = -1;        // kbit/s; -1 with a constant quality
    int VideoQuality = 0;         // constant quality ("-crf"), 0 in bitrate mode
    QString VideoFPS;             // output frame rate, "." as separator
    QString VideoAspect;          // for setdar, empty for automatic
    bool bVideo2Pass = false;
    int x264Profile = 0;          // item index of the profile boxes
    int x265Profile = 0;
    QString VideoPreset;          // not filled
    QString x264Level;            // empty for automatic
    QString x265Level;
    QString x264Tune;
    QString x265Tune;
    int VideoThreads = 0;         // not filled
    bool bAudioConvert = false;
    bool bAudioCopy = false;
    bool bAudioDontCopy = false;
    bool bX264 = false;
    bool bX265 = false;
    QString AudioCodec;           // encoder name, "copy" or empty
    int AudioBitrate = -1;        // kbit/s
    int AudioSampling = -1;       // Hz, -1 automatic
    int AudioChannels = -1;       // -1 automatic
    int AudioVolume = 100;        // percent
    int AudioTrack = 0;           // not filled
    bool bAudioAsync = true;      // the audio piece carries " -async 1"
    TResolutionParams Resolution;
    QString FiltersDeinterlace;   // "yadif" or empty
    bool bFiltersCrop = false;    // not filled
    TCropParams FiltersCrop;
    bool bFiltersSaturation = false;
    double FiltersSaturation = 0;
    int FiltersSaturationPos = 0;
    bool bFiltersConvertColors = false;
    QString FiltersConvertColors;
    bool bFiltersBrightness = false;
    double FiltersBrightness = 0;
    int FiltersBrightnessPos = 0;
    bool bFiltersFlipHorizontal = false;
    bool bFiltersFlipVertical = false;
    bool bFiltersNegative = false;
    bool bFiltersRotate = false;
    int FiltersRotate = 0;        // degrees
    QString ParamsVideo;          // video piece
    QString ParamsAudio;          // audio piece
    QString ParamsFilters;        // filter piece ("-vf ..." or empty)
    QString ParamsAdditional;     // duration and free parameters
    QString ParamsSubtitles;      // subtitle piece (kept text subtitles), usually empty
    QString ParamsStreams;        // per-stream options of the stream plan (codec tag,
                                  // "-strict -2", titles, dispositions, colour tags), usually empty
    QString ParamsALL;            // the pieces joined by single blanks (the subtitle and
                                  // stream pieces, when there are any, after the audio)
    TStreamPlan Plan;             // the stream plan the pieces were built from
    bool bFastStart = false;      // the lines end with -movflags +faststart before -f mp4
    QString ffmpeg;               // tool paths
    QString ffplay;
    QString fIn;                  // input and output file, set by the caller
    QString fOut;
    bool DisableSubtitles = true; // the video piece carries " -sn" (no subtitle piece)
    QString ForceFormat;          // not filled; the container is always mp4
    QString Params_OnePass;       // complete argument line, one pass
    QString Params_1stPass;       // complete argument line of pass 1
    QString Params_2ndPass;       // complete argument line of pass 2
    QString ParamsFFplay;         // arguments of the filter preview
    QString ParamsPreviewEncoding;  // arguments of the encoding preview
    int StartOffsetMs = -1;       // start of the range, -1 when none
    int EndOffsetMs = -1;         // end of the range, -1 when none
    int DurationMs = -1;          // length of the range; whole file when no range
    int StartOffsetQuickMs = -1;  // part sought before the input (fast seek)
    int StartOffsetSlowMs = -1;   // part sought after the input (exact seek)

    // Argument lists for starting ffmpeg without a shell, built from the same
    // pieces as the lines above (see FFmpegArguments.h).
    QStringList Args_OnePass;
    QStringList Args_1stPass;
    QStringList Args_2ndPass;
    // Messages of the invalid typed values found by the last call (one per
    // value, already expanded); empty when every value was valid.
    QStringList Errors;
};
