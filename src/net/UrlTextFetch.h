#pragma once
// The program's only network code, in its own library (vexlor_net) so that
// the core needs Qt Core alone. One asynchronous HTTP(S) GET for a small text, without widgets (works
// under QCoreApplication). It reads at most a set number of body bytes,
// follows redirects up to a limit (never from HTTPS down to HTTP), bypasses
// caches, uses the system's proxy settings and gives up after a time limit.
// Finished is emitted exactly once per Start that is not superseded by
// another Start or by Abort; it is never emitted from inside Start.
#include "dialogs/UpdateCheck.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
#include <QNetworkReply>

struct TUrlFetchOptions {
    int TimeLimitMs = 15000;   // whole request, redirects included
    int MaxRedirects = 5;
    int MaxBytes = kUpdateReplyLimit;
};

struct TUrlFetchResult {
    TUpdateReply Reply;        // bReached, HttpStatus, Body (cut to MaxBytes)
    bool bTimedOut = false;
    QString ErrorText;         // the network layer's message on failure
};

class TUrlTextFetch : public QObject {
    Q_OBJECT
public:
    explicit TUrlTextFetch(QObject* parent = nullptr);
    ~TUrlTextFetch() override;

    // Starts a request; a running one is abandoned first (without Finished).
    void Start(const QUrl& url, const TUrlFetchOptions& options = {});
    // Abandons a running request; Finished is not emitted for it.
    void Abort();
    bool IsRunning() const { return m_reply != nullptr; }

    // The request headers sent (user agent and Accept as the original
    // client sent them).
    static QByteArray UserAgent();

signals:
    void Finished(const TUrlFetchResult& result);

private:
    void OnReadyRead();
    void OnFinished();
    void OnTimeout();
    void Complete(TUrlFetchResult result);
    void DropReply();

    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    TUrlFetchOptions m_options;
    QByteArray m_body;
    bool m_bLimitReached = false;
};
