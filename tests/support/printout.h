#pragma once

#include <QRectF>
#include <QStringList>
#include <QVector>

/// A print job that went to the PDF stand-in, read back with pdfinfo and pdftotext. Units are tenths of a millimetre.
class Printout
{
public:
    /// The jobs since the last call, oldest first.
    static QVector<Printout> takeAll();
    /// The one job since the last call. Any other number of them fails the test.
    static Printout take();

    /// The words of the first page that lie wholly inside these corners, joined by blanks.
    QString at(int x1, int y1, int x2, int y2) const;
    /// All words of the first page.
    QString text() const { return at(0, 0, 10000, 10000); }

    /// Saves the first page as NAME.png in the folder that TARVEX_PICTURES names, if it names one.
    void photograph(const QString &name) const;

    int pages = 0;
    QSize millimetres;

private:
    static Printout read(const QByteArray &pdf);

    QByteArray m_pdf;
    QVector<QPair<QRectF, QString>> m_words;
};
