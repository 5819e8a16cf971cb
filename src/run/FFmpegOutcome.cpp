#include "run/FFmpegOutcome.h"

#include <QRegularExpression>

namespace {

// Only the end of the output holds the closing summary and its complaints.
constexpr int TailLines = 50;

// Known causes, most telling first: the first of them found names the reason.
const char* const KnownCauses[] = {
    "No space left on device",
    "Disk quota exceeded",
    "Could not find tag for codec",
    "codec not currently supported in container",
    "EBML header parsing failed",
    "Invalid data found when processing input",
    "No such file or directory",
    "Permission denied",
    "Unknown encoder",
    "Encoder not found",
    "Error while opening encoder",
    "Error initializing output stream",
    "Invalid argument",
    "Error opening filters",
    "Output file is empty, nothing was encoded",
};

// Lines of damaged input that ffmpeg works around while decoding or demuxing.
const char* const DecodeErrorMarks[] = {
    "error while decoding",
    "concealing ",
    "invalid nal unit size",
    "decode_slice_header error",
    "corrupt input packet",
    "corrupt decoded frame",
    "packet corrupt",
    "exceeds containing master element",
    "invalid frame dimensions",
    "non-existing pps",
    "missing picture in access unit",
    "error decoding",
    "invalid block size",
    "number of bands",
    "indicated by an ebml number",
};

bool Contains(const QString& Line, const char* Text)
{
    return Line.contains(QLatin1String(Text), Qt::CaseInsensitive);
}

// The line without ffmpeg's "[component @ 0x...] " start, which only says
// which part of ffmpeg spoke.
QString WithoutComponent(const QString& Line)
{
    static const QRegularExpression component(QStringLiteral("^\\[[^\\]]* @ 0x[0-9a-fA-F]+\\] "));
    return Line.trimmed().remove(component);
}

}  // namespace

bool NothingWasEncoded(const QStringList& Lines)
{
    for (int i = int(Lines.size()) - 1; i >= 0 && i >= int(Lines.size()) - TailLines; --i) {
        const QString& line = Lines.at(i);
        if (line.contains(QLatin1String("Output file is empty, nothing was encoded")))
            return true;
        // The closing summary: no payload in any stream, so no overhead can
        // be computed. (A pass to the null muxer has payload; a tiny real
        // output rounds to 0kB but still gets a percentage.)
        if (line.startsWith(QLatin1String("video:0kB audio:0kB subtitle:0kB other streams:0kB"))
            && line.contains(QLatin1String("muxing overhead: unknown")))
            return true;
    }
    return false;
}

bool OutputWriteFailed(const QStringList& Lines)
{
    for (int i = int(Lines.size()) - 1; i >= 0 && i >= int(Lines.size()) - TailLines; --i) {
        const QString& line = Lines.at(i);
        if (line.startsWith(QLatin1String("Error writing trailer of")) || line.startsWith(QLatin1String("Error closing file"))
            || line.contains(QLatin1String("No space left on device")))
            return true;
    }
    return false;
}

quint32 EffectiveExitCode(const QStringList& Lines, quint32 ExitCode)
{
    if (ExitCode == 0 && (NothingWasEncoded(Lines) || OutputWriteFailed(Lines)))
        return 1;
    return ExitCode;
}

QString DecisiveErrorLine(const QStringList& Lines)
{
    for (const char* cause : KnownCauses) {
        for (const QString& line : Lines)
            if (line.contains(QLatin1String(cause)))
                return WithoutComponent(line);
    }
    static const QRegularExpression errorWord(QStringLiteral("error|invalid|failed|unable|cannot|could not"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (int i = int(Lines.size()) - 1; i >= 0; --i) {
        const QString line = Lines.at(i).trimmed();
        if (line.isEmpty() || line == QLatin1String("Conversion failed!") || DecodeErrorsInLine(line, false) > 0)
            continue;
        if (errorWord.match(line).hasMatch())
            return WithoutComponent(line);
    }
    return QString();
}

int DecodeErrorsInLine(const QString& Line, bool bAfterDecodeError)
{
    if (bAfterDecodeError) {
        static const QRegularExpression repeated(QStringLiteral("Last message repeated (\\d+) times"));
        const QRegularExpressionMatch m = repeated.match(Line);
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    for (const char* mark : DecodeErrorMarks)
        if (Contains(Line, mark))
            return 1;
    return 0;
}
