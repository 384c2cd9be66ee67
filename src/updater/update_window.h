#pragma once

#include "platform/platform.h"
#include "updater/booth_database.h"
#include "updater/installer.h"
#include "updater/updater_paths.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

class SimpleDownloader;
struct DownloadBounds;
class Ui_MainWindow;

/// How the window keeps time. A test makes it quick.
struct UpdatePace
{
    /// A second of the network watch, the countdown and the blinking, and of the wait before Tarvex starts.
    int second = 1000;
    std::chrono::milliseconds databaseStep = longestDatabaseStep;
    /// A running download that brings less in a minute, about 9 kbit/s, has stalled. The span is longer than the
    /// countdown, which tells a network that is gone.
    int stallSpan = 60000;
};

/// The second stage: backs the installation up, downloads a release, installs it, shows how that went and starts
/// Tarvex again. The user only watches.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    /// Works in the folders of `paths` besides the installation.
    MainWindow(const QString &archiveAddress, QString installDir, UpdaterPaths paths, UpdatePace pace = {},
               QWidget *parent = nullptr);
    ~MainWindow() override;

protected slots:
    /// One second of the countdown to giving up.
    void Ukutvla();
    void Error(const QString &message);
    void Canceled();
    /// Installs, once the last download has ended.
    void Unzip();
    void Progress(qint64 bytesReceived, qint64 bytesTotal);
    /// Fades the status text out or in.
    void check();
    /// Starts Tarvex on the third tick after the outcome.
    void End();
    /// Looks whether the maker's host can be reached.
    void Net();

private:
    static constexpr int secondsOffline = 30;
    /// How long the Tarvex that started the update may take to end.
    static constexpr int tarvexEnding = 15000;

    void startTimers();
    void startDownloads(const QString &archiveAddress);
    SimpleDownloader *addDownload(const QString &address, const QString &folder, DownloadBounds bounds);

    void showConnected();
    void showDisconnected();

    void showSuccess();
    void showFailure();
    void showTimeOut();
    void showCross(int ringValue);
    void showOutcome(const QPoint &imagePlace, int tickLength);
    void removeDownloads();
    void restartTarvex();

    std::unique_ptr<Ui_MainWindow> ui;
    QString installDir;
    UpdaterPaths paths;
    UpdatePace pace;
    /// What a running Tarvex holds, the lock of its database, held here until Tarvex starts again.
    platform::FileLock databaseLock;
    UpdateSource source;
    Release release;
    QVector<SimpleDownloader *> downloads;
    QTimer blinkTimer;
    QTimer endTimer;
    QTimer netTimer;
    QTimer countdownTimer;
    bool bytesArrived = false; ///< since the last look at the network
    bool fadeOut = true;
    bool outcomeShown = false;
    int endTicks = 0;
    int countdown = secondsOffline;
};
