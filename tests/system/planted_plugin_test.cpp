#include "platform/platform.h"
#include "support/installed.h"
#include "support/maker.h"
#include "support/test_main.h"
#include "system/remote_cashier.h"

#include <QDirIterator>

namespace {

// Under the names of the installation's own plug-ins of their kinds.
const std::pair<const char *, const char *> planted[] = {
#ifdef Q_OS_WIN
    {PLANTED_PLATFORM, "platforms/qwindows.dll"},
    {PLANTED_SQL_DRIVER, "sqldrivers/qsqlite.dll"},
#else
    {PLANTED_PLATFORM, "platforms/libqoffscreen.so"},
    {PLANTED_SQL_DRIVER, "sqldrivers/libqsqlite.so"},
#endif
};

} // namespace

/// Plug-ins planted where Qt would look for them outside an installation: in the folder above it, and in the user's
/// temporary folder, where Updater's copy runs, each beside a lib/libQt5Core.a that on Windows makes its folder Qt's
/// prefix; and in the folders that Qt's variables name. Qt's library for testing, which its variable asks for, lies in
/// a folder where the system looks for libraries by name: on PATH, on Linux that of the dynamic linker. All of these
/// variables are in the environment that the user gives every program that it starts, which on Windows is also what
/// the user's registry adds. A booth is set up, and Tarvex started and updated: no program on the way loads any of it.
class PlantedPluginTest : public QObject
{
    Q_OBJECT

    const QString above = QDir::homePath() + "/ჯიხური";
    const QString folder = above + "/Tarvex";
    const QString named = QDir::homePath() + "/named";
    Maker maker;
    RemoteCashier cashier{{}}; // nothing is mailed, so it needs no certificate

    QStringList places() const { return {above, platform::tempFolder().value(), named}; }

    /// "PROGRAM loaded PLUG-IN" a line, for each time that a planted one was loaded.
    QString loaded() const
    {
        QString found;
        for (const QString &place : places()) {
            QDirIterator marks(place + "/plugins", {"*.loaded"}, QDir::Files, QDirIterator::Subdirectories);
            while (marks.hasNext())
                found += QString::fromUtf8(readFile(marks.next()));
        }
        return found;
    }

    void logIn()
    {
        cashier.type("lineEdit_2", "დილა");
        cashier.click("Log_In");
    }

private slots:
    void initTestCase()
    {
        // In this zone it is about noon, so the day cannot end under the test.
        qputenv("TZ", "NOON" + QByteArray::number(QDateTime::currentDateTimeUtc().time().hour() - 12));
        for (const QString &place : places()) {
            writeFile(place + "/lib/libQt5Core.a", "!<arch>\n");
            for (const auto &[plugin, name] : planted)
                writeFile(place + "/plugins/" + name, readFile(plugin));
        }
        qputenv("QT_PLUGIN_PATH", QFile::encodeName(named + "/plugins"));
        qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", QFile::encodeName(named + "/plugins/platforms"));
        const QString searched = named + "/plugins/searched";
        writeFile(searched + '/' + QFileInfo(PLANTED_LIBRARY).fileName(), readFile(PLANTED_LIBRARY));
        qputenv("QT_LOAD_TESTABILITY", "1");
#ifdef Q_OS_WIN
        qputenv("PATH", QDir::toNativeSeparators(searched).toLocal8Bit() + ';' + qgetenv("PATH"));
#else
        qputenv("LD_LIBRARY_PATH", QFile::encodeName(searched));
#endif
        installAsBooth(folder);
    }

    void noProgramLoadsAPlantedPlugin()
    {
        const std::pair<QStringList, QString> setUp[] = {
            {{"init", folder}, "ოქროს ლარი\nთბილისი\n0412\n04.02.2021\nნინო\nდილა\nხარჯი"},
            {{"set", folder, "WebHost"}, maker.host()},
            {{"set", folder, "UpdatePublicKey"}, maker.publicKey()},
        };
        for (const auto &[arguments, answers] : setUp) {
            const ProgramRun run =
                runProgram(platform::programPath(folder, "TarvexSetup"), arguments, answers.toUtf8() + '\n');
            QCOMPARE(loaded(), QString());
            QVERIFY2(run.exitCode == 0, run.errors);
        }

        const bool started = cashier.start(folder);
        QCOMPARE(loaded(), QString());
        QVERIFY(started);
        logIn();

        // Updater, its copy in the temporary folder, and the Tarvex that the copy starts.
        QCOMPARE(cashier.updateToNextVersion(maker), 0);
        logIn();
        QCOMPARE(cashier.title(), "Tarvex " NEXT_VERSION);
        cashier.trigger("actionExit");
        cashier.awaitEnd();
        QCOMPARE(loaded(), QString());
    }
};

TARVEX_TEST_MAIN(PlantedPluginTest)
#include "planted_plugin_test.moc"
