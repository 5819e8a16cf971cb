#pragma once
// The stream plan of one conversion: for every stream of the source, in
// source order, what happens to it in the MP4 output (copied, converted or
// left out) and why. One function makes it from the file's analysis and the
// encoder settings; the argument builders read it (maps, codecs, per-stream
// options, dispositions, titles), and the plan texts (StreamPlanText.h) show
// it. Nothing else decides per stream.
//
// The container is always MP4 (".mp4" or ".m4v"). Rules:
//   video      the first video stream that is no attached picture is the
//              video; further video streams are left out. An attached
//              picture (cover art) never counts as the video: the first
//              JPEG or PNG one is copied as the MP4's cover when the video
//              is kept (the second video stream of the output, marked
//              attached_pic); others are left out with a note. Copied HEVC, and HEVC encoded with libx265,
//              carry the "hvc1" tag. A copied codec MP4 cannot hold (VC-1,
//              Theora, RealVideo, MS-MPEG4, VP8...) is converted with H.264 at
//              its defaults. A PQ or HLG source encoded to an 8-bit codec is
//              tone-mapped to SDR BT.709; encoded with libx265 it keeps its
//              colour description; copied, everything travels as it is.
//   audio      one track (the track box; as before) or, with "All tracks",
//              every audio stream in source order. Copied: AAC, MP3, AC-3,
//              E-AC-3, Opus and ALAC as they are; FLAC copied with
//              "-strict -2" (MP4 has a registered FLAC mapping, which ffmpeg
//              5.1 still calls experimental; copying keeps the lossless
//              audio that the user asked not to touch); DTS copied with a
//              note (MP4 allows it, many players do not decode it);
//              everything else (Vorbis, PCM, TrueHD, WMA, MP2, unknown
//              codecs) converted to AAC with a note. A stream without codec
//              parameters is left out with a note.
//   subtitles  kept (text subtitles box): text formats become mov_text;
//              picture formats (PGS, VobSub, DVB) are left out with a note
//              naming each one; a stream of unknown format likewise. With
//              "Burn in forced picture subtitles" and a re-encoded video,
//              the first forced picture subtitle is burned into the picture
//              (an overlay before the other filters); with the video copied
//              it stays out, with a note.
//   other      attachments (fonts) and data streams are left out, noted.
#include <QList>
#include <QString>
#include <QStringList>

struct TEncoderControls;
struct TEncoderList;
struct TVideoFileInfo;

enum class TStreamKind { Video, Audio, Subtitle, Picture, Attachment, Data };
// BurnIn: drawn into the video picture (a subtitle); no stream of its own.
enum class TStreamAction { Copy, Convert, Drop, BurnIn };

// Why a stream gets its decision. The plan texts and the notes turn each
// into a sentence of the string table.
enum class TStreamReason {
    Asked,                  // as the settings ask
    NotChosen,              // another track is chosen / the kind is switched off
    ExtraVideo,             // only one video stream is converted
    CoverArt,               // an attached picture (cover art) is no video: left out
    CoverArtKept,           // a JPEG or PNG cover copied as the MP4's cover
    VideoNotForMp4,         // copy asked, MP4 cannot hold the codec: converted with H.264
    AudioNotForMp4,         // copy asked, MP4 cannot hold the codec: converted to AAC
    UnknownCodec,           // codec not known: audio converted, subtitles left out
    NoCodecParameters,      // ffmpeg cannot read the stream ("none")
    FlacCopied,             // copied with "-strict -2"
    DtsCopied,              // copied; players may lack DTS
    SameCodecCopied,        // already in the chosen codec: copied
    PictureSubtitle,        // PGS, VobSub, DVB: left out
    SubtitlesDropped,       // the subtitle box drops subtitles
    AttachmentStream,       // fonts and other attachments
    DataStream,             // data streams (timecodes, an MP4's chapter track...)
    BurnedIn,               // a forced picture subtitle burned into the video
    BurnInNeedsEncoding,    // burn-in asked, but the video is copied: left out
};

// HDR handling of the video.
enum class THdrHandling { None, ToneMapped, Kept, Copied };

