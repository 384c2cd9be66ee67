#pragma once

#include <QStringList>

// What the update dialog lays out of the release notes, which come from the network. A long run of letters takes time
// that grows with its length, markup more, and each paragraph costs besides. A character of markup counts five times.
inline constexpr int notesLayoutLimit = 20000;
inline constexpr int markupWeight = 5;
inline constexpr int shownNotesLimit = 100;

/// Marks notes that were cut short.
inline constexpr char cutMark[] = "…";

/// The notes that fit those bounds, in order. A note that reaches the character bound is cut there (markup before a
/// tag that it would split) and ends in the cut mark; when notes are left out after the last one shown, the cut mark
/// follows as a note of its own.
QStringList notesToShow(const QStringList &notes);

// How each of those notes is laid out. Within that length, what costs the layout most is a few shapes of text: a
// character that carries thousands of others (combining marks and the like), a long stretch without a blank, whose
// every line the layout scans to its end when it finds no place to break it, and tables, of which markup of a few
// hundred characters can ask for a hundred thousand cells. A place where a line may break does not do: the layout
// takes or leaves it by the rules of each script, and in some it leaves it. So a character carries at most
// `attachedLimit` others, a stretch without a blank ends its line every `stretchLimit` characters, and the tables of
// all notes together have at most `tableCellLimit` cells, a cell inside another table counting twice for each. With
// these, no note takes more than about a fifth of a second.
inline constexpr int attachedLimit = 30;
inline constexpr int stretchLimit = 200;
inline constexpr qint64 tableCellLimit = 2000;

/// Plain text as it is laid out, within the bounds above, its lines ended by line separators.
QString boundedText(const QString &text);

enum class Tables { Kept, AsText };

struct BoundedMarkup
{
    QString html;
    /// No fewer than its tables have, a table counting its rows times its widest row, and twice that for each table
    /// around it.
    qint64 tableCells = 0;
};

/// Markup written again from the tags and the text that it is read as, so that the layout reads nothing else: what
/// is not a well-formed tag or entity is shown as text, and its text is bounded as plain text is. Of the tags, those
/// of emphasis, paragraphs, lists and tables stay, with attributes and styles that set no length. Its tables are
/// written in the structure that the layout builds, so that they have no more cells than counted; with `AsText`
/// they become lines of their cells.
BoundedMarkup boundedMarkup(const QString &markup, Tables tables);
