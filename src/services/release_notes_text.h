#pragma once

#include <QString>

#include <utility>

// Text of the release notes a character at a time, as the layout meets it.
namespace release_notes {

bool isBlank(char32_t character);

/// The character at `position`, and where the next one begins.
std::pair<char32_t, int> characterAt(const QString &text, int position);

/// Writes text a character at a time, within the bounds of the layout, ending a line with `lineBreak` where a stretch
/// without a blank has to end. A stretch ends only at blanks between two characters of the same text: the layout
/// drops those next to a tag at the start or the end of a block, and its blocks are not always where the tags say.
class TextBounds
{
public:
    TextBounds(QString &out, QString lineBreak) : out(out), lineBreak(std::move(lineBreak)) {}

    void add(char32_t character);
    /// Markup that the layout shows as one character, such as an entity.
    void addBase(const QString &markup);
    /// A tag, which the layout shows as no character.
    void passTag() { since = Since::Start; }
    void addLineBreak();

private:
    enum class Since { Start, Base, BlankAfterBase };

    void passBase();

    QString &out;
    const QString lineBreak;
    int attached = 0;
    int stretch = 0;
    Since since = Since::Start;
};

} // namespace release_notes
