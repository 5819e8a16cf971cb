#pragma once
// Reading a file's format, streams and chapters with ffprobe (INI output), and
// the chapter reading into an analysis record.
#include "media/FFProbeLists.h"
#include "media/ProbeReading.h"
#include "media/VideoFileInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

class TFFProbeIni;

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

// The chapters of FileName in process (see InProcessProbe.h), through
// GetChapters_FFprobe when the file does not open that way (not after the
// time limit: the tool would take as long again). As there, nothing happens
// when the file or the tool does not exist: the in-process reading stands in
// for the tool.
void GetChapters(const QString& FileName, const QString& FFProbeExe, TVideoFileInfo& Info, int TimeoutMs = 30000);

// The chapter part of the above over the tool's output as printed (read with
// TFFProbeIni: quotes and repeated keys kept, each value unescaped).
void ParseChaptersIni(const QString& Output, TVideoFileInfo& Info);

// The chapter sections of the tool's output ("chapters.chapter.N" with its
// ".tags"), N = 0, 1, ... until one is missing, at most MaxChapters.
QList<TProbeChapter> ChapterListFromIni(const TFFProbeIni& Ini);

// Fills Info.Chapters and Info.ChapterCount from a chapter list (the tool's
// or the in-process reading's): the table ends at the first chapter whose
// start or end is no time; a chapter with tags but no title is called
// "Chapter N"; one without tags keeps an empty title.
void ApplyChapterList(const QList<TProbeChapter>& Chapters, TVideoFileInfo& Info);

// The argument lists passed to ffprobe (the file name is one whole argument).
QStringList FFProbeChapterArgs(const QString& FileName);
