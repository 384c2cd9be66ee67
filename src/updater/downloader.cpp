#include "updater/downloader.h"

#include "updater/folders.h"

#include <QNetworkReply>

#include <algorithm>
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

// A size that the data have outgrown (a compressed transfer, for one) is no size.
qint64 sizeOf(const QNetworkReply &reply, qint64 received)
{
    bool given = false;
    const qint64 size = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&given);
    return given && size >= received ? size : -1;
}

// What the reply holds before it is read, which is also what Qt's network thread gathers unseen.
constexpr qint64 readBuffer = qint64(1) << 20;

} // namespace

SimpleDownloader::SimpleDownloader(QUrl url, QString dir, QObject *parent)
    : QObject(parent), url(std::move(url)), dir(std::move(dir)), manager(this)
{
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this,
            [this] { fail(QString("The download took longer than %1 ms").arg(bounds.time)); });
    connect(&progressWatch, &QTimer::timeout, this, &SimpleDownloader::checkProgress);
}

// A running reply ends with the manager, and must not report back then.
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
    reply = manager.get(QNetworkRequest(url));
    // Never 0, which is no bound at all.
    reply->setReadBufferSize(bounds.size < 0 ? readBuffer : std::min(bounds.size + 1, readBuffer));
    connect(reply, &QNetworkReply::finished, this, &SimpleDownloader::downloadFinished);
    connect(reply, &QNetworkReply::readyRead, this, &SimpleDownloader::downloadReadyRead);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (bounds.size >= 0 && sizeOf(*reply, 0) > bounds.size)
            fail(QString("The file is larger than %1 bytes").arg(bounds.size));
    });
    spanStart = 0;
    if (bounds.time > 0)
        deadline.start(bounds.time);
    if (bounds.span > 0)
        progressWatch.start(bounds.span);
    emit fileDownloadStarted();
}

void SimpleDownloader::cancelDownload()
{
    if (!reply)
        return;
    // A reply that has failed or ended already, but has not yet said so, must not be aborted: Qt would handle its
    // error a second time. It ends here instead, and tells nothing more.
    if (reply->error() == QNetworkReply::NoError && !reply->isFinished())
        reply->abort();
    else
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
    deadline.stop();
    progressWatch.stop();
    file.close();
    const QString replyError = reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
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

// Qt's own progress signal skips data that come soon after the last one, and then waits for more.
void SimpleDownloader::writeAvailable()
{
    if (!reply->isReadable())
        return;
    const QByteArray data = reply->readAll();
    if (data.isEmpty() || !failure.isEmpty())
        return;
    if (bounds.size >= 0 && file.pos() + data.size() > bounds.size)
        return fail(QString("The file is larger than %1 bytes").arg(bounds.size));
    if (!writeWhole(file, data.constData(), data.size()))
        return fail(file.fileName() + ": " + file.errorString());
    emit fileDownloadProgressChanged(file.pos(), sizeOf(*reply, file.pos()));
}

// The reply ends with this reason, at once or, if it has ended already, when it says so.
void SimpleDownloader::fail(const QString &reason)
{
    if (!failure.isEmpty())
        return;
    failure = reason;
    if (reply->error() == QNetworkReply::NoError && !reply->isFinished())
        reply->abort();
}

void SimpleDownloader::end(const QString &error)
{
    if (!error.isEmpty())
        emit fileDownloadError(error);
    emit fileDownloadFinished();
}
