/*
 * Finds or builds a text file holding the long help of a given ffmpeg. A file beside the tool
 * wins; otherwise a copy made earlier for the same tool build is reused; otherwise the tool is run
 * once and its output saved. The saved file's name carries ToolKey, so the text stays tied to the
 * exact executable it came from.
 */
#include "media/FFmpegHelp.h"

#include "media/AnalysisRun.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr int kHelpTimeoutMs = 15000;

// Writes the message when a target is given and returns an empty path, so each failure is a single
// return statement.
QString SetError(QString* Error, const QString& text)
{
    if (Error)
        *Error = text;
    return {};
}

QString ToolKey(const QFileInfo& exe)
{
    // The canonical path, size and modification time are joined by "|" and hashed with SHA-1, and
    // the first 12 hex digits name the file. Replacing the executable changes its size or time,
    // and so the key.
    const QByteArray id = exe.canonicalFilePath().toUtf8() + '|' + QByteArray::number(exe.size()) + '|'
                          + QByteArray::number(exe.lastModified().toMSecsSinceEpoch());
    return QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(12));
}

}  // namespace

QString FFmpegHelpFile(const QString& FFmpegExe, const QString& HelpDir, QString* Error)
{
    // Cleared first, so a returned path always comes with an empty Error.
    if (Error)
        Error->clear();
    const QFileInfo exe(FFmpegExe);
    if (FFmpegExe.isEmpty() || !exe.isFile())
        return SetError(Error, QStringLiteral("ffmpeg was not found."));
    const QString beside = exe.absolutePath() + QLatin1Char('/') + FFmpegHelpFileName;
    if (QFileInfo(beside).isFile())
        return beside;

    const QString made = QDir(HelpDir).absoluteFilePath(QStringLiteral("ffmpeg_HELP_long_") + ToolKey(exe)
                                                        + QStringLiteral(".txt"));
    // An empty file is not reused and is made again.
    if (QFileInfo(made).isFile() && QFileInfo(made).size() > 0)
        return made;

    const TToolOutput out = RunAnalysisTool(FFmpegExe, {QStringLiteral("-hide_banner"), QStringLiteral("-h"),
                                                        QStringLiteral("long")},
                                            kHelpTimeoutMs);
    // A run that did not start, hit the 15-second limit or printed nothing gives no file.
    if (!out.Started || out.TimedOut || out.Lines.isEmpty())
        return SetError(Error, QStringLiteral("\"%1\" printed no help.").arg(QDir::toNativeSeparators(FFmpegExe)));
    if (!QDir().mkpath(HelpDir))
        return SetError(Error, QStringLiteral("cannot create \"%1\".").arg(QDir::toNativeSeparators(HelpDir)));
    QSaveFile f(made);
    const QByteArray bytes = (out.Lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // QSaveFile writes to a temporary file and renames it only on commit, so a half-written help
    // never appears under the name the reuse check looks for.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return SetError(Error, QStringLiteral("cannot write \"%1\".").arg(QDir::toNativeSeparators(made)));
    return made;
}

QString FFmpegHelpDir()
{
    return QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/Vexlor_help");
}
