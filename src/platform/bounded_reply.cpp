#include "platform/bounded_reply.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

constexpr char exceeded[] = "tarvexExceededLimit";

/// A true head is a few hundred bytes. This bounds the heads of an answer together, those of interim answers
/// (100 Continue) and the trailer of a chunked body included.
constexpr qint64 headLimit = 16 * qint64(1024);
/// The line that gives the size of a chunk, its extension included, and the end of a chunk.
constexpr qint64 chunkLineLimit = 1024;

/// An answer to one GET over HTTP/1.1, taken apart in this thread as its bytes arrive, and never more of it than its
/// bounds. Qt's own network thread reads a head byte by byte for as long as more is there, and so cannot be stopped
/// while a server floods it.
class BoundedReply : public QNetworkReply
{
public:
    BoundedReply(const QUrl &url, qint64 limit, int milliseconds, QObject *parent);
    // The socket ends its connection as it goes, and says so to a reply that is no longer there to hear it.
    ~BoundedReply() override { socket.disconnect(this); }

    void abort() override { end(OperationCanceledError, "The answer was not awaited"); }
    qint64 bytesAvailable() const override { return QNetworkReply::bytesAvailable() + unread.size(); }
    void setReadBufferSize(qint64 size) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    enum class Part { Status, Header, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };

    void start(const QUrl &url);
    template <typename Signal>
    void tell(Signal signal);
    void receive();
    void resume();
    bool takeApart();
    std::optional<QByteArray> takeLine(qint64 longest);
    std::optional<QByteArray> takeHeadLine();
    bool readStatus(const QByteArray &line);
    bool readHeader(const QByteArray &line);
    bool refuseCoding(const QByteArray &name, const QByteArray &value);
    bool beginBody();
    bool readChunkSize(const QByteArray &line);
    bool takeData();
    void endOfConnection();
    void complete() { whole = true; }
    void exceed(const QString &what, qint64 bound);
    void end(NetworkError error, const QString &text);

    QTcpSocket socket;
    const qint64 limit;
    Part part = Part::Status;
    QByteArray received; ///< from `at` on, not yet taken apart
    int at = 0;
    qint64 headRead = 0;
    qint64 remaining = -1; ///< of the body or of its chunk; -1 until the server hangs up
    bool chunked = false;
    bool whole = false;
    bool hungUp = false;   ///< by the server; what it sent may still wait in the socket
    bool resuming = false; ///< a turn of reading has been asked for
    qint64 bodySize = 0;   ///< received so far
    QByteArray unread;     ///< of the body, by the reader of the reply
};

BoundedReply::BoundedReply(const QUrl &url, qint64 limit, int milliseconds, QObject *parent)
    : QNetworkReply(parent), limit(limit)
{
    setUrl(url);
    setRequest(QNetworkRequest(url));
    setOperation(QNetworkAccessManager::GetOperation);
    open(ReadOnly | Unbuffered);
    socket.setReadBufferSize(limit + 1);
    connect(&socket, &QTcpSocket::readyRead, this, &BoundedReply::receive);
    connect(&socket, &QTcpSocket::disconnected, this, [this] {
        hungUp = true;
        receive();
    });
    connect(&socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            end(UnknownNetworkError, socket.errorString());
    });
    QTimer::singleShot(milliseconds, this, [this, milliseconds] {
        end(TimeoutError, QString("The answer has not come whole in %1 ms").arg(milliseconds));
    });
    // In the event loop, so that the caller has connected to the reply before it can finish.
    QTimer::singleShot(0, this, [this, url] { start(url); });
}

void BoundedReply::start(const QUrl &url)
{
    if (isFinished())
        return;
    if (url.scheme() != "http" || url.host().isEmpty())
        return end(ProtocolUnknownError, "Not an address of plain HTTP");
    QUrl server = url;
    server.setUserInfo({});
    const QByteArray target = url.path(QUrl::FullyEncoded).toLatin1()
                              + (url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded).toLatin1() : "");
    connect(&socket, &QTcpSocket::connected, this, [this, target, host = server.authority(QUrl::FullyEncoded)] {
        socket.write("GET " + (target.isEmpty() ? "/" : target) + " HTTP/1.1\r\nHost: " + host.toLatin1()
                     + "\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n");
    });
    socket.connectToHost(url.host(), quint16(url.port(80)));
}

