#pragma once
// The subtitle streams of a file, read from the "Stream #" lines of the
// `ffmpeg -i` summary kept in TVideoFileInfo::StreamsStr, for example
//   Stream #0:2(eng): Subtitle: subrip (default)
//   Stream #0:4[0x1200](ger): Subtitle: hdmv_pgs_subtitle ([144][0][0][0] / 0x0090), 1920x1080
#include "media/VideoFileInfo.h"

#include <QList>
#include <QString>

struct TSubtitleStreamInfo {
    int StreamIndex = -1;  // index in the container as ffmpeg numbers it ("#0:2" gives 2)
    QString Codec;         // ffmpeg's codec name ("subrip", "ass", "hdmv_pgs_subtitle")
    QString Language;      // "eng", or empty when the line names none
    bool bText = false;    // a text format that MP4 text (mov_text) can take
    QString Title;         // "title" of the stream's metadata (SubtitleStreams only)
    bool bDefault = false; // "(default)" / "(forced)" at the end of the line
    bool bForced = false;

    bool operator==(const TSubtitleStreamInfo&) const = default;
};

// True for the text subtitle formats ffmpeg converts into MP4 text: SRT,
// ASS/SSA, WebVTT, MP4 text itself and the other plain-text formats. Picture
// formats (PGS, VobSub, DVB) and unknown names are false.
bool IsTextSubtitleCodec(const QString& Codec);

// True for the picture subtitle formats: PGS, VobSub, DVB, XSUB.
bool IsPictureSubtitleCodec(const QString& Codec);

// Parses one stream line; false when it is no subtitle stream line.
bool ParseSubtitleStreamLine(const QString& Line, TSubtitleStreamInfo& Stream);

// The subtitle streams of the stored stream lines, in file order.
QList<TSubtitleStreamInfo> SubtitleStreams(const TVideoFileInfo& Info);
