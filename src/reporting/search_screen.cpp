#include "reporting/search_screen.h"
#include "ui_search_screen.h"

#include "core/clock.h"
#include "reporting/duplicate.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_helpers.h"

Information::Information(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui_Information>())
{
    ui->setupUi(this);
    ui->BankList->addItems(appState->bankOperationKeys);
    ui->BankTitleList->addItems(appState->bankTitles);
    ui->XarjebiList->addItems(appState->expenseKeys);
    addCurrencies(ui->ValutaName, appState->amounts);
    setAllVisible({ui->label_6, ui->label_7}, false);
    on_AllOperationButton_clicked();
}

Information::~Information() = default;

void Information::on_listWidget_itemClicked(QListWidgetItem *item)
{
    const bool searching = !ui->SearchTitle->isHidden();
    showOperation((searching ? appState->searchResults : appState->operations).value(item->text()));
}

void Information::on_BankList_itemClicked(QListWidgetItem *item)
{
    showOperation(appState->bankOperations.value(item->text()));
}

void Information::on_XarjebiList_itemClicked(QListWidgetItem *item)
{
    showOperation(appState->expenseOperations.value(item->text()));
}

void Information::showOperation(const OperationRecord &operation)
{
    selectedOperation = operation;
    showVisitTimes(false);
    showOperationKind(operation);
    showDetails(operation);
    ui->CourseLine->setText(shownRate(operation));
    ui->label_7->setVisible(operation.receivesCash());
    ui->label_6->setVisible(operation.paysCash());
    setAllVisible({ui->OperationTypeTitle, ui->OrderDoubleButton}, true);
}

void Information::showOperationKind(const OperationRecord &operation)
{
    const auto label = [this](const QString &text, const QString &styleSheet) {
        ui->OperationTypeTitle->setText(text);
        ui->OperationTypeTitle->setStyleSheet(styleSheet);
    };
    if (operation.OperationType == OperationKind::Expense)
        label("ხარჯები", "background : red; color: #FFF");
    else if (operation.OperationType == OperationKind::CashOut)
        label("გადინება", "background : red; color: #FFF");
    else if (operation.OperationType == OperationKind::CashIn)
        label("შემოსავალი", "background: green; color: #FFF");
    else if (operation.isSale())
        label("გაყიდვა", "background: blue; color: #FFF");
    else
        label("ყიდვა", "background: green; color: #FFF");
}

void Information::showDetails(const OperationRecord &operation)
{
    const bool received = operation.receivesCash();
    const bool paidOut = operation.paysCash();
    const std::pair<QLineEdit *, QString> details[] = {
        {ui->OperationDate, operation.OperationDate.toString(date_format::document)},
        {ui->OperationTimeLine, operation.OperationDate.toString(date_format::time)},
        {ui->IndividualNameLine, operation.IndividualName},
        {ui->IdentificationNumberLine, operation.IdentificationNumber},
        {ui->FamilyNameLine, operation.FamilyName},
        {ui->AdressLine, operation.Adress},
        {ui->DocumentIDLine, operation.DocumentID},
        {ui->PersonIDLine, operation.PersonIdNumber},
        {ui->OfficialLine, operation.Official},
        {ui->ExchangeAbleLine, received ? operation.valuta1 : QString()},
        {ui->ExchangeAblePrice, received ? operation.cash1 : QString()},
        {ui->ExchangedLine, paidOut ? operation.valuta2 : QString()},
        {ui->ExchangedPrice, paidOut ? operation.cash2 : QString()},
    };
    for (const auto &[field, text] : details) {
        field->setText(text);
        // A disabled field cannot be scrolled, so it should show how a long text begins.
        field->setCursorPosition(0);
    }
}

void Information::clearOperation()
{
    showDetails({});
    setAllVisible({ui->OperationTypeTitle, ui->OrderDoubleButton}, false);
    ui->listWidget->clear();
}

