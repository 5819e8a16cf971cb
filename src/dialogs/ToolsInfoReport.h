#pragma once
// The tools information report: for ffmpeg, ffplay, ffprobe and the
// MediaInfo library their path, size, dates, CRC-32, binary type (ELF or
// Windows PE header) and version, then the FFmpeg libraries. Lines end with
// CR LF; labels are right-aligned to a label width and followed by a blank.
// The labels come from the string table ([ToolsInfo]) in its current language.
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct TToolPaths {
    QString ffmpeg;
    QString ffplay;
    QString ffprobe;
    QString MediaInfoDll;   // a path, or a bare library name the loader resolves
};

// The label width the main window uses.
inline constexpr int kToolsInfoLabelWidth = 18;

// The separator: CR LF and 83 "-".
QString ToolsInfoSeparator();

// The standard CRC-32 (zlib's) of a whole file; false when it cannot be read.
bool FileCrc32(const QString& fileName, quint32& crc);

// The first line of "<program> -version" (empty when it cannot be run, or
// fails or prints nothing within the time limit).
QString ToolVersionLine(const QString& program, int timeLimitMs = 10000);

// The version in a tool's first "-version" line: the word after "version"
// ("ffmpeg version 5.1.6-0+deb12u1 Copyright ..." gives "5.1.6-0+deb12u1");
// the trimmed line itself when it has no such word.
QString ToolVersionNumber(const QString& versionLine);

// The lines of "ffmpeg -version" that report its libraries, such as
// "libavcodec     59. 37.100 / 59. 37.100", blanks collapsed.
QStringList FFmpegLibraryLines(const QStringList& versionOutput);

// The MediaInfo library's own version text (its "Info_Version" option),
// loaded from path; empty when the library cannot be loaded.
QString MediaInfoLibraryVersion(const QString& path);

// The file a library name stands for: path itself when it names a file,
// else the file the system loader picks for it; empty when none.
QString ResolveLibraryFile(const QString& path);

// One file's lines (empty when the file does not exist). versionLine is
// shown as "Version:" when not empty.
QString ToolFileInfoText(const QString& fileName, int labelWidth, const QString& versionLine = {});

// The whole report.
QString ToolsInfoText(const TToolPaths& tools, int labelWidth = kToolsInfoLabelWidth);
