/*
 * Decides which ffmpeg output lines are noise from three tables: line starts compared without
 * case, exact-case phrases anywhere in the line, and exact-case pairs that must both appear. The
 * TConsoleLines filter checks only lines past the list's noise-checked count. It walks from the
 * end, so a removal never shifts a line still waiting to be checked. The plain-list filter walks
 * the whole list the same way.
 */
#include "run/ConsoleNoise.h"

#include "run/ConsoleLines.h"


#include <iterator>
#include <utility>

namespace {

// Line starts, compared without regard to case.
const QString kNoiseStarts[] = {
    QStringLiteral("FFmpeg version"),
    QStringLiteral("  configuration:"),
    QStringLiteral("  built with gcc"),
    QStringLiteral("  libavutil "),
    QStringLiteral("  libavcodec "),
    QStringLiteral("  libavformat "),
    QStringLiteral("  libavdevice "),
    QStringLiteral("  libswscale"),
    QStringLiteral("  libpostproc"),
    QStringLiteral("  built on "),
    QStringLiteral("  libavcore "),
    QStringLiteral("  libavfilter "),
    QStringLiteral("  libswresample "),
    QStringLiteral("Unable to parse option value"),
    QStringLiteral("  libavresample "),
    QStringLiteral("Multiple frames in a packet from stream"),
    QStringLiteral("[mpeg4 @ 01478BD0]"),
    QStringLiteral("-async is forwarded"),
    QStringLiteral("Press [q] to stop"),
    QStringLiteral("Past duration"),
};

// Phrases anywhere in the line, exact case.
const QString kNoiseContains[] = {
    QStringLiteral("Note: libopencore_amrnb supports dtx"),
    QStringLiteral("The requested thread algorithm is not supported with this thread library."),
    QStringLiteral("Buffering several frames is not supported. Please consume all available"),
    QStringLiteral("Warning, extension is not"),
    QStringLiteral("ff asf skip"),
    QStringLiteral("ff asf bad header"),
    QStringLiteral("freeing incomplete packet size"),
    QStringLiteral("Last message repeated"),
    QStringLiteral("Invalid and inefficient vfw-avi packed B frames detected"),
    QStringLiteral("Invalid data found when processing input"),
    QStringLiteral("Header missing"),
    QStringLiteral("start time is not set in estimate_timings_from_pts"),
    QStringLiteral("Consider increasing the value for the"),
    QStringLiteral("Application provided invalid, non monotonically increasing"),
    QStringLiteral("Non-monotonous DTS in output stream"),
    QStringLiteral("Queue input is backward in time"),
    QStringLiteral("Not yet implemented in FFmpeg, patches welcome"),
    QStringLiteral("Update your FFmpeg version to the newest one from Git"),
    QStringLiteral("Using AVStream.codec to pass codec parameters to muxers is deprecated"),
    QStringLiteral("pts has no value"),
};

// Pairs of phrases that must both be present, exact case.
const std::pair<QString, QString> kNoisePairs[] = {
    {QStringLiteral("h263 @"), QStringLiteral("warning, clipping")},
    {QStringLiteral("vcd"), QStringLiteral("buffer underflow")},
    {QStringLiteral("mpeg4"), QStringLiteral("Error at MB:")},
    {QStringLiteral("mpeg4"), QStringLiteral("concealing")},
    {QStringLiteral("mpeg @"), QStringLiteral("Invalid timestamps")},
    {QStringLiteral("mpegts"), QStringLiteral("hdmv_pgs_subtitle")},
    {QStringLiteral("amrnb"), QStringLiteral("Corrupt bitstream")},
    {QStringLiteral("overread"), QStringLiteral("enddists:")},
};

} // namespace

bool IsConsoleNoiseLine(const QString& Line)
{
    // Whitespace-only lines are dropped before any table is tried.
    if (Line.trimmed().isEmpty())
        return true;
    for (const QString& s : kNoiseStarts)
        if (Line.startsWith(s, Qt::CaseInsensitive))
            return true;
    for (const QString& s : kNoiseContains)
        if (Line.contains(s))
            return true;
    // Both parts of a pair must appear, in any order or position; a line with "mpeg4" but neither
    // "Error at MB:" nor "concealing" is kept.
    for (const auto& [a, b] : kNoisePairs)
        if (Line.contains(a) && Line.contains(b))
            return true;
    return false;
}

void FilterConsoleNoise(TConsoleLines& Lines)
{
    // Walks backwards down to the checked count: removing line i moves only later lines, which
    // this loop has already checked.
    for (int i = Lines.Count() - 1; i >= Lines.NoiseCheckedCount(); --i)
        if (IsConsoleNoiseLine(Lines.At(i)))
            Lines.RemoveAt(i);
    // Every remaining line is now known to be kept, so the next call starts at the current end;
    // ReplaceLast lowers this mark when it rewrites the last line.
    Lines.SetNoiseCheckedCount(Lines.Count());
}

void FilterConsoleNoise(QStringList& Lines)
{
    // The same backward walk, over the whole list, since a plain list has no checked mark.
    for (qsizetype i = Lines.size() - 1; i >= 0; --i)
        if (IsConsoleNoiseLine(Lines.at(i)))
            Lines.removeAt(i);
}
