#pragma once

#include "services/release_notes_reader.h"

// What of the markup of release notes a booth shows: the tags, attributes and styles that it keeps.
namespace release_notes {

enum class TagRole {
    Kept,      ///< emphasis, paragraphs and headings, lists
    Table,     ///< a table, its rows and cells
    TablePart, ///< a part that groups rows, left out with its tags alone
    Hidden,    ///< left out with its content, as the layout hides it
    Dropped,   ///< left out with its tags alone
};

/// Of a tag's name in lower case.
TagRole roleOf(const QString &kind);

/// An element that has no content.
bool isEmptyElement(const QString &kind);

/// An element that the layout moves up to a parent of its kind, wherever that is.
bool isPlacedElement(const QString &kind);

/// The widest span of a cell.
inline constexpr int maxSpan = 20480;

struct KeptAttributes
{
    QString text; ///< as written after the tag's name
    qint64 colspan = 1;
    qint64 rowspan = 1;
};

/// Of the attributes, those that a note may need, each written in one form.
KeptAttributes keptAttributes(const QString &kind, const QVector<Attribute> &attributes);

} // namespace release_notes
