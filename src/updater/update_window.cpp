#include "updater/update_window.h"
#include "ui_update_window.h"

#include "platform/installation.h"
#include "platform/platform.h"
#include "updater/downloader.h"
#include "updater/folders.h"
#include "updater/signature.h"
#include "updater/updater_paths.h"

#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QTcpSocket>

#include <algorithm>

namespace {

constexpr int second = 1000;
constexpr char makerFolder[] = "/downloads/Software/Tarvex/";
constexpr char scriptName[] = "DbUpdateSql.xml";

// A release is some 16 MB, and a booth's line may be a slow one. Tarvex is gone while Updater works, so a host that
// sends too much, too slowly or without end must not keep the booth from working for long.

/// A release of 16 MB over a line of 110 kbit/s.
constexpr int longestArchiveDownload = 20 * 60 * second;
/// A script is kilobytes, and comes while the archive does.
constexpr int longestScriptDownload = 5 * 60 * second;
/// A signature is a few hundred bytes.
constexpr qint64 largestSignature = qint64(64) << 10;
/// What a download must bring in each span of its progress.
constexpr qint64 leastProgress = qint64(64) << 10;

// Port 21, whichever port the web server has.
bool acceptsOnPort21(const QString &webHost)
{
    QTcpSocket socket;
    socket.connectToHost(QUrl::fromUserInput(webHost).host(), 21);
    return socket.waitForConnected(500);
}

QString emptySetting(const UpdateSource &source)
{
    if (source.webHost.isEmpty())
        return "WebHost";
    return source.publicKey.isEmpty() ? "UpdatePublicKey" : QString();
}

void animate(QObject *target, const char *property, const QVariant &from, const QVariant &to, int duration,
             QEasingCurve::Type curve = QEasingCurve::Linear)
{
    auto *animation = new QPropertyAnimation(target, property, target);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(duration);
    animation->setEasingCurve(curve);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

MainWindow::MainWindow(const QString &archiveAddress, QString installDir, UpdaterPaths paths, UpdatePace pace,
                       QWidget *parent)
    : QMainWindow(parent, Qt::FramelessWindowHint), ui(std::make_unique<Ui_MainWindow>()),
      installDir(std::move(installDir)), paths(std::move(paths)), pace(pace)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->back->hide();
    ui->label_2->raise();

    // A running Tarvex holds its files, which then cannot be replaced, and would run beside the one started after.
    // It holds the lock of its database, which Tarvex in any folder linked to it shares.
    const auto tarvex = databaseLock.take(this->installDir + '/' + installation::databaseFile, tarvexEnding);
    if (tarvex == platform::FileLock::HeldElsewhere) {
        qDebug().noquote() << "Update refused: Tarvex still runs in" << this->installDir;
        QMessageBox::warning(nullptr, "ყურადღება", "სამწუხაროდ პროგრამის განახლება ვერ მოხერხდა!");
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }

    // A folder without a database of Tarvex is no installation, and must never be emptied; nor one whose Tarvex may
    // be running, for all that its lock tells.
    const auto configured =
        tarvex == platform::FileLock::Taken ? readUpdateSource(this->installDir) : std::optional<UpdateSource>();
    if (!configured)
        qDebug().noquote() << "Update refused: no database of Tarvex whose lock can be taken in" << this->installDir;
    if (!configured || !backUpInstallation(this->installDir)) {
        QMessageBox::warning(nullptr, "ყურადღება", "სამწუხაროდ პროგრამის განახლება ვერ მოხერხდა!");
        QTimer::singleShot(0, this, &MainWindow::restartTarvex);
        return;
    }

    source = *configured;
    startTimers();
    if (const QString empty = emptySetting(source); !empty.isEmpty()) {
        qDebug().noquote() << "Update refused: the setting" << empty << "is empty";
        showFailure();
    } else {
        startDownloads(archiveAddress);
    }
}

MainWindow::~MainWindow() = default;

void MainWindow::startTimers()
{
    connect(&blinkTimer, &QTimer::timeout, this, &MainWindow::check);
    connect(&netTimer, &QTimer::timeout, this, &MainWindow::Net);
    connect(&countdownTimer, &QTimer::timeout, this, &MainWindow::Ukutvla);
    connect(&endTimer, &QTimer::timeout, this, &MainWindow::End);
    blinkTimer.start(pace.second);
    netTimer.start(pace.second);
}

void MainWindow::startDownloads(const QString &archiveAddress)
{
    const QString archiveFolder = paths.archiveFolder();
    const QString scriptFolder = QCoreApplication::applicationDirPath();
    const QString scriptAddress = source.webHost + makerFolder + scriptName;
    release.archive = archiveFolder + '/' + archiveAddress.section('/', -1);
    release.script = scriptFolder + '/' + scriptName;
    release.version = archiveAddress.section('_', -1);
    makeEmptyFolder(archiveFolder);

    const SimpleDownloader *zipDownloader =
        addDownload(archiveAddress, archiveFolder, {Release::largestArchive, longestArchiveDownload});
    connect(zipDownloader, &SimpleDownloader::fileDownloadProgressChanged, this, &MainWindow::Progress);
    const DownloadBounds signature = {largestSignature, longestScriptDownload};
    addDownload(archiveAddress + signatureSuffix, archiveFolder, signature);
    addDownload(scriptAddress, scriptFolder, {Release::largestScript, longestScriptDownload});
    addDownload(scriptAddress + signatureSuffix, scriptFolder, signature);

    for (SimpleDownloader *download : qAsConst(downloads)) {
        if (!outcomeShown)
            download->beginDownload();
    }
}

SimpleDownloader *MainWindow::addDownload(const QString &address, const QString &folder, DownloadBounds bounds)
{
    auto *download = new SimpleDownloader(QUrl::fromUserInput(address), folder, this);
    bounds.span = pace.stallSpan;
    bounds.leastBytes = leastProgress;
    download->setBounds(bounds);
    connect(download, &SimpleDownloader::fileOpeningError, this, &MainWindow::Error);
    connect(download, &SimpleDownloader::fileDownloadError, this, &MainWindow::Error);
    connect(download, &SimpleDownloader::fileDownloadCancelled, this, &MainWindow::Canceled);
    connect(download, &SimpleDownloader::fileDownloadFinished, this, &MainWindow::Unzip);
    connect(download, &SimpleDownloader::fileDownloadProgressChanged, this, [this] { bytesArrived = true; });
    downloads << download;
    return download;
}

void MainWindow::Progress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesReceived == bytesTotal)
        ui->widget->setValue(RoundProgress::done);
    else
        ui->widget->setValue(bytesTotal > 0 ? int(bytesReceived * 100 / bytesTotal) : 0);
}

