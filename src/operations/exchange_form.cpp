#include "operations/exchange_form.h"
#include "ui_exchange_form.h"

#include "core/clock.h"
#include "core/money.h"
#include "operations/customers.h"
#include "operations/decimal_validator.h"
#include "printing/printers.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_helpers.h"

#include <cmath>

namespace {

double amountIn(const QLineEdit *field)
{
    return money::round(money::parse(field->text()));
}

void setQuietly(QLineEdit *field, const QString &text)
{
    const QSignalBlocker quiet(field);
    field->setText(text);
}

void setQuietly(QComboBox *list, int currencyNumber)
{
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(list->findData(currencyNumber));
}

} // namespace

yidvagayidva::yidvagayidva(QWidget *parent) : yidvagayidva(nameAnswerTime, parent) {}

yidvagayidva::yidvagayidva(int lookupTime, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui_yidvagayidva>()), lookupTime(lookupTime)
{
    ui->setupUi(this);
    if (const auto receiptNumber = nextReceiptNumber(*appState))
        ui->Qvitari->setText(QString::number(*receiptNumber));
    for (QComboBox *list : {ui->comboBox1, ui->comboBox2}) {
        const QSignalBlocker quiet(list);
        list->addItem(QString(), 0);
        addCurrencies(list, appState->amounts);
    }
    for (QLineEdit *field : {ui->PriceLine1, ui->PriceLine2})
        field->setValidator(DecimalValidator::forAmounts(field));
    setUpIdentityFields();
    clearPair();
}

yidvagayidva::~yidvagayidva()
{
    dropLookup();
}

std::optional<Deal> yidvagayidva::deal() const
{
    if (!ui->comboBox2->isEnabled())
        return Deal::Buy;
    if (!ui->comboBox1->isEnabled())
        return ui->XurdaCheckbox->isChecked() ? Deal::Sell : Deal::SellForGel;
    return std::nullopt;
}

QLineEdit *yidvagayidva::typedField() const
{
    return deal() == Deal::Sell ? ui->PriceLine2 : ui->PriceLine1;
}

QLineEdit *yidvagayidva::computedField() const
{
    return deal() == Deal::Sell ? ui->PriceLine1 : ui->PriceLine2;
}

Exchange yidvagayidva::enteredExchange() const
{
    return {{ui->comboBox1->currentText(), amountIn(ui->PriceLine1)},
            {ui->comboBox2->currentText(), amountIn(ui->PriceLine2)},
            enteredIdentity(),
            ui->checkBox->isChecked()};
}

void yidvagayidva::on_comboBox1_currentTextChanged()
{
    chooseCurrency(ui->comboBox1, ui->comboBox2);
}

void yidvagayidva::on_comboBox2_currentTextChanged()
{
    chooseCurrency(ui->comboBox2, ui->comboBox1);
}

void yidvagayidva::chooseCurrency(QComboBox *list, QComboBox *other)
{
    const int number = chosenCurrency(list);
    if (number == 0)
        return clearPair();
    if (number == chosenCurrency(other)) {
        showError(this, {"გადასაცვლელი და გადაცვლილი ვალუტა ემთხევა ერთმანეთს"});
        return clearPair();
    }
    if (number == currency::GEL)
        return;

    other->setEnabled(false);
    setQuietly(other, currency::GEL);
    showDeal();
    price();
}

void yidvagayidva::clearPair()
{
    for (QComboBox *list : {ui->comboBox1, ui->comboBox2}) {
        setQuietly(list, 0);
        list->setEnabled(true);
    }
    setQuietly(ui->PriceLine1, {});
    setQuietly(ui->PriceLine2, {});
    foreignAmount = gelAmount = 0;
    ui->XurdaCheckbox->setChecked(true);
    showDeal();
    showConsentPanel(false);
}

// Red marks the amount that is typed, green the one that is computed.
void yidvagayidva::showDeal(const char *typedStyle, const char *computedStyle)
{
    const std::optional<Deal> current = deal();
    for (const auto &[caption, field] :
         {std::pair(ui->PriceLabel1, ui->PriceLine1), std::pair(ui->PriceLabel2, ui->PriceLine2)}) {
        const bool typed = field == typedField();
        caption->setStyleSheet(typed ? typedStyle : computedStyle);
        field->setEnabled(typed || !current);
        setAllVisible({caption, field}, current.has_value());
    }
    ui->XurdaCheckbox->setVisible(current && current != Deal::Buy);
    ui->XurdaGEL->setVisible(current == Deal::SellForGel);
    ui->XurdaValutaName->setVisible(current == Deal::Sell);
    ui->XurdaValutaName->setText(ui->comboBox2->currentText());
}

