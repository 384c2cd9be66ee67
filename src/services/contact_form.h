#pragma once

#include "services/contact_message.h"

#include <QDialog>

#include <memory>

class Ui_Contact;

/// Mails a message, with files if the operator likes, to the maker's support.
class Contact : public QDialog
{
    Q_OBJECT

public:
    explicit Contact(QWidget *parent = nullptr);
    ~Contact() override;

private slots:
    void on_btnSend_clicked();
    void mailStatus(const QString &status);
    void on_pushButton_clicked();
    void on_btnLogOut_clicked();

    void on_lnObjectName_textChanged();
    void on_lnSk_textChanged();
    void on_lnEmail_textChanged();
    void on_lnMobile_textChanged();
    void on_txtText_textChanged();
    void on_cmbSubject_currentIndexChanged(int index);

private:
    ContactMessage enteredMessage() const;
    QWidgetList missingFields() const;
    void reportMissing(const QWidgetList &fields);
    bool containsBadWord() const;
    void attach(const QStringList &paths);
    void send();

    std::unique_ptr<Ui_Contact> ui;
    QStringList attachedFiles;
};
