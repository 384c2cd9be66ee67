#include "services/release_notes.h"

#include <QMap>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace {

bool isBlank(char32_t character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\f';
}

/// Writes text a character at a time, within the bounds of the layout.
class TextBounds
{
public:
    explicit TextBounds(QString &out) : out(out) {}

    void add(char32_t character)
    {
        if (attaches(character)) {
            if (++attached > attachedLimit)
                return;
        } else if (isBlank(character)) {
            attached = 0;
            stretch = 0;
        } else {
            passBase();
        }
        out += QString::fromUcs4(&character, 1);
    }

    /// Markup that the layout shows as one character, such as an entity.
    void addBase(const QString &markup)
    {
        passBase();
        out += markup;
    }

    void addLineBreak()
    {
        out += "<br>";
        attached = 0;
        stretch = 0;
    }

private:
    static bool attaches(char32_t character)
    {
        switch (QChar::category(character)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
            return true;
        default:
            return false;
        }
    }

    void passBase()
    {
        attached = 0;
        if (++stretch > stretchLimit) {
            out += lineBreakChance;
            stretch = 1;
        }
    }

    QString &out;
    int attached = 0;
    int stretch = 0;
};

/// The character at `position`, and where the next one begins.
std::pair<char32_t, int> characterAt(const QString &text, int position)
{
    const QChar first = text.at(position);
    if (first.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(first, text.at(position + 1)), position + 2};
    return {first.unicode(), position + 1};
}