void yidvagayidva::on_PriceLine1_textChanged()
{
    price();
}

void yidvagayidva::on_PriceLine2_textChanged()
{
    price();
}

void yidvagayidva::price()
{
    const std::optional<Deal> current = deal();
    if (!current || typedField()->text().isEmpty()) {
        setQuietly(computedField(), {});
        return showConsentPanel(false);
    }

    const double typed = amountIn(typedField());
    if (current != Deal::Buy)
        (current == Deal::Sell ? foreignAmount : gelAmount) = typed;
    const QComboBox *foreign = current == Deal::Buy ? ui->comboBox1 : ui->comboBox2;
    const double counter = counterAmount(positionOf(*appState, foreign->currentText()), *current, typed);
    setQuietly(computedField(), std::isfinite(counter) ? money::fixed(counter) : QString());
    showConsentPanel(current == Deal::SellForGel || money::hasCents(typed));

    if (!hasEnoughCash(current == Deal::Sell ? typed : counter)) {
        showInformation(this, box_title::product, notEnoughCash);
        clearPair();
    }
}

bool yidvagayidva::hasEnoughCash(double paidOut) const
{
    return deskHolds(*appState, {ui->comboBox2->currentText(), paidOut});
}

// The panel and the list of institutions share one place.
void yidvagayidva::showConsentPanel(bool shown)
{
    setAllVisible({ui->XurdaBg, ui->TanxmobaButton, ui->ShesworebaButton}, shown);
    ui->listWidget->setVisible(!shown && ui->checkBox->isChecked());
    validateForm();
}

void yidvagayidva::validateForm()
{
    const Exchange exchange = enteredExchange();
    ui->lblsamiatasi->setVisible(exchange.lacksIdentity());
    ui->Complate->setVisible(exchange.hasRecordableAmounts() && !exchange.lacksIdentity() && ui->XurdaBg->isHidden());
}

void yidvagayidva::on_XurdaCheckbox_clicked()
{
    const double remembered = deal() == Deal::Sell ? foreignAmount : gelAmount;
    showDeal("background: red; color: #FFF;", "background: green; color: #FFF;");
    setQuietly(typedField(), remembered > 0 ? money::plain(remembered) : QString());
    price();
}

void yidvagayidva::on_TanxmobaButton_clicked()
{
    showConsentPanel(false);
}

void yidvagayidva::on_ShesworebaButton_clicked()
{
    clearPair();
}

void yidvagayidva::on_Complate_clicked()
{
    const Exchange exchange = enteredExchange();
    if (!passesChecks(exchange))
        return;
    const auto recorded = recordExchange(*appState, exchange);
    if (!recorded)
        return showError(this, recorded.error());
    printReceipt(*recorded);
    emit CLICKED();
}

bool yidvagayidva::passesChecks(const Exchange &exchange)
{
    // A known customer who gives only a personal number is screened by the name stored of them.
    if (const auto name = recordedName(*appState, exchange); !name) {
        showError(this, name.error());
    } else if (appState->isSanctioned(*name)) {
        showInformation(this, box_title::product,
                        "თქვენს წინაშე სავარაუდოდ ტერორისტია, გთხოვთ არ შეიმჩნიოთ და მიმართოთ შესაბამის სამსახურს.");
    } else if (const auto dated = checkSystemDate(*appState); !dated) {
        showError(this, dated.error());
    } else if (exchange.lacksInstitutionFields()) {
        showError(this, {"გთხოვთ შეავსოთ ყველა სავალდებულო ველი"});
    } else {
        return true;
    }
    return false;
}

void yidvagayidva::printReceipt(const RecordedExchange &recorded) const
{
    const QDateTime now = Clock::now();
    ExchangeReceipt receipt;
    receipt.customer = recorded.customer;
    receipt.headerText = appState->headerText;
    receipt.receiptNumber = QString::number(recorded.receiptNumber);
    receipt.inCurrency = ui->comboBox1->currentText();
    receipt.inAmount = money::asTyped(ui->PriceLine1->text());
    receipt.outCurrency = ui->comboBox2->currentText();
    receipt.outAmount = money::asTyped(ui->PriceLine2->text());
    receipt.date = now.toString(date_format::document);
    receipt.time = now.toString(date_format::time);
    receipt.rate = money::rate(recorded.rate);
    receipt.singleCopy = ui->checkBox->isChecked();
    ReceiptPrinter::chosen(*appState)->printExchangeReceipt(receipt);
}

void yidvagayidva::on_pushButton_clicked()
{
    appState->operationsChanged = false;
    emit CLICKED();
}
