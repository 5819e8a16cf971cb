/*
 * Start-up helpers that need no window: a first-run test on the settings file, per-run temporary
 * names, filling the parameter record with defaults and tool paths, seeding the profiles folder
 * and choosing a monospace font. PrepareAppParams has to run before PrepareProfilesDir, because
 * the latter reads ProfilesDir and AppDir from the record that the former fills. The functions
 * share no state. Each reads only its arguments, the clock or the temporary folder.
 */
#include "app/StartUp.h"

#include "app/ToolSearch.h"
#include "support/IniFile.h"
#include "support/TimeText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool CheckIniFile(const QString& iniName)
{
    // An empty name, or a path that is not a regular file, counts as a first run without opening
    // anything.
    if (iniName.isEmpty() || !QFileInfo(iniName).isFile())
        return true;
    const TIniFile ini(iniName);
    return ini.ReadBool(QStringLiteral("MAIN"), QStringLiteral("Left"), true);
}

QString GetLogDirName()
{
    // cleanPath drops any trailing separator on the temporary path, so exactly one slash joins it
    // to the name.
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
    // The tool searches come after InitAppParams because they start from the tools-folder defaults
    // it puts in the record.
    FindFFmpeg(params);
    FindFFplay(params);
    FindFFprobe(params);
    FindMediaInfo(params);
    params.ScrollProgressToBottom = true;
    params.StyleName = QStringLiteral("Windows");
    params.BatPreview = GetPreviewBatName();
}

void PrepareProfilesDir(const TAppParams& params)
{
    if (params.ProfilesDir.isEmpty() || QFileInfo(params.ProfilesDir).isDir())
        return;
    if (!QDir().mkpath(params.ProfilesDir))
        return;
    const QString shipped = params.AppDir + QStringLiteral("/profiles");
    // Nothing is copied when the shipped folder is the user folder itself, which would copy each
    // file onto itself.
    if (params.AppDir.isEmpty() || QDir(shipped) == QDir(params.ProfilesDir))
        return;
    const QFileInfoList files = QDir(shipped).entryInfoList({QStringLiteral("*.ini")}, QDir::Files);
    for (const QFileInfo& fi : files) {
        // The last-session profile is never seeded, so the first run starts without a
        // previous-session profile.
        if (fi.fileName().compare(QStringLiteral("__Last.ini"), Qt::CaseInsensitive) == 0)
            continue;
        // The folder was created just above, so every target is new. A copy that fails is ignored.
        QFile::copy(fi.absoluteFilePath(), params.ProfilesDir + QLatin1Char('/') + fi.fileName());
    }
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
    // An empty system family also falls back to Courier New, so the result never has an empty
    // name.
    if (has(QStringLiteral("Courier New")) || systemFixedFamily.isEmpty())
        return {QStringLiteral("Courier New"), 9};
    return {systemFixedFamily, 9};
}
