#pragma once

#include "support/maker.h"

#include <QLocalServer>
#include <QProcess>

/// Works the front window of an installed Tarvex in its own process, through the plug-in of remote_hand.cpp.
/// Every step waits until it can be taken. One that never can ends the test program, and with it Tarvex.
class RemoteCashier
{
public:
    /// Every Tarvex started from now on trusts this certificate.
    explicit RemoteCashier(const QString &certificate);

    /// False when Tarvex ends before it comes up.
    [[nodiscard]] bool start(const QString &folder);
    /// Turns to the next Tarvex that comes up, whoever started it.
    void awaitTarvex();
    /// Waits until the Tarvex that it works with has ended.
    void awaitEnd();
    /// Of the process that `start` started, once that has ended.
    int exitCode();
    /// Publishes a release of the next version, the booth's installation with next_tarvex in the place of Tarvex,
    /// and has Tarvex install it. Gives the exit code of that Tarvex, and when it is 0 turns to the one that Updater
    /// starts at the end.
    int updateToNextVersion(Maker &maker);

    void click(const QString &name) { ask({"click", name}); }
    void type(const QString &name, const QString &text) { ask({"type", name, text}); }
    void choose(const QString &name, const QString &item) { ask({"choose", name, item}); }
    void editCell(const QString &name, int row, int column, const QString &text);
    void trigger(const QString &action) { ask({"trigger", action}); }

    QString title() { return ask({"title"}).first(); }
    QString text(const QString &name) { return ask({"text", name}).first(); }
    QStringList items(const QString &name) { return ask({"items", name}); }
    /// Closes the next message box and gives its "title: text".
    QString box() { return ask({"box"}).first(); }

private:
    /// Gives an installation the plug-in, which each Tarvex started from it loads.
    static void equip(const QString &installation);
    QStringList ask(const QStringList &command);

    QLocalServer m_server;
    QLocalSocket *m_hand = nullptr;
    QProcess m_process;
};
