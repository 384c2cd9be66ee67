// How long the desk stops answering, and how much memory it takes and keeps, when the update feed is hostile, or the
// name service that the buy/sell form asks.
// Runs the main window on the X display that DISPLAY names (an Xvfb will do), with a feed served on loopback, one
// process for each feed. The desk's clock is a timer of 1 ms: its longest gap is the longest freeze, from the first
// show of the main window to the end of the check, the dialog shown, painted and scrolled to its end included. A name
// service is asked by the buy/sell form, shown on its own, from the click on its lookup to the box that the lookup
// ends in, or to two seconds after the cashier has left the form while the answer was still coming.

#include "app/main_window.h"
#include "operations/exchange_form.h"
#include "res/looks.h"
#include "services/release_notes.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/http_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollBar>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <map>

namespace {

enum class Served { Whole, Deflated, Flooded };

struct Feed
{
    QByteArray body; ///< first, if it is flooded
    Served served = Served::Whole;
    QByteArray piece = {}; ///< written again and again after the body, as fast as it is read
};

Feed flooding(const QByteArray &head, const QByteArray &piece)
{
    return {head, Served::Flooded, piece};
}

const QByteArray ok = "HTTP/1.1 200 OK\r\n";
const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";

/// `pattern` once for each number up to `count`, which takes the place of its %1
QByteArray attributes(int count, const QString &pattern)
{
    QByteArray written;
    for (int attribute = 0; attribute < count; ++attribute)
        written += pattern.arg(attribute).toLatin1();
    return written;
}

/// Versions from 9.0.0 down, one for each of the notes.
Feed offering(const QStringList &notes)
{
    QByteArray entries;
    for (int version = 0; version < notes.size(); ++version)
        entries += QString("<App version='9.0.%1' offer_install='1'><Text>").arg(notes.size() - version).toUtf8()
                   + notes[version].toHtmlEscaped().toUtf8() + "</Text></App>";
    return {"<Apps>" + entries + "<App version='1.0.0' offer_install='1'><Text>ძველი</Text></App></Apps>"};
}

Feed offering(const QString &notes)
{
    return offering(QStringList(notes));
}

QString alternating(const QString &pair)
{
    return pair.repeated(10000);
}

QString square(int cells)
{
    return "<table><tr>" + QString("<td>").repeated(cells) + QString("<tr><td>").repeated(cells) + "</table>";
}

constexpr int megabyte = 1024 * 1024;
const QChar acute(0x0301);
const QChar alef(0x05D0);

using Feeds = std::vector<std::pair<QByteArray, std::function<Feed()>>>;

const Feeds feeds = {
    {"a short note", [] { return offering("<b>ახალი</b> ვერსია"); }},
    {"a run of 100 KB", [] { return offering(QString(100000, 'a')); }},
    {"eight wide and tall tables",
     [] {
         return offering(
             QString("<table><tr><td colspan=30000>x</td></tr><tr><td rowspan=30000>y</td></tr></table>").repeated(8));
     }},
    {"forty wide tables",
     [] { return offering(QString("<table><tr><td colspan=30000>x</td></tr></table>").repeated(40)); }},
    {"eight wide tables, their cells written with entities",
     [] {
         return offering(
             QString("<table><tr><t&#100; colspan=&#51;0000>x</td></tr><tr><td>y</td></tr></table>").repeated(8));
     }},
    {"a table of 500 by 500 cells, without spans", [] { return offering(square(500)); }},
    {"tables three deep, the last of 40 by 40 cells",
     [] {
         const QString table = "<table><tr><td>%1</td></tr></table>";
         return offering(table.arg(table.arg(square(40))));
     }},
    {"those tables, then Latin and Hebrew alternating",
     [] {
         const QString table = "<table><tr><td>%1</td></tr></table>";
         return offering({table.arg(table.arg(square(40))), alternating(QString("a") + alef)});
     }},
    {"a letter and 19,999 combining marks", [] { return offering('a' + QString(19999, acute)); }},
    {"a letter and 19,999 combining marks and breaks",
     [] { return offering('a' + (QString(39, acute) + QChar(0x200B)).repeated(500)); }},
    {"letters of 30 marks, Latin and Hebrew alternating",
     [] { return offering((QString("a") + QString(30, acute) + alef + QString(30, acute)).repeated(320)); }},
    {"Latin and Hebrew alternating", [] { return offering(alternating(QString("a") + alef)); }},
    {"Latin and Georgian alternating", [] { return offering(alternating("aა")); }},
    {"Hebrew and digits alternating", [] { return offering(alternating(QString(alef) + '1')); }},
    {"overrides to the left and letters alternating",
     [] { return offering(alternating(QString(QChar(0x202E)) + 'a')); }},
    {"a letter of 20,000 points", [] { return offering("<p style='font-size:20000pt'>ა</p>"); }},
    {"a cell of huge padding and border",
     [] { return offering("<table cellpadding=100000 border=100000><tr><td>x</td></tr></table>"); }},
    {"lists 500 deep", [] { return offering(QString("<ul><li>x").repeated(500)); }},
    {"a cell padding of 99,999,999",
     [] { return offering("<table cellpadding=99999999><tr><td>x</td></tr></table>"); }},
    {"a cell spacing of 99,999,999",
     [] { return offering("<table cellspacing=99999999><tr><td>x</td></tr></table>"); }},
    {"a table's top margin of 99,999,999 px",
     [] { return offering("<table style=\"margin-top:99999999px\"><tr><td>x</td></tr></table>"); }},
    {"two paragraphs of lines 99,999,999 % high",
     [] { return offering(QString("<p style=\"line-height:99999999%\">x y</p>").repeated(2)); }},
    {"300 words of 30,000 px",
     [] { return offering("<p style=\"font-size:30000px\">" + QString("ab ").repeated(300)); }},
    {"letters 100,000,000 px apart",
     [] { return offering("<p style=\"letter-spacing:100000000px\">ახალი ვერსია</p>"); }},
    {"one entity of 4,096 letters 85,000 times",
     [] {
         return Feed{"<!DOCTYPE Apps [<!ENTITY e '" + QByteArray(4096, 'e')
                     + "'>]><Apps><App version='9.0.0' offer_install='1'><Text>" + QByteArray("&e;").repeated(85000)
                     + "</Text></App></Apps>"};
     }},
    {"250 MB deflated to 243 KB",
     [] {
         const QByteArray inflated = "<Apps><App version='9.0.0' offer_install='1'><Text>"
                                     + QByteArray(250 * 1000 * 1000, 'a') + "</Text></App></Apps>";
         return Feed{qCompress(inflated, 9).mid(4), Served::Deflated};
     }},
    {"an endless feed",
     [] {
         return flooding(ok + "Connection: close\r\n\r\n<Apps><App version='9.0.0'><Text>", QByteArray(megabyte, 'a'));
     }},
    {"an element of 23,000 attributes",
     [] {
         return Feed{"<Apps><App version='9.0.0' offer_install='1'" + attributes(23000, " a%1='1'")
                     + "><Text>x</Text></App></Apps>"};
     }},
    {"8,000 namespaces declared, and an element of 8,000 attributes in them",
     [] {
         return Feed{"<Apps" + attributes(8000, " xmlns:p%1='u%1'") + "><App version='9.0.0' offer_install='1'"
                     + attributes(8000, " p%1:a='1'") + "><Text>x</Text></App></Apps>"};
     }},
    {"endless header lines", [] { return flooding(ok, "X-Flood: " + QByteArray(50, 'a') + "\r\n"); }},
    {"an endless status line", [] { return flooding("HTTP/1.1 200 ", QByteArray(1024, 'a')); }},
    {"endless interim answers", [] { return flooding({}, "HTTP/1.1 100 Continue\r\n\r\n"); }},
    {"a chunk extension without end", [] { return flooding(chunked + "1;", QByteArray(1024, 'a')); }},
    {"endless one-byte chunks", [] { return flooding(chunked, QByteArray("1\r\na\r\n").repeated(1000)); }},
    {"a Thai letter beside a Latin one, 10,000 times", [] { return offering(alternating("กǄ")); }},
    {"those letters in the longest stretches, a blank before each",
     [] { return offering((' ' + QString("กǄ").repeated(stretchLimit / 2)).repeated(20000 / (stretchLimit + 1))); }},
};

/// `listed`, then plain notes of 20,000 characters in each script whose breaks the layout finds by rules of that
/// script's own, alone and beside letters of others, each of those after one of the script's.
Feeds withScripts(Feeds listed)
{
    const std::pair<const char *, QString> scripts[] = {{"Thai", "ก"},    {"Lao", "ກ"},     {"Khmer", "ក"},
                                                        {"Myanmar", "က"}, {"Tibetan", "ཀ"}, {"CJK", "中"}};
    const std::pair<const char *, QString> others[] = {
        {"Latin", "a"}, {"Cyrillic", "ж"}, {"Georgian", "ა"}, {"Hebrew", alef}};
    for (const auto &[script, letter] : scripts) {
        listed.emplace_back(QByteArray(script) + " alone",
                            [letter = letter] { return offering(letter.repeated(20000)); });
        for (const auto &[other, beside] : others)
            listed.emplace_back(QByteArray(script) + " and " + other + " alternating",
                                [pair = letter + beside] { return offering(alternating(pair)); });
    }
    return listed;
}

struct Lookup
{
    const char *name;
    Feed answer;
    int interval = 0;  ///< ms between two pieces, if they do not come as fast as they are read
    bool left = false; ///< the cashier leaves the form one second after the click
};

const std::vector<Lookup> lookups = {
    {"endless header lines", flooding(ok, "X-Flood: " + QByteArray(50, 'a') + "\r\n")},
    {"endless one-byte chunks", flooding(chunked, QByteArray("1\r\na\r\n").repeated(1000))},
    {"one-byte chunks every 10 ms, the form left", flooding(chunked, "1\r\na\r\n"), 10, true},
};

long residentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE) / megabyte;
}

long peakMegabytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

/// The desk's clock, from its making on; prints the longest freeze in ms and the memory before, at the peak and now.
class DeskClock
{
public:
    DeskClock() : before(residentMegabytes())
    {
        QObject::connect(&desk, &QTimer::timeout, [this] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        clock.start();
        desk.start(1);
    }

    void print(const QString &outcome) const
    {
        std::printf("%lld ms | %ld MB | %ld MB | %ld MB | %s\n", qint64(longest), before, peakMegabytes(),
                    residentMegabytes(), qUtf8Printable(outcome));
    }

private:
    long before;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer desk;
};

// One feed at the desk.
int atTheDesk(const QString &host)
{
    const Booth booth;
    booth.set(setting::webHost, host);
    Dialogs dialogs;
    QString outcome = "no dialog";
    dialogs.whenShown("UpdateDialog", [&](QDialog &dialog) {
        auto *notes = dialog.findChild<QTextEdit *>("txtNotes");
        QTest::qWait(200);
        dialog.grab();
        notes->verticalScrollBar()->setValue(notes->verticalScrollBar()->maximum());
        notes->horizontalScrollBar()->setValue(notes->horizontalScrollBar()->maximum());
        QTest::qWait(200);
        dialog.grab();
        outcome = QString("dialog, %1 characters").arg(notes->document()->characterCount());
    });
    MainWindow window;
    QTest::qWait(200);

    const DeskClock clock;
    window.show();
    const bool ended = QTest::qWaitFor([&] { return !window.findChild<UpdateThread *>(); }, 120000);
    QTest::qWait(500);
    for (const QString &box : dialogs.takeBoxes())
        outcome = box;
    clock.print(ended ? outcome : "check not ended");
    return EXIT_SUCCESS;
}

// One lookup at the buy/sell form, which the cashier may leave.
int atTheForm(const QString &host, bool left)
{
    const Booth booth;
    booth.set(setting::lookupHost, host);
    Dialogs dialogs;
    auto form = std::make_unique<yidvagayidva>();
    form->show();
    QTest::qWait(200);

    const DeskClock clock;
    QTest::keyClicks(form->findChild<QLineEdit *>("PersonIdNumber"), "1");
    QTest::mouseClick(form->findChild<QPushButton *>("LastOperation"), Qt::LeftButton);
    QStringList boxes;
    if (left) {
        QTest::qWait(1000);
        form.reset();
        boxes << "form left";
    }
    const bool ended = QTest::qWaitFor(
        [&] {
            boxes += dialogs.takeBoxes();
            return !boxes.isEmpty();
        },
        120000);
    QTest::qWait(2000);
    clock.print(ended ? boxes.join(", ") : "lookup not ended");
    return EXIT_SUCCESS;
}

void answer(QTcpSocket &socket, const Feed &feed, int interval = 0)
{
    if (feed.served == Served::Flooded)
        return HttpServer::flood(socket, feed.body, feed.piece, interval);
    const QByteArray encoding = feed.served == Served::Deflated ? "Content-Encoding: deflate\r\n" : "";
    socket.write("HTTP/1.1 200 OK\r\nConnection: close\r\n" + encoding
                 + "Content-Length: " + QByteArray::number(feed.body.size()) + "\r\n\r\n" + feed.body);
    socket.disconnectFromHost();
}

int serveEach(const QString &program)
{
    std::printf(
        "| feed | bytes | longest freeze | memory before | peak | after | outcome |\n|---|---|---|---|---|---|---|\n");
    for (const auto &[name, make] : withScripts(feeds)) {
        const Feed feed = make();
        HttpServer server;
        server.handle("/downloads/Software/Tarvex/Update.xml", [&feed](QTcpSocket &socket) { answer(socket, feed); });
        const ProgramRun run = runProgram(program, {"desk", server.host()});
        std::printf("| %s | %lld | %s |\n", name.constData(), qint64(feed.body.size()),
                    run.exitCode == 0 ? qPrintable(run.output.trimmed()) : "failed");
        std::fflush(stdout);
    }
    std::printf("\n| name service | longest freeze | memory before | peak | after | outcome |\n"
                "|---|---|---|---|---|---|\n");
    // Its port is fixed, so it listens on a loopback address of its own.
    const qint64 pid = QCoreApplication::applicationPid();
    const QString address = QString("127.1.%1.%2").arg(pid / 250 % 250).arg(pid % 250 + 1);
    for (const Lookup &lookup : lookups) {
        HttpServer server(address, 20200);
        server.handle("/ExchangeService/TarvexService.svc/GetContactName/personal_n=1",
                      [&lookup](QTcpSocket &socket) { answer(socket, lookup.answer, lookup.interval); });
        const ProgramRun run = runProgram(program, {lookup.left ? "left" : "form", address});
        std::printf("| %s | %s |\n", lookup.name, run.exitCode == 0 ? qPrintable(run.output.trimmed()) : "failed");
        std::fflush(stdout);
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "Give it an X display in DISPLAY, such as an Xvfb of its own.\n");
        return EXIT_FAILURE;
    }
    const QByteArray role = argc == 3 ? argv[1] : "";
    const bool desk = role == "desk" || role == "form" || role == "left";
    const QTemporaryDir home;
    for (const char *name : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR"})
        qputenv(name, QFile::encodeName(home.path()));
    qputenv("QT_QPA_PLATFORM", desk ? "xcb" : "offscreen");
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QLoggingCategory::setFilterRules("default.debug=false\ndefault.warning=false");
    const QApplication application(argc, argv);
    QApplication::setApplicationVersion(TARVEX_VERSION);
    QApplication::setQuitOnLastWindowClosed(false);
    applyLooks();
    if (role == "desk")
        return atTheDesk(argv[2]);
    if (desk)
        return atTheForm(argv[2], role == "left");
    return serveEach(QApplication::applicationFilePath());
}
