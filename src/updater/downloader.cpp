#include "updater/downloader.h"

#include "platform/bounded_reply.h"
#include "updater/folders.h"

#include <QNetworkReply>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Cut before decoding: an escaped "/" belongs to the name.
QString targetName(const QUrl &url)
{
    return QUrl::fromPercentEncoding(url.path(QUrl::FullyEncoded).section('/', -1).toLatin1());
}

bool leavesFolder(const QString &name)
{
    return name == ".." || name.contains('/') || name.contains('\\');
}

// A size that the data have outgrown is no size.
qint64 sizeOf(const QNetworkReply &reply, qint64 received)
{
    bool given = false;
    const qint64 size = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&given);
    return given && size >= received ? size : -1;
}

// What the reply holds before it is read.
constexpr qint64 readBuffer = qint64(1) << 20;
// For a download without a bound of its own.
constexpr qint64 noLimit = std::numeric_limits<qint64>::max() / 2;
constexpr int noTime = std::numeric_limits<int>::max();

// Of the host's own making: the file is what a 200 brings, and an error page, a redirection or a request for
// credentials is none.
QString statusError(const QNetworkReply &reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 200)
        return {};
    return QString("The host answered %1 %2")
        .arg(status)
        .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
}

} // namespace

SimpleDownloader::SimpleDownloader(QUrl url, QString dir, QObject *parent)
    : QObject(parent), url(std::move(url)), dir(std::move(dir))
{
    connect(&progressWatch, &QTimer::timeout, this, &SimpleDownloader::checkProgress);
}

// A running reply ends with this object, its parent, and must not report back then.
SimpleDownloader::~SimpleDownloader()
{
    if (reply)
        reply->disconnect(this);
}

void SimpleDownloader::setDownloadURLSlot(const QString &url)
{
    this->url = QUrl(url, QUrl::TolerantMode);
}

void SimpleDownloader::beginDownload()
{
    const QString name = targetName(url);
    if (leavesFolder(name))
        return end("Not a file name: " + name);

    failure.clear();
    file.setFileName(dir + '/' + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        emit fileOpeningError(file.errorString());
        return;
    }
    // The reply holds the download to its size and its time.
    reply = getBounded(url, bounds.size < 0 ? noLimit : bounds.size, bounds.time > 0 ? bounds.time : noTime, this);
    reply->setReadBufferSize(bounds.size < 0 ? readBuffer : std::min(bounds.size + 1, readBuffer));
    connect(reply, &QNetworkReply::finished, this, &SimpleDownloader::downloadFinished);
    connect(reply, &QNetworkReply::readyRead, this, &SimpleDownloader::downloadReadyRead);
    spanStart = 0;
    if (bounds.span > 0)
        progressWatch.start(bounds.span);
    emit fileDownloadStarted();
}

// The reply has ended, or ends here; either way it tells nothing more, and the download ends now.
void SimpleDownloader::cancelDownload()
{
    if (!reply)
        return;
    reply->abort();
    downloadFinished();
    emit fileDownloadCancelled();
}

void SimpleDownloader::downloadReadyRead()
{
    writeAvailable();
}

void SimpleDownloader::downloadFinished()
{
    writeAvailable();
    progressWatch.stop();
    file.close();
    const QString replyError = reply->error() == QNetworkReply::NoError ? statusError(*reply) : reply->errorString();
    reply->disconnect(this);
    std::exchange(reply, nullptr)->deleteLater();
    const QString error = failure.isEmpty() ? replyError : failure;
    // Now the size is known, if it was not given.
    if (error.isEmpty())
        emit fileDownloadProgressChanged(file.size(), file.size());
    end(error);
}

// A host may keep a download alive with a byte now and then, for ever.
void SimpleDownloader::checkProgress()
{
    if (!reply || reply->isFinished())
        return;
    const qint64 brought = file.pos() - spanStart;
    if (brought < bounds.leastBytes)
        return fail(
            QString("Stalled: %1 bytes in %2 ms, fewer than %3").arg(brought).arg(bounds.span).arg(bounds.leastBytes));
    spanStart = file.pos();
}

void SimpleDownloader::writeAvailable()
{
    if (!reply->isReadable())
        return;
    const QByteArray data = reply->readAll();
    if (data.isEmpty() || !failure.isEmpty())
        return;
    if (!writeWhole(file, data.constData(), data.size()))
        return fail(file.fileName() + ": " + file.errorString());
    emit fileDownloadProgressChanged(file.pos(), sizeOf(*reply, file.pos()));
}

// The reply ends with this reason, and says so from the event loop.
void SimpleDownloader::fail(const QString &reason)
{
    if (!failure.isEmpty())
        return;
    failure = reason;
    reply->abort();
}

void SimpleDownloader::end(const QString &error)
{
    if (!error.isEmpty())
        emit fileDownloadError(error);
    emit fileDownloadFinished();
}
