#pragma once
// A tiny HTTP server on the loopback interface for the update-check tests:
// each path gets a canned raw answer, or no answer at all (the connection
// stays open and silent). Runs in the test's event loop; never the internet.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class TLoopbackHttpServer : public QTcpServer {
public:
    TLoopbackHttpServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket* s = nextPendingConnection()) {
                m_sockets.append(s);
                connect(s, &QTcpSocket::readyRead, this, [this, s]() { OnRequest(s); });
            }
        });
    }

    QUrl Url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }

    // A 200 answer with body (Content-Length set).
    void Serve(const QString& path, const QByteArray& body, int status = 200, const QByteArray& reason = "OK")
    {
        m_answers.insert(path, "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                                   "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                   QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }
    void Redirect(const QString& path, const QString& location)
    {
        m_answers.insert(path, "HTTP/1.1 302 Found\r\nLocation: " + location.toUtf8() +
                                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    // The path is accepted but never answered.
    void Silent(const QString& path) { m_answers.insert(path, QByteArray()); }

    int RequestCount() const { return m_requests.size(); }
    const QList<QByteArray>& Requests() const { return m_requests; }

private:
    void OnRequest(QTcpSocket* s)
    {
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        m_requests.append(buf.left(end));
        const QList<QByteArray> first = buf.left(buf.indexOf("\r\n")).split(' ');
        const QString path = first.size() > 1 ? QString::fromUtf8(first.at(1)) : QString();
        buf.clear();
        const auto it = m_answers.constFind(path);
        if (it == m_answers.cend()) {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot found");
            s->disconnectFromHost();
        } else if (!it->isEmpty()) {
            s->write(*it);
            s->disconnectFromHost();
        }
    }

    QHash<QString, QByteArray> m_answers;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_sockets;
    QList<QByteArray> m_requests;
};
