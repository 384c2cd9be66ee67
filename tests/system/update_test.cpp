#include "platform/platform.h"
#include "support/installed.h"
#include "support/outdated_booth.h"
#include "support/test_main.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpSocket>

#include <memory>

namespace {

constexpr char archiveName[] = "Update_1.0.1.zip";

using Sabotage = std::function<void(Maker &, const OutdatedBooth &)>;
using ListEdit = std::function<QByteArray(const QByteArray &installed)>;

// The recording program stays in the place of Tarvex, which would wait for a login.
void installAllButTarvex(const QString &folder)
{
    const QString tarvex = platform::programPath(folder, "Tarvex");
    const QByteArray standIn = readFile(tarvex);
    installPrograms(folder);
    writeFile(tarvex, standIn);
}

// Beside a recording Tarvex of the next version, which answers a probe as one.
void installNextAllButTarvex(const QString &folder)
{
    installAllButTarvex(folder);
    putNextVersion(folder, {"Updater", "tarv", "TarvexSetup"});
}

// The second stage is detached, so a sanitizer's finding shows in what it writes and not in an exit code.
bool isClean(const ProgramRun &run)
{
    return run.exitCode == 0 && !run.output.contains("Sanitizer") && !run.output.contains("runtime error");
}

QString programName(const QString &name)
{
    return QFileInfo(platform::programPath(".", name)).fileName();
}

QStringList programsIn(const QString &folder)
{
    return fingerprintOf(folder).filter(QRegularExpression("^(?!database|backup|XLSFiles|gasagzavni)"));
}

} // namespace

Q_DECLARE_METATYPE(Sabotage)
Q_DECLARE_METATYPE(ListEdit)

class UpdateTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OutdatedBooth> booth;

    QString updater() const { return platform::programPath(booth->folder(), "Updater"); }
    static QString relocated() { return platform::tempFolder().value() + "/TarvUpdater"; }

    ProgramRun update() const { return runWithSuccessors(updater(), {booth->maker.archiveAddress("1.0.1")}); }