bool isLetter(QChar character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

bool isDigit(QChar character)
{
    return character >= '0' && character <= '9';
}

bool isHexadecimal(QChar character)
{
    return isDigit(character) || (character >= 'a' && character <= 'f') || (character >= 'A' && character <= 'F');
}

struct Entity
{
    int length = 0;         ///< 0 where none begins
    char32_t character = 0; ///< of one by number, or by the name of a character that attaches
};

/// The entities by name whose characters attach to the one before, as combining marks do.
char32_t attachingEntity(const QStringRef &name)
{
    static const std::pair<const char *, char32_t> attaching[] = {
        {"shy", 0x00AD}, {"zwnj", 0x200C}, {"zwj", 0x200D}, {"lrm", 0x200E}, {"rlm", 0x200F}};
    for (const auto &[entity, character] : attaching) {
        if (name == QLatin1String(entity))
            return character;
    }
    return 0;
}

/// An entity by name, as "&amp;", or by number, as "&#8212;" or "&#x2014;".
Entity entityAt(const QString &text, int position)
{
    int end = position + 1;
    const bool numbered = end < text.size() && text.at(end) == '#';
    const bool hexadecimal = numbered && end + 1 < text.size() && QStringView(u"xX").contains(text.at(end + 1));
    end += numbered ? (hexadecimal ? 2 : 1) : 0;
    const int first = end;
    const auto fits = [&](QChar character) {
        if (numbered)
            return hexadecimal ? isHexadecimal(character) : isDigit(character);
        return isLetter(character) || (end > first && isDigit(character));
    };
    while (end < text.size() && end - first < 8 && fits(text.at(end)))
        ++end;
    if (end == first || end >= text.size() || text.at(end) != ';')
        return {};
    const QStringRef name = text.midRef(first, end - first);
    if (!numbered)
        return {end + 1 - position, attachingEntity(name)};
    return {end + 1 - position, name.toUInt(nullptr, hexadecimal ? 16 : 10)};
}

/// Reads markup as tags, entities and text in their plainest forms, and writes them again in one form.
class MarkupWriter
{
public:
    MarkupWriter(const QString &markup, Tables tables) : in(markup), tables(tables), text(written.html) {}

    BoundedMarkup write()
    {
        while (position < in.size()) {
            if (in.midRef(position, 4) == QLatin1String("<!--"))
                skipComment();
            else if (in.midRef(position, 2) == QLatin1String("<!") || in.midRef(position, 2) == QLatin1String("<?"))
                skipDeclaration();
            else if (!at('<'))
                writeCharacter();
            else if (!readTag())
                writeLessThan();
        }
        while (!openTables.isEmpty())
            closeTable();
        return written;
    }

private:
    struct Attribute
    {
        QString name;
        std::optional<QString> value; ///< none when bare
    };

    void writeLessThan()
    {
        ++position;
        if (!betweenCells())
            text.addBase("&lt;");
    }

    bool at(QChar character) const { return position < in.size() && in.at(position) == character; }

    void skipComment()
    {
        const int end = in.indexOf("-->", position + 4);
        position = end < 0 ? int(in.size()) : end + 3;
    }

    /// A document type or an instruction, as editors write before their markup.
    void skipDeclaration()
    {
        const int end = in.indexOf('>', position);
        position = end < 0 ? int(in.size()) : end + 1;
    }

    /// An entity by name passes as it stands, but for those of characters that attach; one by number, and those, are
    /// written as their characters, which are then bounded.
    void writeCharacter()
    {
        if (!at('&')) {
            const auto [character, next] = characterAt(in, position);
            position = next;
            if (!betweenCells())
                text.add(character);
            return;
        }
        const Entity entity = entityAt(in, position);
        if (entity.length == 0) {
            ++position;
            if (!betweenCells())
                text.addBase("&amp;");
            return;
        }
        const QString source = in.mid(position, entity.length);
        position += entity.length;
        if (betweenCells())
            return;
        if (!source.startsWith("&#") && entity.character == 0)
            return text.addBase(source);
        if (entity.character == '<' || entity.character == '&')
            return text.addBase(entity.character == '<' ? "&lt;" : "&amp;");
        if (entity.character != 0 && entity.character <= QChar::LastValidCodePoint
            && !QChar::isSurrogate(entity.character))
            text.add(entity.character);
    }

    QString readName()
    {
        const int first = position;
        while (
            position < in.size()
            && (isLetter(in.at(position))
                || (position > first && (isDigit(in.at(position)) || QStringView(u"-_:").contains(in.at(position))))))
            ++position;
        return in.mid(first, position - first);
    }

    void skipSpace()
    {
        while (position < in.size() && isBlank(in.at(position).unicode()))
            ++position;
    }

    std::optional<QString> readValue()
    {
        if (at('"') || at('\'')) {
            const int end = in.indexOf(in.at(position), position + 1);
            if (end < 0)
                return std::nullopt;
            const QString value = in.mid(position + 1, end - position - 1);
            position = end + 1;
            return value;
        }
        const int first = position;
        while (position < in.size() && !isBlank(in.at(position).unicode())
               && !QStringView(u"\"'=<>`").contains(in.at(position)))
            ++position;
        if (position == first)
            return std::nullopt;
        return in.mid(first, position - first);
    }

    /// A tag as `<name attribute="value" bare>`, `<name/>` or `</name>`; anything else is text.
    bool readTag()
    {
        const int start = position++;
        const bool closing = at('/');
        position += closing ? 1 : 0;
        const QString name = readName();
        QVector<Attribute> attributes;
        while (!name.isEmpty()) {
            const int before = position;
            skipSpace();
            if (at('>') || (!closing && in.midRef(position, 2) == QLatin1String("/>"))) {
                const bool selfClosing = at('/');
                position += selfClosing ? 2 : 1;
                writeTag(name, closing, selfClosing, attributes);
                return true;
            }
            if (closing || position == before)
                break;
            Attribute attribute{readName(), std::nullopt};
            const int afterName = position;
            skipSpace();
            if (at('=')) {
                ++position;
                skipSpace();
                attribute.value = readValue();
                if (!attribute.value)
                    break;
            } else {
                position = afterName;
            }
            if (attribute.name.isEmpty())
                break;
            attributes << attribute;
        }
        position = start;
        return false;
    }

    // What release notes are made of: emphasis, paragraphs and headings, lists and tables. Of the rest that the layout
    // knows, none is needed, and the contents of the elements that it hides are left out with them.
    void writeTag(const QString &name, bool closing, bool selfClosing, const QVector<Attribute> &attributes)
    {
        static const QStringList tableParts = {"thead", "tbody", "tfoot", "caption"};
        static const QStringList tableTags = {"table", "tr", "td", "th"};
        static const QStringList keptTags = {"a",      "b",   "strong", "i",  "em",   "u",    "s",  "sub", "sup",
                                             "small",  "big", "code",   "tt", "span", "font", "p",  "div", "br",
                                             "hr",     "h1",  "h2",     "h3", "h4",   "h5",   "h6", "pre", "blockquote",
                                             "center", "ul",  "ol",     "li", "dl",   "dt",   "dd"};
        static const QStringList hiddenTags = {"head", "title", "style", "script"};
        // Elements that the layout moves up to a parent of their kind, wherever that is.
        static const QStringList placedTags = {"dd", "dt"};
        static const QStringList emptyTags = {"br", "hr"};
        const QString kind = name.toLower();
        if (hiddenTags.contains(kind))
            return closing || selfClosing ? void() : skipContent(kind);
        if (tableParts.contains(kind))
            return;
        if (tableTags.contains(kind)) {
            if (tables == Tables::AsText)
                return writeTableAsText(kind, closing);
            writeTableTag(kind, closing, attributes);
            if (selfClosing && !closing)
                writeTableTag(kind, true, {});
            return;
        }
        if (!keptTags.contains(kind) || betweenCells() || (!openTables.isEmpty() && placedTags.contains(kind)))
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
        written.html += '<' + kind + writtenAttributes(kind, attributes).text;
        if (emptyTags.contains(kind)) {
            written.html += selfClosing ? "/>" : ">";
        } else if (selfClosing) {
            written.html += "></" + kind + '>';
        } else {
            written.html += '>';
            open << kind;
        }
    }

    /// Up to the element's closing tag.
    void skipContent(const QString &kind)
    {
        const int end = in.indexOf("</" + kind, position, Qt::CaseInsensitive);
        position = end < 0 ? int(in.size()) : end;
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
            written.html += "<table" + writtenAttributes(kind, attributes).text + '>';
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
                openRow(table, writtenAttributes(kind, attributes).text);
            return;
        }
        if (closing)
            return;
        if (table.place == Place::InTable)
            openRow(table, {});
        const Attributes cellAttributes = writtenAttributes(kind, attributes);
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

    struct Attributes
    {
        QString text;
        qint64 colspan = 1;
        qint64 rowspan = 1;
    };

    // Of the attributes, those that a note may need, each written in one form. No length is among them: the layout
    // loops for good on some of them, near 2^25 pixels, wherever they come from (a cell's padding or spacing, a
    // margin, a line's height, the size of a font), and others make letters vanish.
    static Attributes writtenAttributes(const QString &kind, const QVector<Attribute> &attributes)
    {
        const bool cell = kind == "td" || kind == "th";
        Attributes result;
        for (const Attribute &attribute : attributes) {
            const QString key = attribute.name.toLower();
            const QString value = attribute.value.value_or(QString()).trimmed();
            const auto keep = [&](const QString &kept) { result.text += QString(" %1=\"%2\"").arg(key, kept); };
            if (cell && (key == "colspan" || key == "rowspan")) {
                // A span is a number or nothing: the layout would read an entity in it as a digit.
                if (value.isEmpty() || value.size() > 5 || !std::all_of(value.begin(), value.end(), isDigit))
                    continue;
                const int span = std::clamp(value.toInt(), 1, maxSpan);
                qint64 &widest = key == "colspan" ? result.colspan : result.rowspan;
                widest = std::max(widest, qint64(span));
                keep(QString::number(span));
            } else if (key == "style") {
                if (const QString style = keptStyle(value); !style.isEmpty())
                    keep(style);
            } else if (isKeptWord(kind, key, value)) {
                keep(value.toLower());
            } else if (key == "border" && kind == "table") {
                // Whether the table has lines, not how thick they are.
                keep(value.toDouble() > 0 ? "1" : "0");
            } else if (key == "type" && (kind == "ol" || kind == "ul") && isListStyle(value)) {
                keep(value);
            } else if (key == "href" && kind == "a" && attribute.value) {
                keep(escapedValue(*attribute.value));
            }
        }
        return result;
    }

    /// An attribute that is a word of a few, or a colour.
    static bool isKeptWord(const QString &kind, const QString &key, const QString &value)
    {
        const bool cell = kind == "td" || kind == "th";
        const QString word = value.toLower();
        if (key == "align")
            return QStringList({"left", "right", "center", "justify"}).contains(word);
        if (key == "valign")
            return (cell || kind == "tr") && QStringList({"top", "middle", "bottom"}).contains(word);
        if (key == "bgcolor")
            return (cell || kind == "tr" || kind == "table") && isColour(value);
        return key == "color" && kind == "font" && isColour(value);
    }

    /// Of a style, the declarations of emphasis, whose values are words and colours, and the margins of paragraphs,
    /// in pixels of two digits at most, with which editors set paragraphs, cells and lists apart.
    static QString keptStyle(const QString &style)
    {
        static const QMap<QString, QStringList> words = {
            {"font-weight",
             {"normal", "bold", "bolder", "lighter", "100", "200", "300", "400", "500", "600", "700", "800", "900"}},
            {"font-style", {"normal", "italic", "oblique"}},
            {"vertical-align", {"baseline", "sub", "super"}},
            {"text-align", {"left", "right", "center", "justify"}},
        };
        static const QStringList margins = {"margin-top", "margin-bottom", "margin-left", "margin-right"};
        static const QStringList lines = {"none", "underline", "overline", "line-through"};
        QStringList kept;
        for (const QString &declaration : style.split(';')) {
            const int colon = int(declaration.indexOf(':'));
            const QString property = declaration.left(colon).trimmed().toLower();
            const QString value = declaration.mid(colon + 1).simplified().toLower();
            const QStringList parts = value.split(' ');
            const bool keptValue = words.value(property).contains(value)
                                   || ((property == "color" || property == "background-color") && isColour(value))
                                   || (margins.contains(property) && isSmallMargin(value))
                                   || (property == "text-decoration" && parts.size() <= lines.size()
                                       && std::all_of(parts.begin(), parts.end(),
                                                      [](const QString &part) { return lines.contains(part); }));
            if (colon > 0 && keptValue)
                kept << property + ':' + value;
        }
        return kept.join("; ");
    }

    /// A colour by its name or as "#rgb" or "#rrggbb".
    static bool isColour(const QString &value)
    {
        if (value.startsWith('#'))
            return (value.size() == 4 || value.size() == 7)
                   && std::all_of(value.begin() + 1, value.end(), isHexadecimal);
        return !value.isEmpty() && value.size() <= 20 && std::all_of(value.begin(), value.end(), isLetter);
    }

    static bool isSmallMargin(const QString &value)
    {
        const QStringRef number = value.endsWith("px") ? value.leftRef(value.size() - 2) : value.midRef(0);
        return !number.isEmpty() && number.size() <= 2 && std::all_of(number.begin(), number.end(), isDigit);
    }

    static bool isListStyle(const QString &value)
    {
        return QStringList({"1", "a", "A", "i", "I"}).contains(value)
               || QStringList({"disc", "circle", "square", "none"}).contains(value.toLower());
    }

    /// Within quotes: every entity that it had, and nothing that could end it.
    static QString escapedValue(const QString &value)
    {
        QString escaped;
        for (int position = 0; position < value.size(); ++position) {
            const QChar character = value.at(position);
            if (character == '"')
                escaped += "&quot;";
            else if (character == '<')
                escaped += "&lt;";
            else if (character == '&' && entityAt(value, position).length == 0)
                escaped += "&amp;";
            else
                escaped += character;
        }
        return escaped;
    }

    static constexpr int maxSpan = 20480;

    const QString &in;
    const Tables tables;
    BoundedMarkup written;
    TextBounds text;
    int position = 0;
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
    TextBounds bounds(bounded);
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
