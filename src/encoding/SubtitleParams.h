#pragma once
// The subtitle choice of the encoder settings: drop every subtitle stream
// (the default: the video piece carries " -sn") or keep the text subtitle
// streams of the source as MP4 text ("mov_text"), each with its language.
// Picture subtitles (PGS, VobSub, DVB) cannot be stored that way and are
// left out; the run notes them once per file.
#include "encoding/StreamPlan.h"
#include "media/SubtitleStreams.h"

#include <QList>
#include <QString>

struct TEncoderControls;
struct TVideoFileInfo;

// The subtitle box asks to keep text subtitles.
bool KeepsTextSubtitles(const TEncoderControls& Controls);

// The subtitle piece: " -map 0:<i>" for every text subtitle stream of Source
// in file order, then "-c:s mov_text" ("-map 0:2 -map 0:3 -c:s mov_text").
// Empty when subtitles are dropped or Source has no text subtitle stream
// (the video piece then keeps " -sn").
QString GetSubtitleParamsStr(const TEncoderControls& Controls, const TVideoFileInfo& Source);
// The same from a stream plan (the kept subtitle streams).
QString GetSubtitleParamsStr(const TStreamPlan& Plan);

// The subtitle streams of Source that keeping leaves out (picture formats,
// unknown formats); empty when subtitles are dropped.
QList<TSubtitleStreamInfo> LeftOutSubtitleStreams(const TEncoderControls& Controls, const TVideoFileInfo& Source);
// The same from a stream plan.
QList<TSubtitleStreamInfo> LeftOutSubtitleStreams(const TStreamPlan& Plan);

// The note for the error log about the left-out streams of file FileNo
// (the row number shown to the user), one line per stream:
//   File no 3 "/v/a.mkv": picture subtitles cannot ... left out:
//   #0:4 hdmv_pgs_subtitle (ger)
// Empty when Streams is empty.
QString LeftOutSubtitlesNote(int FileNo, const QString& Input, const QList<TSubtitleStreamInfo>& Streams);
