#include "app/CommandLine.h"

#include "encoding/Profiles.h"

#include "app/ToolSearch.h"
#include "support/FileUtils.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString WithoutQuotes(QString s)
{
    s.remove(QLatin1Char('"'));
    return s;
}

bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool HasFolderPart(const QString& name)
{
    if (name.contains(QLatin1Char('/')))
        return true;
#if defined(Q_OS_WIN)
    return name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':'));
#else
    return false;
#endif
}

// The value of a "-NAME=value" switch, or a null string when p is not one.
QString SwitchValue(const QString& p, const QString& upper, QLatin1String prefix)
{
    if (!upper.startsWith(prefix))
        return {};
    const QString v = p.mid(prefix.size());
    return v.isNull() ? QStringLiteral("") : v;
}

// Sets field to the value when it names an existing file.
void TakeToolPath(const QString& value, QString& field)
{
    const QString path = WithoutQuotes(value).trimmed();
    if (IsFile(path))
        field = QFileInfo(path).absoluteFilePath();
}

void TakeToolsDir(const QString& value, TAppParams& params)
{
    const QString dir = DropTrailingDotAndSeparator(WithoutQuotes(value).trimmed());
    if (dir.isEmpty() || !DirExists(dir))
        return;
    params.ToolsDir = DropTrailingDotAndSeparator(QFileInfo(dir).absoluteFilePath());
    const QString ffmpeg = DefaultToolPath(params.ToolsDir, QStringLiteral("ffmpeg"));
    const QString ffplay = DefaultToolPath(params.ToolsDir, QStringLiteral("ffplay"));
    const QString mediaInfo = DefaultToolPath(params.ToolsDir, QStringLiteral("MediaInfo"));
    if (IsFile(ffmpeg))
        params.ffmpeg = ffmpeg;
    if (IsFile(ffplay))
        params.ffplay = ffplay;
    if (IsFile(mediaInfo))
        params.MediaInfoDll = mediaInfo;
}

// "default" asks for the encoder defaults; otherwise the profile file, with
// ".ini" added when missing and looked for in the profiles folder when the
// name has no folder part. Nothing when no such file exists.
void TakeProfile(const QString& value, const TAppParams& params, QList<TRunParamAction>& actions)
{
    QString name = WithoutQuotes(value);
    if (name.toUpper() == QStringLiteral("DEFAULT")) {
        actions.append({rpaSetDefaultEncoderSettings, {}, false});
        return;
    }
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().toUpper() != QStringLiteral("INI"))
        name += QStringLiteral(".ini");
    if (!IsFile(name) && !HasFolderPart(name))
        name = FindProfileFile(name, params.ProfilesDir, params.ShippedProfilesDir);
    if (IsFile(name))
        actions.append({rpaLoadProfile, QFileInfo(name).absoluteFilePath(), false});
}

bool TakeOverwrite(const QString& upper, TRunParams& rp)
{
    static const QStringList rename{QStringLiteral("-OVERWRITE=0"), QStringLiteral("-OVERWRITE=FALSE"),
                                    QStringLiteral("-OVERWRITE=RENAME")};
    static const QStringList overwrite{QStringLiteral("-OVERWRITE=1"), QStringLiteral("-OVERWRITE=TRUE"),
                                       QStringLiteral("-OVERWRITE=OVERWRITE")};
    static const QStringList skip{QStringLiteral("-OVERWRITE=2"), QStringLiteral("-OVERWRITE=SKIP")};
    TOverwriteParams op;
    if (rename.contains(upper))
        op = opRename;
    else if (overwrite.contains(upper))
        op = opOverwrite;
    else if (skip.contains(upper))
        op = opSkip;
    else
        return false;
    rp.bOverwriteParams = true;
    rp.Overwrite = op;
    return true;
}

