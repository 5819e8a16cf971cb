/*
 * Start-up steps that need no window, for a layout where the shipped data and the written files
 * may live in separate folders. PrepareAppParams fills the record, names on standard error the
 * shipped folders it cannot read, and then finds all tools in one shared search.
 * PrepareProfilesDir only creates the writable profiles folder. The other helpers give the
 * first-run test, the per-run temporary names and the monospace font choice.
 */
#include "config/StartUp.h"

#include "config/ToolSearch.h"
#include "support/IniFile.h"
#include "support/TimeText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

bool CheckIniFile(const QString& iniName)
{
    if (iniName.isEmpty() || !QFileInfo(iniName).isFile())
        return true;
    const TIniFile ini(iniName);
    return ini.ReadBool(QStringLiteral("MAIN"), QStringLiteral("Left"), true);
}

QString GetLogDirName()
{
    return QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/Vexlor_")
         + DateTimeStamp(QDateTime::currentDateTime(), QStringLiteral("-"), QStringLiteral("_"),
                         QStringLiteral("@"), QStringLiteral("."), true);
}

QString GetPreviewBatName()
{
#if defined(Q_OS_WIN)
    const QString name = QStringLiteral("vexlor_preview.bat");
#else
    const QString name = QStringLiteral("vexlor_preview.sh");
#endif
    return QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name;
}

void PrepareAppParams(TAppParams& params, const QString& appDir)
{
    InitAppParams(params, appDir);
    // Each message goes to stderr as UTF-8, one line per folder. The flush afterwards makes the
    // lines appear before the tool search begins.
    for (const QString& folder : UnreadableShippedFolders(params)) {
        const QByteArray line = (UnreadableFolderMessage(folder) + QLatin1Char('\n')).toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    }
    std::fflush(stderr);
    // One call searches all four tools with a shared version-file index, instead of a separate
    // search per tool.
    FindAllTools(params);
    params.ScrollProgressToBottom = true;
    params.StyleName = QStringLiteral("Windows");
    params.BatPreview = GetPreviewBatName();
}

QStringList UnreadableShippedFolders(const TAppParams& params)
{
    const auto listable = [](const QString& dir) {
        const QFileInfo fi(dir);
        // Listing a folder needs both read and execute permission. A missing path already fails
        // isDir.
        return fi.isDir() && fi.isReadable() && fi.isExecutable();
    };
    // The program counts as installed when its shipped data folder differs from the program folder
    // after both are cleaned.
    const bool installed = QDir::cleanPath(params.ShareDir) != QDir::cleanPath(params.AppDir);
    QStringList bad;
    // When ShareDir itself cannot be listed, its subfolders cannot be read either, so it is
    // reported alone instead of as several lines.
    if (installed && !listable(params.ShareDir))
        return {QDir::toNativeSeparators(params.ShareDir)};
    for (const QString& dir : {params.LangDir, params.StylesDir, params.DataDir, params.ShippedProfilesDir}) {
        if (dir.isEmpty())
            continue;
        // For example, a portable copy without styles/ skips that folder silently, while an
        // installed program with no share/vexlor/styles reports it.
        if (listable(dir) || (!installed && !QFileInfo::exists(dir)))
            continue;
        bad << QDir::toNativeSeparators(dir);
    }
    return bad;
}

QString UnreadableFolderMessage(const QString& folder)
{
    return QStringLiteral("Vexlor: cannot read the folder %1; built-in defaults are used instead").arg(folder);
}

void PrepareProfilesDir(const TAppParams& params)
{
    if (params.ProfilesDir.isEmpty() || QFileInfo(params.ProfilesDir).isDir())
        return;
    // Intermediate folders are created too. A failure is ignored here, and later profile writes
    // meet it.
    QDir().mkpath(params.ProfilesDir);
}

TFontParams ChooseMonospaceFont(const QStringList& families, const QString& systemFixedFamily)
{
    const auto has = [&families](const QString& name) {
        return families.contains(name, Qt::CaseInsensitive);
    };
    if (has(QStringLiteral("Fira Mono")))
        return {QStringLiteral("Fira Mono"), 9};
    if (has(QStringLiteral("Consolas")))
        return {QStringLiteral("Consolas"), 10};
    // An empty system family also ends at Courier New, so the chosen name is never empty.
    if (has(QStringLiteral("Courier New")) || systemFixedFamily.isEmpty())
        return {QStringLiteral("Courier New"), 9};
    return {systemFixedFamily, 9};
}
