#include "support/user.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Lets layouts, newly added widgets and deferred deletions catch up, as they do between two moves of a hand.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Only the box and the caption of a check box take clicks, not all of its rectangle.
QPoint aim(const QWidget *widget)
{
    const bool hasBox = qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget);
    return hasBox ? QPoint(6, widget->height() / 2) : widget->rect().center();
}

bool isWithinReach(const QWidget *widget)
{
    const QWidget *onTop = widget->window()->childAt(widget->mapTo(widget->window(), aim(widget)));
    return widget->isVisible() && widget->isEnabled() && onTop && (onTop == widget || widget->isAncestorOf(onTop));
}

void sendText(QWidget *widget, const QString &text)
{
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(widget, Qt::Key_Delete);
    for (const QChar letter : text) {
        const Qt::Key key = letter == '\n' ? Qt::Key_Return : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(letter), Qt::NoModifier);
    }
}

QStringList rowsOf(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        rows << cells.join('|');
    }
    return rows;
}

} // namespace

User::User(QWidget &window) : m_window(window)
{
    window.show();
    window.activateWindow();
    settle();
}

// Screens reuse names. The one added last lies on top, and a visible widget goes before a hidden one.
QWidget *User::findWidget(const QString &name, const QMetaObject &type) const
{
    QWidget *found = nullptr;
    for (QWidget *widget : m_window.findChildren<QWidget *>(name)) {
        if (type.cast(widget) && (!found || widget->isVisible() || !found->isVisible()))
            found = widget;
    }
    if (!found)
        qFatal("There is no %s named %s", type.className(), qUtf8Printable(name));
    return found;
}

QWidget *User::reach(const QString &name) const
{
    QWidget *widget = find(name);
    if (isWithinReach(widget))
        return widget;
    QTest::qFail(qUtf8Printable(name + " is hidden, disabled or covered"), __FILE__, __LINE__);
    return nullptr;
}

bool User::canPress(const QString &name) const
{
    return isWithinReach(find(name));
}

QString User::text(const QString &name) const
{
    const QWidget *widget = find(name);
    for (const char *property : {"currentText", "plainText", "text"}) {
        if (const QVariant value = widget->property(property); value.isValid())
            return value.toString();
    }
    return {};
}

QStringList User::items(const QString &name) const
{
    if (const auto *list = qobject_cast<QComboBox *>(find(name)))
        return rowsOf(*list->model());
    return rowsOf(*find<QAbstractItemView>(name)->model());
}

void User::click(const QString &name) const
{
    if (QWidget *widget = reach(name)) {
        widget->setFocus();
        QTest::mouseClick(widget, Qt::LeftButton, {}, aim(widget));
    }
    settle();
}

void User::type(const QString &name, const QString &text) const
{
    if (QWidget *widget = reach(name)) {
        widget->setFocus();
        sendText(widget, text);
    }
    settle();
}

void User::paste(const QString &name, const QString &text) const
{
    if (QWidget *widget = reach(name)) {
        widget->setFocus();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
    }
    settle();
}

void User::press(const QString &name, Qt::Key key) const
{
    QTest::keyClick(find(name), key);
    settle();
}

void User::choose(const QString &name, const QString &item) const
{
    QWidget *widget = reach(name);
    const int row = items(name).indexOf(item);
    QVERIFY2(widget && row >= 0, qUtf8Printable(name + " does not offer " + item));

    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        combo->showPopup();
        combo->view()->setCurrentIndex(combo->model()->index(row, 0));
        QTest::keyClick(combo->view(), Qt::Key_Enter);
    } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    settle();
}

bool User::editCell(const QString &name, int row, int column, const QString &text) const
{
    auto *table = find<QTableWidget>(name);
    const QModelIndex cell = table->model()->index(row, column);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());

    const QPointer editor = table->indexWidget(cell);
    if (!editor)
        return false;
    sendText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    return true;
}

void User::trigger(const QString &action) const
{
    m_window.findChild<QAction *>(action)->trigger();
    settle();
}

void User::photograph(const QString &name) const
{
    if (const QString folder = qEnvironmentVariable("TARVEX_PICTURES"); !folder.isEmpty())
        m_window.grab().save(folder + '/' + name + ".png");
}
