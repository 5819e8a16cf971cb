#pragma once
// What ffmpeg's output says about a pass beyond its exit code: ffmpeg ends
// with 0 also when it encoded nothing or when its last writes failed (a full
// disk), the line that tells why a pass failed is somewhere among many, and
// a source with damaged data converts "successfully" with decoding errors.
// These readings work on the output lines as stored (one line per entry).
#include <QString>
#include <QStringList>

// ffmpeg wrote a file without a single packet (a start past the end of the
// input, for example): no conversion, whatever the exit code says.
bool NothingWasEncoded(const QStringList& Lines);

// ffmpeg 5 ends with 0 also when the disk filled up while it wrote the file:
// it only says so.
bool OutputWriteFailed(const QStringList& Lines);

// The exit code a pass counts with: ExitCode, or 1 when ffmpeg said 0 but
// encoded nothing or could not write its output.
quint32 EffectiveExitCode(const QStringList& Lines, quint32 ExitCode);

// The line that says why ffmpeg failed ("... No space left on device",
// "EBML header parsing failed", "Could not find tag for codec ..."), trimmed;
// the most telling known message first, else the last error line; empty
// when no line says anything.
QString DecisiveErrorLine(const QStringList& Lines);

// How many damaged pieces of input one output line reports: 1 for a
// decoding or demuxing error line, N for "Last message repeated N times"
// after one (bAfterDecodeError: the line before was one), else 0.
int DecodeErrorsInLine(const QString& Line, bool bAfterDecodeError);
