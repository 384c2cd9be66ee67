#pragma once

#include <QWidget>

/// A dark disc with an arc that grows clockwise, and the percentage or the outcome below its centre.
class RoundProgress : public QWidget
{
    Q_OBJECT

public:
    static constexpr int databaseError = -2;
    static constexpr int softwareError = -1;
    static constexpr int done = 100;

    explicit RoundProgress(QWidget *parent = nullptr);

    /// A percentage, or one of the two errors.
    void setValue(int percentage);

    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor textColour() const;

    int value = 0;
};
