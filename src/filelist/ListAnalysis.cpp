/*
 * Copies from a full analysis record only what list rows need. The first video and audio stream
 * are copied only when their counts are non-zero; otherwise they stay default-constructed. The
 * first StoredChapters(info) chapters are appended in order, while ChapterCount is passed on as
 * the record gives it.
 */
#include "filelist/ListAnalysis.h"

TListAnalysis ListAnalysisOf(const TVideoFileInfo& info)
{
    TListAnalysis a;
    a.Duration = info.Duration;
    a.NumberOfVideoStreams = info.NumberOfVideoStreams;
    a.NumberOfAudioStreams = info.NumberOfAudioStreams;
    if (info.NumberOfVideoStreams != 0)
        a.Video = info.VideoStreams[0];
    if (info.NumberOfAudioStreams != 0)
        a.Audio = info.AudioStreams[0];
    a.MenuExists = info.MenuExists;
    a.ChapterCount = info.ChapterCount;
    const int stored = StoredChapters(info);
    a.Chapters.reserve(stored);
    for (int i = 0; i < stored; ++i)
        a.Chapters.append(info.Chapters[static_cast<size_t>(i)]);
    return a;
}
