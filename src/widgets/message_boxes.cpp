#include "widgets/message_boxes.h"

#include <QMessageBox>

namespace {

int runBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
           QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void showInformation(QWidget *parent, const QString &title, const QString &text)
{
    runBox(parent, QMessageBox::Information, title, text);
}

void showWarning(QWidget *parent, const QString &title, const QString &text)
{
    runBox(parent, QMessageBox::Warning, title, text);
}

void showError(QWidget *parent, const Error &error)
{
    showWarning(parent, box_title::error, error.text);
}

bool askYesOrNo(QWidget *parent, const QString &title, const QString &text)
{
    return runBox(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
