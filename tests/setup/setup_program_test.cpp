#include "core/passwords.h"
#include "support/booth.h"
#include "support/files.h"
#include "support/held_database.h"
#include "support/test_main.h"

class SetupProgramTest : public QObject
{
    Q_OBJECT

    static constexpr char answers[] = "ჯიხური\nბათუმი\n77\n01.01.2020\nana\nsecret\nspend\n";

private slots:
    void initMakesAFirstDatabaseInPlaceOfAnEmptyFile()
    {
        Booth booth;
        // As an earlier Tarvex left it when it found no database: Windows replaces no file that is open.
        booth.loseDatabase();
        writeFile("database.sqlite", "");
        QCOMPARE(runProgram(SETUP_PROGRAM, {"init", "."}, answers).exitCode, 0);
        booth.restart();

        QCOMPARE(namesIn("."), QStringList({"XLSFiles", "backup database", "database.sqlite", "gasagzavni"}));
        QVERIFY(readableByOwnerAlone("database.sqlite"));
        QCOMPARE(appState->settings.size(), setting::allKeys().size());
        QCOMPARE(appState->setting("ObjectAdress"), "ბათუმი");
        QCOMPARE(appState->setting("Version"), TARVEX_VERSION);
        QCOMPARE(appState->setting("PrinterType"), "0");
        QCOMPARE(appState->setting("SupportPort"), "465");
        QVERIFY(passwordMatches("spend", appState->setting("Xarjebi")));
        QVERIFY(passwordMatches("secret", booth.value("select PASSWORD from USERS where USERNAME = 'ana'")));
        QCOMPARE(booth.sql("select ExpensesType, count(*) from Expenses group by 1"), QStringList({"0|19", "1|2"}));
        QCOMPARE(booth.sql("select ValutaName, RateBuy, RateSell from Valuta, ExchangeRate "
                           "where ValutaUid = Valuta.UID and (Main or RateBuy > 0)"),
                 QStringList("GEL|1|1"));
    }

    void initLeavesNothingAfterBadAnswers()
    {
        const QTemporaryDir folder;
        for (const QByteArray &input : {QByteArray(answers).replace("secret", ""), QByteArray(answers).left(30),
                                        QByteArray(answers).replace("01.01.2020", "2020-01-01")}) {
            QCOMPARE(runProgram(SETUP_PROGRAM, {"init", folder.path()}, input).exitCode, 1);
            QCOMPARE(namesIn(folder.path()), QStringList());
        }
    }

    void usersAreAddedAndReplacedAndSettingsSet()
    {
        Booth booth;
        QCOMPARE(runProgram(SETUP_PROGRAM, {"user", ".", "gia", "SEARCH"}, "one\n").exitCode, 0);
        QCOMPARE(runProgram(SETUP_PROGRAM, {"user", ".", "NINO", "BUY_CELL", "INCOME"}, "two\n").exitCode, 0);
        QCOMPARE(booth.sql("select UID, USERNAME, BUY_CELL, SEARCH, INCOME from USERS"),
                 QStringList({"1|NINO|1|0|1", "2|gia|0|1|0"}));
        QVERIFY(passwordMatches("two", booth.value("select PASSWORD from USERS")));

        QCOMPARE(runProgram(SETUP_PROGRAM, {"set", ".", "SupportPassword"}, "support-secret\n").exitCode, 0);
        booth.restart();
        QCOMPARE(appState->setting("SupportPassword"), "support-secret");
        QVERIFY(!readFile("database.sqlite").contains("support-secret"));
    }

