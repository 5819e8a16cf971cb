#pragma once
// "--check-update" without windows: one request for the published version
// file, its report printed as the update window shows it.
#include "net/UrlTextFetch.h"

#include <QObject>
#include <QUrl>

#include <cstdio>

// Runs one check against url, prints the report to out (and the network
// layer's message to standard error when the server could not be reached),
// every text printable (app/CommandLineReports.h, PrintReport), and emits
// Done with the exit code of CheckUpdateExitCode (from the event loop, never
// from inside Start).
class TCheckUpdateCommand : public QObject {
    Q_OBJECT
public:
    explicit TCheckUpdateCommand(FILE* out, QObject* parent = nullptr);
    void Start(const QUrl& url, const TUrlFetchOptions& options = {});

signals:
    void Done(int exitCode);

private:
    void OnFinished(const TUrlFetchResult& result);

    FILE* m_out;
    TUrlTextFetch m_fetch;
};