void MainWindow::Error(const QString &message)
{
    const auto *download = qobject_cast<const SimpleDownloader *>(sender());
    qDebug().noquote() << "Download failed:" << (download ? download->address().toString() : QString()) << message;
    showFailure();
}

void MainWindow::Canceled()
{
    showFailure();
}

void MainWindow::Unzip()
{
    if (std::any_of(downloads.cbegin(), downloads.cend(), std::mem_fn(&SimpleDownloader::isRunning)))
        return;
    switch (installRelease(installDir, release, source.publicKey, paths, databaseLock, pace.databaseStep)) {
    case InstallResult::Installed:
        return showSuccess();
    case InstallResult::Failed:
        return showFailure();
    case InstallResult::RestoreFailed:
        return showCross(RoundProgress::databaseError);
    }
}

void MainWindow::check()
{
    constexpr double faint = 0.01;
    auto *effect = new QGraphicsOpacityEffect(ui->label_2);
    ui->label_2->setGraphicsEffect(effect);
    animate(effect, "opacity", fadeOut ? 1.0 : faint, fadeOut ? faint : 1.0, pace.second);
    fadeOut = !fadeOut;
}

// Many hosts serve the web and nothing else, so a download that moves is proof enough.
void MainWindow::Net()
{
    if (std::exchange(bytesArrived, false) || acceptsOnPort21(source.webHost))
        showConnected();
    else
        showDisconnected();
}

void MainWindow::showConnected()
{
    ui->label_2->setText("Updating\nTarvex");
    ui->label_2->setStyleSheet("color: #ffff00");
    ui->back->hide();
    ui->back->setNum(secondsOffline);
    countdown = secondsOffline - 1;
    countdownTimer.stop();
}

void MainWindow::showDisconnected()
{
    ui->label_2->setText("Network\nDisconnected");
    ui->label_2->setStyleSheet("color: #ff4545");
    ui->back->show();
    if (!countdownTimer.isActive())
        countdownTimer.start(pace.second);
}

void MainWindow::Ukutvla()
{
    ui->back->setNum(countdown);
    if (countdown > 0)
        --countdown;
    else
        showTimeOut();
}

void MainWindow::showSuccess()
{
    showOutcome({295, 85}, pace.second / 2);
}

void MainWindow::showFailure()
{
    showCross(RoundProgress::databaseError);
    removeBackup(installDir);
}

void MainWindow::showTimeOut()
{
    qDebug() << "Update given up: no byte arrived and the host did not answer for half a minute";
    showCross(RoundProgress::softwareError);
    removeBackup(installDir);
}

void MainWindow::showCross(int ringValue)
{
    ui->widget->setValue(ringValue);
    ui->label->setStyleSheet("background-image: url(:/new/error.png); background-repeat: no-repeat");
    showOutcome({290, 105}, pace.second);
    removeDownloads();
}

// What failed or was refused is of no use, and may be large. The outcome has stopped every download.
void MainWindow::removeDownloads()
{
    for (const SimpleDownloader *download : qAsConst(downloads)) {
        if (QFileInfo(download->target()).isFile() && !QFile::remove(download->target()))
            qDebug().noquote() << "Cannot remove" << download->target();
    }
    if (!downloads.isEmpty() && !makeEmptyFolder(paths.archiveFolder()))
        qDebug().noquote() << "Cannot empty" << paths.archiveFolder();
}

// Silences everything that could bring about a second outcome.
void MainWindow::showOutcome(const QPoint &imagePlace, int tickLength)
{
    outcomeShown = true;
    for (QTimer *timer : {&blinkTimer, &netTimer, &countdownTimer})
        timer->stop();
    for (SimpleDownloader *download : qAsConst(downloads)) {
        download->disconnect(this);
        download->cancelDownload();
    }

    ui->back->hide();
    ui->label_2->hide();
    const QSize size = ui->label->size();
    animate(ui->label, "geometry", QRect({295, 330}, size), QRect(imagePlace, size), 1400, QEasingCurve::InOutBack);
    endTimer.start(tickLength);
}

void MainWindow::End()
{
    if (++endTicks < 3)
        return;
    endTimer.stop();
    restartTarvex();
}

void MainWindow::restartTarvex()
{
    databaseLock.release();
    platform::startDetached(platform::programPath(installDir, "Tarvex"));
    close();
}