// The socket takes no more from the system at a time than the reply may hold, and with a read buffer holds no more
// than that itself: a server then waits for the reader.
void BoundedReply::setReadBufferSize(qint64 size)
{
    QNetworkReply::setReadBufferSize(size);
    socket.setReadBufferSize(size > 0 ? std::min(size, limit + 1) : limit + 1);
}

// Queued, so that the handler runs once the reply is back in the event loop.
template <typename Signal>
void BoundedReply::tell(Signal signal)
{
    QMetaObject::invokeMethod(
        this, [this, signal] { emit(this->*signal)(); }, Qt::QueuedConnection);
}

qint64 BoundedReply::readData(char *data, qint64 maxSize)
{
    const qint64 count = std::min(maxSize, qint64(unread.size()));
    if (count <= 0)
        return isFinished() ? -1 : 0;
    std::copy_n(unread.constData(), count, data);
    unread.remove(0, int(count));
    resume();
    return count;
}

// What the buffer held back is taken once the reader has made room for it.
void BoundedReply::resume()
{
    if (resuming || isFinished() || readBufferSize() <= 0 || (socket.bytesAvailable() == 0 && !hungUp))
        return;
    resuming = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            resuming = false;
            receive();
        },
        Qt::QueuedConnection);
}

void BoundedReply::receive()
{
    if (isFinished())
        return;
    const qint64 room = readBufferSize() > 0 ? readBufferSize() - unread.size() : socket.bytesAvailable();
    if (room > 0)
        received += socket.read(room);
    const qint64 held = bodySize;
    while (!whole && !isFinished() && takeApart()) {
    }
    received.remove(0, at);
    at = 0;
    if (isFinished())
        return;
    if (bodySize > held)
        tell(&QNetworkReply::readyRead);
    if (whole)
        end(NoError, {});
    else if (hungUp && socket.bytesAvailable() == 0)
        endOfConnection();
}

// Takes apart the next piece of what was received, if it is whole; false when it is not, or the reply has ended.
bool BoundedReply::takeApart()
{
    if (part == Part::Body || part == Part::ChunkData)
        return takeData();
    const std::optional<QByteArray> line =
        part == Part::ChunkSize || part == Part::ChunkEnd ? takeLine(chunkLineLimit) : takeHeadLine();
    if (!line)
        return false;
    switch (part) {
    case Part::Status:
        return readStatus(*line);
    case Part::Header:
        return readHeader(*line);
    case Part::ChunkSize:
        return readChunkSize(*line);
    case Part::ChunkEnd:
        part = Part::ChunkSize;
        if (line->isEmpty())
            return true;
        end(ProtocolFailure, "A chunk is longer than its size");
        return false;
    default: // the trailer, which says nothing that is read here
        if (!line->isEmpty())
            return true;
        complete();
        return false;
    }
}

// The next line without its end, once it is whole. A longer line than `longest` ends the reply.
std::optional<QByteArray> BoundedReply::takeLine(qint64 longest)
{
    const int end = received.indexOf('\n', at);
    if ((end < 0 ? received.size() : end) - at > longest) {
        if (part == Part::ChunkSize || part == Part::ChunkEnd)
            exceed("A line of the chunks", chunkLineLimit);
        else
            exceed("The head", headLimit);
        return std::nullopt;
    }
    if (end < 0)
        return std::nullopt;
    QByteArray line = received.mid(at, end - at);
    at = end + 1;
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

std::optional<QByteArray> BoundedReply::takeHeadLine()
{
    const int before = at;
    std::optional<QByteArray> line = takeLine(headLimit - headRead);
    headRead += at - before;
    return line;
}

bool BoundedReply::readStatus(const QByteArray &line)
{
    // Blank lines may come before it.
    if (line.isEmpty())
        return true;
    bool number = false;
    const int status = line.mid(9, 3).toInt(&number);
    if (!line.startsWith("HTTP/1.") || line.size() < 12 || line[8] != ' ' || !number
        || (line.size() > 12 && line[12] != ' ')) {
        end(ProtocolFailure, "The server does not answer in HTTP");
        return false;
    }
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, line.mid(13));
    part = Part::Header;
    return true;
}

