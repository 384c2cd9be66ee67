// How long the cashier waits in the tenth year, from the click to the finished screen.
// S is the time that SQLite takes to add up table Cash once, which makes runs on different machines comparable.

#include "app/main_window.h"
#include "app/start_up.h"
#include "core/clock.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QListWidget>
#include <QLoggingCategory>
#include <QTableWidget>

#include <sys/resource.h>

namespace {

using Work = std::function<void()>;

double seconds(const Work &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

double median(int runs, const std::function<double()> &measure)
{
    QVector<double> times;
    for (int run = 0; run < runs; ++run)
        times << measure();
    std::sort(times.begin(), times.end());
    return times[runs / 2];
}

long peakMegabytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void printRow(const QString &work, double time, double unit, const char *unitName, double limit, long megabytes = 0,
              long megabyteLimit = 0)
{
    QString measured = QString::asprintf("%.2f %s", time / unit, unitName);
    QString allowed = QString::asprintf("%g %s", limit, unitName);
    if (megabyteLimit > 0) {
        measured += QString(", %1 MB").arg(megabytes);
        allowed += QString(", %1 MB").arg(megabyteLimit);
    }
    const bool met = time <= limit * unit && megabytes <= megabyteLimit;
    std::printf("| %-56s | %7.3f | %-16s | %-14s | %-3s |\n", qPrintable(work), time, qPrintable(measured),
                qPrintable(allowed), met ? "yes" : "NO");
    std::fflush(stdout);
}

void makeLedger(Booth &booth)
{
    booth.sql("begin");
    for (const QString &statement : QString(readFile(LEDGER_SCRIPT)).split(';'))
        booth.sql(statement);
    booth.sql("commit");
}

// A new customer each time: the whole cache is searched, and a row is added to it.
double exchangeTime(Booth &booth)
{
    booth.setRates(currency::USD, 2.65, 2.7);
    booth.addOperation("2024-03-15T10:15:00.000", OperationKind::CashIn, {{currency::GEL, 1e9}});
    booth.restart();
    MainWindow window;
    const User user(window);
    return median(21, [&] {
        user.click("yidvagayidva");
        user.type("PersonIdNumber", QString::number(90000000000 + appState->customers.size()));
        user.choose("comboBox1", "USD");
        user.type("PriceLine1", "100");
        return seconds([&] { user.click("Complate"); });
    });
}

// Runs in a process of its own, so that loading the libraries counts and the memory is the start's alone.
int startToLogin()
{
    Clock::set(Booth::opening);
    Dialogs dialogs;
    dialogs.whenShown("UserLoginDlg", [](QDialog &) {
        std::printf("%ld", peakMegabytes());
        std::fflush(stdout);
        std::_Exit(EXIT_SUCCESS);
    });
    return runTarvex();
}

void measureStart(double s)
{
    long megabytes = 0;
    const double time = median(5, [&] {
        return seconds([&] { megabytes = runProgram(QApplication::applicationFilePath(), {"start"}).output.toLong(); });
    });
    if (megabytes == 0)
        qFatal("The login dialog did not come");
    printRow("start to the login dialog", time, s, "S", 10, megabytes, 200);
}

void measureSearches(const User &user, double s)
{
    const auto search = [&](const QString &name, const char *criterion, const char *value, double limit) {
        user.click(criterion);
        user.click("FillButton");
        if (user.sees("ValutaName"))
            user.choose("ValutaName", value);
        else
            user.type("SearchLine", value);
        const double time = median(3, [&] { return seconds([&] { user.click("SearchButton"); }); });
        const int hits = user.find<QListWidget>("listWidget")->count();
        printRow(QString("search by %1, %2 listed").arg(name).arg(hits), time, s, "S", limit);
    };
    user.click("informaciisdzieba");
    search("name", "RadioFamyleName", "გიორგი ბერიძე 54321", 0.5);
    search("document", "RadioDocumentID", "ID0054321", 0.5);
    search("personal number", "RadioPersonalID", "00000054321", 0.5);
    search("receipt number", "RadioOrderN", "654321", 0.5);
    search("currency", "RadioValutaUid", "RUB", 50);
}

void setPeriod(const User &user, const QDate &first, const QDate &last)
{
    user.find<QDateTimeEdit>("dateTimeEdit")->setDate(first);
    user.find<QDateTimeEdit>("dateTimeEdit_2")->setDate(last);
}

void measureIncome(const User &user, double s)
{
    user.click("shemosavali");
    setPeriod(user, {2024, 1, 1}, {2024, 1, 31});
    printRow("income of a month", median(5, [&] { return seconds([&] { user.click("pushButton"); }); }), s, "S", 1);
}

void measureReports(const User &user, Dialogs &dialogs, double s)
{
    user.click("formebisgeneracia");
    user.choose("comboBox", "2 - თებერვალი");
    const double monthly = median(3, [&] {
        dialogs.whenShown("ShowPrintPreview", [](QDialog &preview) { preview.repaint(); });
        return seconds([&] { user.click("pushButton_2"); });
    });
    printRow("monthly report to its preview", monthly, s, "S", 10);

    user.type("lineEdit", "599123456");
    user.type("kvline", "2023");
    user.choose("kvcombo", "IV");
    printRow("quarterly report saved", median(3, [&] { return seconds([&] { user.click("pushButton_3"); }); }), s, "S",
             10);

    int rows = 0;
    setPeriod(user, {2023, 1, 1}, {2023, 12, 31});
    dialogs.whenShown("ShowOperations", [&](QDialog &dialog) {
        rows = User(dialog).find<QTableWidget>("tableWidget")->rowCount();
        User(dialog).click("btnSave");
    });
    const double year = seconds([&] { user.click("pushButton"); });
    printRow(QString("a year's operations, %1 rows, to workbook and dialog").arg(rows), year, s, "S", 100,
             peakMegabytes(), 1024);
}

int measureAll()
{
    Dialogs dialogs;
    const double onEmptyLedger = [] {
        Booth empty;
        return exchangeTime(empty);
    }();

    Booth booth;
    makeLedger(booth);
    const double s = median(5, [&] { return seconds([&] { booth.sql("select sum(Amount) from Cash"); }); });
    std::printf("%s operations, %s customers. S = %.3f s; E, an exchange on an empty ledger, = %.3f s.\n\n",
                qPrintable(booth.value("select count(*) from Operations")),
                qPrintable(booth.value("select count(*) from OldUser")), s, onEmptyLedger);
    std::printf("| %-56s | seconds | %-16s | %-14s | met |\n|---|---|---|---|---|\n", "work", "measured", "at most");

    measureStart(s);
    printRow("record an exchange with its receipt", exchangeTime(booth), onEmptyLedger, "E", 1.5);
    MainWindow window;
    const User user(window);
    measureSearches(user, s);
    measureIncome(user, s);
    measureReports(user, dialogs, s);

    // A box of any other kind means that a time above is the time of a failure.
    for (const QString &box : dialogs.takeBoxes()) {
        if (!box.contains("წარმატებით"))
            qFatal("%s", qUtf8Printable(box));
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char *argv[])
{
    QLoggingCategory::setFilterRules("default.debug=false\ndefault.warning=false");
    return runInTestApplication(argc, argv, Platform::Offscreen, argc > 1 ? startToLogin : measureAll);
}