private slots:
    void init()
    {
        qputenv("STAND_IN_FOLDER", QFile::encodeName(QDir::homePath() + "/working folder"));
        booth = std::make_unique<OutdatedBooth>();
        installAllButTarvex(booth->folder());
    }

    void cleanup() { booth.reset(); }

    void aSignedReleaseIsInstalledAndTarvexStarted()
    {
        installNextAllButTarvex(booth->newPrograms());
        booth->maker.release("1.0.1", booth->newPrograms(), {"alter table USERS add column Phone default 'უცნობი'"});
        // The backup holds the user's data for the owner alone, which is how this booth holds it too.
        for (const QString &name : OutdatedBooth::userFiles())
            QVERIFY(platform::restrictToOwner(booth->path(name)));
        const QStringList before = fingerprintOf(booth->folder());
        const QStringList documents = booth->documents();

        const ProgramRun run = update();
        QVERIFY2(isClean(run), run.output);
        QVERIFY(booth->takeRestart());
        const QString workingFolder = QString::fromUtf8(readFile(QDir::homePath() + "/working folder"));
        QCOMPARE(QDir::fromNativeSeparators(workingFolder.trimmed()), booth->folder());
        QCOMPARE(programsIn(booth->folder()), programsIn(booth->newPrograms()));
        QCOMPARE(booth->version(), "1.0.1");
        QCOMPARE(booth->sql("select USERNAME || ' ' || Phone from USERS"), QStringList("nino უცნობი"));
        QCOMPARE(booth->documents(), documents);
        QCOMPARE(fingerprintOf(booth->backup()), before);
    }

    void aFailedUpdateLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("logged");
        QTest::addColumn<Sabotage>("sabotage");
        const auto row = [](const char *name, const char *logged, const Sabotage &sabotage) {
            QTest::newRow(name) << logged << sabotage;
        };
        row("a changed byte in the archive", "bad signature", [](Maker &maker, const OutdatedBooth &booth) {
            QByteArray archive = maker.zip(booth.newPrograms());
            maker.publish(archiveName, archive);
            archive[10] = char(archive.at(10) ^ 1);
            maker.serve(archiveName, archive);
        });
        row("a changed byte in the script", "bad signature", [](Maker &maker, const OutdatedBooth &) {
            maker.serve(Maker::scriptName, Maker::script("1.0.1").replace("update", "Update"));
        });
        row("a wrong key", "bad signature", [](Maker &maker, const OutdatedBooth &booth) {
            const QByteArray archive = maker.zip(booth.newPrograms());
            maker.serve(archiveName, archive);
            maker.serve("Update_1.0.1.zip.minisig", Maker().sign(archiveName, archive));
        });
        row("a renamed older archive", "bad signature", [](Maker &maker, const OutdatedBooth &booth) {
            const QByteArray archive = maker.zip(booth.newPrograms());
            maker.serve(archiveName, archive);
            maker.serve("Update_1.0.1.zip.minisig", maker.sign("Update_0.9.0.zip", archive));
        });
        row("a 404", "Not Found", [](Maker &maker, const OutdatedBooth &) {
            maker.server.handle(Maker::pathOf(archiveName),
                                [](QTcpSocket &socket) { HttpServer::answer(socket, "gone", "404 Not Found"); });
        });
        row("a cut-off download", "hung up before its answer was whole", [](Maker &maker, const OutdatedBooth &) {
            maker.server.handle(Maker::pathOf(archiveName), [](QTcpSocket &socket) {
                socket.write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nPK");
                socket.disconnectFromHost();
            });
        });
        row("a hostile entry", "Update refused: the archive holds a link or an entry that is not written as",
            [](Maker &maker, const OutdatedBooth &booth) {
                maker.publish(archiveName,
                              maker.zip(booth.newPrograms() + "/plugins", {".", "../" + programName("Tarvex")}));
            });
        row("a damaged entry", "Update refused: damaged is damaged in the archive",
            [](Maker &maker, const OutdatedBooth &booth) {
                // Too short to be compressed, so its bytes stand in the archive as they are.
                writeFile(booth.newPrograms() + "/damaged", "stored as it is");
                maker.publish(archiveName, maker.zip(booth.newPrograms()).replace("as it is", "as it IS"));
            });
        for (const char *setting : {"WebHost", "UpdatePublicKey"}) {
            const QByteArray logged = QByteArray("the setting ") + setting + " is empty";
            row(setting, logged.constData(), [setting](Maker &, const OutdatedBooth &booth) {
                booth.sql(QString("update information set settingvalue = '' where settingname = '%1'").arg(setting));
            });
        }
        // A file that the release adds would stay after the restore.
        const auto failingScript = [](const QStringList &statements) {
            return [statements](Maker &maker, const OutdatedBooth &booth) {
                QVERIFY(QFile::remove(booth.newPrograms() + "/plugins/ახალი.so"));
                writeFile(booth.newPrograms() + "/list.txt", ':' + programName("tarv").toUtf8());
                maker.publish(archiveName, maker.zip(booth.newPrograms()));
                maker.publish(Maker::scriptName, Maker::script("1.0.1", statements));
            };
        };
        row("a failing second statement", "no such table", failingScript({"delete from USERS", "delete from Nowhere"}));
        row("a script that commits half way", "Statement failed: commit not authorized",
            failingScript({"alter table USERS add column Phone",
                           "update information set settingvalue = '1.0.1' where settingname = 'Version'", "commit",
                           "delete from Nowhere"}));
        // The copy of Updater that the next update makes follows the list that this one installs.
        row("a list that leads out", "Update refused: list.txt names ../../../../../../escape,",
            [](Maker &maker, const OutdatedBooth &booth) {
                const QString list = booth.newPrograms() + "/list.txt";
                writeFile(list, "../../../../../../escape*" + readFile(list) + "*../ტარვექსი/database.sqlite");
                maker.publish(archiveName, maker.zip(booth.newPrograms()));
            });
        row("a list that names a file the release lacks",
            "Update refused: list.txt names Qt5Xml.dll, which the release lacks",
            [](Maker &maker, const OutdatedBooth &booth) {
                const QString list = booth.newPrograms() + "/list.txt";
                writeFile(list, readFile(list) + "*Qt5Xml.dll");
                maker.publish(archiveName, maker.zip(booth.newPrograms()));
            });
    }

    void aFailedUpdateLeavesEverythingAsItWas()
    {
        QFETCH(QString, logged);
        QFETCH(Sabotage, sabotage);
        booth->maker.release("1.0.1", booth->newPrograms());
        sabotage(booth->maker, *booth);
        const QStringList before = fingerprintOf(booth->beside(""));

        const ProgramRun run = update();
        QVERIFY2(isClean(run) && run.output.contains(logged.toUtf8()), run.output);
        QVERIFY(booth->takeRestart());
        QCOMPARE(fingerprintOf(booth->beside("")), before);
    }

    // Each release passes every check, yet would leave a booth whose Tarvex does not start or that cannot take the next
    // update. It is refused or undone, the old Tarvex starts, and the next good release installs.
    void aReleaseThatCannotRunIsUndoneAndTheNextOneInstalls_data()
    {
        QTest::addColumn<QString>("logged");
        QTest::addColumn<Sabotage>("sabotage");
        const auto row = [](const char *name, const QString &logged, const Sabotage &sabotage) {
            QTest::newRow(name) << logged << sabotage;
        };
        const auto listing = [](const QByteArray &folders) {
            return [folders](Maker &, const OutdatedBooth &booth) {
                const QString list = booth.newPrograms() + "/list.txt";
                writeFile(list, folders + readFile(list));
            };
        };
        const auto replacing = [](const char *name, const std::function<QByteArray(const QByteArray &)> &change) {
            return [name, change](Maker &, const OutdatedBooth &booth) {
                const QString program = platform::programPath(booth.newPrograms(), name);
                writeFile(program, change(readFile(program)));
            };
        };
        // Its headers alone: what follows them may be symbols that a program runs without.
        const auto truncated = [](const QByteArray &program) { return program.left(4096); };
        const auto failedProbe = [](const char *name) {
            return "The program (cannot be started|ended with -?[0-9]+ before it said that it runs): .*/ტარვექსი/"
                   + QRegularExpression::escape(programName(name)) + '\n';
        };
        const QString copy = programName("tarv");
        row("the copy named as a folder", "Update refused: list.txt names " + copy + " as a folder and as a file",
            listing(copy.toUtf8() + '*'));
        row("a program named as a folder",
            "Update refused: list.txt names " + programName("Tarvex") + " as a folder, which the release holds",
            listing(programName("Tarvex").toUtf8() + '*'));
        row("an entry named twice", "Update refused: list.txt names PLUGINS twice", listing("plugins*PLUGINS*"));
        row("a truncated copy", failedProbe("tarv"), replacing("tarv", truncated));
        row("a truncated Updater", failedProbe("Updater"), replacing("Updater", truncated));
        row("a truncated Tarvex", failedProbe("Tarvex"), replacing("Tarvex", truncated));
        row("a copy that ends at once", "The program ended with 3 before it said that it runs: .*/ტარვექსი/" + copy,
            replacing("tarv", [](const QByteArray &) { return readFile(LOCK_HOLDER_PROGRAM); }));
        row("a truncated TarvexSetup", failedProbe("TarvexSetup"), replacing("TarvexSetup", truncated));
        // The programs of this build, which are of the version before.
        row("programs of another version",
            "Update refused: the program is of version " TARVEX_VERSION " and not of 1.0.1: .*/ტარვექსი/"
                + QRegularExpression::escape(programName("Updater")) + '\n',
            [](Maker &, const OutdatedBooth &booth) { installAllButTarvex(booth.newPrograms()); });
#ifdef Q_OS_WIN
        row("Qt5Core.dll named as a folder", "Update refused: list.txt names Qt5Core.dll as a folder and as a file",
            listing("Qt5Core.dll*"));
        // Qt5PrintSupport.dll is Tarvex's alone, so the list of what the copy needs leaves it out.
        row("a Tarvex without one of its libraries", failedProbe("Tarvex"), [](Maker &, const OutdatedBooth &booth) {
            installPrograms(booth.newPrograms());
            QVERIFY(QFile::remove(booth.newPrograms() + "/Qt5PrintSupport.dll"));
        });
        row("a copy that the next update makes without one of its libraries",
            "The program ended with -1073741515 before it said that it runs: .*/TarvTrial-[^/]*/" + copy,
            [](Maker &, const OutdatedBooth &booth) {
                const QString list = booth.newPrograms() + "/list.txt";
                writeFile(list, readFile(list).replace("*Qt5Network.dll", ""));
            });
        // Qt loads its SQL driver and its print support only when they are first used, by the programs themselves:
        // the stand-in Tarvex is tried and passes before Updater.
        const auto without = [](const QString &file, const QStringList &programs = {"Tarvex"}) {
            return [file, programs](Maker &, const OutdatedBooth &booth) {
                putNextVersion(booth.newPrograms(), programs);
                QVERIFY(QFile::remove(booth.newPrograms() + '/' + file));
                const QString list = booth.newPrograms() + "/list.txt";
                writeFile(list, readFile(list).replace("*" + file.toUtf8(), ""));
            };
        };
        row("a release without the SQL driver",
            "Tarvex cannot work: the SQLite driver does not open a database: .*\n" + failedProbe("Tarvex"),
            without("sqldrivers/qsqlite.dll"));
        row("an Updater without the SQL driver",
            "Updater cannot work: the SQLite driver does not open a database: .*\n" + failedProbe("Updater"),
            without("sqldrivers/qsqlite.dll", {}));
        row("a release without print support",
            "Tarvex cannot work: Qt's print support is not loaded\n" + failedProbe("Tarvex"),
            without("printsupport/windowsprintersupport.dll"));
#else
        row("a copy that hangs", "The program did not say in 20 s that it runs: .*/ტარვექსი/" + copy,
            replacing("tarv", [](const QByteArray &) { return "#!/bin/sh\nexec sleep 60\n"; }));
        // The copy that the next update makes has only what the list names, and this one needs another program
        // beside it.
        row("a copy that the next update makes without a file it needs",
            "The program ended with 7 before it said that it runs: .*/TarvTrial-[^/]*/" + copy + '\n',
            replacing("tarv", [](const QByteArray &) {
                return "#!/bin/sh\n[ -e \"${0%/*}/TarvexSetup\" ] || exit 7\nexec \"${0%/*}/Updater\" \"$@\"\n";
            }));
#endif
    }

    void aReleaseThatCannotRunIsUndoneAndTheNextOneInstalls()
    {
        QFETCH(QString, logged);
        QFETCH(Sabotage, sabotage);
        // A file that the release adds would stay after the restore.
        const auto makeRelease = [this] {
            writeRecordingProgram(platform::programPath(booth->newPrograms(), "Tarvex"));
            installNextAllButTarvex(booth->newPrograms());
            QFile::remove(booth->newPrograms() + "/plugins/ახალი.so");
        };
        makeRelease();
        sabotage(booth->maker, *booth);
        booth->maker.release("1.0.1", booth->newPrograms(), {"alter table USERS add column Phone"});
        const QStringList before = fingerprintOf(booth->beside(""));

        ProgramRun run = update();
        QVERIFY2(isClean(run) && QRegularExpression(logged).match(QString::fromUtf8(run.output)).hasMatch(),
                 run.output);
        QVERIFY(booth->takeRestart());
        QCOMPARE(fingerprintOf(booth->beside("")), before);

        makeRelease();
        booth->maker.release("1.0.1", booth->newPrograms(), {"alter table USERS add column Phone"});
        run = update();
        QVERIFY2(isClean(run), run.output);
        QVERIFY(booth->takeRestart());
        QCOMPARE(booth->version(), "1.0.1");
        QCOMPARE(programsIn(booth->folder()), programsIn(booth->newPrograms()));
    }

    void theFirstStageCopiesWhatIsListedAndHandsOver()
    {
        writeFile(relocated() + "/from an earlier run", "");
        const QString copy = programName("tarv");
        writeRecordingProgram(booth->path(copy));
        writeFile(booth->path("list.txt"), "plugins**ორი/deep:" + copy.toUtf8() + "**plugins/old.so*:.hidden");

        // The stand-in never says that it runs, so the hand-over fails, and the log says why.
        const ProgramRun run = runWithSuccessors(updater(), {"ჰოსტი/a b.zip"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains("The copy of Updater ended with 0 before it said that it runs"), run.output);
        QCOMPARE(namesIn(relocated()), QStringList({"plugins", copy, "tarv.started", "ორი"}));
        QVERIFY(QFile::exists(relocated() + "/plugins/old.so") && QFile::exists(relocated() + "/ორი/deep"));
        QCOMPARE(readFile(relocated() + "/tarv.started"), "[ჰოსტი/a b.zip][" + booth->folder().toUtf8() + "]");
        // Under Wine, whose access lists are no more than Unix modes, the owner's and the system's entries alone.
        QVERIFY(readableByOwnerAlone(relocated()));
    }

    void theFirstStageRemovesNothingThroughALink_data()
    {
        QTest::addColumn<bool>("inPlaceOfTheFolder");
        QTest::newRow("in place of its folder") << true;
        QTest::newRow("in its folder") << false;
    }

    // An earlier "TarvUpdater", as a process of the user may have left it.
    void theFirstStageRemovesNothingThroughALink()
    {
        QFETCH(bool, inPlaceOfTheFolder);
        QVERIFY(platform::removeEntirely(relocated()));
        // Under Wine only this machine's own tools remove a link that they made.
        const auto removeLinks = qScopeGuard([] {
#ifdef Q_OS_WIN
            runProgram("rm", {"-rf", relocated()});
#else
            platform::removeEntirely(relocated());
#endif
        });
        const QString outside = QDir::homePath() + "/outside";
        writeFile(outside + "/kept", "kept");
        const QString database = booth->path("database.sqlite");
        const QByteArray data = readFile(database);
        if (inPlaceOfTheFolder) {
            symbolicLink(outside, relocated());
        } else {
            QVERIFY(QDir().mkpath(relocated()));
            symbolicLink(outside, relocated() + "/folder");
            symbolicLink(database, relocated() + "/file");
        }
        writeRecordingProgram(booth->path(programName("tarv")));

        const ProgramRun run = update();
        QVERIFY(run.exitCode != 0);
        QCOMPARE(namesIn(outside), QStringList("kept"));
        QCOMPARE(readFile(outside + "/kept"), "kept");
        QCOMPARE(readFile(database), data);
#ifdef Q_OS_WIN
        // Wine opens what a Unix link leads to in its place, so the link stays and nothing starts.
        QVERIFY2(run.output.contains("cannot remove " + relocated().toUtf8()), run.output);
#else
        QVERIFY(QFileInfo(relocated()).isDir() && !QFileInfo(relocated()).isSymLink());
        QVERIFY(QFile::exists(relocated() + "/tarv.started"));
#endif
    }

    void aListThatLeadsAstrayStartsNothing_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("outside");
        const QByteArray copy = programName("tarv").toUtf8();
        const auto row = [](const char *name, const QByteArray &list, const QString &logged, const char *outside = "") {
            QTest::newRow(name) << list << logged << outside;
        };
        row("a folder far above", "../../../../../../escape:" + copy, "names ../../../../../../escape,",
            "../../../../../../escape");
        row("the booth's database", "../ტარვექსი:" + copy + "*../ტარვექსი/database.sqlite", "names ../ტარვექსი,",
            "../ტარვექსი");
        row("a backslash", ":" + copy + "*..\\" + copy, "names ..\\" + copy + ",");
        row("a backslash alone", "plugins:" + copy + "*plugins\\old.so", "names plugins\\old.so,");
        row("a backup", "backup database:" + copy + "*backup database/database14.03.2024.sqlite",
            "names backup database, which is the user's data");
        // Replaced by the short name that Windows gives the folder.
        row("a backup by another name", "BACKUP~1:" + copy + "*BACKUP~1/database14.03.2024.sqlite",
            "names BACKUP~1, which is the user's data");
        row("a missing library", ":" + copy + "*Qt5Absent.dll", "Qt5Absent.dll is not there");
        // The second copy would fail, here or in the next update.
        row("a file named twice", ":" + copy + "*" + copy, "names " + copy + " twice");
        row("two names of one file", ":" + copy + "*" + copy.toUpper(), "names " + copy.toUpper() + " twice");
        row("a file in a folder that it does not make", ":" + copy + "*plugins/old.so",
            "names plugins/old.so in a folder that it does not name");
    }

    void aListThatLeadsAstrayStartsNothing()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, logged);
        QFETCH(QString, outside);
        const QString alias = shortNameOf(booth->path("backup database"));
        logged.replace("BACKUP~1", alias);
        writeFile(booth->path("list.txt"), list.replace("BACKUP~1", alias.toUtf8()));
        writeRecordingProgram(booth->path(programName("tarv")));
        QVERIFY(QDir(relocated()).removeRecursively());
        const QStringList before = fingerprintOf(booth->beside(""));

        const ProgramRun run = update();
        QVERIFY2(run.exitCode != 0 && run.output.contains(logged.toUtf8()), run.output);
        QVERIFY(!QFile::exists(relocated() + "/tarv.started"));
        QVERIFY(outside.isEmpty() || !QFileInfo::exists(relocated() + '/' + outside));
        QCOMPARE(fingerprintOf(relocated()).filter("database"), QStringList());
        QCOMPARE(fingerprintOf(booth->beside("")), before);
    }

    void aCopyThatDoesNotComeUpIsAFailureThatTheLogNames_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<ListEdit>("list");
        QTest::addColumn<QString>("logged");
        const QByteArray copy = programName("tarv").toUtf8();
        const ListEdit copyAlone = [copy](const QByteArray &) { return ":" + copy; };
        QTest::newRow("not a program") << QByteArray("not a program") << copyAlone
                                       << "The copy of Updater cannot be started";
