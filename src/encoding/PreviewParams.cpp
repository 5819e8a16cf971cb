/*
 * Builds the filter-preview and encoding-preview commands in two forms: a display string assembled
 * from quoted pieces, and argument lists made by splitting those pieces with SplitArgumentPiece,
 * while the input path and window title stay whole arguments. The seek, duration and volume
 * helpers return an empty string when their value is at its neutral setting, so that option drops
 * out of both forms alike. The preview script reuses both forms: the batch script takes the
 * display string, and the shell script quotes each argument of the lists.
 */
#include "encoding/PreviewParams.h"

#include <QFileInfo>

#include "encoding/AudioParams.h"
#include "encoding/EncodingParams.h"
#include "encoding/FFmpegArguments.h"
#include "encoding/FilterParams.h"
#include "support/TimeText.h"

namespace {

const QChar Quote = QLatin1Char('"');

// "-ss <time> " for a positive offset, else empty (four-digit seconds).
QString SeekText(int ms)
{
    // A zero or negative offset gives an empty piece, so no -ss option is written. The trailing
    // blank keeps the offset apart from the piece that follows.
    return ms > 0 ? QStringLiteral("-ss ") + MsToSecondsText(ms, 4) + QLatin1Char(' ') : QString();
}

QString DurationText(int ms)
{
    // Leading blank and no trailing one: in the filter preview it follows the filter piece, and
    // the volume piece after it brings its own blank.
    return ms > 0 ? QStringLiteral(" -t ") + MsToSecondsText(ms, 4) : QString();
}

QString VolumeText(int percent)
{
    // 100 percent is the unchanged level, so no -af volume option is written; any other percent is
    // turned into a factor by VolumeFactorText.
    return percent != 100 ? QStringLiteral(" -af volume=") + VolumeFactorText(percent) + QLatin1Char(' ')
                          : QString();
}

// The file name without its folder, whichever separator the path uses.
QString ShortName(const QString& path)
{
    // lastIndexOf gives -1 when neither separator occurs, so cut + 1 is 0 and the whole path is
    // returned.
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString FilterWindowTitle(const TEncodingParams& ep)
{
    return QStringLiteral("Vexlor - ") + ShortName(ep.fIn) + QStringLiteral(" - Press Q to exit!");
}

QString JoinShell(const QString& program, const QStringList& args)
{
    // The program is always quoted: a first word with "=" would otherwise
    // read as a variable assignment.
    QString prog = program;
    // Inside single quotes only the quote itself is special, so each ' becomes '\'' (close the
    // quote, add an escaped quote, reopen).
    prog.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    QStringList words{QLatin1Char('\'') + prog + QLatin1Char('\'')};
    for (const QString& a : args)
        words << ShellQuoteArgument(a);
    return words.join(QLatin1Char(' '));
}

}  // namespace

QString GetFFplayParamsStr(const TEncodingParams& ep)
{
    // The blanks between pieces come from each helper's own leading or trailing space; the filter
    // piece sits between the seek and the duration.
    return QStringLiteral(" -i ") + Quote + ep.fIn + Quote + QLatin1Char(' ') + SeekText(ep.StartOffsetMs)
        + FilterPreviewPiece(ep) + DurationText(ep.DurationMs) + VolumeText(ep.AudioVolume)
        + QStringLiteral(" -sn -window_title ") + Quote + FilterWindowTitle(ep) + Quote;
}

QStringList FFplayArgumentList(const TEncodingParams& ep)
{
    // FileNameArgument gives the input path as one element instead of splitting it, so blanks or
    // quotes in the name cannot form new arguments.
    QStringList args{QStringLiteral("-i"), FileNameArgument(ep.fIn)};
    args << SplitArgumentPiece(SeekText(ep.StartOffsetMs));
    args << SplitArgumentPiece(FilterPreviewPiece(ep));
    args << SplitArgumentPiece(DurationText(ep.DurationMs));
    args << SplitArgumentPiece(VolumeText(ep.AudioVolume));
    args << QStringLiteral("-sn") << QStringLiteral("-window_title") << FilterWindowTitle(ep);
    return args;
}

QString PreviewEncodingWindowTitle()
{
    return QStringLiteral("Vexlor - Conversion Preview - Press Q to exit!");
}

QString GetPreviewParams_Encoding(const TEncodingParams& ep)
{
    // The quick seek before -i and the slow seek after it are separate fields; each is dropped
    // when its value is not positive.
    return SeekText(ep.StartOffsetQuickMs) + QStringLiteral(" -i ") + Quote + ep.fIn + Quote + QLatin1Char(' ')
        + SeekText(ep.StartOffsetSlowMs) + ep.ParamsVideo + QLatin1Char(' ') + ep.ParamsAudio + QLatin1Char(' ')
        + ep.ParamsFilters + QLatin1Char(' ') + ep.ParamsAdditional + QStringLiteral(" -f matroska - | ") + Quote
        + ep.ffplay + Quote + QStringLiteral(" -i - -window_title ") + Quote + PreviewEncodingWindowTitle() + Quote;
}

TPreviewEncodingCommand PreviewEncodingCommand(const TEncodingParams& ep)
{
    TPreviewEncodingCommand cmd;
    cmd.FFmpeg = ep.ffmpeg;
    // Same order of pieces as GetPreviewParams_Encoding, so the shown script and the started
    // processes agree.
    cmd.FFmpegArgs << SplitArgumentPiece(SeekText(ep.StartOffsetQuickMs));
    cmd.FFmpegArgs << QStringLiteral("-i") << FileNameArgument(ep.fIn);
    for (const QString& piece : {SeekText(ep.StartOffsetSlowMs), ep.ParamsVideo, ep.ParamsAudio, ep.ParamsFilters,
                                 ep.ParamsAdditional})
        cmd.FFmpegArgs << SplitArgumentPiece(piece);
    // The output "-" sends the Matroska stream to standard output, which is joined to ffplay's
    // standard input.
    cmd.FFmpegArgs << QStringLiteral("-f") << QStringLiteral("matroska") << QStringLiteral("-");
    cmd.FFplay = ep.ffplay;
    cmd.FFplayArgs = QStringList{QStringLiteral("-i"), QStringLiteral("-"), QStringLiteral("-window_title"),
                                 PreviewEncodingWindowTitle()};
    return cmd;
}

TPreviewScriptForm PlatformPreviewScriptForm()
{
#ifdef Q_OS_WIN
    return TPreviewScriptForm::Batch;
#else
    return TPreviewScriptForm::Shell;
#endif
}

QString ShellQuoteArgument(const QString& arg)
{
    // An empty argument starts as not plain, so it becomes '' and still counts as one word in the
    // shell.
    bool plain = !arg.isEmpty();
    for (const QChar c : arg) {
        const bool safe = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                          QStringLiteral("_./:=,+-@%").contains(c);
        if (!safe) {
            plain = false;
            break;
        }
    }
    if (plain)
        return arg;
    QString quoted = arg;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString PreviewScriptText(const TEncodingParams& ep, TPreviewScriptForm form)
{
    if (form == TPreviewScriptForm::Batch) {
        // The batch form reuses the one-string command, so the script matches the line shown to
        // the user.
        QString line = Quote + ep.ffmpeg + Quote + QLatin1Char(' ') + GetPreviewParams_Encoding(ep);
        // The batch interpreter expands %...%; a doubled % stays a single one.
        line.replace(QLatin1Char('%'), QStringLiteral("%%"));
        return QStringLiteral("@echo off\r\n") + line + QStringLiteral("\r\n");
    }
    // The shell form is built from the argument lists rather than the display string, so each
    // argument is quoted on its own.
    const TPreviewEncodingCommand cmd = PreviewEncodingCommand(ep);
    return QStringLiteral("#!/bin/sh\n") + JoinShell(cmd.FFmpeg, cmd.FFmpegArgs) + QStringLiteral(" | ")
        + JoinShell(cmd.FFplay, cmd.FFplayArgs) + QLatin1Char('\n');
}
