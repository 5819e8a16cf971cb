#pragma once
// Reading a file's format, streams and chapters with ffprobe (INI output), and
// the chapter reading into an analysis record.
#include "media/FFProbeLists.h"
#include "media/VideoFileInfo.h"

#include <QString>
#include <QStringList>

class TFFProbe {
public:
    bool ReadFormatInfo = true;
    bool ReadStreamsInfo = true;
    bool ReadChapters = true;
    // Kept for the file information window; every run of the tool is bounded
    // by TimeoutMs anyway, so no process outlives ReadFile.
    bool ForceTerminate_ReadFormat = false;
    bool ForceTerminate_ReadStreams = false;
    bool ForceTerminate_ReadChapters = false;
    int TimeoutMs = 30000;  // per run of the tool

    TFFFormat Format;
    TFFStreams Streams;
    TFFChapters Chapters;
    QString FileName;

    void ClearAll();
    // Runs the enabled reads. False when the tool or the file does not exist.
    bool ReadFile(const QString& FFProbeExe, const QString& FileName);
    QString AsText(const QString& Sep) const;
};

// Undoes the escapes of ffprobe's INI writer in one pass (UnescapeFFProbeText):
// "\\" before an "n" gives a backslash and an "n", never a line break.
QString UnescapeIniText(const QString& Text);

// Reads the chapters of FileName with FFProbeExe into Info.Chapters and
// Info.ChapterCount. Nothing happens when the file or the tool does not exist.
void GetChapters_FFprobe(const QString& FileName, const QString& FFProbeExe, TVideoFileInfo& Info,
                         int TimeoutMs = 30000);

// The chapter part of the above over the tool's output as printed (read with
// TFFProbeIni: quotes and repeated keys kept, each value unescaped).
void ParseChaptersIni(const QString& Output, TVideoFileInfo& Info);

// The argument lists passed to ffprobe (the file name is one whole argument).
QStringList FFProbeChapterArgs(const QString& FileName);
