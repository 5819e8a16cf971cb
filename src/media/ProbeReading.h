#pragma once
// What one in-process open of a media file gives (see InProcessProbe.h):
// the summary lines `ffmpeg -i` prints about the file, and the facts the
// ffprobe readers supply today (chapters with their exact times and titles,
// the start and length of each stream, the container's length), read from
// the opened file directly. Plain values; no tie to the libraries.
#include <QList>
#include <QString>
#include <QStringList>

// Most streams and chapters kept in one reading. A file may hold more (the
// counters say how many); the libraries themselves refuse files of more
// than 1000 streams, as the ffmpeg program does.
inline constexpr int kMaxProbeStreams = 1024;
inline constexpr int kMaxProbeChapters = 256;

// One stream as ffprobe lists it.
struct TProbeStream {
    QString Type;              // "video", "audio", "subtitle", "data", "attachment" or "unknown"
    bool bAttachedPic = false; // a cover picture, not a video
    qint64 StartMs = -1;       // -1 when unknown
    qint64 DurationMs = -1;    // -1 when unknown

    bool operator==(const TProbeStream&) const = default;
};

// One chapter in the words of ffprobe's chapter section: the times as it
// prints them (seconds, six decimals) and its title tag. bHasTags says
// whether the chapter carries any tag at all (ffprobe then prints a tags
// section, with or without a title).
struct TProbeChapter {
    QString IDStr;
    QString StartTimeStr;      // "12.345000"; empty when unknown
    QString EndTimeStr;
    bool bHasTags = false;
    QString Title;             // as ffprobe's reader gives it back (a line break becomes CR LF)

    bool operator==(const TProbeChapter&) const = default;
};

struct TProbeReading {
    bool bOpened = false;      // the file opened and holds at least one stream
    bool bTimedOut = false;    // the time limit stopped the reading (bOpened is false then)
    QString ErrorText;         // why bOpened is false: "<name>: Invalid data found when processing input"...
    QStringList Lines;         // the lines `ffmpeg -i FILE` prints about the file (no banner)
    bool bLinesTruncated = false;  // the text reached its size limit; later lines are missing
    qint64 DurationMs = -1;    // the container's duration, -1 when unknown
    int StreamCount = 0;       // every stream of the file
    QList<TProbeStream> Streams;   // the first kMaxProbeStreams, in file order
    int ChapterCount = 0;      // every chapter of the file
    QList<TProbeChapter> Chapters; // the first kMaxProbeChapters, in file order

    bool operator==(const TProbeReading&) const = default;
};
