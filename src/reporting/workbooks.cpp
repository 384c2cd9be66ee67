#include "reporting/workbooks.h"

#include "core/clock.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

bool Workbook::save() const
{
    QSaveFile file(path);
    if (content && file.open(QIODevice::WriteOnly) && file.write(*content) == content->size() && file.commit())
        return true;
    qDebug("%s: %s", qUtf8Printable(path), qUtf8Printable(content ? file.errorString() : content.error().text));
    return false;
}

QString workbookPath(const QString &folder, const QString &prefix, const QString &suffix)
{
    static const QRegularExpression forbidden(R"([\\/:*?"<>|\x00-\x1f])");
    QString name = prefix + Clock::today().toString("ddMMyyyy") + suffix + ".xlsx";
    return QDir(folder).absoluteFilePath(name.replace(forbidden, "_"));
}
