#pragma once
// The check of a converted file: it is read (in process, or with ffprobe
// when it does not open that way) and must open, hold the streams the
// settings asked for and last as long as what was asked (the source, the
// chapter or the time range) within max(1 s, 2 %).
//
// The expectation is a plain record, so that later settings (kept subtitle
// tracks, for instance) add a field and a line in ExpectedOutput without
// touching the probing or the comparison.
#include <QList>
#include <QString>

struct TEncodingParams;
struct TVideoFileInfo;

// What the output must hold. A negative count or duration is not checked.
struct TOutputExpectation {
    int VideoStreams = -1;     // 1: at least one video stream; 0: none
    int AudioStreams = -1;     // 1: at least one audio stream; 0: none
    int SubtitleStreams = -1;  // at least this many subtitle streams (kept text subtitles)
    qint64 DurationMs = -1;    // expected length
    qint64 AltDurationMs = -1; // another length that is as right (see ExpectedLength)
    // A piece (chapter or time range): every video and audio stream must
    // start at the beginning and last this long, each within
    // DurationToleranceMs; -1 not checked (whole files keep their streams'
    // own starts and ends).
    qint64 StreamLengthMs = -1;
};

// The length an output must have: Ms, or AltMs when that is known. A source
// with a start offset is measured in two ways, depending on its container:
// the duration ffmpeg reports includes the offset for some (Matroska written
// with an offset) and not for others (MPEG transport streams), so a whole
// file (or a range open at its end) may come out either way.
struct TExpectedLength {
    qint64 Ms = -1;     // -1 unknown
    qint64 AltMs = -1;  // -1 none
};
TExpectedLength ExpectedLength(const TEncodingParams& Ep, const TVideoFileInfo& Source);

// One stream the reading found (attached pictures are not listed).
struct TFoundStream {
    QString Type;              // "video", "audio", "subtitle", "data"
    qint64 StartMs = -1;       // -1 when unknown
    qint64 DurationMs = -1;
};

// What the reading (in process or ffprobe) found in the output.
struct TOutputFound {
    bool bOpened = false;      // the file was read
    int VideoStreams = 0;      // attached pictures (cover art) do not count
    int AudioStreams = 0;
    int SubtitleStreams = 0;
    qint64 DurationMs = -1;    // -1 when unknown
    QString ErrorText;         // the complaint when it could not be read
    QList<TFoundStream> Streams;  // in file order (not from libmediainfo)
};

// The allowed difference of a duration: max(1 s, 2 % of expected).
qint64 DurationToleranceMs(qint64 ExpectedMs);

// True when the additional parameters hold an option that changes the
// output's length (a duration, seek, frame-count or size limit), so that
// the duration is not checked.
bool ParamsChangeDuration(const QString& ParamsAdditional);

// What a conversion with Ep of a source analysed as Source must produce.
// The stream counts follow the plan (Ep.Plan): at least as many audio
// streams as it keeps (one with a single track), one subtitle stream per
// kept subtitle. A piece (start or end offset) checks each stream's start
// and length too.
// ExpectedMs is the length asked for (range, chapter or whole source; <= 0
// when unknown, then the duration is not checked); AltExpectedMs another
// length that is accepted as well (<= 0: none).
TOutputExpectation ExpectedOutput(const TEncodingParams& Ep, const TVideoFileInfo& Source, qint64 ExpectedMs,
                                  qint64 AltExpectedMs = -1);

// Probes File with the ffprobe at FFprobe (a time limit guards against a
// stuck tool).
TOutputFound ProbeOutput(const QString& FFprobe, const QString& File, int TimeLimitMs = 60000);

// Parses ffprobe's "-of default" lines of codec_type, start_time, duration,
// disposition attached_pic and the format duration (the probe's own output).
// Inside "[STREAM]" ... "[/STREAM]" start_time and duration belong to the
// stream; outside any section (the "nw=1" form) "duration" is the format's.
// Everything inside "[PROGRAM]" ... "[/PROGRAM]" (a transport stream's
// programs, which list their streams a second time) is skipped.
TOutputFound ParseProbeLines(const QStringList& Lines);

// The same facts as ProbeOutput, read once in process with the libraries
// ffprobe is built on (InProcessProbe.h): the same counts, per-stream start
// and length and total length, without starting a process. False when this
// build lacks the libraries or the file does not open that way (Found is
// left as it was then).
bool ProbeOutputInProcess(const QString& File, TOutputFound& Found, int TimeLimitMs = 60000);

// The same facts read in-process through libmediainfo (no process start, a
// few milliseconds for a short file). False when the library is not
// available; subtitle streams are not counted this way.
bool ProbeOutputWithMediaInfo(const QString& MediaInfoDll, const QString& File, TOutputFound& Found);

// Empty when Found meets Expected; otherwise what was expected and what was
// found, one fact per line ("Expected duration: 10.0 s, found: 5.0 s").
QString CompareOutput(const TOutputExpectation& Expected, const TOutputFound& Found);

// The check of one output as a run makes it.
struct TOutputCheckResult {
    bool bChecked = false;   // a probe was available (libmediainfo or ffprobe)
    bool bReadable = true;   // the file could be read at all
    QString Problem;         // CompareOutput's text; empty when the output is right
};

// Reads File in process first (ProbeOutputInProcess), whose word counts
// when the file opens that way. Otherwise through libmediainfo when it is
// available and nothing needs ffprobe (subtitle streams, the start and
// length of each stream); any mismatch found that way, and every file when
// the library is missing, is probed with ffprobe, whose word counts. Either
// tool may be empty (not available); when neither can be asked, a file that
// did not open in process is not readable (a build without the libraries
// then checks nothing: bChecked false).
TOutputCheckResult CheckOutput(const TOutputExpectation& Expected, const QString& File, const QString& FFprobe,
                               const QString& MediaInfoDll);
