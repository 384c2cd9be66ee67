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

    /// Writes `head`, then `piece` again and again until the other side hangs up: as fast as it reads, or one piece
    /// every `interval` ms once the last one has gone, a drip or, with a large piece, a flood.
    static void flood(QTcpSocket &socket, const QByteArray &head, const QByteArray &piece, int interval = 0);

    /// The paths asked for so far, and the heads of their requests.
    QStringList requests;
    QByteArrayList heads;

private:
    void read(QTcpSocket &socket);

    QTcpServer m_server;
    QHash<QString, std::function<void(QTcpSocket &)>> m_handlers;
};
