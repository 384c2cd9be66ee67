#include "updater/progress_ring.h"

#include <QPainter>

namespace {

constexpr int fullCircle = 360 * 16;
constexpr int twelveOClock = 90 * 16;
constexpr QRgb yellow = 0xffff00;

QRadialGradient discFill(int radius)
{
    QRadialGradient gradient(radius, radius, radius);
    gradient.setColorAt(0.5, QColor(0x3f383e));
    gradient.setColorAt(1.0, QColor(0x141314));
    return gradient;
}

QColor rimColour()
{
    QColor colour(Qt::red);
    colour.setAlphaF(0.7);
    return colour;
}

} // namespace

RoundProgress::RoundProgress(QWidget *parent) : QWidget(parent)
{
    // The window's form renames it.
    setObjectName("RoundProgress");
    setWindowTitle("Form");
    resize(250, 250);
}

void RoundProgress::setValue(int percentage)
{
    value = percentage;
    update();
}

QString RoundProgress::text() const
{
    switch (value) {
    case databaseError:
        return "DataBase Error";
    case softwareError:
        return "Software Error";
    case done:
        return "Done";
    default:
        return QString::number(value) + " %";
    }
}

QColor RoundProgress::textColour() const
{
    if (value == databaseError || value == softwareError)
        return QColor(0xff4545);
    return QColor(value == done ? 0x3ab01e : yellow);
}

void RoundProgress::paintEvent(QPaintEvent *)
{
    const int side = std::min(width(), height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(QPen(rimColour(), 2));
    painter.setBrush(discFill(height() / 2));
    painter.drawEllipse(1, 1, side - 2, side - 2);
    painter.drawEllipse(11, 11, side - 22, side - 22);

    painter.setPen(QPen(QColor(yellow), 5));
    painter.drawArc(6, 6, side - 12, side - 12, twelveOClock, -value * fullCircle / 100);

    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(17);
    painter.setFont(bold);
    painter.setPen(textColour());
    painter.drawText(QRect(6, 75, side - 12, side - 12), Qt::AlignCenter, text());
}
