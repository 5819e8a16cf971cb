/*
 * Connects one TUrlTextFetch to the report. The fetch's Finished signal runs OnFinished, which
 * judges the reply against this program's version, prints the report and emits Done.
 */
#include "net/CheckUpdateCommand.h"

#include "app/CommandLineReports.h"
#include "lang/AppStrings.h"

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
    PrintReport(m_out, CheckUpdateReportText(result, Lang().CheckUpdate));
    // The network layer's message is printed only when the outcome is a failed connection, so a
    // server's error page yields just the report.
    if (!fetched.ErrorText.isEmpty() && result.Outcome == TUpdateOutcome::ConnectionFailed)
        PrintReport(stderr, fetched.ErrorText + QLatin1Char('\n'));
    emit Done(CheckUpdateExitCode(result));
}
