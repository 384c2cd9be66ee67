#include "operations/cash_form.h"
#include "ui_cash_form.h"

#include "core/clock.h"
#include "core/money.h"
#include "operations/decimal_validator.h"
#include "printing/printers.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_helpers.h"

#include <QRegularExpression>

INPUT_OUTPUT::INPUT_OUTPUT(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui_INPUT_OUTPUT>())
{
    ui->setupUi(this);
    ui->groupBox->hide();
    if (const auto receiptNumber = nextReceiptNumber(*appState))
        ui->Qvitari->setText(QString::number(*receiptNumber));
    addCurrencies(ui->ComboValuta, appState->amounts);
    ui->ComboSalary->addItems(expenseNames(*appState));
    ui->PriceLine->setValidator(DecimalValidator::forAmounts(this));
    on_gadineba_clicked();
}

INPUT_OUTPUT::~INPUT_OUTPUT() = default;

void INPUT_OUTPUT::on_lineEdit_3_textChanged(const QString &password)
{
    if (!isExpensePassword(*appState, password))
        return;
    ui->groupBox_2->hide();
    ui->groupBox->show();
}

void INPUT_OUTPUT::on_SavePassword_clicked()
{
    if (!changeExpensePassword(*appState, ui->ChangePassword->text()))
        return showInformation(this, box_title::product, "პაროლის შეცვლა ვერ მოხერხდა.");
    showInformation(this, box_title::product, "პაროლი წარმატებით შეიცვალა.");
    ui->ChangePassword->clear();
}

OperationKind INPUT_OUTPUT::kind() const
{
    if (ui->xarji->isChecked())
        return OperationKind::Expense;
    return ui->shemodineba->isChecked() ? OperationKind::CashIn : OperationKind::CashOut;
}

CashMovement INPUT_OUTPUT::enteredMovement() const
{
    const CashAmount cash = {ui->ComboValuta->currentText(), money::round(money::parse(ui->PriceLine->text()))};
    if (kind() == OperationKind::Expense)
        return {kind(),
                cash,
                ExpenseKind(ui->ComboSalary->currentIndex() + 1),
                {ui->ComboSalary->currentText(), {}, {}, {}}};
    return {kind(),
            cash,
            ExpenseKind::None,
            {ui->lnReason->text(), ui->lngamcemi->text(), ui->lnmimghebi->text(), ui->lnpiradin->text()}};
}

void INPUT_OUTPUT::on_xarji_clicked()
{
    check(ui->xarji);
    showExpenseFields();
}

void INPUT_OUTPUT::on_gadineba_clicked()
{
    check(ui->gadineba);
    showCashOutFields();
}

void INPUT_OUTPUT::on_shemodineba_clicked()
{
    check(ui->shemodineba);
    showCashInFields();
}

// A box keeps the style of the form until it loses the choice.
void INPUT_OUTPUT::check(QCheckBox *chosen)
{
    for (QCheckBox *box : {ui->xarji, ui->gadineba, ui->shemodineba}) {
        if (box != chosen && box->isChecked()) {
            box->setStyleSheet("QCheckBox {background: green; color: white}");
            box->setChecked(false);
        }
    }
    chosen->setChecked(true);
    chosen->setStyleSheet("QCheckBox {background: red; color : white }");
    for (QLineEdit *field : {ui->PriceLine, ui->lnReason, ui->lngamcemi, ui->lnmimghebi, ui->lnpiradin})
        field->clear();
}

void INPUT_OUTPUT::showExpenseFields()
{
    ui->ComboValuta->setCurrentText(currency::code(currency::GEL));
    showFieldsOfKind();
}

void INPUT_OUTPUT::showCashOutFields()
{
    ui->ComboValuta->setCurrentText(currency::code(currency::GEL));
    ui->lblmimghebi->setText("მიმღების სახელი და გვარი:");
    ui->lblpiradin->setText("მიმღების პირადი ნომერი:");
    showFieldsOfKind();
}

void INPUT_OUTPUT::showCashInFields()
{
    ui->lblmimghebi->setText("შემომტანის სახელი და გვარი:");
    ui->lblpiradin->setText("შემომტანის პირადი ნომერი:");
    showFieldsOfKind();
    ui->OperationName->setText(ui->OperationName->text().trimmed());
}

void INPUT_OUTPUT::showFieldsOfKind()
{
    const bool expense = kind() == OperationKind::Expense;
    ui->ComboValuta->setEnabled(!expense);
    setAllVisible({ui->xarjisdasaxeleba, ui->ComboSalary}, expense);
    setAllVisible({ui->lblReason, ui->lnReason, ui->lblgamcemi, ui->lngamcemi, ui->lblmimghebi, ui->lnmimghebi,
                   ui->lblpiradin, ui->lnpiradin},
                  !expense);
    showSalaryLines();
    updateTitle();
    updateSaveButton();
}