#ifdef Q_OS_WIN
        QTest::newRow("without its libraries") << QByteArray() << copyAlone << "before it said that it runs";
        // Windows also looks for a library in the working folder, where the installation's would be held open.
        QTest::newRow("without one library") << QByteArray() << ListEdit([](const QByteArray &installed) {
            return QByteArray(installed).replace("*Qt5Xml.dll", "");
        }) << "before it said that it runs";
#endif
    }

    void aCopyThatDoesNotComeUpIsAFailureThatTheLogNames()
    {
        QFETCH(QByteArray, program);
        QFETCH(ListEdit, list);
        QFETCH(QString, logged);
        if (!program.isEmpty())
            writeFile(booth->path(programName("tarv")), program);
        writeFile(booth->path("list.txt"), list(readFile(booth->path("list.txt"))));
        const QStringList before = fingerprintOf(booth->beside(""));

        const ProgramRun run = update();
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(logged.toUtf8()), run.output);
        QVERIFY(!booth->takeRestart());
        QCOMPARE(booth->maker.server.requests, QStringList());
        QCOMPARE(fingerprintOf(booth->beside("")), before);
    }

    // Windows takes no path of more than 260 characters, and Linux no temporary folder that is not a folder.
    void withoutATemporaryFolderNothingChangesAndTarvexRuns()
    {
        const QDir home = QDir::homePath();
#ifdef Q_OS_WIN
        const char *const variables[] = {"TMP", "TEMP"};
        QString unusable = QDir::toNativeSeparators(home.path()) + '\\';
        unusable += QString(262 - unusable.size(), 'x');
#else
        const char *const variables[] = {"TMPDIR"};
        const QString unusable = home.filePath("unusable");
        writeFile(unusable, "not a folder");
#endif
        QMap<QByteArray, QByteArray> kept;
        for (const char *variable : variables) {
            kept[variable] = qgetenv(variable);
            qputenv(variable, QFile::encodeName(unusable));
        }
        const auto restore = qScopeGuard([&] {
            for (auto variable = kept.cbegin(); variable != kept.cend(); ++variable)
                qputenv(variable.key(), variable.value());
        });
        booth->maker.release("1.0.1", booth->newPrograms());
        const QStringList before = fingerprintOf(booth->beside(""));
        const QByteArray logged = "Update refused: the user's temporary folder cannot be used";

        // The Tarvex that starts the first stage runs on and tells the cashier; the second stage starts it again.
        for (const QStringList &arguments : {QStringList{booth->maker.archiveAddress("1.0.1")},
                                             QStringList{booth->maker.archiveAddress("1.0.1"), booth->folder()}}) {
            const ProgramRun run = runWithSuccessors(updater(), arguments);
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.output.contains(logged), run.output);
            QCOMPARE(booth->takeRestart(), arguments.size() == 2);
            QCOMPARE(fingerprintOf(booth->beside("")), before);
        }
        QCOMPARE(booth->maker.server.requests, QStringList());
    }

    void withoutAListOrWithTooManyArgumentsNothingStarts()
    {
        QCOMPARE(runWithSuccessors(updater(), {"address", booth->folder(), "more"}).exitCode, 1);
        writeFile(booth->path("list.txt"), programName("tarv").toUtf8());
        QCOMPARE(update().exitCode, 1);
        QVERIFY(QFile::remove(booth->path("list.txt")));
        QCOMPARE(update().exitCode, 1);
        QVERIFY(!booth->takeRestart());
        QCOMPARE(booth->maker.server.requests, QStringList());
    }
};

TARVEX_TEST_MAIN(UpdateTest)
#include "update_test.moc"
