/*
 * Chooses how an added file is analysed: the default steps read through the analysis cache when
 * the parameters carry one, and call the readers directly otherwise. AnalyseListFile runs
 * MediaInfo first, then ffmpeg in full mode when that reading falls short, and the chapter step
 * last, each only when its step is set.
 */
#include "filelist/FileAnalyzer.h"

#include "media/AnalysisCache.h"
#include "media/FFProbe.h"
#include "media/FFmpegInfo.h"
#include "media/MediaInfo.h"

TFileAnalyzer DefaultFileAnalyzer()
{
    TFileAnalyzer a;
    a.MediaInfo = [](const QString& fileName, const TFileListAddParams& p, TVideoFileInfo& info) {
        if (p.Cache)
            p.Cache->MediaInfo(fileName, p.MediaInfoDll, info);
        else
            GetFileInfo_MediaInfo(fileName, p.MediaInfoDll, info);
    };
    a.FFmpeg = [](const QString& fileName, const TFileListAddParams& p, TVideoFileInfo& info) {
        if (p.Cache)
            p.Cache->FFmpegInfo(fileName, p.ffmpeg, p.MediaInfoDll, info);
        else
            GetFileInfo_FFmpeg(fileName, p.ffmpeg, p.MediaInfoDll, info);
    };
    a.Chapters = [](const QString& fileName, const TFileListAddParams& p, TVideoFileInfo& info) {
        // In process first (the file's kept reading when the analysis made
        // one), ffprobe only for a file that does not open that way.
        if (p.Cache)
            p.Cache->Chapters(fileName, p.ffprobe, info);
        else
            GetChapters(fileName, p.ffprobe, info);
    };
    return a;
}

void AnalyseListFile(const QString& path, const TFileListAddParams& params, const TFileAnalyzer& analyzer,
                     TVideoFileInfo& info)
{
    ClearFileInfo(info);
    const TFileAnalysis mode = params.FileAnalysis;
    // Any mode other than quick or full leaves the record cleared.
    if (mode != faQuick && mode != faFull)
        return;
    if (analyzer.MediaInfo)
        analyzer.MediaInfo(path, params, info);
    // Example: a first video stream with a bitrate of 0 or a frame rate of 0 counts as incomplete;
    // a file without video never does.
    const bool videoIncomplete =
        info.NumberOfVideoStreams != 0 && (info.VideoStreams[0].Bitrate < 1 || info.VideoStreams[0].FPS <= 0);
    if (mode == faFull && analyzer.FFmpeg && (info.Duration == 0 || videoIncomplete)) {
        // The MediaInfo reading is cleared so that the ffmpeg reading does not mix with it.
        ClearFileInfo(info);
        analyzer.FFmpeg(path, params, info);
    }
    // Chapters are read only when a menu was found and chapters are to be split, after whichever
    // reading ran.
    if (info.MenuExists && params.SplitChapters && analyzer.Chapters)
        analyzer.Chapters(path, params, info);
}

TFileListAddParams FileListAddParamsFrom(const TAppParams& params)
{
    TFileListAddParams p;
    p.AcceptAllMediaFiles = params.AcceptAllMediaFiles;
    p.FileAnalysis = params.FileAnalysis;
    p.SplitChapters = params.SplitChapters;
    p.DragAcceptDirectories = params.DragAcceptDirectories;
    p.ffmpeg = params.ffmpeg;
    p.ffprobe = params.ffprobe;
    p.MediaInfoDll = params.MediaInfoDll;
    return p;
}