    void aValueOfAKnownFormIsStoredOnlyAsOneThatWorks()
    {
        const Booth booth;
        const QString key = QByteArray("Ed" + QByteArray(40, 'k')).toBase64();
        const QString otherAlgorithm = QByteArray("RW" + QByteArray(40, 'k')).toBase64();
        // What is stored, or nothing where the value is refused.
        const std::tuple<const char *, QString, std::optional<QString>> cases[] = {
            {"WebHost", "127.0.0.1:8414 ", "127.0.0.1:8414"},
            {"WebHost", " maker.example.ge", "maker.example.ge"},
            {"WebHost", "[::1]:8080", "[::1]:8080"},
            {"WebHost", "ჯიხური.გე", "ჯიხური.გე"},
            {"WebHost", "", ""},
            {"WebHost", "http://maker.example", {}},
            {"WebHost", "maker.example/updates", {}},
            {"WebHost", "maker example", {}},
            {"WebHost", "maker.example:", {}},
            {"WebHost", "maker.example:0", {}},
            {"WebHost", "maker.example:65536", {}},
            {"WebHost", "-maker.example", {}},
            {"WebHost", "999.1.1.1", {}},
            {"WebHost", "[::1", {}},
            {"LookupHost", "10.0.0.5 ", "10.0.0.5"},
            {"LookupHost", "names.example:20200", {}},
            {"SupportServer", "mail.example", "mail.example"},
            {"SupportServer", "mail.example:465", {}},
            {"SupportPort", " 465 ", "465"},
            {"SMTPport", "65535", "65535"},
            {"SupportPort", "0", {}},
            {"SMTPport", "-25", {}},
            {"SupportPort", "46 5", {}},
            {"SupportMailbox", "support@maker.example ", "support@maker.example"},
            {"RegulatorMailbox", "reports", {}},
            {"RegulatorMailbox", "re ports@regulator.example", {}},
            {"LicenseDate", "29.02.2024 ", "29.02.2024"},
            {"LicenseDate", "29.02.2023", {}},
            {"LicenseDate", "2024-02-29", {}},
            {"PrinterType", "1", "1"},
            {"PrinterType", "2", {}},
            {"PrinterType", "", {}},
            {"SkippedVersion", "", ""},
            {"Version", "1.0.0b", {}},
            {"UpdatePublicKey", key + ' ', key},
            {"UpdatePublicKey", otherAlgorithm, {}},
            {"UpdatePublicKey", key.left(40), {}},
            {"UpdatePublicKey", "untrusted comment: minisign public key", {}},
            {"MakerPhone", " +995 32 2 00 00 00 ", " +995 32 2 00 00 00 "},
        };
        for (const auto &[name, typed, stored] : cases) {
            const QString before =
                booth.value(QString("select settingvalue from information where settingname = '%1'").arg(name));
            const ProgramRun run = runProgram(SETUP_PROGRAM, {"set", ".", name}, typed.toUtf8() + '\n');
            const QString now =
                booth.value(QString("select settingvalue from information where settingname = '%1'").arg(name));
            const QString call = QString(name) + " [" + typed + "]: " + run.errors;
            if (stored) {
                QVERIFY2(run.exitCode == 0, qPrintable(call));
                QCOMPARE(now, *stored);
            } else {
                QVERIFY2(run.exitCode == 1 && run.errors.startsWith(name) && run.errors.count('\n') == 1,
                         qPrintable(call));
                QCOMPARE(now, before);
            }
        }
    }

    void nothingIsStoredBesideARunningDesk()
    {
        Booth booth;
        const QByteArray before = readFile("database.sqlite");
        {
            const HeldDatabase desk(booth.path("database.sqlite"));
            const std::pair<QStringList, QByteArray> calls[] = {
                {{"set", ".", "SMTPserver"}, "mail.example\n"},
                {{"user", ".", "gia", "SEARCH"}, "one\n"},
            };
            for (const auto &[arguments, input] : calls) {
                const ProgramRun run = runProgram(SETUP_PROGRAM, arguments, input);
                QVERIFY2(run.exitCode == 1 && run.errors.startsWith("Close Tarvex first"), run.errors);
            }
            QCOMPARE(readFile("database.sqlite"), before);
        }

        // A desk started without a database holds the empty file that it left.
        booth.loseDatabase();
        writeFile("database.sqlite", "");
        {
            const HeldDatabase desk(booth.path("database.sqlite"));
            const ProgramRun run = runProgram(SETUP_PROGRAM, {"init", "."}, answers);
            QVERIFY2(run.exitCode == 1 && run.errors.startsWith("Close Tarvex first"), run.errors);
            QCOMPARE(readFile("database.sqlite"), QByteArray());
        }
        QCOMPARE(runProgram(SETUP_PROGRAM, {"init", "."}, answers).exitCode, 0);
    }

    void badInputGetsOneLineAndChangesNothing()
    {
        const Booth booth;
        const QByteArray before = readFile("database.sqlite");
        const std::pair<QStringList, QByteArray> calls[] = {
            {{"init", "."}, answers},
            {{"user", ".", "gia"}, "\n"},
            {{"user", ".", "gia", "EVERYTHING"}, "x\n"},
            {{"set", ".", "Colour"}, "red\n"},
            {{"set", ".", "Xarjebi"}, "\n"},
            {{"set", "XLSFiles", "WebHost"}, "host\n"},
            {{"dance"}, ""},
        };
        for (const auto &[arguments, input] : calls) {
            const ProgramRun run = runProgram(SETUP_PROGRAM, arguments, input);
            QVERIFY2(run.exitCode == 1 && run.errors.count('\n') == 1, qPrintable(arguments.join(' ')));
        }
        QCOMPARE(readFile("database.sqlite"), before);
        QCOMPARE(namesIn("XLSFiles"), QStringList());
    }
};

TARVEX_TEST_MAIN(SetupProgramTest)
#include "setup_program_test.moc"
