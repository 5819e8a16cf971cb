#pragma once
// What reading one media file with the tools gave, kept raw: the lines of
// `ffmpeg -i` and the MediaInfo values. The analysis records are built from
// them without running anything, so one reading serves the file list, the
// conversion and the script export as long as the file is unchanged.
#include "media/MediaInfo.h"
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
    // The `ffmpeg -i` summary (tried once per ffmpeg path). bFFmpegRan is
    // false when the file or the tool did not exist.
    bool bFFmpegTried = false;
    bool bFFmpegRan = false;
    QString FFmpegExe;
    QStringList FFmpegLines;

    bool HasMediaInfo(const QString& Dll) const { return bMediaInfoTried && MediaInfoDll == Dll; }
    bool HasFFmpeg(const QString& Exe) const { return bFFmpegTried && FFmpegExe == Exe; }
};

// Reads what is missing for the given tools into Sources (whose Stamp names
// the file). Safe on any thread.
void ReadMediaInfoSource(TAnalysisSources& Sources, const QString& MediaInfoDll);
void ReadFFmpegSource(TAnalysisSources& Sources, const QString& FFmpegExe, int TimeoutMs);

// The record GetFileInfo_FFmpeg gives, built from Sources (which must hold
// the ffmpeg summary and the MediaInfo reading). FileName is stored as given.
void FFmpegInfoFromSources(const TAnalysisSources& Sources, const QString& FileName, TVideoFileInfo& Info);
