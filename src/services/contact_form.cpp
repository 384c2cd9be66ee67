#include "services/contact_form.h"
#include "ui_contact_form.h"

#include "core/app_state.h"
#include "services/smtp_client.h"
#include "widgets/message_boxes.h"

#include <QFileDialog>

namespace {

constexpr char fieldStyle[] = "border: 1px solid #666";
constexpr char missingFieldStyle[] = "border: 1px solid red";
constexpr char subjectStyle[] = "border: 1px solid #999; background: #e9e9e9";
constexpr char missingSubjectStyle[] = "border: 1px solid red; background: #e9e9e9";
constexpr char textStyle[] = "color: #000";

} // namespace

Contact::Contact(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui_Contact>())
{
    ui->setupUi(this);
    ui->cmbSubject->addItems({"ფუნქციის დამატება", "ხარვეზის გასწორება", "სხვა"});
    ui->cmbSubject->setCurrentIndex(-1);
    ui->lnObjectName->setText(appState->setting(setting::objectName));
    ui->lnSk->setText(appState->setting(setting::licenseNumber));
    ui->lnEmail->setText(appState->setting(setting::email));
    ui->lnEmail->setEnabled(ui->lnEmail->text().isEmpty());
}

Contact::~Contact() = default;

ContactMessage Contact::enteredMessage() const
{
    return {ui->lnObjectName->text(),      ui->lnSk->text(),          ui->lnMobile->text(), ui->lnEmail->text(),
            ui->cmbSubject->currentText(), ui->txtText->toPlainText()};
}

QWidgetList Contact::missingFields() const
{
    QWidgetList missing;
    for (QLineEdit *field : {ui->lnObjectName, ui->lnEmail, ui->lnMobile, ui->lnSk}) {
        if (field->text().isEmpty())
            missing << field;
    }
    if (ui->txtText->toPlainText().isEmpty())
        missing << ui->txtText;
    if (ui->cmbSubject->currentText().isEmpty())
        missing << ui->cmbSubject;
    return missing;
}

void Contact::reportMissing(const QWidgetList &fields)
{
    showWarning(nullptr, box_title::product, "თქვენ არ გაქვთ შევსებული მონაცემები");
    for (QWidget *field : fields) {
        field->setFocus();
        field->setStyleSheet(field == ui->cmbSubject ? missingSubjectStyle : missingFieldStyle);
    }
}

bool Contact::containsBadWord() const
{
    return hasBadWord(ui->txtText->toPlainText());
}

// The field never names a file that will not be sent.
void Contact::attach(const QStringList &paths)
{
    attachedFiles = paths;
    QString names;
    for (const QString &path : paths)
        names += '"' + QFileInfo(path).fileName() + "\" ";
    ui->lnFileName->setText(names);
}

void Contact::send()
{
    const QString server = appState->setting(setting::supportServer);
    const QString port = appState->setting(setting::supportPort);
    const QString account = appState->setting(setting::supportAccount);
    const QString password = appState->setting(setting::supportPassword);
    const QString mailbox = appState->setting(setting::supportMailbox);
    if (QStringList{server, port, account, password, mailbox}.contains(QString()))
        return mailStatus(smtp::failed);

    ui->btnSend->setEnabled(false);
    auto *client = new smtp(account, password, server, port.toInt(), smtp::defaultTimeout);
    connect(client, &smtp::status, this, &Contact::mailStatus);
    client->sendMail(account, mailbox, "Tarvex", enteredMessage().html(), attachedFiles);
}

void Contact::on_btnSend_clicked()
{
    if (const QWidgetList missing = missingFields(); !missing.isEmpty())
        return reportMissing(missing);
    if (containsBadWord()) {
        showWarning(nullptr, box_title::product, "თქვენი შეტყობინება შეიცავს ცენზურას!");
        return attach({});
    }
    send();
}

void Contact::mailStatus(const QString &status)
{
    showInformation(nullptr, box_title::product,
                    status == smtp::sent ? "შეტყობინება გაიგზავნა" : "შეტყობინების გაგზავნა ვერ მოხერხდა");
    ui->btnSend->setEnabled(true);
}

void Contact::on_pushButton_clicked()
{
    attach({});
    const QStringList chosen = QFileDialog::getOpenFileNames(this, {}, QDir::homePath());
    if (exceedAttachmentLimit(chosen))
        return showWarning(nullptr, "Orlo", "არჩეული ფაილების ზომამ გადააჭარბა 5MB-ს.");
    attach(chosen);
    ui->lnFileName->setStyleSheet(textStyle);
}

void Contact::on_btnLogOut_clicked()
{
    close();
}

void Contact::on_lnObjectName_textChanged()
{
    ui->lnObjectName->setStyleSheet(fieldStyle);
}

void Contact::on_lnSk_textChanged()
{
    ui->lnSk->setStyleSheet(fieldStyle);
}

void Contact::on_lnEmail_textChanged()
{
    ui->lnEmail->setStyleSheet(fieldStyle);
}

void Contact::on_lnMobile_textChanged()
{
    ui->lnMobile->setStyleSheet(fieldStyle);
}

void Contact::on_txtText_textChanged()
{
    ui->lblText->setStyleSheet(textStyle);
    ui->txtText->setStyleSheet(textStyle);
}

void Contact::on_cmbSubject_currentIndexChanged(int /*index*/)
{
    ui->cmbSubject->setStyleSheet(subjectStyle);
}
