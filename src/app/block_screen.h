#pragma once

#include <QWidget>

#include <memory>

class Ui_CloseDay;

/// Stands in the place of the start table while the system date runs behind the last work day.
class CloseDay : public QWidget
{
    Q_OBJECT

public:
    explicit CloseDay(QWidget *parent = nullptr);
    ~CloseDay() override;

    void setDates(const QString &lastWorkDay);

private:
    std::unique_ptr<Ui_CloseDay> ui;
};
