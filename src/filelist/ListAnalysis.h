#pragma once
// What the rows of the file list are made of, out of a file's analysis: its
// length, the first video and the first audio stream with the stream
// counts, and the menu flag with the chapters. Some hundred bytes instead of
// the whole analysis record (about 90 KB of fixed stream and chapter
// tables): the worker that analysed a file keeps the record to itself and
// hands only this to the window thread.
#include "media/VideoFileInfo.h"

#include <QList>

struct TListAnalysis {
    double Duration = 0.0;  // ms
    quint8 NumberOfVideoStreams = 0;
    quint8 NumberOfAudioStreams = 0;
    TVideoStreamInfo Video;  // the first video stream (when there is one)
    TAudioStreamInfo Audio;  // the first audio stream (when there is one)
    bool MenuExists = false;
    qint32 ChapterCount = 0;         // as the record counts them
    QList<TMediaChapter> Chapters;   // the stored chapters (StoredChapters), in order

    bool operator==(const TListAnalysis&) const = default;
};

TListAnalysis ListAnalysisOf(const TVideoFileInfo& info);
