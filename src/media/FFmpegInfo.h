#pragma once
// Analysis of a media file from the summary that `ffmpeg -i FILE` prints,
// completed by the MediaInfo reading.
#include "media/VideoFileInfo.h"

#include <QString>
#include <QStringList>

// Upper bound for one analysis run of ffmpeg or ffprobe; a tool that is still
// running then is stopped and what it printed so far is used.
inline constexpr int DefaultAnalysisTimeoutMs = 30000;

// Runs FFmpegExe with "-i FileName", parses the summary, lets the MediaInfo
// library at MediaInfoDll (empty: none) complete the record and derives the
// values neither gave, within the time limit. Info is always reset first; a
// missing file or tool leaves only FileName and FileSize.
void GetFileInfo_FFmpeg(const QString& FileName, const QString& FFmpegExe, const QString& MediaInfoDll,
                        TVideoFileInfo& Info, int TimeoutMs = DefaultAnalysisTimeoutMs);

// "hh:mm:ss.ff" -> seconds; 0 for a text without ":".
double DurationTextToSeconds(const QString& Text);

// The summary lines: Duration / start / bitrate, and the "Stream #" lines
// stored into StreamsStr (at most MaxStreamLines).
void ParseFFmpegSummaryLines(const QStringList& Lines, TVideoFileInfo& Info);
// The stored stream lines: video and audio streams.
void ParseFFmpegStreamLines(TVideoFileInfo& Info);
// Both of the above, in order.
void ParseFFmpegSummary(const QStringList& Lines, TVideoFileInfo& Info);
// Values derived after the MediaInfo reading: the video stream size from the
// audio sizes, and the bitrate of a single audio stream.
void DeriveFileInfoValues(TVideoFileInfo& Info);
