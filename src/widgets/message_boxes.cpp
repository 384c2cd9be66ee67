#include "widgets/message_boxes.h"

#include <QMessageBox>
#include <QPointer>

namespace {

// The box runs an event loop of its own, in which its parent may be deleted, and the box with it: it must not be
// on the stack then. A box so ended was answered with no button.
int runBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
           QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    const QPointer<QMessageBox> box = new QMessageBox(icon, title, text, buttons, parent);
    box->setTextFormat(Qt::PlainText);
    const int answer = box->exec();
    if (!box)
        return QMessageBox::NoButton;
    delete box;
    return answer;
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
