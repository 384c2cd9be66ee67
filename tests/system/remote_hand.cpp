// A Qt plug-in through which a test works the windows of an installed, unchanged Tarvex. Qt loads it from the
// installation's folder "generic" because QT_QPA_GENERIC_PLUGINS names it. It takes one command a line, as a JSON
// array, from the socket of RemoteCashier.

#include "platform/probe.h"
#include "support/user.h"

#include <QApplication>
#include <QGenericPlugin>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QMessageBox>
#include <QSslConfiguration>
#include <QTimer>

namespace {

QWidget *frontWindow()
{
    if (QWidget *dialog = QApplication::activeModalWidget())
        return dialog;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->inherits("QMainWindow"))
            return window;
    }
    return nullptr;
}

class RemoteHand : public QLocalSocket
{
public:
    RemoteHand()
    {
        // Queued, so that commands keep coming while an earlier one stands in the modal run of a dialog.
        connect(this, &QLocalSocket::readyRead, this, &RemoteHand::obeyAll, Qt::QueuedConnection);
        connect(this, &QLocalSocket::readChannelFinished, this, [] { std::_Exit(EXIT_FAILURE); });
        connectToServer(qEnvironmentVariable("REMOTE_HAND_SOCKET"));

        // Qt 5 has no variable for a further certificate authority.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(qEnvironmentVariable("REMOTE_HAND_CERTIFICATE"));
        QSslConfiguration::setDefaultConfiguration(tls);
    }

    ~RemoteHand() override { disconnect(); }

private:
    void obeyAll()
    {
        while (canReadLine())
            obey(QJsonDocument::fromJson(readLine()).toVariant().toStringList());
    }

    // An empty answer means "not yet".
    void answer(const QStringList &texts)
    {
        write(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact) + '\n');
        flush();
    }

    void obey(const QStringList &command)
    {
        QWidget *window = frontWindow();
        const QString verb = command.value(0);
        const QString name = command.value(1);
        if (auto *box = qobject_cast<QMessageBox *>(window); box && verb == "box") {
            answer({box->windowTitle() + ": " + box->text()});
            return box->accept();
        }
        if (window && verb == "title")
            return answer({window->windowTitle()});
        if (!window || name.isEmpty() || !window->findChild<QObject *>(name))
            return answer({});

        const User user(*window);
        if (verb == "text")
            return answer({user.text(name)});
        if (verb == "items")
            return answer(user.items(name));
        if (verb != "trigger" && !user.canPress(name))
            return answer({});
        // Answered first: the action may not return before its dialog has been closed.
        answer({"ok"});
        act(user, verb, name, command.mid(2));
    }

    static void act(const User &user, const QString &verb, const QString &name, const QStringList &arguments)
    {
        if (verb == "click")
            user.click(name);
        else if (verb == "type")
            user.type(name, arguments[0]);
        else if (verb == "choose")
            user.choose(name, arguments[0]);
        else if (verb == "edit")
            user.editCell(name, arguments[0].toInt(), arguments[1].toInt(), arguments[2]);
        else if (verb == "trigger")
            user.trigger(name);
    }
};

} // namespace

class RemoteHandPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "remote_hand.json")

public:
    // Updater inherits the variable and hands it on to the new Tarvex, but is left to itself, and so is a Tarvex that
    // Updater only asks whether it starts.
    QObject *create(const QString &, const QString &) override
    {
        const bool desk = QCoreApplication::applicationName() == "Tarvex"
                          && QCoreApplication::arguments().value(1) != platform::probeOption;
        return desk ? new RemoteHand : new QObject;
    }
};

#include "remote_hand.moc"
