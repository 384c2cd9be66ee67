#include "platform/platform.h"
#include "services/release_notes.h"
#include "services/update_dialog.h"
#include "services/update_offer.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

/// Fails the test, naming the step it was at, when a step has not ended long after it should have: a layout that
/// loops for good never comes back to fail a check.
class Watchdog
{
public:
    Watchdog() : thread([this] { watch(); }) {}

    ~Watchdog()
    {
        {
            const std::lock_guard lock(mutex);
            ended = true;
        }
        wake.notify_one();
        thread.join();
    }

    void begin(const QString &name)
    {
        const std::lock_guard lock(mutex);
        step = name;
        deadline = std::chrono::steady_clock::now() + bound;
        wake.notify_one();
    }

    void end() { begin({}); }

private:
    static constexpr std::chrono::seconds bound{30};

    void watch()
    {
        std::unique_lock lock(mutex);
        while (!ended) {
            if (step.isEmpty())
                wake.wait(lock);
            else if (wake.wait_until(lock, deadline) == std::cv_status::timeout && !step.isEmpty())
                qFatal("Not done after %lld s: %s", qint64(bound.count()), qUtf8Printable(step));
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    QString step;
    std::chrono::steady_clock::time_point deadline;
    bool ended = false;
    std::thread thread;
};

// The Updater of a booth of version 1.0.0, which starts and runs until the test lets it go.
class HeldUpdater
{
public:
    HeldUpdater()
    {
        booth.set(setting::version, "1.0.0");
        setUpdaterFolder(programs.path());
        writeRecordingProgram(platform::programPath(programs.path(), "Updater"));
        writeFile(held(), {});
    }
    ~HeldUpdater() { setUpdaterFolder({}); }
    Q_DISABLE_COPY_MOVE(HeldUpdater)

    QString held() const { return programs.filePath("Updater.held"); }

    Booth booth;
    const QTemporaryDir programs;
};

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

    /// The most characters that a line of the laid-out `document` holds without a blank between them, marks and
    /// format characters not counted.
    static int longestStretch(QTextDocument &document)
    {
        document.size();
        int longest = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            for (int number = 0; number < layout->lineCount(); ++number) {
                const QTextLine line = layout->lineAt(number);
                int stretch = 0;
                for (const uint character : block.text().mid(line.textStart(), line.textLength()).toUcs4()) {
                    const QChar::Category category = QChar::category(character);
                    if (QChar::isSpace(character))
                        stretch = 0;
                    else if (category < QChar::Mark_NonSpacing || category > QChar::Mark_Enclosing)
                        longest = std::max(longest, stretch += category == QChar::Other_Format ? 0 : 1);
                }
            }
        }
        return longest;
    }

    /// As `document` is laid out where nothing but what it must take breaks a line.
    static std::unique_ptr<QTextDocument> unwrapped(const QTextDocument &document)
    {
        std::unique_ptr<QTextDocument> copy(document.clone());
        copy->setTextWidth(-1);
        return copy;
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

    // Each of these froze the desk for good, the layout looping on lengths near 2^25 pixels, or made its letters
    // vanish. What they emphasise stays.
    void theNotesSetNoLengthsButKeepTheirEmphasis_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("shownAs");
        const QString cell = "<table%1><tr><td>x</td></tr></table>";
        const QString words = QString("ab ").repeated(300);
        QTest::newRow("a cell's padding") << cell.arg(" cellpadding=99999999") << cell.arg("");
        QTest::newRow("a cell's spacing") << cell.arg(" cellspacing=99999999") << cell.arg("");
        QTest::newRow("a table's margin") << cell.arg(" style='margin-top:99999999px'") << cell.arg("");
        QTest::newRow("the height of lines")
            << QString("<p style='line-height:99999999%'>x y</p>").repeated(2) << QString("<p>x y</p>").repeated(2);
        QTest::newRow("the size of letters") << "<p style='font-size:30000px'>" + words << "<p>" + words;
        QTest::newRow("the spacing of letters") << "<p style='letter-spacing:100000000px'>abc</p>"
                                                << "<p>abc</p>";
        QTest::newRow("emphasis") << "<p style='font-size:30000px; font-weight:bold; font-style:italic'>x</p>"
                                  << "<p><b><i>x</i></b></p>";
    }

