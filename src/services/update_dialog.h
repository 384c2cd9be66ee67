#pragma once

#include "services/update_feed.h"
#include "services/update_offer.h"

#include <QDialog>

#include <memory>

class Ui_UpdateDialog;

/// Offers the newer versions of the feed. It is accepted only once Updater runs the update, and Tarvex must then end.
class UpdateDialog : public QDialog
{
    Q_OBJECT

public:
    /// Waits at most `handoverDeadline` milliseconds for Updater to hand over.
    explicit UpdateDialog(QList<UpdateVersion> feed, QWidget *parent = nullptr, int handoverDeadline = handoverTime);
    ~UpdateDialog() override;

    /// Not while it waits for Updater.
    void reject() override;

private slots:
    void on_cboVersion_currentIndexChanged(int index);
    void on_btnUpdate_clicked();
    void on_btnExit_clicked();
    void on_btnSkip_clicked();

private:
    void fillVersions();
    QString versionAt(int index) const;
    void showWaiting(bool waiting);

    std::unique_ptr<Ui_UpdateDialog> ui;
    const QList<UpdateVersion> versions;
    const int handoverDeadline;
    bool waitingForUpdater = false;
};
