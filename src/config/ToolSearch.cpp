/*
 * Finds ffmpeg, ffplay, ffprobe and the MediaInfo library for the parameter record. FindTool tries
 * four places in order: the path already in the record, the program's tools folder, a version-file
 * search in a _common folder beside the program folder (and for a non-installed program also its
 * parent tree), and finally the system PATH or the library folders. A version file is an ini file
 * whose MAIN section names the tool, the pointer width and a version, and the tool file must sit
 * beside a matching one. FindAllTools lets the four searches share one TVersionFileIndex, while
 * the single-tool functions each build their own.
 */
#include "config/ToolSearch.h"

#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "support/Desktop.h"
#include "support/FileUtils.h"
#include "support/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>


namespace {

// Tool names are compared in upper case against these, so "ffmpeg", "FFmpeg" and "FFMPEG" all
// select the same tool.
const QString kFFmpeg = QStringLiteral("FFMPEG");
const QString kFFplay = QStringLiteral("FFPLAY");
const QString kFFprobe = QStringLiteral("FFPROBE");
const QString kMediaInfo = QStringLiteral("MEDIAINFO");

QString MediaInfoLibraryName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("MediaInfo.dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("libmediainfo.0.dylib");
#else
    // The versioned soname is looked for, not the unversioned libmediainfo.so name.
    return QStringLiteral("libmediainfo.so.0");
#endif
}

QString ProgramFileName(const QString& baseName)
{
#if defined(Q_OS_WIN)
    // On Windows the program file carries the .exe suffix, which both the tools-folder path and
    // the PATH search need.
    return baseName + QStringLiteral(".exe");
#else
    return baseName;
#endif
}

bool IsExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The folder above dir: the text before its last separator, or dir itself
// when it has none. The root stays the root.
QString ParentFolder(const QString& dir)
{
    // Separators are normalised first so that Windows paths split the same way. For example,
    // /opt/vexlor/bin gives /opt/vexlor, /opt gives /, and a bare "vexlor" comes back unchanged.
    QString d = QDir::fromNativeSeparators(dir);
    const qsizetype pos = d.lastIndexOf(QLatin1Char('/'));
    if (pos < 0)
        return dir;
    if (pos == 0)
        return QStringLiteral("/");
    return d.left(pos);
}

bool VersionFileMatches(const QString& verFile, const QString& tool, const QString& bits,
                        const QString& version)
{
    const TIniFile ini(verFile);
    const QString section = QStringLiteral("MAIN");
    // A file without a MAIN section is not a version file for any tool.
    if (!ini.SectionExists(section))
        return false;
    // All three keys must match, ignoring letter case, so a 32-bit tool never satisfies a 64-bit
    // build that asks for the same version.
    return ini.ReadString(section, QStringLiteral("tool")).toUpper() == tool.toUpper()
        && ini.ReadString(section, QStringLiteral("bits")).toUpper() == bits.toUpper()
        && ini.ReadString(section, QStringLiteral("ver")).toUpper() == version.toUpper();
}

// One tree of the version-file search. The first matching version file ends
// the tree: its tool is taken when it exists.
bool SearchVersionFiles(TVersionFileIndex& index, const QString& root, const QString& toolName,
                        const QString& bits, const QString& version, QString& path)
{
    // The index returns every version file for this tool under root, and their order decides which
    // match ends the tree.
    const QStringList files = index.Find(root, ToolVersionFileName(toolName));
    for (const QString& verFile : files) {
        if (!VersionFileMatches(verFile, toolName, bits, version))
            continue;
        const QString candidate = QFileInfo(verFile).absolutePath() + QLatin1Char('/') + ToolFileName(toolName);
        if (IsExistingFile(candidate)) {
            path = candidate;
            return true;
        }
        // A matching version file whose tool file is missing ends this tree without trying later
        // matches.
        return false;
    }
    return false;
}

QString FindSystemTool(const QString& toolName)
{
    if (toolName.toUpper() == kMediaInfo)
        return FindSystemMediaInfo();
    return FindToolOnPath(toolName);
}

// The four steps shared by every tool; field is the record's path of the tool.
QString FindTool(TAppParams& params, QString& field, const QString& toolName, const QString& version,
                 TVersionFileIndex* index = nullptr)
{
    QString result;
    if (!field.isEmpty()) {
        // A relative path in the record is made absolute against the current folder before it is
        // tested.
        const QString expanded = QFileInfo(field).absoluteFilePath();
        if (IsExistingFile(expanded))
            result = expanded;
    }
    if (result.isEmpty()) {
        const QString inTools = DefaultToolPath(params.ToolsDir, toolName);
        // An empty ToolsDir would give a path at the root such as /FFmpeg/ffmpeg, so it is not
        // tried.
        if (!params.ToolsDir.isEmpty() && IsExistingFile(inTools))
            result = inTools;
    }
    if (result.isEmpty() && !params.AppDir.isEmpty()) {
        QString found;
        // An installed program (its data apart from its folder) lives in a
        // system tree such as /usr: searching that whole tree for version
        // files costs seconds at every start and finds nothing of ours.
        const bool installed = !params.ShareDir.isEmpty()
            && QDir::cleanPath(params.ShareDir) != QDir::cleanPath(params.AppDir);
        // bSearchParent is the non-installed flag: a portable or build-tree program also searches
        // its parent tree, while an installed one searches only _common.
        const bool byVerFile = index
            ? FindToolByVerFile(*index, params.AppDir, toolName, BuildBits(), found, version, !installed)
            : FindToolByVerFile(params.AppDir, toolName, BuildBits(), found, version, !installed);
        if (byVerFile)
            result = found;
    }
    if (result.isEmpty())
        result = FindSystemTool(toolName);
    // The record is overwritten even with an empty result, so a stale path from the settings is
    // cleared when nothing is found.
    field = result;
    return result;
}

}  // namespace

