#pragma once
// Search for the external tools: ffmpeg, ffplay, ffprobe and the MediaInfo
// library. Each Find routine tries, in order: the path already in its field,
// the tools folder, the tool version files of the shared "_common" folder,
// and last the system (PATH for the programs, the library folders for
// MediaInfo). The result is stored in the field and returned; empty when
// nothing was found.
#include "config/AppParams.h"
#include "config/VersionFileIndex.h"

#include <QString>

// Version every tool version file must name, per tool.
inline constexpr const char* kFFmpegToolsVersion = "N-90707-g01170e9db0";
inline constexpr const char* kMediaInfoVersion = "18.05.0.0";

// Width of this build as the version files write it: "64" or "32".
QString BuildBits();

// File name of a tool in its folder: "ffmpeg" (with ".exe" on Windows),
// "ffplay", "ffprobe", or the MediaInfo library file for "MediaInfo".
// Empty for any other tool name. The name is compared without regard to case.
QString ToolFileName(const QString& toolName);

// The version file name of a tool ("ffmpeg.ver", "ffplay.ver", "ffprobe.ver",
// "MediaInfo.ver"), empty for any other tool name.
QString ToolVersionFileName(const QString& toolName);

// The tools-folder location of a tool: toolsDir/FFmpeg/<program> for the
// FFmpeg tools, toolsDir/MediaInfo/<library> for MediaInfo.
QString DefaultToolPath(const QString& toolsDir, const QString& toolName);

// The files named fileName (any letter case) in root and its subfolders down
// to three levels, in the order the search takes them: folders sorted by
// path without regard to case, within a folder as the file system gives
// them; links followed, a folder reached twice searched once. Reads at most
// kVersionFileEntryLimit directory entries, level by level (the folders
// nearest root first): a file beyond that is not found. entriesRead
// (optional) gets the number of entries read.
QStringList FindVersionFiles(const QString& root, const QString& fileName, int* entriesRead = nullptr);

// Searches the "_common" folder beside appDir, then the folder above appDir,
// for the tool's version file (FindVersionFiles: three folder levels deep,
// folders in sorted order, a bounded number of entries). The first version file whose [MAIN] "tool", "bits" and "ver" match
// (any letter case) decides that tree: the tool file beside it is the result
// when it exists. True and path set when found; path is empty otherwise.
// Without bSearchParent only the "_common" folder is searched (the Find
// routines below pass false for an installed program, whose parent folder is
// a system tree such as /usr).
bool FindToolByVerFile(const QString& appDir, const QString& toolName, const QString& bits,
                       QString& path, const QString& version, bool bSearchParent = true);
// The same with the trees read through index (made for this tool's version
// file name among others), so that several tools share one walk.
bool FindToolByVerFile(TVersionFileIndex& index, const QString& appDir, const QString& toolName,
                       const QString& bits, QString& path, const QString& version, bool bSearchParent = true);

// The system's copy of a program found on PATH; empty when there is none.
QString FindToolOnPath(const QString& toolName);

// The system MediaInfo library: its real path when found in the usual library
// folders, else the bare soname when the dynamic loader can resolve it, else empty.
QString FindSystemMediaInfo();

QString FindFFmpeg(TAppParams& params);
QString FindFFplay(TAppParams& params);
QString FindFFprobe(TAppParams& params);
QString FindMediaInfo(TAppParams& params);
// The four above at once: each folder searched for version files is read
// once for all of them.
void FindAllTools(TAppParams& params);

class QObject;

// The warning shown when ffmpeg is needed but missing: the interface text
// FFmpegNotExists with the name of the system package that brings ffmpeg
// ("ffmpeg" on Debian) and the program name "Vexlor" filled in, titled "Vexlor".
QString FFmpegNotFoundText();
void ShowFFmpegNotFound(QObject* owner = nullptr);
