#pragma once
// Opening a media file once, in this process, with the libraries the ffmpeg
// program is built on (libavformat, libavcodec, libavutil), instead of
// starting `ffmpeg -i` and ffprobe for it.
//
// The file is opened the way the ffmpeg program opens an input (all MPEG-TS
// program tables scanned, the libraries' default probe size of 5 MB and
// analysis length of 5 s, the stream information read, an unknown channel
// layout guessed from the channel count), so the summary text it prints is
// the text `ffmpeg -i` prints about the file and the summary parser fills
// the same record from it.
//
// The libraries' messages are caught only on the thread that probes, only
// while it probes; every other message of the libraries is dropped (nothing
// is ever printed to standard error). Each call is independent and may run
// on any thread, several at once.
//
// Bounds: the caller's time limit is checked between reads and while the
// stream information is gathered; no single block the libraries allocate
// may exceed 128 MB (a header claiming more fails the reading instead of
// taking the memory; the limit is set for the whole process, which uses the
// libraries for nothing else); the summary text is cut at
// MaxAnalysisOutputBytes; at most kMaxProbeStreams streams and
// kMaxProbeChapters chapters are kept (their counters say how many there
// are), and the summary text lists at most kMaxProbeChapters chapters. A file
// can only open files beside it through the "file" protocol (a playlist
// that points to the network does not open here); a byte buffer opens
// nothing else at all.
#include "media/ProbeReading.h"

#include <QByteArray>
#include <QString>

// True when the program was built with the libraries. Without them every
// probe fails with a text that says so, and the callers use the programs.
bool InProcessProbeAvailable();

// Opens FileName (a path; it is made absolute, so a name such as "-x.mkv"
// or "concat:a|b" is never taken for an option or a protocol). A file that
// cannot be opened, holds no stream or does not exist gives bOpened false
// and ErrorText. Blocks for at most about TimeoutMs (a read that the system
// itself blocks on cannot be cut short).
TProbeReading ProbeMediaFile(const QString& FileName, int TimeoutMs);

// The streams' kinds, starts and lengths and the file's length only (what
// a check of a finished output needs): read from the container's header
// when it states them all, as an MP4 does, without decoding anything;
// otherwise as ProbeMediaFile reads them. No summary lines, no chapters
// when the header sufficed.
TProbeReading ProbeMediaTimes(const QString& FileName, int TimeoutMs);

// The same over bytes in memory (the format is told from the content
// alone). Used by the fuzzing harness and the tests.
TProbeReading ProbeMediaBytes(const QByteArray& Bytes, int TimeoutMs);
