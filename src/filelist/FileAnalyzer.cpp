#include "filelist/FileAnalyzer.h"

#include "media/FFProbe.h"
#include "media/FFmpegInfo.h"
#include "media/MediaInfo.h"

TFileAnalyzer DefaultFileAnalyzer()
{
    TFileAnalyzer a;
    a.MediaInfo = [](const QString& fileName, const TFileListAddParams& p, TVideoFileInfo& info) {
        GetFileInfo_MediaInfo(fileName, p.MediaInfoDll, info);
    };
    a.FFmpeg = [](const QString& fileName, const TFileListAddParams& p, TVideoFileInfo& info) {
        GetFileInfo_FFmpeg(fileName, p.ffmpeg, p.MediaInfoDll, info);
    };
    a.Chapters = [](const QString& fileName, const TFileListAddParams& p, TVideoFileInfo& info) {
        GetChapters_FFprobe(fileName, p.ffprobe, info);
    };
    return a;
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