void INPUT_OUTPUT::showSalaryLines()
{
    const CashMovement movement = enteredMovement();
    const Salary salary(movement.cash.amount);
    ui->Total_out->setText(money::fixed(salary.netPay));
    ui->Total_out_r->setText(money::fixed(salary.incomeTax));
    ui->Total_out_label->setText(QString("საშემოსავლო %1%:").arg(incomeTaxPercent));
    setAllVisible({ui->label_4, ui->Total_out, ui->Total_out_label, ui->Total_out_r},
                  movement.expense == ExpenseKind::Salary && !ui->PriceLine->text().isEmpty());
}

void INPUT_OUTPUT::on_ComboSalary_currentTextChanged(const QString &)
{
    updateTitle();
}

void INPUT_OUTPUT::on_ComboSalary_currentIndexChanged(int)
{
    ui->PriceLine->clear();
}

void INPUT_OUTPUT::on_ComboValuta_currentIndexChanged(int)
{
    ui->PriceLine->clear();
}

void INPUT_OUTPUT::on_PriceLine_textChanged(const QString &amount)
{
    showSalaryLines();
    updateSaveButton();
    if (amount.isEmpty() || hasEnoughCash())
        return;
    showInformation(this, box_title::attention, notEnoughCash);
    // The purpose goes first: its handler runs on the cashier's edits alone, and the others then rebuild the title.
    for (QLineEdit *field : {ui->PriceLine, ui->lnReason, ui->lngamcemi, ui->lnmimghebi})
        field->clear();
}

bool INPUT_OUTPUT::hasEnoughCash() const
{
    return kind() == OperationKind::CashIn || deskHolds(*appState, enteredMovement().cash);
}

void INPUT_OUTPUT::on_lnReason_textEdited(const QString &)
{
    detailEdited(ui->lnReason);
}

void INPUT_OUTPUT::on_lngamcemi_textChanged(const QString &)
{
    detailEdited(ui->lngamcemi);
}

void INPUT_OUTPUT::on_lnmimghebi_textChanged(const QString &)
{
    detailEdited(ui->lnmimghebi);
}

void INPUT_OUTPUT::on_lnpiradin_textChanged(const QString &)
{
    detailEdited(ui->lnpiradin);
}

void INPUT_OUTPUT::detailEdited(QLineEdit *field)
{
    if (const QString tidy = collapseSpaces(field->text()); tidy != field->text()) {
        const int cursor = collapseSpaces(field->text().left(field->cursorPosition())).size();
        field->setText(tidy);
        field->setCursorPosition(cursor);
    }
    updateTitle();
    updateSaveButton();
}

QString INPUT_OUTPUT::collapseSpaces(QString text)
{
    static const QRegularExpression runOfBlanks(" +");
    return text.replace(runOfBlanks, " ") == " " ? QString() : text;
}

void INPUT_OUTPUT::updateTitle()
{
    ui->OperationName->setText(enteredMovement().title());
}

void INPUT_OUTPUT::updateSaveButton()
{
    ui->SaveOperation->setVisible(enteredMovement().isComplete());
}

void INPUT_OUTPUT::on_SaveOperation_clicked()
{
    if (const auto dated = checkSystemDate(*appState); !dated)
        return showError(this, dated.error());
    const CashMovement movement = enteredMovement();
    const auto recorded = recordCashMovement(*appState, movement);
    if (!recorded)
        return showError(this, recorded.error());
    printReceipt(movement, *recorded);
    emit CLICKED();
}

void INPUT_OUTPUT::printReceipt(const CashMovement &movement, const RecordedMovement &recorded) const
{
    ExpenseReceipt receipt;
    receipt.registrationNumber = appState->setting(setting::licenseNumber);
    receipt.receiptNumber = QString::number(recorded.receiptNumber);
    receipt.kindWord = ExpenseReceipt::kindWordOf(movement.kind);
    receipt.dateTime = recorded.moment.toString(date_format::documentMoment);
    receipt.purpose = titlePrefix(movement.kind) + movement.details.purpose;
    receipt.currency = movement.cash.currency;
    receipt.amount = money::asTyped(ui->PriceLine->text());

    const auto printer = ReceiptPrinter::chosen(*appState);
    if (movement.expense == ExpenseKind::Salary) {
        printer->printSalaryReceipts({receipt.registrationNumber, receipt.receiptNumber, ui->Total_out->text(),
                                      ui->Total_out_r->text(), receipt.dateTime});
    } else if (movement.kind == OperationKind::Expense) {
        printer->printExpenseReceipt(receipt);
    } else {
        const CashDetails &details = movement.details;
        printer->printCashReceipt({receipt, details.cashier, details.personName, details.personalNumber,
                                   movement.kind == OperationKind::CashIn});
    }
}

void INPUT_OUTPUT::on_pushButton_clicked()
{
    appState->operationsChanged = false;
    emit CLICKED();
}
