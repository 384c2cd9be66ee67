#include "services/release_notes_reader.h"

#include "services/release_notes_text.h"

namespace release_notes {

namespace {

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

Entity entityAt(const QString &text, int position)
{
    int end = position + 1;
    const bool numbered = end < text.size() && text.at(end) == '#';
    const bool hexadecimal = numbered && end + 1 < text.size() && QStringView(u"xX").contains(text.at(end + 1));
    end += numbered ? (hexadecimal ? 2 : 1) : 0;
    const int first = end;
    const auto fits = [&](QChar character) {
        if (numbered)
            return hexadecimal ? isHexadecimal(character) : isAsciiDigit(character);
        return isAsciiLetter(character) || (end > first && isAsciiDigit(character));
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

Piece markupPiece(const QString &markup)
{
    return {Piece::Kind::Markup, 0, markup};
}

} // namespace

bool isAsciiLetter(QChar character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

bool isAsciiDigit(QChar character)
{
    return character >= '0' && character <= '9';
}

bool isHexadecimal(QChar character)
{
    return isAsciiDigit(character) || (character >= 'a' && character <= 'f') || (character >= 'A' && character <= 'F');
}

int entityLength(const QString &text, int position)
{
    return entityAt(text, position).length;
}

std::optional<Piece> MarkupReader::next()
{
    if (in.midRef(position, 4) == QLatin1String("<!--")) {
        skipComment();
        return std::nullopt;
    }
    if (in.midRef(position, 2) == QLatin1String("<!") || in.midRef(position, 2) == QLatin1String("<?")) {
        skipDeclaration();
        return std::nullopt;
    }
    if (at('&'))
        return readEntity();
    if (at('<')) {
        if (std::optional<Tag> tag = readTag())
            return Piece{Piece::Kind::Tag, 0, {}, std::move(*tag)};
        ++position;
        return markupPiece("&lt;");
    }
    const auto [character, next] = characterAt(in, position);
    position = next;
    return Piece{Piece::Kind::Character, character};
}

void MarkupReader::skipContentOf(const QString &kind)
{
    const int end = in.indexOf("</" + kind, position, Qt::CaseInsensitive);
    position = end < 0 ? int(in.size()) : end;
}

void MarkupReader::skipComment()
{
    const int end = in.indexOf("-->", position + 4);
    position = end < 0 ? int(in.size()) : end + 3;
}

/// A document type or an instruction, as editors write before their markup.
void MarkupReader::skipDeclaration()
{
    const int end = in.indexOf('>', position);
    position = end < 0 ? int(in.size()) : end + 1;
}

/// An entity by name passes as it stands, but for those of characters that attach; one by number, and those, are
/// read as their characters, which are then bounded.
std::optional<Piece> MarkupReader::readEntity()
{
    const Entity entity = entityAt(in, position);
    if (entity.length == 0) {
        ++position;
        return markupPiece("&amp;");
    }
    const QString source = in.mid(position, entity.length);
    position += entity.length;
    if (!source.startsWith("&#") && entity.character == 0)
        return markupPiece(source);
    if (entity.character == '<' || entity.character == '&')
        return markupPiece(entity.character == '<' ? "&lt;" : "&amp;");
    if (entity.character != 0 && entity.character <= QChar::LastValidCodePoint && !QChar::isSurrogate(entity.character))
        return Piece{Piece::Kind::Character, entity.character};
    return std::nullopt;
}

QString MarkupReader::readName()
{
    const int first = position;
    while (
        position < in.size()
        && (isAsciiLetter(in.at(position))
            || (position > first && (isAsciiDigit(in.at(position)) || QStringView(u"-_:").contains(in.at(position))))))
        ++position;
    return in.mid(first, position - first);
}

void MarkupReader::skipSpace()
{
    while (position < in.size() && isBlank(in.at(position).unicode()))
        ++position;
}

std::optional<QString> MarkupReader::readValue()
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

/// Leaves the position where it was when no tag begins there.
std::optional<Tag> MarkupReader::readTag()
{
    const int start = position++;
    Tag tag;
    tag.closing = at('/');
    position += tag.closing ? 1 : 0;
    tag.name = readName();
    while (!tag.name.isEmpty()) {
        const int before = position;
        skipSpace();
        if (at('>') || (!tag.closing && in.midRef(position, 2) == QLatin1String("/>"))) {
            tag.selfClosing = at('/');
            position += tag.selfClosing ? 2 : 1;
            return tag;
        }
        if (tag.closing || position == before)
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
        tag.attributes << attribute;
    }
    position = start;
    return std::nullopt;
}

} // namespace release_notes
