#include "support/http_server.h"

#include <QTcpSocket>
#include <QTimer>

HttpServer::HttpServer(const QString &address, quint16 port)
{
    if (!m_server.listen(QHostAddress(address), port))
        qFatal("Cannot listen on %s:%d: %s", qPrintable(address), port, qPrintable(m_server.errorString()));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(*socket); });
    });
}

QString HttpServer::host() const
{
    return m_server.serverAddress().toString() + ':' + QString::number(m_server.serverPort());
}

void HttpServer::serve(const QString &path, const QByteArray &body)
{
    handle(path, [body](QTcpSocket &socket) { answer(socket, body); });
}

void HttpServer::handle(const QString &path, const std::function<void(QTcpSocket &)> &handler)
{
    m_handlers.insert(path, handler);
}

void HttpServer::answer(QTcpSocket &socket, const QByteArray &body, const QByteArray &status)
{
    socket.write("HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size())
                 + "\r\n\r\n" + body);
    socket.disconnectFromHost();
}

// Paced by a timer: a stream that feeds itself from its own signals leaves no turn to the program under test on
// Windows, where this server shares its thread.
void HttpServer::flood(QTcpSocket &socket, const QByteArray &head, const QByteArray &piece, int interval)
{
    socket.write(head);
    auto *pump = new QTimer(&socket);
    QObject::connect(pump, &QTimer::timeout, &socket, [&socket, piece, interval] {
        if (interval == 0) {
            while (socket.bytesToWrite() < 64 * 1024)
                socket.write(piece);
        } else if (socket.bytesToWrite() == 0) {
            socket.write(piece);
        }
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, pump, &QTimer::stop);
    pump->start(interval);
}

void HttpServer::read(QTcpSocket &socket)
{
    if (!socket.peek(socket.bytesAvailable()).contains("\r\n\r\n"))
        return;
    const QByteArray head = socket.readAll();
    const QString path = head.split(' ').value(1);
    requests << path;
    heads << head;
    if (m_handlers.contains(path))
        m_handlers.value(path)(socket);
    else
        answer(socket, "<html>Not found</html>", "404 Not Found");
}
