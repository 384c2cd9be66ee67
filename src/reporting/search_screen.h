#pragma once

#include "reporting/search.h"

#include <QWidget>

#include <memory>

class QListWidgetItem;
class QRadioButton;
class Ui_Information;

/// Lists the operations of the day, searches all others, and prints the one that is shown again.
class Information : public QWidget
{
    Q_OBJECT

public:
    explicit Information(QWidget *parent = nullptr);
    ~Information() override;

signals:
    void CLICKED();

private slots:
    void on_listWidget_itemClicked(QListWidgetItem *item);
    void on_BankList_itemClicked(QListWidgetItem *item);
    void on_XarjebiList_itemClicked(QListWidgetItem *item);
    void on_BankTitleList_itemClicked(QListWidgetItem *item);
    void on_FillButton_clicked();
    void on_SearchButton_clicked();
    void on_AllOperationButton_clicked();
    void on_OrderDoubleButton_clicked();
    void on_Logout_clicked();

private:
    struct Filter
    {
        Criterion criterion;
        QRadioButton *button;
        QWidget *input;
        QString title;
    };

    std::optional<Filter> checkedFilter() const;
    QVariant enteredValue(const Filter &filter) const;
    void showSearchControls(bool shown);
    void showInput(QWidget *input);
    void showVisitTimes(bool shown);

    void showOperation(const OperationRecord &operation);
    void showOperationKind(const OperationRecord &operation);
    void showDetails(const OperationRecord &operation);
    void clearOperation();

    std::unique_ptr<Ui_Information> ui;
    OperationRecord selectedOperation;
};
