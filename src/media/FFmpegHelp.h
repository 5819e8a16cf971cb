#pragma once
// The text file the "Info" button of the additional parameters opens: the
// help of the ffmpeg in use.
#include <QString>

// Name of the help file beside ffmpeg, and of the one made from the tool.
inline const QString FFmpegHelpFileName = QStringLiteral("ffmpeg_HELP_long.txt");

// The help file to open for FFmpegExe:
//   1. "ffmpeg_HELP_long.txt" in the folder of FFmpegExe, when it exists;
//   2. else the output of `ffmpeg -hide_banner -h long`, saved once into
//      HelpDir as "ffmpeg_HELP_long_<key>.txt" (key: a short hash of the
//      tool's path, size and time, so another or a replaced ffmpeg gets its
//      own text) and reused while that file exists.
// Empty when ffmpeg is missing, prints no help or the file cannot be written;
// Error (optional) then says why.
QString FFmpegHelpFile(const QString& FFmpegExe, const QString& HelpDir, QString* Error = nullptr);

// The folder for the help made from the tool: "Vexlor_help" in the temporary
// folder (beside the per-run log folders, which are removed after each run).
QString FFmpegHelpDir();
