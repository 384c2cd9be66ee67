#pragma once

#include <QWidget>

#include <memory>

class Ui_TerroristWidg;

/// Shows the sanctions list, its last entry first. It stays until another work screen takes its place.
class TerroristWidg : public QWidget
{
    Q_OBJECT

public:
    explicit TerroristWidg(QWidget *parent = nullptr);
    ~TerroristWidg() override;

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    std::unique_ptr<Ui_TerroristWidg> ui;
};
