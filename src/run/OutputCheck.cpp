/*
 * Checks a converted file against what its settings ask for. ExpectedLength and ExpectedOutput
 * turn the encoding parameters and the source analysis into a TOutputExpectation. A reading of the
 * output fills a TOutputFound: FoundInProcess reads it in process, ProbeOutputWithMediaInfo uses
 * libmediainfo, and ParseProbeLines parses ffprobe's lines. CompareOutput sets expectation and
 * reading side by side and returns one line per mismatch. CheckOutput chains the readings, trying
 * the in-process one first and ffprobe last, and decides whose result stands. Durations pass
 * within DurationToleranceMs of either the main or an alternative length.
 */
#include "run/OutputCheck.h"

#include "encoding/EncodingParams.h"
#include "media/InProcessProbe.h"
#include "media/MediaInfo.h"
#include "media/VideoFileInfo.h"
#include "run/ConsoleRunner.h"
#include "support/TimeText.h"

#include <QStringList>

#include <cmath>

namespace {

// Milliseconds shown as seconds with one decimal; for example 12345 gives "12.3 s".
QString SecondsText(qint64 Ms)
{
    return QString::number(double(Ms) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

// Builds the count line that CompareOutput reports. An Expected of 0 reads "none" and a positive
// one reads "at least N", which matches how the count lambda tests it.
QString CountText(int Expected, int Found, const char* Kind)
{
    const QString kind = QString::fromLatin1(Kind);
    const QString want = Expected > 0 ? QStringLiteral("at least %1").arg(Expected) : QStringLiteral("none");
    return QStringLiteral("Expected %1 stream(s): %2, found: %3").arg(kind, want).arg(Found);
}

// The additional parameters without the duration the builder wrote itself
// for the range or chapter asked (its "-t" is what the check compares).
QString UserAdditionalParams(const TEncodingParams& Ep)
{
    // A negative DurationMs means the builder wrote no "-t" of its own, so the parameters are the
    // user's as they stand.
    if (Ep.DurationMs < 0)
        return Ep.ParamsAdditional;
    const QString own = QStringLiteral("-t ") + MsToSecondsText(Ep.DurationMs, 0);
    // Only a leading copy of the builder's "-t" is cut, either when it is the whole string or when
    // a space follows it. The remainder keeps its leading space, which the split in
    // ParamsChangeDuration skips. A user's "-t" elsewhere in the text stays and still marks the
    // duration as changed.
    if (Ep.ParamsAdditional == own || Ep.ParamsAdditional.startsWith(own + QLatin1Char(' ')))
        return Ep.ParamsAdditional.mid(own.size());
    return Ep.ParamsAdditional;
}

}  // namespace

// Declared ahead of the unnamed namespace so that CompareStreamTimes, defined inside it, can call
// the definition further down.
qint64 DurationToleranceMs(qint64 ExpectedMs);

namespace {

// Each video and audio stream of a piece starts at its beginning and lasts
// as long as the piece: a picture that starts late or stops early shows here
// even when the file as a whole has the right length.
QStringList CompareStreamTimes(qint64 LengthMs, const QList<TFoundStream>& Streams)
{
    QStringList problems;
    const qint64 tolerance = DurationToleranceMs(LengthMs);
    // Counts every listed stream, subtitle and data streams included. So "#n" in a message is the
    // stream's 0-based place in Streams, not its place among streams of its kind.
    int number = 0;
    for (const TFoundStream& s : Streams) {
        ++number;
        if (s.Type != QLatin1String("video") && s.Type != QLatin1String("audio"))
            continue;
        const QString name = QStringLiteral("%1 stream #%2").arg(s.Type).arg(number - 1);
        // A negative start, or an unknown -1, counts as 0 for the end test and never trips the
        // start test. Example: LengthMs 30000 gives a tolerance of 1000. A stream starting at 1200
        // ms is late, and one starting at 0 that lasts 28500 ms ends before 29000 and is short.
        const qint64 start = qMax<qint64>(0, s.StartMs);
        if (s.StartMs > tolerance)
            problems << QStringLiteral("Expected %1 to start at 0.0 s, found: %2").arg(name, SecondsText(s.StartMs));
        // An unknown stream duration (-1) is not judged, and a stream longer than the piece is
        // never reported.
        if (s.DurationMs >= 0 && start + s.DurationMs < LengthMs - tolerance)
            problems << QStringLiteral("Expected %1 to last %2, found: %3")
                            .arg(name, SecondsText(LengthMs), SecondsText(s.DurationMs));
    }
    return problems;
}

}  // namespace

qint64 DurationToleranceMs(qint64 ExpectedMs)
{
    // Example: 30000 ms expected gives max(1000, 600) = 1000, and 120000 ms gives 2400. The 2 %
    // rule takes over above 50 s.
    return qMax<qint64>(1000, ExpectedMs / 50);
}

bool ParamsChangeDuration(const QString& ParamsAdditional)
{
    static const QStringList options = {
        QStringLiteral("-t"),       QStringLiteral("-to"),       QStringLiteral("-ss"),
        QStringLiteral("-sseof"),   QStringLiteral("-fs"),       QStringLiteral("-frames"),
        QStringLiteral("-vframes"), QStringLiteral("-aframes"),  QStringLiteral("-dframes"),
        QStringLiteral("-shortest"),
    };
    const QStringList words = ParamsAdditional.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString w : words) {
        // Stream specifiers: "-frames:v", "-t:a"...
        const int colon = w.indexOf(QLatin1Char(':'));
        // A colon at index 0 is not a specifier, so the word stays whole. Only whole words match,
        // so an option such as "-tag" is not taken for "-t".
        if (colon > 0)
            w = w.left(colon);
        if (options.contains(w))
            return true;
    }
    return false;
}

TExpectedLength ExpectedLength(const TEncodingParams& Ep, const TVideoFileInfo& Source)
{
    TExpectedLength l;
    // A whole file has no positive start or end offset. An open end has a start offset and a
    // negative end offset. Every other case, a start offset with end offset 0 included, is a piece
    // whose length is the builder's DurationMs, or unknown when that is not positive.
    const bool bWhole = Ep.StartOffsetMs <= 0 && Ep.EndOffsetMs <= 0;
    const bool bOpenEnd = Ep.StartOffsetMs > 0 && Ep.EndOffsetMs < 0;
    if (bWhole || bOpenEnd) {
        if (Source.Duration <= 0)
            return l;
        // Source.Duration is taken in milliseconds here, and an open-ended range drops the skipped
        // start.
        l.Ms = qint64(Source.Duration) - (bOpenEnd ? Ep.StartOffsetMs : 0);
        // Source.Start is multiplied by 1000, so it is read as seconds. Example: Duration 60000
        // with Start 2 gives Ms 60000 and AltMs 58000. AltMs stays -1 when Start is 0 or when the
        // subtraction leaves nothing.
        const qint64 alt = l.Ms - qint64(Source.Start) * 1000;
        if (Source.Start > 0 && alt > 0)
            l.AltMs = alt;
    } else if (Ep.DurationMs > 0) {
        l.Ms = Ep.DurationMs;
    }
    return l;
}

TOutputExpectation ExpectedOutput(const TEncodingParams& Ep, const TVideoFileInfo& Source, qint64 ExpectedMs,
                                  qint64 AltExpectedMs)
{
    TOutputExpectation e;
    // Streams the source was seen to have; an input the analysis could not
    // read says nothing about them.
    const bool known = Source.NumberOfVideoStreams > 0 || Source.NumberOfAudioStreams > 0;
    // When copying of a kind is turned off, no stream of that kind is expected. Otherwise a count
    // is expected only for a kind the source was seen to hold, and it stays -1 (not checked) when
    // the analysis saw nothing.
    if (Ep.bVideoDontCopy)
        e.VideoStreams = 0;
    else if (known && Source.NumberOfVideoStreams > 0)
        e.VideoStreams = 1;
    // At least one audio stream is expected even when the plan keeps none, as long as audio is
    // copied and the source had some. Two kept tracks expect at least two.
    const int keptAudio = int(Ep.Plan.Kept(TStreamKind::Audio).size());
    if (Ep.bAudioDontCopy)
        e.AudioStreams = 0;
    else if (known && Source.NumberOfAudioStreams > 0)
        e.AudioStreams = qMax(1, keptAudio);
    // Kept text subtitles: one output stream for every "-map" of their piece.
    if (!Ep.ParamsSubtitles.isEmpty())
        e.SubtitleStreams = int(Ep.ParamsSubtitles.count(QStringLiteral("-map ")));
    // The duration is checked only when a length is known and the user's own parameters (without
    // the builder's "-t") leave the length alone. StreamLengthMs is set only for a piece, so whole
    // files are never judged stream by stream.
    if (ExpectedMs > 0 && !ParamsChangeDuration(UserAdditionalParams(Ep))) {
        e.DurationMs = ExpectedMs;
        if (AltExpectedMs > 0)
            e.AltDurationMs = AltExpectedMs;
        if (Ep.StartOffsetMs > 0 || Ep.EndOffsetMs > 0)
            e.StreamLengthMs = ExpectedMs;
    }
    return e;
}

TOutputFound ParseProbeLines(const QStringList& Lines)
{
    TOutputFound f;
    QString pendingType;
    // inStream sends start_time and duration to the last stream, and inProgram hides a transport
    // stream's repeated listing. pendingType keeps the last codec_type seen, for the attached_pic
    // test.
    bool inStream = false;
    bool inProgram = false;
    for (const QString& raw : Lines) {
        const QString line = raw.trimmed();
        // A transport stream's programs list their streams again.
        if (line == QLatin1String("[PROGRAM]") || line == QLatin1String("[/PROGRAM]")) {
            inProgram = line == QLatin1String("[PROGRAM]");
            continue;
        }
        if (inProgram)
            continue;
        if (line == QLatin1String("[STREAM]")) {
            inStream = true;
            // Each section opens a new TFoundStream, and its fields fill as the keys inside it
            // follow.
            f.Streams << TFoundStream();
            continue;
        }
        // [FORMAT] ends stream mode, so a duration after it is the file's.
        if (line == QLatin1String("[/STREAM]") || line == QLatin1String("[FORMAT]")) {
            inStream = false;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without a key, such as section closers not handled above, are skipped. An '=' at
        // index 0 means an empty key, which is skipped too.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (inStream && (key == QLatin1String("start_time") || key == QLatin1String("duration"))) {
            bool ok = false;
            const double sec = value.toDouble(&ok);
            // Unparsable or infinite values leave -1. Example: "12.345" becomes 12345 ms. Negative
            // stream values are kept here, unlike the format duration below.
            if (ok && std::isfinite(sec))
                (key == QLatin1String("duration") ? f.Streams.last().DurationMs : f.Streams.last().StartMs) =
                    qint64(std::llround(sec * 1000.0));
            continue;
        }
        if (key == QLatin1String("codec_type")) {
            pendingType = value;
            if (inStream)
                f.Streams.last().Type = value;
            if (value == QLatin1String("video"))
                ++f.VideoStreams;
            else if (value == QLatin1String("audio"))
                ++f.AudioStreams;
            else if (value == QLatin1String("subtitle"))
                ++f.SubtitleStreams;
            // Any codec_type or duration line proves the file opened. ProbeOutput may still reset
            // this when ffprobe failed.
            f.bOpened = true;
        } else if (key == QLatin1String("DISPOSITION:attached_pic") && value == QLatin1String("1")
                   && pendingType == QLatin1String("video")) {
            // The picture's codec_type already counted it as video, so the count is taken back.
            // Inside a stream section its entry is dropped too, which keeps cover art out of
            // Streams.
            --f.VideoStreams;  // a cover picture is no video
            if (inStream)
                f.Streams.removeLast();
        } else if (key == QLatin1String("duration")) {
            bool ok = false;
            const double sec = value.toDouble(&ok);
            // A negative format duration leaves DurationMs at -1 (unknown).
            if (ok && std::isfinite(sec) && sec >= 0)
                f.DurationMs = qint64(std::llround(sec * 1000.0));
            f.bOpened = true;
        }
    }
    return f;
}

TOutputFound ProbeOutput(const QString& FFprobe, const QString& File, int TimeLimitMs)
{
    TConsoleRunner runner;
    // Asks only for the fields ParseProbeLines reads, in the default key=value form. "-v error"
    // limits ffprobe's logging to errors.
    const QStringList args = {QStringLiteral("-v"),
                              QStringLiteral("error"),
                              QStringLiteral("-show_entries"),
                              QStringLiteral("stream=codec_type,start_time,duration:stream_disposition=attached_pic"
                                             ":format=duration"),
                              QStringLiteral("-of"),
                              QStringLiteral("default"),
                              File};
    const TConsoleRunResult r = runner.RunToEnd(FFprobe, args, QString(), TimeLimitMs);
    TOutputFound f = ParseProbeLines(r.Lines);
    // Whatever was parsed is kept, but a run that did not start, timed out or exited non-zero
    // marks the file unread. The reason is the runner's own error text. Failing that, it is the
    // lines that are not key=value (ffprobe's messages) joined by spaces, and failing that, the
    // exit code.
    if (!r.bStarted || r.bTimedOut || r.ExitCode != 0) {
        f.bOpened = false;
        QStringList complaint;
        for (const QString& l : r.Lines)
            if (!l.contains(QLatin1Char('=')) && !l.trimmed().isEmpty())
                complaint << l.trimmed();
        f.ErrorText = !r.ErrorText.isEmpty() ? r.ErrorText : complaint.join(QLatin1Char(' '));
        if (f.ErrorText.isEmpty())
            f.ErrorText = QStringLiteral("ffprobe ended with code %1").arg(r.ExitCode);
    }
    return f;
}

QString CompareOutput(const TOutputExpectation& Expected, const TOutputFound& Found)
{
    // An unread file gives a single line, with no count or duration tests.
    if (!Found.bOpened)
        return QStringLiteral("The output cannot be read: ") + Found.ErrorText;
    QStringList problems;
    auto count = [&problems](int expected, int found, const char* kind) {
        if (expected < 0)
            return;
        // An expected 0 fails on any stream of that kind. A positive count fails only when fewer
        // are found, so extra streams pass.
        if ((expected == 0 && found != 0) || (expected > 0 && found < expected))
            problems << CountText(expected, found, kind);
    };
    count(Expected.VideoStreams, Found.VideoStreams, "video");
    count(Expected.AudioStreams, Found.AudioStreams, "audio");
    count(Expected.SubtitleStreams, Found.SubtitleStreams, "subtitle");
    if (Expected.DurationMs > 0) {
        // Either length may match. Example: expected 60000 with alt 58000 and found 58300. The
        // first is 1700 off, above its 1200 tolerance, but the second is 300 off, within 1160, so
        // no line is added.
        if (Found.DurationMs < 0)
            problems << QStringLiteral("Expected duration: %1, found: unknown").arg(SecondsText(Expected.DurationMs));
        else if (std::llabs(Found.DurationMs - Expected.DurationMs) > DurationToleranceMs(Expected.DurationMs)
                 && (Expected.AltDurationMs <= 0
                     || std::llabs(Found.DurationMs - Expected.AltDurationMs)
                            > DurationToleranceMs(Expected.AltDurationMs)))
            problems << QStringLiteral("Expected duration: %1, found: %2")
                            .arg(SecondsText(Expected.DurationMs), SecondsText(Found.DurationMs));
    }
    if (Expected.StreamLengthMs > 0)
        problems << CompareStreamTimes(Expected.StreamLengthMs, Found.Streams);
    // Lines are joined with CR LF. An empty list gives the empty string that means the output is
    // right.
    return problems.join(QStringLiteral("\r\n"));
}

namespace {

// The in-process reading as ffprobe's lines would give it; bOpened false
// with the reason when the file does not open that way.
TOutputFound FoundInProcess(const QString& File, int TimeLimitMs)
{
    const TProbeReading r = ProbeMediaTimes(File, TimeLimitMs);
    TOutputFound f;
    if (!r.bOpened) {
        f.ErrorText = r.ErrorText;
        return f;
    }
    // Counted as ParseProbeLines counts ffprobe's lines: a cover picture is
    // neither a video stream nor listed.
    f.bOpened = true;
    f.DurationMs = r.DurationMs;
    for (const TProbeStream& s : r.Streams) {
        if (s.Type == QLatin1String("video") && s.bAttachedPic)
            continue;
        if (s.Type == QLatin1String("video"))
            ++f.VideoStreams;
        else if (s.Type == QLatin1String("audio"))
            ++f.AudioStreams;
        else if (s.Type == QLatin1String("subtitle"))
            ++f.SubtitleStreams;
        // Stream times are copied as the in-process reading gives them, in its order.
        f.Streams << TFoundStream{s.Type, s.StartMs, s.DurationMs};
    }
    return f;
}

}  // namespace

bool ProbeOutputInProcess(const QString& File, TOutputFound& Found, int TimeLimitMs)
{
    if (!InProcessProbeAvailable())
        return false;
    TOutputFound f = FoundInProcess(File, TimeLimitMs);
    // Found is written only on success, so a caller's earlier reading survives a failed in-process
    // try.
    if (!f.bOpened)
        return false;
    Found = f;
    return true;
}

bool ProbeOutputWithMediaInfo(const QString& MediaInfoDll, const QString& File, TOutputFound& Found)
{
    if (MediaInfoDll.isEmpty())
        return false;
    TMediaInfoOutline outline;
    // A file the loaded library cannot open holds no stream it could see.
    if (!ReadMediaInfoOutline(File, MediaInfoDll, outline) && !MediaInfoLibraryLoaded())
        return false;
    // When reading failed but the library is loaded, the file counts as one it cannot open. Found
    // is rebuilt from the outline, and with no video or audio stream it is reported unreadable
    // with "no stream found".
    Found = TOutputFound();
    Found.VideoStreams = outline.VideoStreams;
    Found.AudioStreams = outline.AudioStreams;
    // Readable means at least one video or audio stream was seen. Subtitle counts and Streams stay
    // empty this way.
    Found.bOpened = Found.VideoStreams + Found.AudioStreams > 0;
    Found.DurationMs = outline.DurationMs;
    if (!Found.bOpened)
        Found.ErrorText = QStringLiteral("no stream found");
    return true;
}

TOutputCheckResult CheckOutput(const TOutputExpectation& Expected, const QString& File, const QString& FFprobe,
                               const QString& MediaInfoDll)
{
    TOutputCheckResult r;
    const bool bInProcess = InProcessProbeAvailable();
    // The in-process reading gets a 60 s limit and is skipped when the build lacks it. A file it
    // opens is judged by that reading alone.
    const TOutputFound inProcess = bInProcess ? FoundInProcess(File, 60000) : TOutputFound();
    if (inProcess.bOpened) {
        r.bChecked = true;
        r.Problem = CompareOutput(Expected, inProcess);
        return r;
    }
    TOutputFound found;
    // libmediainfo is asked only when no subtitle count or per-stream times are expected, since it
    // reports neither. A clean result returns at once. A mismatch falls through so that ffprobe,
    // when present, replaces it.
    if (Expected.SubtitleStreams < 0 && Expected.StreamLengthMs < 0
        && ProbeOutputWithMediaInfo(MediaInfoDll, File, found)) {
        r.bChecked = true;
        r.bReadable = found.bOpened;
        r.Problem = CompareOutput(Expected, found);
        if (r.Problem.isEmpty())
            return r;
    }
    // ffprobe's result overwrites whatever libmediainfo reported. Without ffprobe, a libmediainfo
    // mismatch stands as found.
    if (!FFprobe.isEmpty()) {
        found = ProbeOutput(FFprobe, File);
        r.bChecked = true;
        r.bReadable = found.bOpened;
        r.Problem = CompareOutput(Expected, found);
    }
    // No tool to ask: the in-process word that it does not open stands.
    if (!r.bChecked && bInProcess) {
        // CompareOutput then reports "The output cannot be read" with the in-process reason.
        // Without in-process support, libmediainfo or ffprobe, bChecked stays false.
        r.bChecked = true;
        r.bReadable = false;
        r.Problem = CompareOutput(Expected, inProcess);
    }
    return r;
}
