#include "services/release_notes_allowlist.h"

#include <QMap>
#include <QStringList>

#include <algorithm>

namespace release_notes {

namespace {

/// A colour by its name or as "#rgb" or "#rrggbb".
bool isColour(const QString &value)
{
    if (value.startsWith('#'))
        return (value.size() == 4 || value.size() == 7) && std::all_of(value.begin() + 1, value.end(), isHexadecimal);
    return !value.isEmpty() && value.size() <= 20 && std::all_of(value.begin(), value.end(), isAsciiLetter);
}

bool isSmallMargin(const QString &value)
{
    const QStringRef number = value.endsWith("px") ? value.leftRef(value.size() - 2) : value.midRef(0);
    return !number.isEmpty() && number.size() <= 2 && std::all_of(number.begin(), number.end(), isAsciiDigit);
}

bool isListStyle(const QString &value)
{
    return QStringList({"1", "a", "A", "i", "I"}).contains(value)
           || QStringList({"disc", "circle", "square", "none"}).contains(value.toLower());
}

/// An attribute that is a word of a few, or a colour.
bool isKeptWord(const QString &kind, const QString &key, const QString &value)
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

/// Of a style, the declarations of emphasis, whose values are words and colours, and the margins of paragraphs, in
/// pixels of two digits at most, with which editors set paragraphs, cells and lists apart.
QString keptStyle(const QString &style)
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
        const bool keptValue =
            words.value(property).contains(value)
            || ((property == "color" || property == "background-color") && isColour(value))
            || (margins.contains(property) && isSmallMargin(value))
            || (property == "text-decoration" && parts.size() <= lines.size()
                && std::all_of(parts.begin(), parts.end(), [](const QString &part) { return lines.contains(part); }));
        if (colon > 0 && keptValue)
            kept << property + ':' + value;
    }
    return kept.join("; ");
}

/// Within quotes: every entity that it had, and nothing that could end it.
QString escapedValue(const QString &value)
{
    QString escaped;
    for (int position = 0; position < value.size(); ++position) {
        const QChar character = value.at(position);
        if (character == '"')
            escaped += "&quot;";
        else if (character == '<')
            escaped += "&lt;";
        else if (character == '&' && entityLength(value, position) == 0)
            escaped += "&amp;";
        else
            escaped += character;
    }
    return escaped;
}

} // namespace

// What release notes are made of: emphasis, paragraphs and headings, lists and tables. Of the rest that the layout
// knows, none is needed, and the contents of the elements that it hides are left out with them.
TagRole roleOf(const QString &kind)
{
    static const QStringList tableParts = {"thead", "tbody", "tfoot", "caption"};
    static const QStringList tableTags = {"table", "tr", "td", "th"};
    static const QStringList keptTags = {"a",      "b",   "strong", "i",  "em",   "u",    "s",  "sub", "sup",
                                         "small",  "big", "code",   "tt", "span", "font", "p",  "div", "br",
                                         "hr",     "h1",  "h2",     "h3", "h4",   "h5",   "h6", "pre", "blockquote",
                                         "center", "ul",  "ol",     "li", "dl",   "dt",   "dd"};
    static const QStringList hiddenTags = {"head", "title", "style", "script"};
    if (hiddenTags.contains(kind))
        return TagRole::Hidden;
    if (tableParts.contains(kind))
        return TagRole::TablePart;
    if (tableTags.contains(kind))
        return TagRole::Table;
    return keptTags.contains(kind) ? TagRole::Kept : TagRole::Dropped;
}

bool isEmptyElement(const QString &kind)
{
    return kind == "br" || kind == "hr";
}

bool isPlacedElement(const QString &kind)
{
    return kind == "dd" || kind == "dt";
}

// No length is among them: the layout loops for good on some of them, near 2^25 pixels, wherever they come from (a
// cell's padding or spacing, a margin, a line's height, the size of a font), and others make letters vanish.
KeptAttributes keptAttributes(const QString &kind, const QVector<Attribute> &attributes)
{
    const bool cell = kind == "td" || kind == "th";
    KeptAttributes result;
    for (const Attribute &attribute : attributes) {
        const QString key = attribute.name.toLower();
        const QString value = attribute.value.value_or(QString()).trimmed();
        const auto keep = [&](const QString &kept) { result.text += QString(" %1=\"%2\"").arg(key, kept); };
        if (cell && (key == "colspan" || key == "rowspan")) {
            // A span is a number or nothing: the layout would read an entity in it as a digit.
            if (value.isEmpty() || value.size() > 5 || !std::all_of(value.begin(), value.end(), isAsciiDigit))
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

} // namespace release_notes
