#include "app/CommandLineReports.h"

#include "app/CommandLine.h"
#include "app/SettingsFile.h"
#include "config/StartUp.h"
#include "lang/AppStrings.h"
#include "lang/LangStartup.h"
#include "dialogs/ToolsInfoReport.h"

#include <QSize>

namespace {

void Print(FILE* out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    fflush(out);
}

}  // namespace

bool HasReportSwitch(const QStringList& arguments, const QString& sw)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).compare(sw, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TReportSetup ReadReportSetup(const QStringList& arguments, const QString& appDir)
{
    TReportSetup s;
    PrepareAppParams(s.Params, appDir);
    TMainWindowSettings main;
    if (LoadSettingsFromIni(s.Params.IniName, main, s.Params, QSize()))
        s.Web = main.Web;
    ParseRunParams(arguments, s.Params);  // tool paths given on the command line
    return s;
}

void LoadReportLanguage(const TAppParams& params)
{
    Lang().SetEN();
    if (!params.LanguageIni.isEmpty())
        LoadLanguage(Lang(), ResolveLangFile(params.LangDir, params.LanguageIni));
}

QString CheckUpdateReportText(const TUpdateCheckResult& result, const TCheckUpdateModuleStrings& texts)
{
    QString t = UpdateCheckMessage(result, texts) + QLatin1Char('\n');
    if (result.Outcome == TUpdateOutcome::NoUpdates || result.Outcome == TUpdateOutcome::UpdateAvailable) {
        for (const QString& line : result.ReceivedLines)
            t += line + QLatin1Char('\n');
    }
    return t;
}

int CheckUpdateExitCode(const TUpdateCheckResult& result)
{
    return IsCompletedCheck(result.Outcome) ? 0 : 1;
}

TCheckUpdateCommand::TCheckUpdateCommand(FILE* out, QObject* parent) : QObject(parent), m_out(out)
{
    connect(&m_fetch, &TUrlTextFetch::Finished, this, &TCheckUpdateCommand::OnFinished);
}

void TCheckUpdateCommand::Start(const QUrl& url, const TUrlFetchOptions& options)
{
    m_fetch.Start(url, options);
}

void TCheckUpdateCommand::OnFinished(const TUrlFetchResult& fetched)
{
    const TUpdateCheckResult result = EvaluateUpdateReply(fetched.Reply, OwnVersionText());
    QString text = CheckUpdateReportText(result, Lang().CheckUpdate);
    Print(m_out, text);
    if (!fetched.ErrorText.isEmpty() && result.Outcome == TUpdateOutcome::ConnectionFailed)
        Print(stderr, fetched.ErrorText + QLatin1Char('\n'));
    emit Done(CheckUpdateExitCode(result));
}

QString ToolsInfoReportText(const TAppParams& params)
{
    const TToolPaths tools{params.ffmpeg, params.ffplay, params.ffprobe, params.MediaInfoDll};
    QString text = ToolsInfoText(tools, kToolsInfoLabelWidth);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text + QLatin1Char('\n');
}
