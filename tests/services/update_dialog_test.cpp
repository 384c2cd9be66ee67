#include "platform/platform.h"
#include "services/release_notes.h"
#include "services/update_dialog.h"
#include "services/update_offer.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <functional>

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

    static qint64 tableCellsOf(const QString &html)
    {
        QTextDocument document;
        document.setHtml(html);
        qint64 cells = 0;
        const std::function<void(const QTextFrame &)> count = [&](const QTextFrame &frame) {
            for (const QTextFrame *inner : frame.childFrames()) {
                if (const auto *table = qobject_cast<const QTextTable *>(inner))
                    cells += qint64(table->rows()) * table->columns();
                count(*inner);
            }
        };
        count(*document.rootFrame());
        return cells;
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
        QCOMPARE(User(longRun).text("txtNotes").remove(lineBreakChance),
                 QString(notesLayoutLimit, 'a') + QString::fromUtf8(cutMark));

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

    void eachCharacterCarriesFewOthersAndLongStretchesMayBreak_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bounded");
        const auto row = [](const char *name, const QString &text, const QString &bounded) {
            QTest::newRow(name) << text << bounded;
        };
        const QChar acute(0x0301);
        const QString marks(attachedLimit, acute);
        const QString stretch(stretchLimit, 'a');
        const QString chance(lineBreakChance);
        const QString musicalMark = QString::fromUcs4(U"\U0001D167");
        const QString face = QString::fromUtf8("😀");
        row("words", "ახალი ვერსია,\n1.2.0 ", "ახალი ვერსია,\n1.2.0 ");
        row("marks on a letter", 'a' + marks + acute + 'b' + marks, 'a' + marks + 'b' + marks);
        row("marks between format characters", 'a' + (QString(9, acute) + QChar(0x200B)).repeated(9),
            'a' + (QString(9, acute) + QChar(0x200B)).repeated(3));
        row("marks outside the basic plane", 'a' + musicalMark.repeated(attachedLimit + 1),
            'a' + musicalMark.repeated(attachedLimit));
        row("a long stretch", stretch + stretch + 'a', stretch + chance + stretch + chance + 'a');
        row("blanks end stretches", stretch + ' ' + stretch + '\n' + stretch + '\t' + stretch,
            stretch + ' ' + stretch + '\n' + stretch + '\t' + stretch);
        row("marks make no stretch longer", (QString("a") + acute).repeated(stretchLimit),
            (QString("a") + acute).repeated(stretchLimit));
        row("letters outside the basic plane", face.repeated(stretchLimit + 1),
            face.repeated(stretchLimit) + chance + face);
    }

    void eachCharacterCarriesFewOthersAndLongStretchesMayBreak()
    {
        QFETCH(QString, text);
        QTEST(boundedText(text), "bounded");
    }

    void markupIsWrittenAgainInOneForm_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("tablesAsText");
        QTest::addColumn<QString>("html");
        QTest::addColumn<qint64>("tableCells");
        const auto row = [](const char *name, const QString &markup, bool tablesAsText, const QString &html,
                            qint64 tableCells) { QTest::newRow(name) << markup << tablesAsText << html << tableCells; };
        row("tags", "<P Style='color: red' align=center>x<br/></P><hr noshade>", false,
            R"(<P Style="color: red" align="center">x<br/></P><hr noshade>)", 0);
        row("values keep their entities and no quote", R"(<a title='&amp; "<b>" & more'>)", false,
            R"(<a title="&amp; &quot;&lt;b>&quot; &amp; more">)", 0);
        row("what is no tag is text", R"(1 < 2 <t&#100;> <td"> <!-- <td> -->.)", false,
            R"(1 &lt; 2 &lt;td> &lt;td"> .)", 0);
        row("no declarations", "<?xml version='1.0'?><!DOCTYPE html><b>x</b>", false, "<b>x</b>", 0);
        row("entities", "&amp;&nbsp;&#x10D0;&#4304;&#60;b>&bogus &#0;", false, "&amp;&nbsp;აა&lt;b>&amp;bogus ", 0);
        row("the text is bounded", "<b>a" + QString(attachedLimit + 1, QChar(0x0301)) + "</b>", false,
            "<b>a" + QString(attachedLimit, QChar(0x0301)) + "</b>", 0);
        row("spans are numbers",
            "<table><tr><td COLSPAN=3>a<td colspan=' 30000 '>b<td colspan=&#51;0><tr><th rowspan=2>", false,
            R"(<table><tr><td colspan="3">a</td><td colspan="20480">b</td><td></td></tr><tr><th rowspan="2"></th></tr>)"
            "</table>",
            2 * (3 + 20480 + 1 + 1));
        row("each table's rows by its widest row", "<table><tr><td><table><tr><td>a<td>b</table><tr><td>c</table>",
            false, "<table><tr><td><table><tr><td>a</td><td>b</td></tr></table></td></tr><tr><td>c</td></tr></table>",
            1 * 2 + 2 * 1);
        row("rows and cells only in their places", "<tr><td>a<table>b<td>c<b>d</table>e</b>", false,
            "a<table><tr><td>c<b>d</b></td></tr></table>e</b>", 1);
        row("no closing tag reaches out of a cell",
            "<body><p><table><tr><td><p>a<p>b</p></p></i></body><td>c</table></body>", false,
            "<body><p></p><table><tr><td><p>a<p>b</p></p></td><td>c</td></tr></table></body>", 2);
        row("tables as text", "<table><tr><td>a<td>b</td><tr><th>c</table>d", true, "<br> a b<br> cd", 0);
    }

    void markupIsWrittenAgainInOneForm()
    {
        QFETCH(QString, markup);
        QFETCH(bool, tablesAsText);
        const BoundedMarkup bounded = boundedMarkup(markup, tablesAsText ? Tables::AsText : Tables::Kept);
        QTEST(bounded.html, "html");
        QTEST(bounded.tableCells, "tableCells");
    }

    void markupAsAnEditorWritesItIsShownAsItWas()
    {
        QTextDocument written;
        written.setHtml("<h2>1.2.0</h2><p>ახალი <b>ფუნქცია</b>, <i>შესწორება</i> &amp; <a "
                        "href='http://maker.example/?a=1&b=2'>ბმული</a>&nbsp;&#8212;</p><ul><li>ერთი</li><li "
                        "style='color:#c00'>ორი</li></ul><table border=1 cellpadding=2><tr><th colspan=2>თავი</th></tr>"
                        "<tr><td>1</td><td>2</td></tr></table><pre>  კოდი  </pre>");
        const QString editors = written.toHtml();
        QTextDocument read;
        read.setHtml(editors);
        QTextDocument shown;
        shown.setHtml(boundedMarkup(editors, Tables::Kept).html);
        QCOMPARE(shown.toHtml(), read.toHtml());
    }

    void theLayoutBuildsLittleWhateverTheNotesAskFor()
    {
        const Booth booth;
        booth.set(setting::version, "1.0.0");
        const QString square =
            "<table><tr>" + QString("<td>c").repeated(30) + QString("<tr><td>c").repeated(30) + "</table>";
        const QString wide = "<table><tr><td colspan=30000>x</td></tr><tr><td rowspan=30000>y</td></tr></table>";
        const QChar acute(0x0301);
        UpdateDialog dialog({{"", "9.3", square, true},
                             {"", "9.2", square, true},
                             {"", "9.1", square, true},
                             {"", "9.0", wide.repeated(8), true},
                             {"", "8.0", 'a' + QString(99, acute), true},
                             {"", "1.0.0", "<b>a</b>" + QString(99, acute), true}});
        const auto *notes = User(dialog).find<QTextEdit>("txtNotes")->document();
        QStringList tables;
        for (const QTextFrame *frame : notes->rootFrame()->childFrames()) {
            if (const auto *table = qobject_cast<const QTextTable *>(frame))
                tables << QString("%1 by %2").arg(table->rows()).arg(table->columns());
        }
        QCOMPARE(tables, QStringList({"31 by 30", "31 by 30"}));
        // The third square and the wide tables are lines of their cells; a letter keeps as many marks as it may.
        QStringList lines = {""};
        for (int table = 0; table < 8; ++table)
            lines << "x"
                  << "y";
        lines << 'a' + QString(attachedLimit, acute) << 'a' + QString(attachedLimit, acute);
        const QStringList shown = notes->toPlainText().split('\n');
        QCOMPARE(shown.mid(shown.size() - lines.size()), lines);
    }

    // Whatever tags a note holds, in whatever order, the layout builds no more cells than were counted.
    void noMarkupBuildsMoreCellsThanCounted()
    {
        QStringList tags = {"x", " ", "<td colspan=3>", "<td rowspan=2>", "<table/>", "<td/>", "<p/>", "<b/>"};
        for (const char *name :
             {"table", "tr",   "td",   "th",    "thead",  "tbody", "caption",  "p",    "b",         "li",
              "ul",    "body", "html", "head",  "br",     "img",   "div",      "pre",  "a",         "dl",
              "dt",    "dd",   "hr",   "style", "script", "col",   "colgroup", "font", "blockquote"})
            tags << QString("<%1>").arg(name) << QString("</%1>").arg(name);
        quint32 seed = 1;
        const auto random = [&seed](int below) {
            seed = seed * 1664525U + 1013904223U;
            return int((seed >> 8) % quint32(below));
        };
        for (int note = 0; note < 3000; ++note) {
            QString markup;
            for (int tag = random(60); tag >= 0; --tag)
                markup += tags[random(int(tags.size()))];
            const BoundedMarkup bounded = boundedMarkup(markup, Tables::Kept);
            QVERIFY2(tableCellsOf(bounded.html) <= bounded.tableCells, qPrintable(markup));
            QVERIFY2(tableCellsOf(boundedMarkup(markup, Tables::AsText).html) == 0, qPrintable(markup));
        }
    }

    // Tarvex stays or ends by what Updater says, so until then the dialog takes nothing else, but is painted and
    // answers.
    void theDialogWaitsForUpdaterAndSaysSo()
    {
        Booth booth;
        booth.set(setting::version, "1.0.0");
        const QTemporaryDir programs;
        setUpdaterFolder(programs.path());
        const auto cleanUp = qScopeGuard([] { setUpdaterFolder({}); });
        writeRecordingProgram(platform::programPath(programs.path(), "Updater"));
        writeFile(programs.filePath("Updater.held"), {});
        Dialogs dialogs;
        UpdateDialog dialog(feed);
        const User user(dialog);
        QVERIFY(!user.sees("lblWait"));

        user.click("btnUpdate");
        QTRY_VERIFY(QFile::exists(programs.filePath("Updater.started")));
        QVERIFY(user.sees("lblWait"));
        QCOMPARE(user.text("lblWait"), "განახლება იწყება, გთხოვთ მოიცადოთ...");
        for (const char *input : {"cboVersion", "txtNotes", "btnUpdate", "btnExit"})
            QVERIFY2(!user.canPress(input), input);
        QVERIFY(!user.sees("btnSkip"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        QVERIFY(dialog.isVisible());
        user.photograph("update_waiting");

        QVERIFY(QFile::remove(programs.filePath("Updater.held")));
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), QDialog::Accepted);
        QCOMPARE(dialogs.takeBoxes(), QStringList());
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
