#pragma once
// The arguments of the two previews: the filter preview plays the source in
// ffplay with the filter chain applied; the encoding preview pipes ffmpeg's
// encoded Matroska stream into ffplay. Both are built from a filled
// TEncodingParams (pieces, range fields, tool paths and input file).
//
// Every routine comes twice: the one-string form the user reads (command-line
// window, preview script) and the argument lists the processes are started
// with. In the lists each piece is split at blanks outside double quotes,
// while the input file name and the window title are whole arguments, so no
// character of a file name can add or change an option.
#include <QString>
#include <QStringList>

struct TEncodingParams;

// Arguments of the filter preview, as one line:
//   -i "<in>" [-ss <start> ]<filters>[ -t <duration>][ -af volume=<v> ] -sn
//   -window_title "Vexlor - <file name> - Press Q to exit!"
// The start and duration use four-digit seconds (65.25 s gives 0065.250); the
// start is written when StartOffsetMs > 0, the duration when DurationMs > 0,
// the volume when AudioVolume is not 100. The filters are ep.ParamsFilters.
QString GetFFplayParamsStr(const TEncodingParams& ep);
// The same as the argument list ffplay is started with.
QStringList FFplayArgumentList(const TEncodingParams& ep);

// The text after the ffmpeg path in the encoding preview script:
//   [-ss <quick> ] -i "<in>" [-ss <slow> ]<video> <audio> <filters> <additional>
//   -f matroska - | "<ffplay>" -i - -window_title "Vexlor - Conversion Preview - Press Q to exit!"
QString GetPreviewParams_Encoding(const TEncodingParams& ep);

// The two processes of the encoding preview: ffmpeg writes Matroska to its
// standard output, which is joined to ffplay's standard input
// (QProcess::setStandardOutputProcess); no shell is involved.
struct TPreviewEncodingCommand {
    QString FFmpeg;           // program path
    QStringList FFmpegArgs;
    QString FFplay;           // program path
    QStringList FFplayArgs;
};
TPreviewEncodingCommand PreviewEncodingCommand(const TEncodingParams& ep);

// The window title of the encoding preview.
QString PreviewEncodingWindowTitle();

// The two forms of the preview script the user can read and run by hand.
enum class TPreviewScriptForm {
    Shell,  // POSIX shell script (".sh"): every argument single-quoted where needed
    Batch,  // Windows batch script (".bat"): "@echo off" and the one-string line
};

// The form used on this platform (Batch on Windows, Shell elsewhere).
TPreviewScriptForm PlatformPreviewScriptForm();

// The preview script text. Batch: "@echo off", CR LF, the quoted ffmpeg path,
// a blank, GetPreviewParams_Encoding, CR LF (a "%" in a name is doubled so the
// batch interpreter keeps it). Shell: "#!/bin/sh", then the two processes as
// one pipeline in which every argument that is not plainly safe is put in
// single quotes (a single quote written as '\''), LF line ends.
QString PreviewScriptText(const TEncodingParams& ep, TPreviewScriptForm form);

// Quotes one argument for a POSIX shell: unchanged when it holds only
// letters, digits and _ . / : = , + - @ %; otherwise in single quotes.
QString ShellQuoteArgument(const QString& arg);
