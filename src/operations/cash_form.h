#pragma once

#include "operations/cash_movement.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLineEdit;
class Ui_INPUT_OUTPUT;

/// The form that records one expense, cash-out or cash-in. It stays locked until the expense password is typed.
class INPUT_OUTPUT : public QWidget
{
    Q_OBJECT

public:
    explicit INPUT_OUTPUT(QWidget *parent = nullptr);
    ~INPUT_OUTPUT() override;

signals:
    void CLICKED();

private slots:
    void on_lineEdit_3_textChanged(const QString &password);
    void on_SavePassword_clicked();

    void on_xarji_clicked();
    void on_gadineba_clicked();
    void on_shemodineba_clicked();
    void on_ComboSalary_currentTextChanged(const QString &name);
    void on_ComboSalary_currentIndexChanged(int index);
    void on_ComboValuta_currentIndexChanged(int index);
    void on_PriceLine_textChanged(const QString &amount);
    void on_lnReason_textEdited(const QString &text);
    void on_lngamcemi_textChanged(const QString &text);
    void on_lnmimghebi_textChanged(const QString &text);
    void on_lnpiradin_textChanged(const QString &text);

    void on_SaveOperation_clicked();
    void on_pushButton_clicked();

private:
    OperationKind kind() const;
    CashMovement enteredMovement() const;

    void check(QCheckBox *chosen);
    void showExpenseFields();
    void showCashOutFields();
    void showCashInFields();
    void showFieldsOfKind();
    void showSalaryLines();

    void detailEdited(QLineEdit *field);
    static QString collapseSpaces(QString text);
    void updateTitle();
    void updateSaveButton();
    bool hasEnoughCash() const;

    void printReceipt(const CashMovement &movement, const RecordedMovement &recorded) const;

    std::unique_ptr<Ui_INPUT_OUTPUT> ui;
};
