#pragma once

#include <QWidget>

class QTableWidget;

/// Works a window with real key and mouse events, finding its widgets by object name.
/// Reaching for a widget that is hidden, disabled or covered fails the test.
class User
{
public:
    /// Shows the window if it is not shown yet.
    explicit User(QWidget &window);

    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return qobject_cast<T *>(findWidget(name, T::staticMetaObject));
    }

    bool sees(const QString &name) const { return find(name)->isVisible(); }
    bool canPress(const QString &name) const;

    /// The text of a label, button, field or combo box.
    QString text(const QString &name) const;
    /// The items of a list or combo box, or the rows of a table with their cells joined by "|".
    QStringList items(const QString &name) const;

    void click(const QString &name) const;
    /// Replaces the text of a field, key by key.
    void type(const QString &name, const QString &text) const;
    /// Replaces the text of a field with `text` pasted from the clipboard, as are characters that no key types.
    void paste(const QString &name, const QString &text) const;
    void press(const QString &name, Qt::Key key) const;
    /// Picks an item of a combo box, or clicks one of a list.
    void choose(const QString &name, const QString &item) const;
    /// Double-clicks a cell and, if an editor opens, types into it and presses Enter. Returns whether one opened.
    bool editCell(const QString &name, int row, int column, const QString &text) const;
    void trigger(const QString &action) const;

    /// Saves the window as NAME.png in the folder that TARVEX_PICTURES names, if it names one.
    void photograph(const QString &name) const;

private:
    QWidget *findWidget(const QString &name, const QMetaObject &type) const;
    QWidget *reach(const QString &name) const;

    QWidget &m_window;
};
