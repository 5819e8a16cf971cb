#pragma once
// Reading a media file through the MediaInfo library (libmediainfo), loaded at
// run time. Without the library every routine here leaves the record as it was.
#include "media/MediaInfoValues.h"
#include "media/VideoFileInfo.h"

#include <QHash>
#include <QString>
#include <functional>

// Stream kinds of the library's C interface.
enum TMediaInfoStreamKind {
    mikGeneral = 0,
    mikVideo = 1,
    mikAudio = 2,
    mikText = 3,
    mikOther = 4,
    mikImage = 5,
    mikMenu = 6
};

// Loads the library from Path (a file path, or a bare library name such as
// "libmediainfo.so.0" that the system loader resolves) and resolves its entry
// points. The first successful load holds for the rest of the run: later calls
// return true at once, whatever Path they pass. A failed load is tried again
// on the next call.
bool LoadMediaInfoLibrary(const QString& Path);

// True after a successful LoadMediaInfoLibrary.
bool MediaInfoLibraryLoaded();

// Whether a reading keeps the library's plain text report (MediaInfoFull of
// the records made from it). The values alone are much smaller and quicker:
// the analysis cache keeps no report; the file information window reads its
// own.
enum class TMediaInfoReport { Keep, Skip };

// Reads FileName with the library into Values (reset first). False, with
// Values empty, in every case where GetFileInfo_MediaInfo changes nothing.
// Safe to call from several threads at once (one library handle per call).
bool ReadMediaInfoValues(const QString& FileName, const QString& MediaInfoDll, TMediaInfoValues& Values,
                         TMediaInfoReport Report = TMediaInfoReport::Keep);
// Merges a reading into Info exactly as the library itself would (nothing
// when the reading failed).
void ApplyMediaInfoValues(const TMediaInfoValues& Values, TVideoFileInfo& Info);

// What a check of a file just written needs: its stream counts and length,
// read by the library from the file's headers alone (no scan of the
// payload, so much quicker than a full reading).
struct TMediaInfoOutline {
    int VideoStreams = 0;
    int AudioStreams = 0;
    qint64 DurationMs = -1;  // -1 unknown
};
// False when the library cannot be loaded or cannot open the file. Safe to
// call from several threads at once.
bool ReadMediaInfoOutline(const QString& FileName, const QString& MediaInfoDll, TMediaInfoOutline& Outline);

// Fills Info from the library. Info is not cleared first: values the library
// does not give keep their previous content. Nothing changes when the library
// path names no file (a bare library name is accepted), when FileName is empty
// or unreadable, when the library cannot be loaded or cannot open the file.
void GetFileInfo_MediaInfo(const QString& FileName, const QString& MediaInfoDll, TVideoFileInfo& Info);

// One value as the library reports it: (stream kind, stream number,
// parameter name) -> text; an unknown parameter gives an empty text.
using TMediaInfoGetter = std::function<QString(int StreamKind, int StreamNumber, const QString& Parameter)>;

// The mapping of library values onto the record (counts, general values, the
// video and audio streams, the audio-only bitrate), independent of the library
// itself so that it can be driven by any source of values. Report is stored in
// MediaInfoFull.
void FillFileInfoFromMediaInfo(const TMediaInfoGetter& Get, const QString& Report, TVideoFileInfo& Info);

// "StreamSize/String" -> StreamSizeStr and StreamSizeInPercent: "1.23 GiB (92%)"
// gives "1.23 GB" and 92. Percent is left unchanged when the text holds none.
void ParseStreamSizeText(const QString& Text, QString& SizeStr, quint8& Percent);
