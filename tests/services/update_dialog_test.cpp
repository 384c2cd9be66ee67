#include "services/update_dialog.h"
#include "services/update_offer.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QTextEdit>
#include <QTextFrame>

class UpdateDialogTest : public QObject
{
    Q_OBJECT

    const QList<UpdateVersion> feed = {
        {"", "1.3.0", "მესამე", false}, {"", "1.2.0", "<b>მეორე</b>", true}, {"", "1.1.0", "პირველი: 1 < 2", true},
        {"", "1.0.0", "საწყისი", true}, {"", "0.9.0", "ძველი", true},
    };

    static QImage pictureOfNotes(const QString &notes)
    {
        UpdateDialog dialog({{"", "9.0", notes, true}});
        return User(dialog).find("txtNotes")->grab().toImage();
    }

    static bool showsRed(const QImage &picture)
    {
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixelColor(x, y) == Qt::red)
                    return true;
            }
        }
        return false;
    }

private slots:
    void theNotesRunFromTheChosenVersionToTheInstalledOne()
    {
        const Booth booth;
        booth.set(setting::version, "1.0.0");
        UpdateDialog dialog(feed);
        const User user(dialog);
        QCOMPARE(user.items("cboVersion"), QStringList({"1.3.0 (ბეტა)", "1.2.0", "1.1.0"}));
        QCOMPARE(user.text("cboVersion"), "1.2.0");
        QCOMPARE(user.text("txtNotes"), "მეორე\nპირველი: 1 < 2\nსაწყისი");
        user.choose("cboVersion", "1.3.0 (ბეტა)");
        QCOMPARE(user.text("txtNotes"), "მესამე\nმეორე\nპირველი: 1 < 2\nსაწყისი");
        user.photograph("update");
        for (const QString note : {"მესამე", "მეორე", "პირველი"}) {
            const QTextCursor found = user.find<QTextEdit>("txtNotes")->document()->find(note);
            QCOMPARE(found.charFormat().font().bold(), note == "მეორე");
        }

        booth.set(setting::version, "1.0.5");
        UpdateDialog unlisted(feed);
        QCOMPARE(User(unlisted).text("txtNotes"), "მეორე\nპირველი: 1 < 2\nსაწყისი\nძველი");

        // A version without notes still has its own paragraph, so the others keep their places.
        UpdateDialog withoutNotes({{"", "9.2", "", true}, {"", "9.1", "<b></b>", true}, {"", "9.0", "ა", true}});
        QCOMPARE(User(withoutNotes).text("txtNotes"), "\n\nა");
    }

    void longNotesAreShownFromTheirFirstLine()
    {
        const Booth booth;
        UpdateDialog dialog(
            {{"", "9.1", QString("a\n").repeated(99), false}, {"", "9.0", QString("b\n").repeated(99), true}});
        const User user(dialog);
        const auto *notes = user.find<QTextEdit>("txtNotes");
        QCOMPARE(notes->cursorForPosition({}).blockNumber(), 0);
        user.choose("cboVersion", "9.1 (ბეტა)");
        QCOMPARE(notes->cursorForPosition({}).blockNumber(), 0);
    }

    void onlyDottedVersionsAreListedAndABetaMustBeChosen()
    {
        const Booth booth;
        QList<UpdateVersion> entries = {{"", "9.1", "", false}};
        for (const char *version : {"9.0/../x", "9.0 --now", "9.0\n", "9..0", "9.", " 9", "+9", "9.٣", ""})
            entries.append({"", version, "", true});
        UpdateDialog dialog(entries);
        const User user(dialog);
        QCOMPARE(user.items("cboVersion"), QStringList("9.1 (ბეტა)"));
        QVERIFY(!user.canPress("btnUpdate"));
        user.choose("cboVersion", "9.1 (ბეტა)");
        QVERIFY(user.canPress("btnUpdate"));
    }

    void theNotesLoadNoFiles()
    {
        const Booth booth;
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save("red.png");
        writeFile("red.css", "p { background-color: red }");
        QVERIFY(showsRed(pictureOfNotes("<p style='background-color: red'>x</p>")));

        for (const QString &folder : {booth.path() + '/', "file://" + booth.path() + '/', QString()}) {
            for (const QString notes :
                 {"<p>x<img src='%1red.png'></p>", "<table background='%1red.png'><tr><td>x</td></tr></table>",
                  "<html><link type='text/css' href='%1red.css'><p>x</p></html>"})
                QVERIFY2(!showsRed(pictureOfNotes(notes.arg(folder))), qPrintable(notes.arg(folder)));
        }
        QCOMPARE(pictureOfNotes("<p>x<img src=':/res/1.png'></p>"), pictureOfNotes("<p>x<img src=':/none'></p>"));
    }

    void theNotesAreBoundedWhereTheyAreCut_data()
    {
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QStringList>("shown");
        const QString letters(notesLayoutLimit, 'a');
        const QString cut = QString::fromUtf8(cutMark);
        const QString bold = "<b>" + QString(notesLayoutLimit / markupWeight - 3, 'b');
        const auto row = [](const char *name, const QStringList &notes, const QStringList &shown) {
            QTest::newRow(name) << notes << shown;
        };
        row("all that fits", {letters.left(5), letters.left(notesLayoutLimit - 5), ""},
            {letters.left(5), letters.left(notesLayoutLimit - 5), ""});
        row("a letter more", {letters.left(5), letters, "ბ"},
            {letters.left(5), letters.left(notesLayoutLimit - 5) + cut});
        row("nothing left", {letters, "ბ"}, {letters, cut});
        row("markup counts five times", {bold, "ბ"}, {bold, cut});
        const QString plain(notesLayoutLimit / markupWeight - 2, 'x');
        row("no tag is split", {plain + "<b>y</b>"}, {plain + cut});
        row("no character is split", {letters.left(notesLayoutLimit - 1) + "😀"},
            {letters.left(notesLayoutLimit - 1) + cut});
        QStringList many;
        for (int note = 0; note <= shownNotesLimit; ++note)
            many << QString::number(note);
        row("notes enough", many.mid(0, shownNotesLimit), many.mid(0, shownNotesLimit));
        row("a note more", many, many.mid(0, shownNotesLimit) << cut);
    }

    void theNotesAreBoundedWhereTheyAreCut()
    {
        QFETCH(QStringList, notes);
        QTEST(notesToShow(notes), "shown");
    }

    void theDialogLaysOutTheBoundedNotesAndNoDeepTables()
    {
        const Booth booth;
        booth.set(setting::version, "1.0.0");
        UpdateDialog longRun({{"", "9.0", QString(400000, 'a'), true}, {"", "1.0.0", "ძველი", true}});
        QCOMPARE(User(longRun).text("txtNotes"), QString(notesLayoutLimit, 'a') + QString::fromUtf8(cutMark));

        // Each table inside another doubles the time of the layout; these would take hours.
        const QString tables = "<table><tr><td>%1</td></tr></table>";
        QString deep = "ღრმა";
        for (int depth = 0; depth < 40; ++depth)
            deep = tables.arg(deep);
        UpdateDialog deepTables(
            {{"", "9.0", tables.arg(tables.arg(tables.arg("ზედაპირი"))), true}, {"", "8.0", deep, true}});
        const User user(deepTables);
        const auto *notes = user.find<QTextEdit>("txtNotes")->document();
        QCOMPARE(notes->toPlainText().simplified(), "ზედაპირი ღრმა");
        QCOMPARE(notes->rootFrame()->childFrames().size(), 1);
    }

    void skipStoresTheNewestVersionForTheNextStartOrSaysWhyNot()
    {
        Booth booth;
        booth.set(setting::version, "1.0.0");
        Dialogs dialogs;
        UpdateDialog dialog(feed);
        const User user(dialog);
        user.choose("cboVersion", "1.1.0");
        booth.failOn("update on information");
        user.click("btnSkip");
        QVERIFY(dialogs.takeBoxes().value(0).startsWith("შეცდომა: injected"));

        booth.repair();
        user.click("btnSkip");
        QVERIFY(!dialog.isVisible() && dialog.result() == QDialog::Rejected);
        QCOMPARE(appState->setting(setting::skippedVersion), "");
        booth.restart();
        QCOMPARE(appState->setting(setting::skippedVersion), "1.3.0");
    }
};

TARVEX_TEST_MAIN(UpdateDialogTest)
#include "update_dialog_test.moc"
