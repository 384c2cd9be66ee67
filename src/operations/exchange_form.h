#pragma once

#include "operations/exchange.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QListWidgetItem;
class QNetworkReply;
class Ui_yidvagayidva;
struct LastExchange;

/// The buy/sell form, which records one exchange. The first currency and amount are what the customer hands over, the
/// second what the booth pays out. The side that shows GEL has its list disabled.
class yidvagayidva : public QWidget
{
    Q_OBJECT

public:
    explicit yidvagayidva(QWidget *parent = nullptr);
    /// With `lookupTime` milliseconds for the whole answer of the name service.
    yidvagayidva(int lookupTime, QWidget *parent);
    ~yidvagayidva() override;

signals:
    void CLICKED();

private slots:
    void on_comboBox1_currentTextChanged();
    void on_comboBox2_currentTextChanged();
    void on_PriceLine1_textChanged();
    void on_PriceLine2_textChanged();
    void on_XurdaCheckbox_clicked();
    void on_TanxmobaButton_clicked();
    void on_ShesworebaButton_clicked();
    void on_Complate_clicked();
    void on_pushButton_clicked();

    // The customer's half of the form is in exchange_form_customer.cpp.
    void on_PersonIdNumber_textChanged(const QString &number);
    void on_FamilyName_textChanged();
    void on_Adress_textChanged();
    void on_DocumentID_textChanged();
    void on_Official_textChanged();
    void on_LastOperation_clicked();
    void on_OldUserLogOutbutton_clicked();
    void on_checkBox_clicked();
    void on_listWidget_itemClicked(QListWidgetItem *item);
    void downloadFinished();

private:
    std::optional<Deal> deal() const;
    QLineEdit *typedField() const;
    QLineEdit *computedField() const;
    Exchange enteredExchange() const;

    void chooseCurrency(QComboBox *list, QComboBox *other);
    void clearPair();
    void showDeal(const char *typedStyle = "QLabel {background: red; color: white}",
                  const char *computedStyle = "QLabel {background: green; color: white}");
    void price();
    bool hasEnoughCash(double paidOut) const;
    void showConsentPanel(bool shown);
    void validateForm();

    bool passesChecks(const Exchange &exchange);
    void printReceipt(const RecordedExchange &recorded) const;

    void setUpIdentityFields();
    QLineEdit *identityField(const Identity::Field &field) const;
    Identity enteredIdentity() const;
    void showIdentity(const Identity &identity);
    void showCustomerMode();
    void showLastExchange(const std::optional<LastExchange> &last);
    void lookUpName();
    void dropLookup();

    std::unique_ptr<Ui_yidvagayidva> ui;

    // What was last typed on either side of a sale, for switching back to it.
    double foreignAmount = 0;
    double gelAmount = 0;

    const int lookupTime;
    QPointer<QNetworkReply> lookupReply;
};
