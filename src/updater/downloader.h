#pragma once

#include <QFile>
#include <QNetworkAccessManager>
#include <QUrl>

/// Downloads one address into the file of the same name in a folder. Connect first, then call `beginDownload`.
class SimpleDownloader : public QObject
{
    Q_OBJECT

public:
    SimpleDownloader(QUrl url, QString dir, QObject *parent = nullptr);
    ~SimpleDownloader() override;

    bool isRunning() const { return reply != nullptr; }
    QUrl address() const { return url; }

signals:
    /// Nothing was requested, and no other signal follows.
    void fileOpeningError(const QString &errorMessage);
    /// The request has been sent.
    void fileDownloadStarted();
    /// The file keeps whatever arrived.
    void fileDownloadError(const QString &errorMessage);
    void fileDownloadCancelled();
    /// Also after `fileDownloadError`.
    void fileDownloadFinished();
    /// Data have arrived and been written. `bytesTotal` is -1 while no size has been given.
    void fileDownloadProgressChanged(qint64 bytesReceived, qint64 bytesTotal);

public slots:
    /// For the next `beginDownload`.
    void setDownloadURLSlot(const QString &url);
    void beginDownload();
    /// Ends a running download with an error, then signals the cancellation.
    void cancelDownload();

private slots:
    void downloadFinished();
    void downloadReadyRead();

private:
    void writeAvailable();
    void end(const QString &error);

    QUrl url;
    QString dir;
    QFile file;
    QString writeError;
    QNetworkAccessManager manager; ///< a child, and so are its replies
    QNetworkReply *reply = nullptr;
};
