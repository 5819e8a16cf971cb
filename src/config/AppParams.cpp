/*
 * Builds the application-wide parameter record. It finds the program folder, decides where the
 * shipped read-only data lives and where the program's own files can be written, and fills every
 * default path, colour and option from those folders. InitAppParams is the entry point: it calls
 * ShippedDataDir and passes that result to UserFolders, so the write location depends on the share
 * decision. AppParams holds the single record, built on first use, and JobsFromText checks the
 * job-count text against MaxJobs.
 */
#include "config/AppParams.h"

#include "config/StartUp.h"
#include "config/ToolSearch.h"
#include "support/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

namespace {

// True when a file can be created in dir (the only reliable test: permission
// bits say nothing about read-only mounts or access-control lists).
bool CanCreateFileIn(const QString& dir)
{
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return false;
    // A random unique name keeps the probe from clashing with a real file or with another instance
    // probing the same folder at the same time.
    const QString probe = dir + QStringLiteral("/.vexlor_write_test_")
                        + QUuid::createUuid().toString(QUuid::Id128);
    QFile f(probe);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.close();
    f.remove();
    return true;
}

}  // namespace

QString ProgramDir()
{
    const QString dir = ExeDir();
    // When the executable folder is unknown, the current directory stands in, trimmed of a
    // trailing dot and separator so that paths joined with '/' stay clean.
    return dir.isEmpty() ? DropTrailingDotAndSeparator(QDir::currentPath()) : dir;
}

QString WritableDataDir(const QString& appDir)
{
    if (CanCreateFileIn(appDir))
        return appDir;
    const QString userDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (userDir.isEmpty())
        return appDir;
    // The user folder is created on the way so later writes can find it. Its path is returned
    // whether or not mkpath succeeded.
    QDir().mkpath(userDir);
    return userDir;
}

QString ShippedDataDir(const QString& appDir)
{
    if (appDir.isEmpty())
        return appDir;
    // Any one of the four folders beside the program is enough to treat it as carrying its own
    // data. For example, a build tree that has only lang/ uses appDir.
    for (const char* sub : {"lang", "styles", "data", "profiles"})
        if (QFileInfo(appDir + QLatin1Char('/') + QLatin1String(sub)).isDir())
            return appDir;
    if (QFileInfo(appDir).fileName() == QLatin1String("bin"))
        return QDir::cleanPath(appDir + QStringLiteral("/../share/vexlor"));
    return appDir;
}

TUserFolders UserFolders(const QString& appDir, const QString& shareDir)
{
    // Writing beside the program needs both conditions, so a program whose data lies elsewhere
    // never writes into appDir, even when appDir is writable.
    if (QDir::cleanPath(shareDir) == QDir::cleanPath(appDir) && CanCreateFileIn(appDir))
        return {appDir, appDir};
    QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A missing standard location borrows the other one. Only when both are empty do the written
    // files fall back to appDir.
    if (config.isEmpty())
        config = data;
    if (data.isEmpty())
        data = config;
    if (data.isEmpty())
        return {appDir, appDir};
    return {config, data};
}

void InitAppParams(TAppParams& params, const QString& appDir)
{
    // Resetting first means that any field not set below keeps its in-class default instead of a
    // value from an earlier call.
    params = TAppParams{};
    params.AppDir = appDir;
    params.ShareDir = ShippedDataDir(appDir);
    // Shipped, read-only folders stay where they were installed; the files
    // the program writes go where they can be written.
    const TUserFolders user = UserFolders(appDir, params.ShareDir);
    const QString writeDir = user.Data;
    // The output-folder list file goes in a data subfolder of the writable folder, while the other
    // list files sit directly in it.
    const QString writeDataDir = writeDir + QStringLiteral("/data");

    params.ToolsDir = appDir + QStringLiteral("/tools");
    params.LangDir = params.ShareDir + QStringLiteral("/lang");
    params.DataDir = params.ShareDir + QStringLiteral("/data");
    params.StylesDir = params.ShareDir + QStringLiteral("/styles");
    params.ShippedProfilesDir = params.ShareDir + QStringLiteral("/profiles");
    params.ffmpeg = DefaultToolPath(params.ToolsDir, QStringLiteral("ffmpeg"));
    params.ffplay = DefaultToolPath(params.ToolsDir, QStringLiteral("ffplay"));
    params.ffprobe = DefaultToolPath(params.ToolsDir, QStringLiteral("ffprobe"));
    params.MediaInfoDll = DefaultToolPath(params.ToolsDir, QStringLiteral("MediaInfo"));
    params.DirListFile = writeDir + QStringLiteral("/directories.txt");
    params.LastListFile = writeDir + QStringLiteral("/last-list.txt");
    params.LastDir = appDir;
    params.IniName = user.Config + QStringLiteral("/Vexlor.ini");
    params.AudioBitratesTxt = params.DataDir + QStringLiteral("/audio_bitrates.txt");
    params.AudioBitratesHtml = params.DataDir + QStringLiteral("/audio_bitrates.html");
    params.ResolutionTxt = params.DataDir + QStringLiteral("/resolutions.txt");
    params.RotateTxt = params.DataDir + QStringLiteral("/rotate.txt");
    params.ProfilesDir = writeDir + QStringLiteral("/profiles");
    // The previous-session profile lives in the writable profiles folder, which PrepareProfilesDir
    // creates when it is missing.
    params.LastProfileFile = params.ProfilesDir + QStringLiteral("/__Last.ini");
    params.ColorProgressDark = RgbColor(45, 63, 104);
    params.ColorProgressLight = RgbColor(0, 0, 255);
    params.ColorOK = RgbColor(0, 0, 255);
    params.ColorError = RgbColor(255, 0, 0);
    params.DragAcceptDirectories = true;
    params.BatPreview = GetPreviewBatName();
    params.RunParams = TRunParams{};
    params.AcceptAllMediaFiles = false;
    params.ProgressPercentRounding = 2;
    params.OpenFileAfterIconClick = true;
    params.FileAnalysis = faFull;
    params.StyleName = QStringLiteral("Windows");
    params.SplitChapters = true;
    params.ListFile_Directories = writeDataDir + QStringLiteral("/directories.ini");
    params.ScrollProgressToBottom = true;
}

TAppParams& AppParams()
{
    // The lambda runs once, on the first call, under C++ static-local initialisation, which is
    // thread-safe. Every later call returns the same record.
    static TAppParams params = [] {
        TAppParams p;
        InitAppParams(p, ProgramDir());
        return p;
    }();
    return params;
}

bool JobsFromText(const QString& Text, int& Jobs)
{
    const QString t = Text.trimmed();
    // "Auto" in any letter case maps to 0, the same value as an explicit 0.
    if (t.compare(QLatin1String("Auto"), Qt::CaseInsensitive) == 0) {
        Jobs = 0;
        return true;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    // For example, "3" sets Jobs to 3. With MaxJobs 8, "9", "-1" or non-numeric text return false
    // and leave Jobs unchanged.
    if (!ok || n < 0 || n > MaxJobs)
        return false;
    Jobs = n;
    return true;
}
