/*
 * Prepares and formats what the report switches print before the program exits. ReadReportSetup
 * builds the parameters as start-up does: first the defaults and the tool search, then the
 * settings file, then the tool switches of the command line. LoadReportLanguage chooses the string
 * table that the message texts use. The text builders produce the reports, and PrintReport writes
 * them with control characters escaped.
 */
#include "app/CommandLineReports.h"

#include "app/CommandLine.h"
#include "app/SettingsFile.h"
#include "config/StartUp.h"
#include "lang/AppStrings.h"
#include "lang/LangStartup.h"
#include "dialogs/ToolsInfoReport.h"
#include "support/PrintableText.h"

#include <QSize>

void PrintReport(FILE* out, const QString& text)
{
    const QByteArray bytes = PrintableText(text, true).toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    // The stream is flushed so the text appears before the program exits.
    fflush(out);
}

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
    // Web addresses are taken only from a settings file that loaded; otherwise the defaults of
    // TReportSetup stay.
    if (LoadSettingsFromIni(s.Params.IniName, main, s.Params, QSize()))
        s.Web = main.Web;
    // The returned actions are discarded; only the fields written into s.Params matter here.
    ParseRunParams(arguments, s.Params);  // tool paths given on the command line
    return s;
}

void LoadReportLanguage(const TAppParams& params)
{
    // English is set first, so English stays in use when no language file is named.
    Lang().SetEN();
    if (!params.LanguageIni.isEmpty())
        LoadLanguage(Lang(), ResolveLangFile(params.LangDir, params.LanguageIni));
}

QString CheckUpdateReportText(const TUpdateCheckResult& result, const TCheckUpdateModuleStrings& texts)
{
    QString t = UpdateCheckMessage(result, texts) + QLatin1Char('\n');
    // Received lines are added only for the two outcomes that carry a usable version.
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

QString ToolsInfoReportText(const TAppParams& params)
{
    const TToolPaths tools{params.ffmpeg, params.ffplay, params.ffprobe, params.MediaInfoDll};
    QString text = ToolsInfoText(tools, kToolsInfoLabelWidth);
    // Windows line ends are turned into "\n" on every platform.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text + QLatin1Char('\n');
}
