#include "printing/page.h"

#include "res/looks.h"

#include <QFontDatabase>

QFont installedOr(const QString &family, const QFont &standIn)
{
    if (!QFontDatabase().hasFamily(family))
        return standIn;
    // A font made here would take the application font's narrow stretch unless it is given its own.
    QFont font(family);
    font.setStretch(QFont::Unstretched);
    return font;
}

namespace {

QFont fontOf(Face face)
{
    static const QFont sylfaen = installedOr("Sylfaen", embeddedFont());
    static const QFont arial = installedOr("Arial", installedOr("Liberation Sans", {}));
    return face == Face::Sylfaen ? sylfaen : face == Face::Arial ? arial : embeddedFont();
}

} // namespace

Page::Page(QPainter &painter, const QSize &size) : m_painter(painter)
{
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_painter.setWindow({{0, 0}, size});
    origin(0, 0).pen(1).normal();
}

Page &Page::face(Face face)
{
    m_face = face;
    return font(m_pixels, m_weight);
}

Page &Page::font(int pixels, Weight weight)
{
    m_pixels = pixels;
    m_weight = weight;
    QFont font = fontOf(m_face);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    // Widths rounded for a screen's pixels would differ from one printer to the next.
    font.setHintingPreference(QFont::PreferNoHinting);
    m_painter.setFont(font);
    return *this;
}

Page &Page::pen(double width)
{
    m_painter.setPen(QPen(Qt::black, width));
    return *this;
}

Page &Page::origin(int x, int y)
{
    m_painter.setWorldTransform(QTransform::fromTranslate(x, y));
    return *this;
}

Page &Page::text(const Box &box, Align align, const QString &text)
{
    m_painter.drawText(box.rect(), align, text);
    return *this;
}

Page &Page::amount(const Box &box, Align align, const QString &text)
{
    constexpr int clearOfTheFrame = 6;
    const int pixels = m_pixels;
    while (m_pixels > 1 && m_painter.fontMetrics().horizontalAdvance(text) > box.rect().width() - clearOfTheFrame)
        font(m_pixels - 1, m_weight);
    return this->text(box, align, text).font(pixels, m_weight);
}

Page &Page::mark(const QPoint &start, const QString &text)
{
    m_painter.drawText(start, text);
    return *this;
}

Page &Page::frame(const Box &box)
{
    m_painter.drawRect(box.rect());
    return *this;
}

Page &Page::headings(const Columns &columns, int top, int height, const QStringList &texts)
{
    for (int column = 0; column < texts.size(); ++column)
        frame(columns.cell(column, top, height), Centre, texts[column]);
    return *this;
}

Page &Page::line(const QPoint &from, const QPoint &to)
{
    m_painter.drawLine(from, to);
    return *this;
}

Page &Page::cutLine(const QPoint &from, const QPoint &to)
{
    const QPen solid = m_painter.pen();
    m_painter.setPen(QPen(Qt::black, 3, Qt::DotLine));
    m_painter.drawLine(from, to);
    m_painter.setPen(solid);
    return *this;
}