bool BoundedReply::readHeader(const QByteArray &line)
{
    if (line.isEmpty())
        return beginBody();
    const int colon = line.indexOf(':');
    if (colon <= 0) {
        end(ProtocolFailure, "A line of the head is no header");
        return false;
    }
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    setRawHeader(name, value);
    if (refuseCoding(name, value.toLower()))
        return false;
    if (name == "content-length") {
        bool number = false;
        remaining = value.toLongLong(&number);
        if (!number || remaining < 0) {
            end(ProtocolFailure, "The length of the body is no number");
            return false;
        }
    }
    return true;
}

// Only identity was asked for, and of the codings of a transfer only chunks are taken apart.
bool BoundedReply::refuseCoding(const QByteArray &name, const QByteArray &value)
{
    if (name == "transfer-encoding") {
        chunked = value == "chunked";
        if (chunked || value == "identity")
            return false;
    } else if (name != "content-encoding" || value == "identity") {
        return false;
    }
    end(ProtocolFailure, "The answer is encoded as " + value + ", which was not asked for");
    return true;
}

bool BoundedReply::beginBody()
{
    const int status = attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An interim answer; its head counts with the next.
    if (status >= 100 && status < 200) {
        part = Part::Status;
        remaining = -1;
        chunked = false;
        return true;
    }
    tell(&QNetworkReply::metaDataChanged);
    if (status == 204 || status == 304 || (!chunked && remaining == 0)) {
        complete();
        return false;
    }
    if (!chunked && remaining > limit) {
        exceed("The body", limit);
        return false;
    }
    part = chunked ? Part::ChunkSize : Part::Body;
    return true;
}

bool BoundedReply::readChunkSize(const QByteArray &line)
{
    bool number = false;
    remaining = line.split(';').value(0).trimmed().toLongLong(&number, 16);
    if (!number || remaining < 0) {
        end(ProtocolFailure, "The size of a chunk is no number");
        return false;
    }
    if (remaining == 0) {
        part = Part::Trailer;
        return true;
    }
    if (bodySize + remaining > limit) {
        exceed("The body", limit);
        return false;
    }
    part = Part::ChunkData;
    return true;
}

bool BoundedReply::takeData()
{
    const qint64 left = received.size() - at;
    const qint64 count = remaining < 0 ? left : std::min(remaining, left);
    if (count == 0)
        return false;
    if (bodySize + count > limit) {
        exceed("The body", limit);
        return false;
    }
    unread += received.mid(at, int(count));
    bodySize += count;
    at += int(count);
    if (remaining < 0)
        return false;
    remaining -= count;
    if (remaining > 0)
        return false;
    if (chunked) {
        part = Part::ChunkEnd;
        return true;
    }
    complete();
    return false;
}

void BoundedReply::endOfConnection()
{
    if (part == Part::Body && remaining < 0)
        return end(NoError, {});
    end(RemoteHostClosedError, "The server hung up before its answer was whole");
}

void BoundedReply::exceed(const QString &what, qint64 bound)
{
    setProperty(exceeded, true);
    end(ProtocolFailure, QString("%1 is longer than %2 bytes").arg(what).arg(bound));
}

void BoundedReply::end(NetworkError error, const QString &text)
{
    if (isFinished())
        return;
    socket.disconnect(this);
    socket.abort();
    if (error != NoError)
        setError(error, text);
    setFinished(true);
    if (error != NoError)
        QMetaObject::invokeMethod(
            this, [this, error] { emit errorOccurred(error); }, Qt::QueuedConnection);
    tell(&QNetworkReply::finished);
}

} // namespace

QNetworkReply *getBounded(const QUrl &url, qint64 limit, int milliseconds, QObject *parent)
{
    return new BoundedReply(url, limit, milliseconds, parent);
}

bool exceededLimit(const QNetworkReply &reply)
{
    return reply.property(exceeded).toBool();
}
