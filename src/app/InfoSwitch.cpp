/*
 * Handles the --info switch before any window exists. RunInfoSwitchIfAsked converts argv, finds
 * the file with InfoSwitchFile and, when the switch is present, runs RunInfoSwitch under a
 * QCoreApplication of its own. RunInfoSwitch checks the file, finds ffmpeg through the start-up
 * tool search, analyses the file and writes the report. Each failure prints one line starting with
 * "vexlor: " to the error stream and returns 1.
 */
#include "app/InfoSwitch.h"

#include "config/AppParams.h"
#include "config/StartUp.h"
#include "lang/AppStrings.h"
#include "media/FileInfoReport.h"
#include "support/Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

void PrintLine(FILE* f, const QString& text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::fflush(f);
}

int Fail(FILE* Err, const QString& text)
{
    PrintLine(Err, QStringLiteral("vexlor: ") + text);
    return 1;
}

}  // namespace

QString InfoSwitchFile(const QStringList& Args)
{
    for (int i = 1; i < Args.size(); ++i)
        if (Args[i].compare(QLatin1String("--info"), Qt::CaseInsensitive) == 0)
            return i + 1 < Args.size() ? Args[i + 1] : QString(QLatin1String(""));
    return QString();
}

int RunInfoSwitch(const QString& FileName, FILE* Out, FILE* Err, const QString& AppDir)
{
    const TFileInfoModuleStrings& s = Lang().FileInfo;
    if (FileName.isEmpty())
        return Fail(Err, s.InfoSwitchNoFile);
    const QFileInfo fi(FileName);
    const QString path = QDir::toNativeSeparators(fi.absoluteFilePath());
    // The file is checked before the tools are searched, so a missing file is reported even when
    // ffmpeg is also missing.
    if (!fi.isFile())
        return Fail(Err, ExpandLangText(s.InfoFileNotFound, path));

    TAppParams params;
    PrepareAppParams(params, AppDir.isEmpty() ? ProgramDir() : AppDir);
    if (params.ffmpeg.isEmpty() || !QFileInfo(params.ffmpeg).isFile())
        return Fail(Err, s.InfoFFmpegNotFound);

    const TFileInfoAnalysis a = AnalyseFileForInfo(fi.absoluteFilePath(), params.ffmpeg, params.ffprobe,
                                                   params.MediaInfoDll);
    // An analysis that finds no streams is reported as a file that is not media.
    if (FileInfoHasNoStreams(a.Info))
        return Fail(Err, ExpandLangText(s.InfoNotMedia, path));

    TFileInfoReportInput in;
    in.ProgramTitle = AppTitleText();
    in.HomePage = FileInfoHomePage();
    in.FilePath = path;
    in.General = FileInfoGeneral(a.Info);
    in.MediaInfoText = a.Info.MediaInfoFull;
    in.FFprobeText = a.FFprobeText;
    QString text = GetInfoAsText(in, a.Info);
#ifndef Q_OS_WIN
    // Outside Windows, Windows line ends are turned into "\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    const QByteArray bytes = text.toUtf8();
    // The result is 0 only when every byte was written and the flush succeeded.
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), Out) == size_t(bytes.size());
    return std::fflush(Out) == 0 && written ? 0 : 1;
}

int RunInfoSwitchIfAsked(int argc, char* argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString file = InfoSwitchFile(args);
    // A null name means the switch is absent; an empty name means "--info" came last, and
    // RunInfoSwitch reports it as a missing file name.
    if (file.isNull())
        return -1;
    QCoreApplication app(argc, argv);
    return RunInfoSwitch(file, stdout, stderr);
}