QString BuildBits()
{
    // QT_POINTER_SIZE counts bytes, so a 64-bit build gives 8 × 8 = "64", and a version file must
    // name the same width.
    return QString::number(QT_POINTER_SIZE * 8);
}

QString ToolFileName(const QString& toolName)
{
    const QString u = toolName.toUpper();
    if (u == kFFmpeg)
        return ProgramFileName(QStringLiteral("ffmpeg"));
    if (u == kFFplay)
        return ProgramFileName(QStringLiteral("ffplay"));
    if (u == kFFprobe)
        return ProgramFileName(QStringLiteral("ffprobe"));
    if (u == kMediaInfo)
        return MediaInfoLibraryName();
    // An unknown tool name gives an empty string, which DefaultToolPath and FindToolOnPath turn
    // into an empty result.
    return {};
}

QString ToolVersionFileName(const QString& toolName)
{
    const QString u = toolName.toUpper();
    if (u == kFFmpeg)
        return QStringLiteral("ffmpeg.ver");
    if (u == kMediaInfo)
        return QStringLiteral("MediaInfo.ver");
    if (u == kFFplay)
        return QStringLiteral("ffplay.ver");
    if (u == kFFprobe)
        return QStringLiteral("ffprobe.ver");
    return {};
}

QString DefaultToolPath(const QString& toolsDir, const QString& toolName)
{
    const QString file = ToolFileName(toolName);
    if (file.isEmpty())
        return {};
    // For example, toolsDir /opt/app/tools and "ffprobe" on Linux give
    // /opt/app/tools/FFmpeg/ffprobe. The three FFmpeg programs share one subfolder, and MediaInfo
    // has its own.
    const QString sub = toolName.toUpper() == kMediaInfo ? QStringLiteral("MediaInfo") : QStringLiteral("FFmpeg");
    return toolsDir + QLatin1Char('/') + sub + QLatin1Char('/') + file;
}

QStringList FindVersionFiles(const QString& root, const QString& fileName, int* entriesRead)
{
    // A one-off index for a single file name. entriesRead reports how many entries it read under
    // root.
    TVersionFileIndex index({fileName});
    const QStringList found = index.Find(root, fileName);
    if (entriesRead)
        *entriesRead = index.EntriesRead(root);
    return found;
}

bool FindToolByVerFile(const QString& appDir, const QString& toolName, const QString& bits,
                       QString& path, const QString& version, bool bSearchParent)
{
    TVersionFileIndex index({ToolVersionFileName(toolName)});
    return FindToolByVerFile(index, appDir, toolName, bits, path, version, bSearchParent);
}

bool FindToolByVerFile(TVersionFileIndex& index, const QString& appDir, const QString& toolName,
                       const QString& bits, QString& path, const QString& version, bool bSearchParent)
{
    // path is cleared first so that it is empty on every false return, including an unknown tool.
    path.clear();
    if (ToolVersionFileName(toolName).isEmpty())
        return false;
    const QString parent = ParentFolder(appDir);
    // For example, appDir /opt/vexlor/bin searches /opt/vexlor/_common first. A program directly
    // under / searches /_common, which avoids a double slash.
    const QString common = parent == QStringLiteral("/") ? QStringLiteral("/_common")
                                                         : parent + QStringLiteral("/_common");
    if (SearchVersionFiles(index, common, toolName, bits, version, path))
        return true;
    // The parent tree comes second and only when allowed, because it is the wider search. It also
    // holds the _common folder that was already tried.
    return bSearchParent && SearchVersionFiles(index, parent, toolName, bits, version, path);
}

