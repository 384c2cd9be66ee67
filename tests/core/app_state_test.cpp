#include "support/booth.h"
#include "support/files.h"
#include "support/test_main.h"

using namespace currency;

class AppStateTest : public QObject
{
    Q_OBJECT

private slots:
    void startUpLoadsTheOperationsOfTheDay()
    {
        Booth booth;
        booth.setRates(USD, 2.65, 2.7);
        const int bank = booth.addCustomer({"ბანკი", "", "გია", "", "", "0101", ""});
        booth.addOperation("2024-03-14T18:00:00.000", OperationKind::CashIn, {{GEL, 5000000}});
        booth.addOperation("2024-03-15T09:00:00.000", OperationKind::InstitutionExchange, {{USD, 10}, {GEL, -26.5}},
                           {bank});
        booth.addOperation("2024-03-15T09:10:00.000", OperationKind::Expense, {{GEL, -20.5}},
                           {0, ExpenseKind::Rent, "ხარჯები - იჯარის ქირა"});
        booth.addOperation("2024-03-15T09:20:00.250", OperationKind::InstitutionExchange,
                           {{USD, 1000000}, {GEL, -2650000}}, {bank});
        booth.restart();

        QCOMPARE(appState->operationKeys, QStringList({"2", "3", "4"}));
        QCOMPARE(appState->bankOperationKeys, QStringList({"2", "4"}));
        QCOMPARE(appState->expenseOperations["3"].FamilyName, "ხარჯები - იჯარის ქირა");
        QCOMPARE(appState->bankClientKeys, QStringList({"ბანკი 0101", "ბანკი 0101"}));
        QCOMPARE(appState->bankTitleTimes["ბანკი 0101"].last().time(), QTime(9, 20, 0, 250));

        const OperationRecord last = appState->bankClients["ბანკი 0101"];
        QCOMPARE(QStringList(
                     {last.FamilyName, last.valuta1, last.cash1, last.valuta2, last.cash2, last.kursi1, last.kursi2}),
                 QStringList({"გია", "USD", "1000000", "GEL", "-2650000", "2.65", "2.7"}));
        QCOMPARE(appState->amounts[GEL].startamount, 5000000.0);
        QCOMPARE(appState->amounts[GEL].balance(), 2349953.0);
        QCOMPARE(OldUserRecord::findByPersonId(appState->customers, "0101").UID, bank);
        QCOMPARE(OldUserRecord::findByPersonId(appState->customers, "0101 ").UID, 0);
    }

    void secretsAreUsableInMemoryAndNeverInClearOnDisk()
    {
        Booth booth;
        booth.set(setting::emailPassword, "mail-secret");
        booth.sql("update information set settingvalue = 'older' where settingname = 'SupportPassword'");
        booth.restart();
        QCOMPARE(appState->setting(setting::emailPassword), "mail-secret");
        QCOMPARE(appState->setting(setting::supportPassword), "older");

        const QByteArray file = readFile("database.sqlite");
        for (const char *secret : {"mail-secret", Booth::password, Booth::expensePassword})
            QVERIFY2(!file.contains(secret), secret);
    }

    void theDatabaseOpensInAnyFolderAndIsNeverMade()
    {
        const Booth booth;
        const QByteArray copy = readFile("database.sqlite");
        QStringList folders = {"ჯიხური 1", "100% #1", "a&mode=rwc;b"};
        // Windows holds no "?" in a name.
        if (QDir::separator() == '/')
            folders << "?mode=rwc";
        for (const QString &folder : folders) {
            const QString path = QDir(QDir::current().absoluteFilePath(folder)).filePath("database.sqlite");
            writeFile(path, copy);
            QSqlDatabase database = addDatabase(path);
            QCOMPARE(databaseFile(database), path);
            QStringList versions;
            QVERIFY(execute(database, "select settingvalue from information where settingname = 'Version'", {},
                            [&](const Row &row) { versions << row[0].toString(); }));
            QCOMPARE(versions, QStringList(TARVEX_VERSION));

            database.close();
            QVERIFY(QFile::remove(path));
            QVERIFY(!ensureOpen(database));
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        }
    }

    void namesAreScreenedWithoutSpacesOrLetterCase()
    {
        const Booth booth;
        QCOMPARE(appState->sanctionsList.size(), 730);

        writeFile("list.xml", "<L><A><INDIVIDUAL><FIRST_NAME>AB </FIRST_NAME><FOURTH_NAME>Cd</FOURTH_NAME></INDIVIDUAL>"
                              "<INDIVIDUAL/></A><ENTITY><FIRST_NAME>FIRM</FIRST_NAME></ENTITY></L>");
        appState->sanctionsList = readSanctionsList("list.xml");
        for (const char *name : {"ab cd", " abc  D"})
            QVERIFY2(appState->isSanctioned(name), name);
        for (const char *name : {"", " ", "cd ab", "ab", "firm"})
            QVERIFY2(!appState->isSanctioned(name), name);
    }

    void versionsCompareAsNumbers()
    {
        const std::tuple<const char *, const char *, int> cases[] = {
            {"1.0.10", "1.0.9", 1}, {"1.0.0", "1.2", 2}, {"1.0", "1.0.1", 0}, {"1.0.1", "1.0", 1},
            {"1.0.0", "", 1},       {"", "1.0", 2},      {"1.1b", "1.0", 0},
        };
        for (const auto &[first, second, order] : cases)
            QVERIFY2(AppState::compareVersions(first, second) == order, first);
    }
};

TARVEX_TEST_MAIN(AppStateTest)
#include "app_state_test.moc"
