#pragma once
// The analysis of one media file: container values, the video and audio
// streams, the chapters and the stream lines of the ffmpeg summary.
//
// The stream, chapter and line tables have fixed slots. The counters
// (NumberOfVideoStreams, NumberOfAudioStreams) keep counting past the slots,
// so a reader takes the smaller of the counter and the slot count; the helpers
// StoredVideoStreams / StoredAudioStreams do exactly that. The chapter table
// ends at the first entry whose Exists is false (ChapterCount says the same).
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

inline constexpr int MaxVideoStreams = 10;   // VideoStreams slots
inline constexpr int MaxAudioStreams = 98;   // AudioStreams slots
inline constexpr int MaxChapters = 256;      // Chapters slots
inline constexpr int MaxStreamLines = 255;   // stream lines stored in StreamsStr
inline constexpr int StreamLineSlots = 256;  // size of the StreamsStr table
// FileName traditionally held at most 511 characters; the record keeps the
// whole path (a cut path would name another file), and this is only a hint
// for displays.
inline constexpr int MaxFileNameChars = 511;

struct TVideoStreamInfo {
    bool Exists = false;
    QString Codec;
    QString CodecID;
    QString Profile;
    QString PixelFormat;           // from the ffmpeg summary only
    double DAR = 0.0;              // display aspect ratio
    QString DARStr;
    QString ScanType;
    quint16 Width = 0;             // pixels
    quint16 Height = 0;
    qint32 Bitrate = 0;            // kbit/s
    double FPS = 0.0;
    double BitsPerPixel = 0.0;
    quint32 Frames = 0;
    qint64 StreamSize = 0;         // bytes
    QString StreamSizeStr;
    quint8 StreamSizeInPercent = 0;
    QString EncodedLibrary;
    quint8 StreamIndex = 0;        // index in the container as ffmpeg numbers it
    // From the ffmpeg summary: the colour description in the pixel format's
    // parentheses ("yuv420p10le(tv, bt2020nc/bt2020/smpte2084)"), ffmpeg's
    // names, empty when not stated. A single name stands for all three.
    QString ColorRange;            // "tv" or "pc"
    QString ColorSpace;            // matrix: "bt709", "bt2020nc"...
    QString ColorPrimaries;        // "bt709", "bt2020"...
    QString ColorTransfer;         // "bt709", "smpte2084" (PQ), "arib-std-b67" (HLG)...
    QString CodecProfile;          // the parenthesised profile after the codec ("Main 10")
    QString LanguageCode;          // "eng" from "#0:0(eng)" of the stream line
    QString Title;                 // "title" of the stream's metadata
    bool bDefault = false;         // "(default)" / "(forced)" at the end of the line
    bool bForced = false;
    QString MasteringDisplay;      // side data line "Mastering Display Metadata, ..." (text after the comma)
    QString ContentLightLevel;     // side data line "Content Light Level Metadata, MaxCLL=..., MaxFALL=..."

    bool operator==(const TVideoStreamInfo&) const = default;
};

struct TAudioStreamInfo {
    bool Exists = false;
    QString Codec;
    QString CodecID;
    QString CodecFF;               // ffmpeg's codec name (aac, ac3...), summary only
    QString Profile;
    qint32 SamplingRate = 0;       // Hz
    quint8 Channels = 0;
    QString ChannelsStr;
    quint8 BitsPerSample = 0;
    quint32 Frames = 0;            // number of samples
    qint32 Bitrate = 0;            // kbit/s
    QString BitrateMode;
    QString Language;
    qint32 VideoDelay = 0;         // ms
    qint64 StreamSize = 0;         // bytes
    QString StreamSizeStr;
    quint8 StreamSizeInPercent = 0;
    QString EncodedLibrary;
    quint8 StreamIndex = 0;        // summary only
    qint32 DurationMs = 0;
    QString LanguageCode;          // "eng" from "#0:1(eng)" of the stream line (Language is
                                   // MediaInfo's display name when the library is there)
    QString Title;                 // "title" of the stream's metadata (summary)
    bool bDefault = false;         // "(default)" / "(forced)" at the end of the stream line
    bool bForced = false;
    QString SampleFormat;          // "fltp", "s16", "s32 (24 bit)"... (summary)
    QString ChannelLayout;         // "stereo", "5.1(side)", "7.1", "4 channels"... (summary)

    bool operator==(const TAudioStreamInfo&) const = default;
};

struct TMediaChapter {
    QString Title;
    QString IDStr;
    QString StartTimeStr;
    QString EndTimeStr;
    qint32 StartTimeMs = -1;
    qint32 EndTimeMs = -1;
    qint32 DurationMs = -1;
    bool Exists = false;

    bool operator==(const TMediaChapter&) const = default;
};

struct TSTreamInfoStr {
    bool StreamExists = false;
    QString Str1;                  // the trimmed "Stream #..." line
    // From the indented block under the line: the "title" metadata value and
    // the side data lines (trimmed), in output order.
    QString Title;
    QStringList SideData;

    bool operator==(const TSTreamInfoStr&) const = default;
};

struct TVideoFileInfo {
    QString FileName;              // full path
    qint64 FileSize = 0;           // bytes
    quint32 Seconds = 0;           // playing time after the start offset (summary only)
    double Duration = 0.0;         // milliseconds
    QString DurationStr;
    quint32 Start = 0;             // start offset in whole seconds (summary only)
    QString Format;
    QString FormatInfo;
    qint32 OverallBitrate = 0;     // kbit/s
    std::array<TSTreamInfoStr, StreamLineSlots> StreamsStr{};
    std::array<TVideoStreamInfo, MaxVideoStreams> VideoStreams{};
    std::array<TAudioStreamInfo, MaxAudioStreams> AudioStreams{};
    quint8 NumberOfAudioStreams = 0;   // may exceed the slots (stops at 255)
    quint8 NumberOfVideoStreams = 0;   // may exceed the slots (stops at 255)
    quint16 NumberOfDataStreams = 0;   // all streams except the general one
    QString EncodedApplication;
    bool MenuExists = false;
    std::array<TMediaChapter, MaxChapters> Chapters{};
    qint32 ChapterCount = 0;
    QString MediaInfoFull;         // the library's plain text report

    bool operator==(const TVideoFileInfo&) const = default;
};

// Every text empty, every number 0, every flag false; each chapter's
// StartTimeMs, EndTimeMs and DurationMs become -1.
void ClearFileInfo(TVideoFileInfo& Info);

// Number of filled stream slots: min(counter, slots).
inline int StoredVideoStreams(const TVideoFileInfo& Info)
{
    return qMin<int>(Info.NumberOfVideoStreams, MaxVideoStreams);
}
inline int StoredAudioStreams(const TVideoFileInfo& Info)
{
    return qMin<int>(Info.NumberOfAudioStreams, MaxAudioStreams);
}
// Number of chapters in the table (entries before the first one not Exists).
int StoredChapters(const TVideoFileInfo& Info);
