#pragma once
// What reading one media file gave: the in-process reading (see
// InProcessProbe.h), the lines of `ffmpeg -i` and the MediaInfo values. The
// analysis records are built from them without running anything, so one
// reading serves the file list, the conversion and the script export as
// long as the file is unchanged.
//
// Only what the records are built from is kept, since the analysis cache
// holds one of these per listed file: of the summary, the lines the parser
// reads (ParsedSummaryLines; in the in-process reading as well), and in the
// cache the MediaInfo values without the library's text report. A record
// built from the cache's sources therefore has an empty MediaInfoFull; the file
// information window, which shows the report, reads the file itself
// (GetFileInfo_FFmpeg keeps the report).
#include "media/MediaInfo.h"
#include "media/ProbeReading.h"
#include "media/VideoFileInfo.h"

#include <QString>
#include <QStringList>

// A file as it was when it was read: an analysis is reused only while the
// path, the size and the modification time are all unchanged.
struct TFileStamp {
    QString Path;
    qint64 Size = -1;     // -1: no such file (or not a regular file)
    qint64 MTimeMs = 0;   // modification time, ms since the epoch (UTC)

    static TFileStamp Of(const QString& Path);
    bool Exists() const { return Size >= 0; }
    bool operator==(const TFileStamp&) const = default;
};

struct TAnalysisSources {
    TFileStamp Stamp;
    // The MediaInfo reading (tried once per library path).
    bool bMediaInfoTried = false;
    QString MediaInfoDll;
    TMediaInfoValues MediaInfo;
    // The in-process reading (tried once per unchanged file; it needs no tool).
    bool bProbeTried = false;
    TProbeReading Probe;
    // The `ffmpeg -i` summary (tried once per ffmpeg path). bFFmpegRan is
    // false when the file or the tool did not exist; bFFmpegProcess says
    // that the program was run for it (otherwise the lines are the
    // in-process reading's).
    bool bFFmpegTried = false;
    bool bFFmpegRan = false;
    bool bFFmpegProcess = false;
    QString FFmpegExe;
    QStringList FFmpegLines;  // ParsedSummaryLines of what the tool printed

    bool HasMediaInfo(const QString& Dll) const { return bMediaInfoTried && MediaInfoDll == Dll; }
    bool HasFFmpeg(const QString& Exe) const { return bFFmpegTried && FFmpegExe == Exe; }
};

// Which way the `ffmpeg -i` summary is read.
enum class TSummaryRoute {
    InProcessFirst,  // the in-process reading; the program only when it cannot open the file
    ProcessOnly,     // always the program (the reference the in-process reading is compared with)
};

// Reads what is missing for the given tools into Sources (whose Stamp names
// the file). Safe on any thread.
// Report says whether the library's text report is kept (the cache keeps
// none).
void ReadMediaInfoSource(TAnalysisSources& Sources, const QString& MediaInfoDll,
                         TMediaInfoReport Report = TMediaInfoReport::Keep);
// The in-process reading of the file (bProbeTried set, Probe filled).
void ReadProbeSource(TAnalysisSources& Sources, int TimeoutMs);
// The summary for FFmpegExe. Nothing is read when the file or the tool does
// not exist (the in-process reading stands in for the tool and is not used
// without it). In-process first: a reading that opened gives the lines; one
// that did not open runs the program, except after the time limit (the
// program would take as long again). The in-process reading is made here
// when Sources does not hold one yet.
void ReadFFmpegSource(TAnalysisSources& Sources, const QString& FFmpegExe, int TimeoutMs,
                      TSummaryRoute Route = TSummaryRoute::InProcessFirst);

// The record GetFileInfo_FFmpeg gives, built from Sources (which must hold
// the ffmpeg summary and the MediaInfo reading). FileName is stored as given.
void FFmpegInfoFromSources(const TAnalysisSources& Sources, const QString& FileName, TVideoFileInfo& Info);
