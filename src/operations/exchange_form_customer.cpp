// The half of the buy/sell form that identifies the customer.

#include "operations/exchange_form.h"
#include "ui_exchange_form.h"

#include "core/clock.h"
#include "core/money.h"
#include "operations/customers.h"
#include "platform/bounded_reply.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_helpers.h"

#include <QNetworkReply>
#include <QRegularExpressionValidator>

namespace {

void showLookupFailure(QWidget *parent)
{
    showInformation(parent, box_title::error, "თქვენი შეყვანილი პარამეტრებით მონაცემები არ არის.");
}

} // namespace

void yidvagayidva::setUpIdentityFields()
{
    ui->PersonIdNumber->setValidator(new QRegularExpressionValidator(QRegularExpression("^[0-9]*$"), this));
    setAllVisible({ui->OldUserBg, ui->LastOperation}, false);
    showCustomerMode();
}

// The fields are named after the columns of table OldUser.
QLineEdit *yidvagayidva::identityField(const Identity::Field &field) const
{
    return findChild<QLineEdit *>(field.column);
}

Identity yidvagayidva::enteredIdentity() const
{
    Identity identity;
    for (const Identity::Field &field : Identity::fields)
        identity.*field.member = identityField(field)->text();
    return identity;
}

void yidvagayidva::showIdentity(const Identity &identity)
{
    for (const Identity::Field &field : Identity::fields)
        identityField(field)->setText(identity.*field.member);
}

void yidvagayidva::showCustomerMode()
{
    const bool institution = ui->checkBox->isChecked();
    setAllVisible({ui->BankLabel1, ui->BankLabel1_2}, institution);
    // The second heading lies over the identification number, which the keyboard should not reach there either.
    setAllVisible({ui->fff, ui->Official, ui->OfficialLabel, ui->IdentificationNumber}, !institution);
    if (institution)
        on_OldUserLogOutbutton_clicked();
}

void yidvagayidva::on_checkBox_clicked()
{
    clearPair();
    showIdentity({});
    showCustomerMode();
    ui->listWidget->clear();
    ui->listWidget->addItems(appState->bankClientKeys);
}

void yidvagayidva::on_listWidget_itemClicked(QListWidgetItem *item)
{
    Identity institution = appState->bankClients.value(item->text());
    institution.IdentificationNumber = ui->IdentificationNumber->text();
    showIdentity(institution);
}

// A lookup answers for the number that it asked about.
void yidvagayidva::on_PersonIdNumber_textChanged(const QString &number)
{
    dropLookup();
    validateForm();
    ui->LastOperation->setVisible(!number.isEmpty() && !ui->checkBox->isChecked());
}

// The firm's name and its identification number are never required, so they leave the finish button alone.
void yidvagayidva::on_FamilyName_textChanged()
{
    validateForm();
}

void yidvagayidva::on_Adress_textChanged()
{
    validateForm();
}

void yidvagayidva::on_DocumentID_textChanged()
{
    validateForm();
}

void yidvagayidva::on_Official_textChanged()
{
    validateForm();
}

void yidvagayidva::on_LastOperation_clicked()
{
    const OldUserRecord customer = OldUserRecord::findByPersonId(appState->customers, ui->PersonIdNumber->text());
    if (customer.UID == 0)
        return lookUpName();

    showIdentity(customer);
    ui->label_2->hide();
    const auto last = lastExchangeOf(*appState, customer.PersonIdNumber);
    ui->OldUserBg->setVisible(bool(last));
    if (!last)
        return showError(this, last.error());
    showLastExchange(*last);
}

void yidvagayidva::showLastExchange(const std::optional<LastExchange> &last)
{
    const LastExchange shown = last.value_or(LastExchange());
    ui->OldOrderbg->setText(shown.receiptNumber);
    ui->OldLastOperationDatebg->setText(shown.moment.toString("dd:MM:yyyy"));
    ui->OldLastOperationTimebg->setText(shown.moment.toString(date_format::time));
    ui->OldExchangeAblebg->setText(shown.receivedCurrency);
    ui->OldPrice1bg->setText(last ? money::plain(shown.received) : QString());
    ui->OldExchangedbg->setText(shown.paidCurrency);
    ui->OldPrice2bg->setText(last ? money::plain(shown.paidOut) : QString());
    setAllVisible({ui->OldOutTimeLabel, ui->OldOutTimebg}, shown.isWithinADay());
}

void yidvagayidva::on_OldUserLogOutbutton_clicked()
{
    ui->OldUserBg->hide();
    ui->label_2->show();
}

void yidvagayidva::lookUpName()
{
    dropLookup();
    const QUrl url = nameLookupUrl(*appState, ui->PersonIdNumber->text());
    if (!url.isValid())
        return showLookupFailure(this);
    lookupReply = getBounded(url, nameAnswerLimit, lookupTime, this);
    connect(lookupReply, &QNetworkReply::finished, this, &yidvagayidva::downloadFinished);
    // What the cashier types meanwhile is not replaced.
    connect(ui->FamilyName, &QLineEdit::textEdited, lookupReply, [this] { dropLookup(); });
}

void yidvagayidva::dropLookup()
{
    if (QNetworkReply *reply = std::exchange(lookupReply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void yidvagayidva::downloadFinished()
{
    // A redirection or any other answer is no error to Qt, and its page may well hold quotes.
    const bool failed = lookupReply->error() != QNetworkReply::NoError
                        || lookupReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200;
    const QString name = nameInAnswer(lookupReply->readAll());
    dropLookup();

    if (isHidden())
        return;
    if (failed)
        return showLookupFailure(this);
    ui->FamilyName->setText(name);
    if (name.isEmpty())
        showInformation(this, box_title::product, "მომხმარებელი არ მოიძებნა.");
}
