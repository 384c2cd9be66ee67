#include "reporting/workbook_buttons.h"

#include "reporting/workbooks.h"
#include "widgets/message_boxes.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

void keepWorkbook(QWidget *dialog, const Workbook &workbook, QWidget *openButton)
{
    const bool saved = workbook.save();
    if (saved)
        showInformation(dialog, box_title::product, fileSaved);
    else
        showError(dialog, {fileNotSaved});
    openButton->setVisible(saved);
}

void openWorkbook(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
