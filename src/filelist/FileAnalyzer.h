#pragma once
// The analysis steps the file list runs when it adds a file. They are plain
// functions so that the list can be driven without the external tools.
#include <QString>

#include <functional>
#include <memory>

#include "config/AppParams.h"

class TAnalysisCache;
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
    // Where the default steps keep their readings (the file list sets its
    // own); without one every step reads the file itself.
    std::shared_ptr<TAnalysisCache> Cache;
};

TFileListAddParams FileListAddParamsFrom(const TAppParams& params);

// Each step gets the file's full path, the parameters (tool paths) and the
// record to fill. An empty step is skipped. Steps may run on worker threads
// (several files at once), so they must not share unguarded state.
struct TFileAnalyzer {
    using TStep = std::function<void(const QString& fileName, const TFileListAddParams& params, TVideoFileInfo& info)>;
    TStep MediaInfo;  // the MediaInfo reading (completes the record)
    TStep FFmpeg;     // the `ffmpeg -i` analysis, in process when possible (replaces the record)
    TStep Chapters;   // the chapter reading, in process when possible, else with ffprobe
};

// The readers of the media subsystem (through params.Cache when it is set).
TFileAnalyzer DefaultFileAnalyzer();

// The analysis of one added file as the list's mode asks, into info (which
// is reset first): MediaInfo for faQuick and faFull; for faFull also the
// `ffmpeg -i` analysis, replacing the first, when the duration is 0 or the
// first video stream lacks a bitrate or a frame rate; then, for a file with
// a menu stream while chapter splitting is on, the chapters. faNone reads
// nothing.
void AnalyseListFile(const QString& path, const TFileListAddParams& params, const TFileAnalyzer& analyzer,
                     TVideoFileInfo& info);