struct TStreamDecision {
    int SourceIndex = -1;          // ffmpeg's number of the stream in the input ("#0:N")
    TStreamKind Kind = TStreamKind::Data;
    QString Codec;                 // ffmpeg's codec name in the source ("hevc", "eac3"); empty when unknown
    QString Language;              // "eng"; empty when not stated
    QString Title;
    bool bDefault = false;         // dispositions of the source
    bool bForced = false;
    int Channels = 0;              // audio: source channels, 0 unknown
    TStreamAction Action = TStreamAction::Drop;
    QString Encoder;               // "copy" or the encoder ("libx264", "aac", "mov_text"); empty when dropped
    int BitrateKbps = -1;          // converted audio: the bitrate written; -1 none
    int OutChannels = -1;          // converted audio: the channels written; -1 as the source
    QString Tag;                   // codec tag for the output ("hvc1"), empty for none
    TStreamReason Reason = TStreamReason::Asked;
    int OutputIndex = -1;          // position among the output streams of its kind (":a:1"); -1 when dropped

    bool operator==(const TStreamDecision&) const = default;
};

struct TStreamPlan {
    QList<TStreamDecision> Streams;  // source order
    bool bKnownStreams = false;      // built from the summary's stream lines (else from the records only)
    bool bAllAudioTracks = false;    // every audio stream mapped ("All tracks")
    bool bStrictExperimental = false;  // "-strict -2" needed (copied FLAC)
    THdrHandling Hdr = THdrHandling::None;
    QString HdrTransfer;             // the source's transfer ("smpte2084", "arib-std-b67") when HDR
    bool bFastStart = false;         // "-movflags +faststart"
    bool bSeekBeforeInput = false;   // copied video with a start offset: the whole seek before the input
    int CutStartMs = -1;             // that start offset (set with bSeekBeforeInput), -1 none
    int Chapters = 0;                // chapters of the source (kept in whole-file outputs)
    int BurnInSubtitle = -1;         // source index of the subtitle burned into the video, -1 none

    // The decisions of one kind / the kept ones (copied or converted: a
    // stream of the output) of one kind, in source order.
    QList<TStreamDecision> OfKind(TStreamKind Kind) const;
    QList<TStreamDecision> Kept(TStreamKind Kind) const;
    // The video decision (Kind Video, not ExtraVideo); nullptr when the file has none.
    const TStreamDecision* Video() const;
};

// Makes the plan of Source converted with Controls. Encoders: what the
// ffmpeg in use offers (for the AAC encoder). Never fails: a stream the
// rules cannot place is left out with its reason.
TStreamPlan MakeStreamPlan(const TEncoderControls& Controls, const TVideoFileInfo& Source,
                           const TEncoderList& Encoders);

// ffmpeg's codec name: the first word of an analysis codec text, lower case
// ("hevc (Main 10)" gives "hevc"; "AAC LC" gives "aac").
QString CodecKey(const QString& CodecText);

// The codec classes behind the rules above.
bool IsCoverPictureCodec(const QString& Codec);  // mjpeg, png: what MP4 keeps as a cover
bool IsMp4VideoCodec(const QString& Codec);
bool IsMp4AudioCodec(const QString& Codec);      // copied as they are
bool IsLosslessAudioCodec(const QString& Codec); // flac, alac, pcm_*, truehd, mlp...
bool IsKnownAudioCodec(const QString& Codec);    // named by the rules (others: unknown codec)
bool IsHdrTransfer(const QString& Transfer);     // PQ or HLG

// Channels of an ffmpeg channel layout text ("5.1(side)" 6, "stereo" 2,
// "7.1" 8, "6 channels" 6); 0 when unknown.
int ChannelsOfLayout(const QString& Layout);

// The automatic bitrate of a converted audio stream, kbit/s: the source
// bitrate on the automatic ladder when it is stated; else, for a lossy
// source, its size over its duration; else (and for lossless sources) a
// per-channel figure: 64 per channel, at least 128 (stereo 128, 5.1 384,
// 7.1 512). Kept within 80 .. the encoder's maximum.
int AutoStreamAudioBitrate(int SourceKbps, qint64 StreamSize, qint64 DurationMs, int Channels,
                           const QString& SourceCodec, const QString& Encoder);
