#include "services/release_notes.h"

#include "services/release_notes_allowlist.h"
#include "services/release_notes_reader.h"
#include "services/release_notes_text.h"

#include <QTextDocument>

#include <algorithm>

using namespace release_notes;

namespace {

/// Writes markup again from the pieces that it is read as, in one form: the tags that the notes keep, and their tables
/// in the structure that the layout builds.
class MarkupWriter
{
public:
    MarkupWriter(const QString &markup, Tables tables) : reader(markup), tables(tables), text(written.html, "<br>") {}

    BoundedMarkup write()
    {
        while (!reader.atEnd()) {
            const std::optional<Piece> piece = reader.next();
            if (!piece)
                continue;
            if (piece->kind == Piece::Kind::Tag) {
                text.passTag();
                writeTag(piece->tag);
            } else if (betweenCells()) {
                continue;
            } else if (piece->kind == Piece::Kind::Character) {
                text.add(piece->character);
            } else {
                text.addBase(piece->markup);
            }
        }
        while (!openTables.isEmpty())
            closeTable();
        return written;
    }

private:
    void writeTag(const Tag &tag)
    {
        const QString kind = tag.name.toLower();
        const bool closing = tag.closing;
        switch (roleOf(kind)) {
        case TagRole::Hidden:
            if (!closing && !tag.selfClosing)
                reader.skipContentOf(kind);
            return;
        case TagRole::TablePart:
        case TagRole::Dropped:
            return;
        case TagRole::Table:
            if (tables == Tables::AsText)
                return writeTableAsText(kind, closing);
            writeTableTag(kind, closing, tag.attributes);
            if (tag.selfClosing && !closing)
                writeTableTag(kind, true, {});
            return;
        case TagRole::Kept:
            break;
        }
        if (betweenCells() || (!openTables.isEmpty() && isPlacedElement(kind)))
            return;
        if (closing) {
            const int opened = int(open.lastIndexOf(kind));
            if (opened < 0 && !openTables.isEmpty())
                return;
            if (opened >= 0)
                open.erase(open.begin() + opened, open.end());
            written.html += "</" + kind + '>';
            return;
        }
        written.html += '<' + kind + keptAttributes(kind, tag.attributes).text;
        if (isEmptyElement(kind)) {
            written.html += tag.selfClosing ? "/>" : ">";
        } else if (tag.selfClosing) {
            written.html += "></" + kind + '>';
        } else {
            written.html += '>';
            open << kind;
        }
    }

    // Tables are written in one structure, the one that the layout builds: rows in tables, cells in rows, and every
    // element that a cell opens closed again before the cell ends, so that no closing tag can reach out of a cell and
    // leave the layout to guess where its rows and cells go. The layout then builds each table as counted here.

    enum class Place { InTable, InRow, InCell };

    struct Table
    {
        Place place = Place::InTable;
        QString cell;
        qint64 rows = 0;
        qint64 rowWidth = 0;
        qint64 widest = 0;
        qint64 spanningRows = 0; ///< columns that cells of more than one row take in the rows below
    };

    /// Nothing but rows and cells goes into a table or a row.
    bool betweenCells() const { return !openTables.isEmpty() && openTables.last().place != Place::InCell; }

    void writeTableAsText(const QString &kind, bool closing)
    {
        if (kind == "tr" && !closing)
            text.addLineBreak();
        else if (kind != "table" && !closing)
            text.add(' ');
    }

    void writeTableTag(const QString &kind, bool closing, const QVector<Attribute> &attributes)
    {
        if (kind == "table") {
            if (closing && !openTables.isEmpty())
                closeTable();
            if (closing || betweenCells())
                return;
            closeElements();
            written.html += "<table" + keptAttributes(kind, attributes).text + '>';
            openTables.append(Table());
            return;
        }
        if (openTables.isEmpty())
            return;
        Table &table = openTables.last();
        closeCell(table);
        if (kind == "tr") {
            closeRow(table);
            if (!closing)
                openRow(table, keptAttributes(kind, attributes).text);
            return;
        }
        if (closing)
            return;
        if (table.place == Place::InTable)
            openRow(table, {});
        const KeptAttributes cellAttributes = keptAttributes(kind, attributes);
        written.html += '<' + kind + cellAttributes.text + '>';
        table.place = Place::InCell;
        table.cell = kind;
        table.rowWidth += cellAttributes.colspan;
        table.widest = std::max(table.widest, table.rowWidth);
        table.spanningRows += cellAttributes.rowspan > 1 ? cellAttributes.colspan : 0;
    }

    void closeElements()
    {
        while (!open.isEmpty())
            written.html += "</" + open.takeLast() + '>';
    }

    void openRow(Table &table, const QString &attributes)
    {
        written.html += "<tr" + attributes + '>';
        table.place = Place::InRow;
        ++table.rows;
        table.rowWidth = 0;
    }

    void closeCell(Table &table)
    {
        if (table.place != Place::InCell)
            return;
        closeElements();
        written.html += "</" + table.cell + '>';
        table.place = Place::InRow;
    }

    void closeRow(Table &table)
    {
        closeCell(table);
        if (table.place != Place::InRow)
            return;
        written.html += "</tr>";
        table.place = Place::InTable;
    }

    /// A table has a row and a column even when it lists none. Laying out a cell takes twice as long for each table
    /// around its own, so that it counts as many cells.
    void closeTable()
    {
        Table &table = openTables.last();
        closeRow(table);
        written.html += "</table>";
        const qint64 cells = std::max<qint64>(table.rows, 1) * std::max<qint64>(table.widest + table.spanningRows, 1);
        written.tableCells += cells << std::min(int(openTables.size()) - 1, 20);
        openTables.removeLast();
    }

    MarkupReader reader;
    const Tables tables;
    BoundedMarkup written;
    TextBounds text;
    QVector<Table> openTables;
    QStringList open; ///< the elements opened since the last tag of a table, and not closed
};

} // namespace

QStringList notesToShow(const QStringList &notes)
{
    QStringList shown;
    int room = notesLayoutLimit;
    for (const QString &note : notes) {
        if (shown.size() == shownNotesLimit)
            return shown << QString::fromUtf8(cutMark);
        const bool markup = Qt::mightBeRichText(note);
        const int weight = markup ? markupWeight : 1;
        if (note.size() * weight <= room) {
            shown << note;
            room -= int(note.size()) * weight;
            continue;
        }
        QString part = note.left(room / weight);
        // Never half of a character that takes two code units, nor of a tag.
        if (!part.isEmpty() && part.at(part.size() - 1).isHighSurrogate())
            part.chop(1);
        if (markup && part.lastIndexOf('<') > part.lastIndexOf('>'))
            part.truncate(part.lastIndexOf('<'));
        return shown << part + QString::fromUtf8(cutMark);
    }
    return shown;
}

QString boundedText(const QString &text)
{
    QString bounded;
    TextBounds bounds(bounded, QChar(QChar::LineSeparator));
    for (int position = 0; position < text.size();) {
        const auto [character, next] = characterAt(text, position);
        bounds.add(character);
        position = next;
    }
    return bounded;
}

BoundedMarkup boundedMarkup(const QString &markup, Tables tables)
{
    return MarkupWriter(markup, tables).write();
}