void Information::on_BankTitleList_itemClicked(QListWidgetItem *item)
{
    showVisitTimes(true);
    for (const QDateTime &moment : appState->bankTitleTimes.value(item->text()))
        ui->LastBankOperationDateTime->addItem(moment.toString("dd.MM.yyyy HH:mm:ss"));
}

void Information::showVisitTimes(bool shown)
{
    ui->LastBankOperationDateTime->clear();
    setAllVisible({ui->LastBankOperationTitle, ui->LastBankOperationDateTime}, shown);
}

std::optional<Information::Filter> Information::checkedFilter() const
{
    const Filter filters[] = {
        {Criterion::FamilyName, ui->RadioFamyleName, ui->SearchLine, "სახელი გვარი: "},
        {Criterion::Date, ui->RadioDate, ui->SearchDateLine, "თარიღი:"},
        {Criterion::DocumentId, ui->RadioDocumentID, ui->SearchLine, "პირადობის N:"},
        {Criterion::PersonId, ui->RadioPersonalID, ui->SearchLine, "პირადი N:"},
        {Criterion::MinimumAmount, ui->RadioMinimumPrice, ui->SearchLine, "მინიმალური თანხა:"},
        {Criterion::MaximumAmount, ui->RadioMaximumPrice, ui->SearchLine, "მაქსიმალური თანხა:"},
        {Criterion::ReceiptNumber, ui->RadioOrderN, ui->SearchLine, "ქვითრის N:"},
        {Criterion::Currency, ui->RadioValutaUid, ui->ValutaName, "ვალუტის კოდი:"},
    };
    for (const Filter &filter : filters) {
        if (filter.button->isChecked())
            return filter;
    }
    return std::nullopt;
}

QVariant Information::enteredValue(const Filter &filter) const
{
    if (filter.criterion == Criterion::Date)
        return ui->SearchDateLine->date();
    return filter.criterion == Criterion::Currency ? ui->ValutaName->currentText() : ui->SearchLine->text();
}

// The search and the lists of the day take turns.
void Information::showSearchControls(bool shown)
{
    setAllVisible({ui->SearchTitle, ui->SearchButton, ui->AllOperationButton}, shown);
    setAllVisible(
        {ui->XarjebiLabel, ui->XarjebiList, ui->BankLabel, ui->BankList, ui->BankTitleLabel, ui->BankTitleList},
        !shown);
    showVisitTimes(false);
}

void Information::showInput(QWidget *input)
{
    for (QWidget *candidate : Widgets{ui->SearchLine, ui->SearchDateLine, ui->ValutaName})
        candidate->setVisible(candidate == input);
}

void Information::on_FillButton_clicked()
{
    const auto filter = checkedFilter();
    if (!filter)
        return;
    clearOperation();
    showSearchControls(true);
    showInput(filter->input);
    ui->SearchTitle->setText(filter->title);
    ui->SearchLine->clear();
    if (filter->criterion == Criterion::Date)
        ui->SearchDateLine->setDate(Clock::today());
}

// The criterion is the one checked now, which need not be the one that the filter button last applied.
void Information::on_SearchButton_clicked()
{
    const auto filter = checkedFilter();
    if (!filter)
        return;
    clearOperation();
    showInput(filter->input);
    if (const auto done = searchOperations(*appState, filter->criterion, enteredValue(*filter)); !done)
        return showError(this, done.error());
    if (appState->searchKeys.isEmpty())
        return showInformation(this, box_title::attention, "ინფორმაცია არ მოიძებნა");
    ui->listWidget->addItems(appState->searchKeys);
}

void Information::on_AllOperationButton_clicked()
{
    clearOperation();
    showSearchControls(false);
    showInput(nullptr);
    ui->listWidget->addItems(appState->operationKeys);
}

void Information::on_OrderDoubleButton_clicked()
{
    printDuplicate(*appState, selectedOperation);
}

void Information::on_Logout_clicked()
{
    emit CLICKED();
}