QString FindToolOnPath(const QString& toolName)
{
    const QString file = ToolFileName(toolName);
    if (file.isEmpty())
        return {};
    // findExecutable searches the folders of PATH for the tool's file name and returns an empty
    // string when none has it.
    return QStandardPaths::findExecutable(file);
}

QString FindSystemMediaInfo()
{
    const QString lib = MediaInfoLibraryName();
#if defined(Q_OS_WIN)
    return QStandardPaths::findExecutable(lib);
#else
    // Library folders in search order: the LD_LIBRARY_PATH entries, /usr/local/lib, the multiarch
    // folders under /usr/lib and /lib (such as x86_64-linux-gnu) in name order, then /usr/lib64,
    // /lib64, /usr/lib and /lib.
    QStringList dirs = qEnvironmentVariable("LD_LIBRARY_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    dirs << QStringLiteral("/usr/local/lib");
    for (const QString& base : {QStringLiteral("/usr/lib"), QStringLiteral("/lib")}) {
        const QFileInfoList multiarch =
            QDir(base).entryInfoList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& fi : multiarch)
            dirs << fi.absoluteFilePath();
    }
    dirs << QStringLiteral("/usr/lib64") << QStringLiteral("/lib64") << QStringLiteral("/usr/lib")
         << QStringLiteral("/lib");
    for (const QString& dir : std::as_const(dirs)) {
        const QFileInfo fi(dir + QLatin1Char('/') + lib);
        if (fi.exists()) {
            // The canonical path resolves the soname symlink to the real file. A dangling link
            // gives an empty path, and the search moves on to the next folder.
            const QString real = fi.canonicalFilePath();
            if (!real.isEmpty())
                return real;
        }
    }
    // Not in a usual folder: leave it to the dynamic loader when it knows it.
    QLibrary probe(lib);
    // The load is only a probe. The bare soname is returned so that the later real load goes
    // through the same loader search.
    if (probe.load()) {
        probe.unload();
        return lib;
    }
    return {};
#endif
}

QString FindFFmpeg(TAppParams& params)
{
    // The three FFmpeg programs are checked against one shared version constant, so they have to
    // come from the same set.
    return FindTool(params, params.ffmpeg, QStringLiteral("ffmpeg"), QString::fromLatin1(kFFmpegToolsVersion));
}

QString FindFFplay(TAppParams& params)
{
    return FindTool(params, params.ffplay, QStringLiteral("ffplay"), QString::fromLatin1(kFFmpegToolsVersion));
}

QString FindFFprobe(TAppParams& params)
{
    return FindTool(params, params.ffprobe, QStringLiteral("ffprobe"), QString::fromLatin1(kFFmpegToolsVersion));
}

QString FindMediaInfo(TAppParams& params)
{
    return FindTool(params, params.MediaInfoDll, QStringLiteral("MediaInfo"), QString::fromLatin1(kMediaInfoVersion));
}

void FindAllTools(TAppParams& params)
{
    const struct {
        QString* Field;
        QString Name;
        const char* Version;
    } tools[] = {
        {&params.ffmpeg, QStringLiteral("ffmpeg"), kFFmpegToolsVersion},
        {&params.ffplay, QStringLiteral("ffplay"), kFFmpegToolsVersion},
        {&params.ffprobe, QStringLiteral("ffprobe"), kFFmpegToolsVersion},
        {&params.MediaInfoDll, QStringLiteral("MediaInfo"), kMediaInfoVersion},
    };
    // The index is created with all four version-file names before any search, so one index serves
    // every tool's search.
    QStringList verFiles;
    for (const auto& t : tools)
        verFiles << ToolVersionFileName(t.Name);
    TVersionFileIndex index(verFiles);
    // Tools are searched in table order, and each result goes straight into its record field
    // through the stored pointer.
    for (const auto& t : tools)
        FindTool(params, *t.Field, t.Name, QString::fromLatin1(t.Version), &index);
}

QString FFmpegNotFoundText()
{
    // The language text is expanded with the tool name and the program name.
    return ExpandLangText(Lang().Main.FFmpegNotExists, QStringLiteral("ffmpeg"), QStringLiteral("Vexlor"));
}

void ShowFFmpegNotFound(QObject* owner)
{
    ShowWarning(FFmpegNotFoundText(), AppCaption(), owner);
}
