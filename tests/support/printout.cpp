#include "support/printout.h"

#include "support/files.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

constexpr double unitsPerPoint = 254.0 / 72;

QVector<Printout> Printout::takeAll()
{
    QVector<Printout> jobs;
    QDir folder(QDir::homePath() + "/Documents/Tarvex");
    for (const QString &name : namesIn(folder.path())) {
        jobs << read(readFile(folder.filePath(name)));
        folder.remove(name);
    }
    return jobs;
}

Printout Printout::take()
{
    const QVector<Printout> jobs = takeAll();
    QTest::qCompare(jobs.size(), 1, "print jobs", "one", __FILE__, __LINE__);
    return jobs.value(0);
}

Printout Printout::read(const QByteArray &pdf)
{
    Printout job;
    job.m_pdf = pdf;
    const QString info = runProgram("pdfinfo", {"-"}, pdf).output;
    job.pages = QRegularExpression(R"(Pages: +(\d+))").match(info).captured(1).toInt();
    const auto size = QRegularExpression(R"(Page size: +([\d.]+) x ([\d.]+))").match(info);
    job.millimetres = (QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) * unitsPerPoint / 10).toSize();

    QXmlStreamReader xml(runProgram("pdftotext", {"-bbox", "-l", "1", "-", "-"}, pdf).output);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != "word")
            continue;
        const auto edge = [&](const char *name) { return xml.attributes().value(name).toDouble() * unitsPerPoint; };
        const QRectF place(QPointF(edge("xMin"), edge("yMin")), QPointF(edge("xMax"), edge("yMax")));
        job.m_words.append({place, xml.readElementText()});
    }
    std::sort(job.m_words.begin(), job.m_words.end(), [](const auto &a, const auto &b) {
        return std::pair(qRound(a.first.top()), a.first.left()) < std::pair(qRound(b.first.top()), b.first.left());
    });
    return job;
}

QString Printout::at(int x1, int y1, int x2, int y2) const
{
    // The sheet is a whole number of points and of printer dots, which moves everything a little.
    constexpr int slack = 4;
    QStringList words;
    for (const auto &[place, word] : m_words) {
        const double middle = place.center().y();
        if (place.left() >= x1 - slack && place.right() <= x2 + slack && middle >= y1 && middle <= y2)
            words << word;
    }
    return words.join(' ');
}

void Printout::photograph(const QString &name) const
{
    if (const QString folder = qEnvironmentVariable("TARVEX_PICTURES"); !folder.isEmpty())
        runProgram("pdftoppm", {"-png", "-r", "110", "-singlefile", "-", folder + '/' + name}, m_pdf);
}
