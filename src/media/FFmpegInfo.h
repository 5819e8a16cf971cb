#pragma once
// Analysis of a media file from the summary that `ffmpeg -i FILE` prints,
// completed by the MediaInfo reading. The summary comes from the in-process
// reading (InProcessProbe.h) when the file opens in process, otherwise from
// running the program; the parsers below read either.
#include "media/VideoFileInfo.h"

#include <QString>
#include <QStringList>

// Upper bound for one analysis run of ffmpeg or ffprobe; a tool that is still
// running then is stopped and what it printed so far is used.
inline constexpr int DefaultAnalysisTimeoutMs = 30000;

// Reads the summary `FFmpegExe -i FileName` prints (in process when the file
// opens that way, else by running FFmpegExe), parses it, lets the MediaInfo
// library at MediaInfoDll (empty: none) complete the record and derives the
// values neither gave, within the time limit. Info is always reset first; a
// missing file or tool leaves only FileName and FileSize.
void GetFileInfo_FFmpeg(const QString& FileName, const QString& FFmpegExe, const QString& MediaInfoDll,
                        TVideoFileInfo& Info, int TimeoutMs = DefaultAnalysisTimeoutMs);
// The same, always running FFmpegExe (the reading the in-process one must equal).
void GetFileInfo_FFmpegProcess(const QString& FileName, const QString& FFmpegExe, const QString& MediaInfoDll,
                               TVideoFileInfo& Info, int TimeoutMs = DefaultAnalysisTimeoutMs);

// "hh:mm:ss.ff" -> seconds; 0 for a text without ":".
double DurationTextToSeconds(const QString& Text);

// The summary lines: Duration / start / bitrate, and the "Stream #" lines
// stored into StreamsStr (at most MaxStreamLines).
void ParseFFmpegSummaryLines(const QStringList& Lines, TVideoFileInfo& Info);
// The part of a summary the parser reads, for keeping a reading small: the
// Duration and "Stream #" lines and the indented blocks under the stream
// lines; a line that ends such a block becomes an empty line, the rest
// (banner, file metadata, chapters) is left out. ParseFFmpegSummary gives
// the same record from these lines as from all of them.
QStringList ParsedSummaryLines(const QStringList& Lines);
// The stored stream lines: video and audio streams.
void ParseFFmpegStreamLines(TVideoFileInfo& Info);
// Both of the above, in order.
void ParseFFmpegSummary(const QStringList& Lines, TVideoFileInfo& Info);
// Values derived after the MediaInfo reading: the video stream size from the
// audio sizes, and the bitrate of a single audio stream.
void DeriveFileInfoValues(TVideoFileInfo& Info);
