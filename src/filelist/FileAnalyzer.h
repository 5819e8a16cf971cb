#pragma once
// The analysis steps the file list runs when it adds a file. They are plain
// functions so that the list can be driven without the external tools.
#include <QString>

#include <functional>

#include "app/AppParams.h"

struct TVideoFileInfo;

// What adding files depends on, taken from the application parameters.
struct TFileListAddParams {
    bool AcceptAllMediaFiles = false;
    TFileAnalysis FileAnalysis = faNone;
    bool SplitChapters = false;
    bool DragAcceptDirectories = false;
    QString ffmpeg;
    QString ffprobe;
    QString MediaInfoDll;
};

TFileListAddParams FileListAddParamsFrom(const TAppParams& params);

// Each step gets the file's full path, the parameters (tool paths) and the
// record to fill. An empty step is skipped.
struct TFileAnalyzer {
    using TStep = std::function<void(const QString& fileName, const TFileListAddParams& params, TVideoFileInfo& info)>;
    TStep MediaInfo;  // the MediaInfo reading (completes the record)
    TStep FFmpeg;     // the `ffmpeg -i` analysis (replaces the record)
    TStep Chapters;   // the chapter reading with ffprobe
};

// The readers of the media subsystem.
TFileAnalyzer DefaultFileAnalyzer();
