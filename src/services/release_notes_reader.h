#pragma once

#include <QString>
#include <QVector>

#include <optional>

// Markup of the release notes read as tags, entities and text in their plainest forms.
namespace release_notes {

bool isAsciiLetter(QChar character);
bool isAsciiDigit(QChar character);
bool isHexadecimal(QChar character);

/// The length of the entity that begins at `position`, by name, as "&amp;", or by number, as "&#8212;" or
/// "&#x2014;"; 0 where none begins.
int entityLength(const QString &text, int position);

struct Attribute
{
    QString name;
    std::optional<QString> value; ///< none when bare
};

/// `<name attribute="value" bare>`, `<name/>` or `</name>`.
struct Tag
{
    QString name;
    bool closing = false;
    bool selfClosing = false;
    QVector<Attribute> attributes;
};

struct Piece
{
    enum class Kind { Character, Markup, Tag };

    Kind kind = Kind::Character;
    char32_t character = 0; ///< of a character
    QString markup = {};    ///< of markup that the layout shows as one character
    Tag tag = {};
};

class MarkupReader
{
public:
    explicit MarkupReader(const QString &markup) : in(markup) {}

    bool atEnd() const { return position >= in.size(); }

    /// The next piece; none for what the layout passes over: comments, declarations and entities of no character.
    /// What is not a well-formed tag or entity is text.
    std::optional<Piece> next();

    /// Up to the closing tag of the element `kind`.
    void skipContentOf(const QString &kind);

private:
    bool at(QChar character) const { return position < in.size() && in.at(position) == character; }
    void skipComment();
    void skipDeclaration();
    std::optional<Piece> readEntity();
    QString readName();
    void skipSpace();
    std::optional<QString> readValue();
    std::optional<Tag> readTag();

    const QString &in;
    int position = 0;
};

} // namespace release_notes
