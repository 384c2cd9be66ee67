#include "support/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

Dialogs::Dialogs()
{
    qApp->installEventFilter(this);
}

QStringList Dialogs::waitForBoxes(int count)
{
    std::ignore = QTest::qWaitFor([&] { return m_boxes.size() >= count; }, 30000);
    return takeBoxes();
}

void Dialogs::whenShown(const char *className, const std::function<void(QDialog &)> &work)
{
    m_expected.append({className, work});
}

void Dialogs::chooseFiles(const QStringList &paths)
{
    whenShown("QFileDialog", [paths](QDialog &dialog) {
        const QString typed = paths.size() == 1 ? paths.first() : '"' + paths.join("\" \"") + '"';
        dialog.findChild<QLineEdit *>("fileNameEdit")->setText(typed);
        dialog.accept();
    });
}

bool Dialogs::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && event->type() == QEvent::Show) {
        QTimer::singleShot(0, this, [this, shown = QPointer(dialog)] {
            if (shown)
                handle(*shown);
        });
    }
    return false;
}

void Dialogs::handle(QDialog &dialog)
{
    if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
        m_boxes << box->windowTitle() + ": " + box->text();
        (box->button(answer) ? box->button(answer) : box->button(QMessageBox::Ok))->click();
    } else if (!m_expected.isEmpty() && dialog.inherits(m_expected.first().first)) {
        m_expected.takeFirst().second(dialog);
        if (dialog.isVisible())
            dialog.reject();
    } else if (dialog.isModal()) {
        m_boxes << QString("unexpected dialog: ") + dialog.metaObject()->className();
        dialog.reject();
    }
}
