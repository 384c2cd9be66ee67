#include "res/looks.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

static QString registerEmbeddedFamily()
{
    Q_INIT_RESOURCE(looks);
    QFontDatabase::addApplicationFont(":/res/DejaVuSansCondensed-Bold.ttf");
    const int regular = QFontDatabase::addApplicationFont(":/res/DejaVuSansCondensed.ttf");
    return QFontDatabase::applicationFontFamilies(regular).value(0);
}

void applyLooks()
{
    QFont font = embeddedFont();
    font.setPointSize(8);
    // Also in place of the fonts that a platform gives message boxes, menus and headers of its own.
    QApplication::setFont(font);
    QGuiApplication::setWindowIcon(QIcon(":/tarv.ico"));

    // Disabled fields carry figures that the cashier must read, such as the amount to pay out.
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    QGuiApplication::setPalette(palette);
}

QFont embeddedFont()
{
    static const QString family = registerEmbeddedFamily();
    if (family.isEmpty())
        return {};
    // The face registers as plain "DejaVu Sans". Without the stretch an installed, wider face of that name wins.
    QFont font(family);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

QIcon flagIcon(int currencyNumber)
{
    return QIcon(QString(":/res/%1.png").arg(currencyNumber));
}
