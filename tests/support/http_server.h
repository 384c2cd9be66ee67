#pragma once

#include <QHash>
#include <QTcpServer>

#include <functional>

/// A web server on loopback. A path that it does not know gets 404.
class HttpServer : public QObject
{
public:
    /// Listens on a free port, unless one is given.
    explicit HttpServer(const QString &address = "127.0.0.1", quint16 port = 0);

    /// "address:port"
    QString host() const;

    void serve(const QString &path, const QByteArray &body);

    /// Leaves the answer to `handler`, which may be slow, cut it off or never give one.
    void handle(const QString &path, const std::function<void(QTcpSocket &)> &handler);

    /// Writes a whole answer and hangs up.
    static void answer(QTcpSocket &socket, const QByteArray &body, const QByteArray &status = "200 OK");

    /// Writes `chunk` every `interval` milliseconds, once the last one has gone, until the other side hangs up: a
    /// drip, or with a large chunk a flood.
    static void pour(QTcpSocket &socket, const QByteArray &chunk, int interval);

    /// The paths asked for so far.
    QStringList requests;

private:
    void read(QTcpSocket &socket);

    QTcpServer m_server;
    QHash<QString, std::function<void(QTcpSocket &)>> m_handlers;
};
