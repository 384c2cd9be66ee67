#pragma once

#include <QPainter>

/// A rectangle by its corners, both inclusive. The unit of a page is a tenth of a millimetre.
struct Box
{
    int x1, y1, x2, y2;

    QRect rect() const { return {QPoint(x1, y1), QPoint(x2, y2)}; }
};

/// The columns of a table, by where each begins; the last number is where a further one would.
struct Columns
{
    QVector<int> starts;

    Box cell(int column, int top, int height) const
    {
        return {starts[column], top, starts[column + 1] - 1, top + height - 1};
    }
};

/// A text starts at the top of its box unless the word says otherwise.
enum Align : int {
    Left = Qt::AlignLeft,
    Right = Qt::AlignRight,
    Centre = Qt::AlignCenter,
    LeftMiddle = Qt::AlignLeft | Qt::AlignVCenter,
    RightMiddle = Qt::AlignRight | Qt::AlignVCenter,
    Bottom = Qt::AlignBottom,
    LeftWrapped = int(Qt::AlignLeft) | Qt::TextWordWrap,
};

enum Weight { Normal = QFont::Normal, Bold = QFont::Bold };

enum class Face { Sylfaen, Arial, Screen };

/// An installed family at its own width, whatever the screen font's; else the stand-in.
QFont installedOr(const QString &family, const QFont &standIn);

/// The words that the documents are written in. Font, pen and origin carry over from one item to the next.
/// A page starts in Sylfaen 28 with a pen of width 1.
class Page
{
public:
    /// Maps a sheet of `size` onto the whole device of an active painter.
    Page(QPainter &painter, const QSize &size);

    Page &face(Face face);
    Page &font(int pixels, Weight weight = Normal);
    Page &bold() { return font(m_pixels, Bold); }
    Page &normal() { return font(m_pixels, Normal); }
    Page &pen(double width);

    /// The coordinates that follow count from this point of the sheet.
    Page &origin(int x, int y);

    /// Clipped to the box.
    Page &text(const Box &box, Align align, const QString &text);
    /// Never clipped, which would make it another number: drawn smaller if it is too wide.
    Page &amount(const Box &box, Align align, const QString &text);
    /// A text whose baseline starts at a point.
    Page &mark(const QPoint &start, const QString &text);

    Page &frame(const Box &box);
    Page &frame(const Box &box, Align align, const QString &content) { return frame(box).text(box, align, content); }
    Page &framedAmount(const Box &box, Align align, const QString &text) { return frame(box).amount(box, align, text); }

    /// One framed, centred heading for each column.
    Page &headings(const Columns &columns, int top, int height, const QStringList &texts);

    Page &line(const QPoint &from, const QPoint &to);
    /// A dotted line; the pen stays as it was.
    Page &cutLine(const QPoint &from, const QPoint &to);

private:
    QPainter &m_painter;
    Face m_face = Face::Sylfaen;
    int m_pixels = 28;
    Weight m_weight = Normal;
};

inline constexpr QSize a4Sheet(2100, 2970);
