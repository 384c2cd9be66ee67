#pragma once

#include <QMessageBox>

#include <functional>

/// Answers the message boxes that appear while it lives, and works the modal dialogs that a test expects.
class Dialogs : public QObject
{
public:
    Dialogs();

    /// The boxes since the last call, each as "title: text".
    QStringList takeBoxes() { return std::exchange(m_boxes, {}); }

    /// Runs the event loop until a box has been answered, then as `takeBoxes`.
    QStringList waitForBoxes(int count = 1);

    /// The button pressed in a box that has it. Other boxes get OK.
    QMessageBox::StandardButton answer = QMessageBox::No;

    /// Runs `work` inside the next modal run of a dialog of this class, and rejects the dialog if it is still open.
    void whenShown(const char *className, const std::function<void(QDialog &)> &work);

    /// Picks these files in the next file dialog.
    void chooseFiles(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handle(QDialog &dialog);

    QStringList m_boxes;
    QVector<QPair<QByteArray, std::function<void(QDialog &)>>> m_expected;
};
