#pragma once

#include <QWidget>

#include <memory>

class Ui_kursebi;

/// The two buttons that end the editing of the rates in the start table.
class kursebi : public QWidget
{
    Q_OBJECT

public:
    explicit kursebi(QWidget *parent = nullptr);
    ~kursebi() override;

signals:
    void CLICKED();

private slots:
    void on_UaryofaButton_clicked();
    void on_DamaxsovrebaButton_clicked();

private:
    std::unique_ptr<Ui_kursebi> ui;
};