bool TakeSilent(const QString& upper, TRunParams& rp)
{
    if (upper == QStringLiteral("-SILENT=0") || upper == QStringLiteral("-SILENT=FALSE"))
        rp.Silent = 0;
    else if (upper == QStringLiteral("-SILENT") || upper == QStringLiteral("-SILENT=1")
             || upper == QStringLiteral("-SILENT=TRUE"))
        rp.Silent = 1;
    else if (upper == QStringLiteral("-SILENT=2") || upper == QStringLiteral("-SILENT=NOERRORS"))
        rp.Silent = 2;
    else
        return false;
    return true;
}

bool TakeHtml(const QString& upper, TRunParams& rp, QList<TRunParamAction>& actions)
{
    bool on;
    if (upper == QStringLiteral("-HTML") || upper == QStringLiteral("-HTML=1") || upper == QStringLiteral("-HTML=TRUE"))
        on = true;
    else if (upper == QStringLiteral("-HTML=0") || upper == QStringLiteral("-HTML=FALSE"))
        on = false;
    else
        return false;
    rp.bSaveHtml = on;
    actions.append({rpaSetSaveHtml, {}, on});
    return true;
}

// Anything that is not a switch: an existing file is loaded as a list
// (".lst") or added to the list; other names are ignored.
void TakeFileName(const QString& p, QList<TRunParamAction>& actions)
{
    if (!IsFile(p))
        return;
    const QString path = QFileInfo(p).absoluteFilePath();
    const bool isList = QFileInfo(p).suffix().toUpper() == QStringLiteral("LST");
    actions.append({isList ? rpaLoadFileList : rpaAddFile, path, false});
}

void ParseOne(const QString& p, TAppParams& params, QList<TRunParamAction>& actions)
{
    const QString u = p.toUpper();
    TRunParams& rp = params.RunParams;
    QString v;
    if (!(v = SwitchValue(p, u, QLatin1String("-FFMPEG="))).isNull())
        TakeToolPath(v, params.ffmpeg);
    else if (!(v = SwitchValue(p, u, QLatin1String("-FFPLAY="))).isNull())
        TakeToolPath(v, params.ffplay);
    else if (!(v = SwitchValue(p, u, QLatin1String("-MEDIAINFO="))).isNull())
        TakeToolPath(v, params.MediaInfoDll);
    else if (!(v = SwitchValue(p, u, QLatin1String("-TOOLS="))).isNull())
        TakeToolsDir(v, params);
    else if (u == QStringLiteral("-AUTOCONVERT"))
        rp.bAutoConvert = true;
    else if (u == QStringLiteral("-AUTOCLOSE"))
        rp.bAutoClose = true;
    else if (!(v = SwitchValue(p, u, QLatin1String("-PROFILE="))).isNull())
        TakeProfile(v, params, actions);
    else if (TakeOverwrite(u, rp) || TakeSilent(u, rp) || TakeHtml(u, rp, actions))
        return;
    else if (!(v = SwitchValue(p, u, QLatin1String("-OUTDIR="))).isNull())
        rp.OutDir = DropTrailingDotAndSeparator(WithoutQuotes(v));
    else if (!(v = SwitchValue(p, u, QLatin1String("-OUTFILE="))).isNull())
        rp.OutFile = WithoutQuotes(v);
    // Added for unattended use: write the conversion script for the checked
    // rows to this file instead of converting, then close.
    else if (!(v = SwitchValue(p, u, QLatin1String("-SAVEBAT="))).isNull()) {
        const QString file = WithoutQuotes(v).trimmed();
        if (!file.isEmpty())
            rp.SaveBatFile = QFileInfo(file).absoluteFilePath();
    } else
        TakeFileName(p, actions);
}

}  // namespace

QList<TRunParamAction> ParseRunParams(const QStringList& arguments, TAppParams& params)
{
    QList<TRunParamAction> actions;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString p = arguments.at(i).trimmed();
        if (!p.isEmpty())
            ParseOne(p, params, actions);
    }
    return actions;
}
