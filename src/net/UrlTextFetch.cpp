/*
 * Runs one GET per Start through a network manager this object owns. Start builds the request and
 * arms a single-shot timer. readyRead appends body bytes up to MaxBytes. Whichever comes first of
 * the byte limit, the reply's finished signal or the timeout builds the TUrlFetchResult and hands
 * it to Complete. Complete drops the reply before emitting Finished, so any later signal of that
 * reply finds m_reply null and returns at once.
 */
#include "net/UrlTextFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// The system's proxy settings for this manager only (no process-wide switch).
class TSystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        return QNetworkProxyFactory::systemProxyForQuery(query);
    }
};

}  // namespace

TUrlTextFetch::TUrlTextFetch(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    // The manager takes ownership of the factory, and the setting applies to this manager alone,
    // not process-wide.
    m_manager->setProxyFactory(new TSystemProxyFactory);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TUrlTextFetch::OnTimeout);
}

TUrlTextFetch::~TUrlTextFetch()
{
    DropReply();
}

QByteArray TUrlTextFetch::UserAgent()
{
    return QByteArrayLiteral("Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)");
}

void TUrlTextFetch::Start(const QUrl& url, const TUrlFetchOptions& options)
{
    DropReply();
    m_options = options;
    m_body.clear();
    m_bLimitReached = false;

    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    req.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("*/*"));
    req.setRawHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache"));
    req.setRawHeader(QByteArrayLiteral("Pragma"), QByteArrayLiteral("no-cache"));
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A negative MaxRedirects is raised to 0, so no redirect is followed.
    req.setMaximumRedirectsAllowed(std::max(0, options.MaxRedirects));

    m_reply = m_manager->get(req);
    connect(m_reply, &QNetworkReply::readyRead, this, &TUrlTextFetch::OnReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &TUrlTextFetch::OnFinished);
    // The timer covers the whole request, redirects included, and a TimeLimitMs of 0 or less still
    // gives a 1 ms limit.
    m_timer.start(std::max(1, options.TimeLimitMs));
}

void TUrlTextFetch::Abort()
{
    DropReply();
}

void TUrlTextFetch::DropReply()
{
    m_timer.stop();
    if (QNetworkReply* r = m_reply) {
        m_reply = nullptr;
        // Disconnecting first keeps abort(), which emits finished, from reaching OnFinished.
        // deleteLater is used because this can run inside one of the reply's own signals.
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

void TUrlTextFetch::OnReadyRead()
{
    if (!m_reply || m_bLimitReached)
        return;
    // room is how many bytes may still be taken; for example, MaxBytes 4096 with 4000 held gives
    // 96, and the rest stays unread in the reply.
    const qint64 room = m_options.MaxBytes - m_body.size();
    if (room > 0)
        m_body += m_reply->read(room);
    // Once the body is full, the fetch completes without waiting for finished, and the result
    // counts as reached with whatever status the reply already has.
    if (m_body.size() >= m_options.MaxBytes) {
        // Enough: the rest of the body is not wanted.
        m_bLimitReached = true;
        TUrlFetchResult result;
        result.Reply.bReached = true;
        result.Reply.HttpStatus = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.Reply.Body = m_body;
        Complete(std::move(result));
    }
}

void TUrlTextFetch::OnFinished()
{
    if (!m_reply)
        return;
    // The last buffered bytes are read first; that read can itself hit the limit and complete,
    // which clears m_reply.
    OnReadyRead();
    if (!m_reply)
        return;  // completed by the byte limit
    TUrlFetchResult result;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // For example, a 404 carrying a reply error counts as reached with status 404, while a 301
    // left after MaxRedirects, or a failure with no HTTP status at all, does not.
    const bool isRedirect = status.isValid() && status.toInt() >= 300 && status.toInt() < 400;
    // An HTTP answer counts as reached (an error page too); a redirect that
    // could not be followed does not.
    result.Reply.bReached = status.isValid() && !isRedirect &&
                            (m_reply->error() == QNetworkReply::NoError || status.toInt() >= 400);
    result.Reply.HttpStatus = status.toInt();
    result.Reply.Body = m_body;
    if (m_reply->error() != QNetworkReply::NoError)
        result.ErrorText = m_reply->errorString();
    Complete(std::move(result));
}

void TUrlTextFetch::OnTimeout()
{
    if (!m_reply)
        return;
    TUrlFetchResult result;
    result.bTimedOut = true;
    // Reply stays default-built here, since no status or body is read from the reply on a timeout.
    result.ErrorText = QStringLiteral("No answer within %1 ms").arg(m_options.TimeLimitMs);
    Complete(std::move(result));
}

void TUrlTextFetch::Complete(TUrlFetchResult result)
{
    // Dropping before emitting lets a slot of Finished call Start again without the old reply or
    // timer interfering.
    DropReply();
    emit Finished(result);
}