    void theNotesSetNoLengthsButKeepTheirEmphasis()
    {
        QFETCH(QString, notes);
        QFETCH(QString, shownAs);
        const Booth booth;
        Watchdog watchdog;
        watchdog.begin(notes);
        UpdateDialog dialog({{"", "9.0", notes, true}});
        const User user(dialog);
        auto *shown = user.find<QTextEdit>("txtNotes");
        const QSizeF size = shown->document()->size();
        const QImage picture = shown->grab().toImage();
        watchdog.end();
        UpdateDialog plain({{"", "9.0", shownAs, true}});
        auto *plainNotes = User(plain).find<QTextEdit>("txtNotes");
        QCOMPARE(size, plainNotes->document()->size());
        QCOMPARE(picture, plainNotes->grab().toImage());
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
        QCOMPARE(User(longRun).text("txtNotes").remove('\n'),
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

    void eachCharacterCarriesFewOthersAndLongStretchesEndTheirLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bounded");
        const auto row = [](const char *name, const QString &text, const QString &bounded) {
            QTest::newRow(name) << text << bounded;
        };
        const QChar acute(0x0301);
        const QString marks(attachedLimit, acute);
        const QString stretch(stretchLimit, 'a');
        const QString lineEnd(QChar::LineSeparator);
        const QString musicalMark = QString::fromUcs4(U"\U0001D167");
        const QString face = QString::fromUtf8("😀");
        row("words", "ახალი ვერსია,\n1.2.0 ", "ახალი ვერსია,\n1.2.0 ");
        row("marks on a letter", 'a' + marks + acute + 'b' + marks, 'a' + marks + 'b' + marks);
        row("marks between format characters", 'a' + (QString(9, acute) + QChar(0x200B)).repeated(9),
            'a' + (QString(9, acute) + QChar(0x200B)).repeated(3));
        row("marks outside the basic plane", 'a' + musicalMark.repeated(attachedLimit + 1),
            'a' + musicalMark.repeated(attachedLimit));
        row("a long stretch", stretch + stretch + 'a', stretch + lineEnd + stretch + lineEnd + 'a');
        row("blanks end stretches", stretch + ' ' + stretch + '\n' + stretch + '\t' + stretch,
            stretch + ' ' + stretch + '\n' + stretch + '\t' + stretch);
        row("marks make no stretch longer", (QString("a") + acute).repeated(stretchLimit),
            (QString("a") + acute).repeated(stretchLimit));
        row("letters outside the basic plane", face.repeated(stretchLimit + 1),
            face.repeated(stretchLimit) + lineEnd + face);
    }

    void eachCharacterCarriesFewOthersAndLongStretchesEndTheirLines()
    {
        QFETCH(QString, text);
        QTEST(boundedText(text), "bounded");
    }

    // Of some scripts the layout's own rules drop the places where a line may break, and without one it scans the rest
    // of the stretch for each line. A stretch in any scripts ends its lines as it goes, even where nothing else would
    // break them, and keeps its letters.
    void noTextInAnyScriptKeepsALineUnbroken()
    {
        const Booth booth;
        for (const QString letter : {"ก", "ກ", "ក", "က", "ཀ", "中"}) {
            for (const QString beside : {"", "a", "ж", "ა", "א"}) {
                const QString note = (letter + beside).repeated(stretchLimit + 1);
                for (const QString &written : {note, "<b>" + note + "</b>"}) {
                    UpdateDialog dialog({{"", "9.0", written, true}});
                    const User user(dialog);
                    if (written == QString("กa").repeated(stretchLimit + 1))
                        user.photograph("update_unbroken_stretch");
                    const auto shown = unwrapped(*user.find<QTextEdit>("txtNotes")->document());
                    QVERIFY2(longestStretch(*shown) <= stretchLimit, qPrintable(written.left(5)));
                    QCOMPARE(shown->toPlainText().remove('\n'), note);
                }
            }
        }
    }

    void markupIsWrittenAgainInOneForm_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("tablesAsText");
        QTest::addColumn<QString>("html");
        QTest::addColumn<qint64>("tableCells");
        const auto row = [](const char *name, const QString &markup, bool tablesAsText, const QString &html,
                            qint64 tableCells) { QTest::newRow(name) << markup << tablesAsText << html << tableCells; };
        row("tags", "<P Style='color: red' align=Center>x<br/></P><hr noshade><Foo>y</foo>", false,
            R"(<p style="color:red" align="center">x<br/></p><hr>y)", 0);
        row("values keep their entities and no quote", R"(<a href='&amp; "<b>" & more'>)", false,
            R"(<a href="&amp; &quot;&lt;b>&quot; &amp; more">)", 0);
        row("no lengths",
            "<table cellpadding=99999999 CellSpacing=2 border=3 width=100% height=9 bgcolor=#EEE background=x.png "
            "style='margin-top:99999999px'><tr valign=TOP height=9><td width=9 colspan=2>a<td valign=99>b</table>"
            "<font size=7 face=x color=Red>c</font><ol type=a start=99999999><li value=9>d</ol><img width=99999999>"
            "<hr width=99999999 size=9><span class=c dir=rtl title=t>e</span>",
            false,
            "<table border=\"1\" bgcolor=\"#eee\"><tr valign=\"top\"><td colspan=\"2\">a</td><td>b</td></tr></table>"
            R"(<font color="red">c</font><ol type="a"><li>d</ol><hr><span>e</span>)",
            3);
        row("of a style, emphasis and small margins",
            "<p style='line-height:99999999%; FONT-WEIGHT: Bold;color:#C00;font-size:30000px;text-decoration: "
            "underline  line-through;letter-spacing:100000000px;font: bold 99999px serif;font-style:italic "
            "!important;margin-top:12px;margin-left:99999999px;margin-bottom:100px;margin-right:1em;margin:0'>x",
            false,
            "<p style=\"font-weight:bold; color:#c00; text-decoration:underline line-through; margin-top:12px\">x", 0);
        row("what the layout hides is left out",
            "<html><HEAD><title>t</title><style>p { margin: 99999999px }</style></head><body><b>x</b><script>y"
            "</script><Style>z",
            false, "<b>x</b>", 0);
        row("what is no tag is text", R"(1 < 2 <t&#100;> <td"> <!-- <td> -->.)", false,
            R"(1 &lt; 2 &lt;td> &lt;td"> .)", 0);
        row("no declarations", "<?xml version='1.0'?><!DOCTYPE html><b>x</b>", false, "<b>x</b>", 0);
        row("entities", "&amp;&nbsp;&#x10D0;&#4304;&#60;b>&bogus &#0;", false, "&amp;&nbsp;აა&lt;b>&amp;bogus ", 0);
        row("the text is bounded", "<b>a" + QString(attachedLimit + 1, QChar(0x0301)) + "</b>", false,
            "<b>a" + QString(attachedLimit, QChar(0x0301)) + "</b>", 0);
        row("marks by number are bounded as written out", "<b>a" + QString("&#769;&#x301;").repeated(20), false,
            "<b>a" + QString(attachedLimit, QChar(0x0301)), 0);
        row("and characters that attach by name", "<b>a" + QString("&#769;&zwj;&zwnj;&lrm;&rlm;&shy;").repeated(9),
            false, "<b>a" + (QChar(0x0301) + QString::fromUtf16(u"\u200D\u200C\u200E\u200F\u00AD")).repeated(5), 0);
        row("spans are numbers",
            "<table><tr><td COLSPAN=3>a<td colspan=' 30000 '>b<td colspan=&#51;0><tr><th rowspan=2>", false,
            R"(<table><tr><td colspan="3">a</td><td colspan="20480">b</td><td></td></tr><tr><th rowspan="2"></th></tr>)"
            "</table>",
            2 * (3 + 20480 + 1 + 1));
        row("each table's rows by its widest row, twice in a table",
            "<table><tr><td><table><tr><td>a<td>b</table><tr><td>c</table>", false,
            "<table><tr><td><table><tr><td>a</td><td>b</td></tr></table></td></tr><tr><td>c</td></tr></table>",
            1 * 2 * 2 + 2 * 1);
        row("rows and cells only in their places", "<tr><td>a<table>b<td>c<b>d</table>e</b>", false,
            "a<table><tr><td>c<b>d</b></td></tr></table>e</b>", 1);
        row("no closing tag reaches out of a cell",
            "<body><p><table><tr><td><p>a<p>b</p></p></i></body><td>c</table></body>", false,
            "<p></p><table><tr><td><p>a<p>b</p></p></td><td>c</td></tr></table>", 2);
        row("tables as text", "<table><tr><td>a<td>b</td><tr><th>c</table>d", true, "<br> a b<br> cd", 0);
        // The layout drops the blank after an empty table, and goes on with the line before it.
        const QString half(stretchLimit / 2 + 1, 'a');
        row("a blank beside a tag ends no stretch", half + "<table></table> " + half, false,
            half + "<table></table> " + half.left(stretchLimit / 2 - 1) + "<br>aa", 1);
    }

    void markupIsWrittenAgainInOneForm()
    {
        QFETCH(QString, markup);
        QFETCH(bool, tablesAsText);
        const BoundedMarkup bounded = boundedMarkup(markup, tablesAsText ? Tables::AsText : Tables::Kept);
        QTEST(bounded.html, "html");
        QTEST(bounded.tableCells, "tableCells");
    }

    void markupAsAnEditorWritesItIsShownAsItWasButForItsLengths()
    {
        const QString markup = "<h2>1.2.0</h2><p>ახალი <b>ფუნქცია</b>, <i>შესწორება</i> &amp; <a "
                               "href='http://maker.example/?a=1&b=2'>ბმული</a>&nbsp;&#8212;</p><ul><li>ერთი</li><li "
                               "style='color:#c00'>ორი</li></ul><table border=1 %1><tr><th colspan=2>თავი</th></tr>"
                               "<tr><td>1</td><td>2</td></tr></table><pre>  კოდი  </pre>";
        QTextDocument written;
        written.setHtml(markup.arg("cellpadding=2"));
        QTextDocument shown;
        shown.setHtml(boundedMarkup(written.toHtml(), Tables::Kept).html);
        QTextDocument withoutLengths;
        withoutLengths.setHtml(markup.arg(""));
        QCOMPARE(shown.toHtml(), withoutLengths.toHtml());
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

    // Whatever a note holds, tags in any order with any attributes, styles and lengths, and text in scripts whose
    // breaks the layout finds by its own rules beside others, the layout builds no more cells than were counted, it
    // comes to an end at the dialog's width, and no line holds a long stretch.
    void noMarkupBuildsMoreCellsThanCountedOrHoldsUpTheLayout()
    {
        const Booth booth;
        UpdateDialog dialog({{"", "9.0", "", true}});
        const qreal width = User(dialog).find<QTextEdit>("txtNotes")->document()->textWidth();
        QStringList names = {"table", "tr",       "td",         "th",    "thead",  "tbody", "caption", "p",    "b",
                             "li",    "ul",       "ol",         "dl",    "dt",     "dd",    "body",    "html", "head",
                             "br",    "img",      "hr",         "div",   "pre",    "a",     "span",    "font", "h1",
                             "col",   "colgroup", "blockquote", "style", "script", "title", "sub"};
        const QStringList attributes = {"cellpadding", "cellspacing", "border", "width",  "height",  "colspan",
                                        "rowspan",     "size",        "align",  "valign", "bgcolor", "color",
                                        "type",        "start",       "href",   "src",    "face"};
        const QStringList properties = {
            "margin",          "margin-top",  "margin-left",    "padding",        "padding-left",
            "line-height",     "font-size",   "letter-spacing", "word-spacing",   "text-indent",
            "width",           "height",      "border-width",   "font",           "-qt-block-indent",
            "-qt-list-indent", "font-weight", "white-space",    "vertical-align", "color"};
        const QStringList values = {"99999999",  "99999999px", "99999999%", "33554432", "30000px", "20000pt",
                                    "1e9px",     "-99999999",  "9999999em", "99",       "40%",     "2",
                                    "&#57;9999", "bold",       "pre",       "sub",      "#c00",    "x"};
        const QStringList texts = {"x", " ", "x y", "&#769;", QString(QChar(0x0301)), "&zwj;", "&amp;"};
        quint32 seed = 1;
        const auto random = [&seed](int below) {
            seed = seed * 1664525U + 1013904223U;
            return int((seed >> 8) % quint32(below));
        };
        const auto any = [&random](const QStringList &list) { return list[random(int(list.size()))]; };
        const QStringList letters = {"ก", "ກ", "ក", "က", "ཀ", "中", "a", "ж", "ა", "א"};
        const auto text = [&] {
            if (random(2) == 0)
                return any(texts);
            return (any(letters) + any(letters)).repeated(random(200));
        };
        const auto tag = [&] {
            QString written = (random(4) == 0 ? "</" : "<") + any(names);
            for (int attribute = random(4); attribute > 0; --attribute) {
                if (random(3) > 0) {
                    written += ' ' + any(attributes) + "='" + any(values) + '\'';
                    continue;
                }
                written += " style='";
                for (int property = random(3); property >= 0; --property)
                    written += any(properties) + ':' + any(values) + ';';
                written += '\'';
            }
            return written + (random(8) == 0 ? "/>" : ">");
        };
        Watchdog watchdog;
        for (int note = 0; note < 3000; ++note) {
            QString markup;
            for (int token = random(60); token >= 0; --token)
                markup += random(3) == 0 ? text() : tag();
            const BoundedMarkup bounded = boundedMarkup(markup, Tables::Kept);
            QVERIFY2(tableCellsOf(bounded.html) <= bounded.tableCells, qPrintable(markup));
            QVERIFY2(tableCellsOf(boundedMarkup(markup, Tables::AsText).html) == 0, qPrintable(markup));
            watchdog.begin(markup);
            QTextDocument laidOut;
            laidOut.setHtml(bounded.html);
            laidOut.setTextWidth(width);
            laidOut.size();
            QVERIFY2(longestStretch(*unwrapped(laidOut)) <= stretchLimit, qPrintable(markup));
            watchdog.end();
        }
    }

    // Tarvex stays or ends by what Updater says, so until then the dialog takes nothing else, but is painted and
    // answers.
    void theDialogWaitsForUpdaterAndSaysSo()
    {
        const HeldUpdater updater;
        Dialogs dialogs;
        UpdateDialog dialog(feed);
        const User user(dialog);
        QVERIFY(!user.sees("lblWait"));

        user.click("btnUpdate");
        QTRY_VERIFY(QFile::exists(updater.programs.filePath("Updater.started")));
        QVERIFY(user.sees("lblWait"));
        QCOMPARE(user.text("lblWait"), "განახლება იწყება, გთხოვთ მოიცადოთ...");
        for (const char *input : {"cboVersion", "txtNotes", "btnUpdate", "btnExit"})
            QVERIFY2(!user.canPress(input), input);
        QVERIFY(!user.sees("btnSkip"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        QVERIFY(dialog.isVisible());
        user.photograph("update_waiting");

        QVERIFY(QFile::remove(updater.held()));
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), QDialog::Accepted);
        QCOMPARE(dialogs.takeBoxes(), QStringList());
    }

    // Tarvex must not stay unusable for an Updater that hangs: past its deadline the dialog gives up and says so.
    void theDialogGivesUpOnAnUpdaterThatDoesNotHandOver()
    {
        const HeldUpdater updater;
        Dialogs dialogs;
        UpdateDialog dialog(feed, nullptr, 1000);
        const User user(dialog);

        QTest::ignoreMessage(QtDebugMsg, "Updater did not hand over in 1 s");
        user.click("btnUpdate");
        QCOMPARE(dialogs.waitForBoxes(), QStringList("ყურადღება: სამწუხაროდ პროგრამის განახლება ვერ მოხერხდა!"));
        QVERIFY(dialog.isVisible() && user.canPress("btnUpdate") && !user.sees("lblWait"));
        QVERIFY(QFile::remove(updater.held()));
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
