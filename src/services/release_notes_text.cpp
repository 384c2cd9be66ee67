#include "services/release_notes_text.h"

#include "services/release_notes.h"

namespace release_notes {

namespace {

bool attaches(char32_t character)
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

} // namespace

bool isBlank(char32_t character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\f';
}

std::pair<char32_t, int> characterAt(const QString &text, int position)
{
    const QChar first = text.at(position);
    if (first.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(first, text.at(position + 1)), position + 2};
    return {first.unicode(), position + 1};
}

void TextBounds::add(char32_t character)
{
    if (attaches(character)) {
        if (since == Since::BlankAfterBase)
            since = Since::Start;
        if (++attached > attachedLimit)
            return;
    } else if (isBlank(character)) {
        attached = 0;
        if (since == Since::Base)
            since = Since::BlankAfterBase;
    } else {
        passBase();
    }
    out += QString::fromUcs4(&character, 1);
}

void TextBounds::addBase(const QString &markup)
{
    passBase();
    out += markup;
}

void TextBounds::addLineBreak()
{
    out += lineBreak;
    attached = 0;
    stretch = 0;
    since = Since::Start;
}

void TextBounds::passBase()
{
    attached = 0;
    if (since == Since::BlankAfterBase)
        stretch = 0;
    since = Since::Base;
    if (++stretch > stretchLimit) {
        addLineBreak();
        stretch = 1;
        since = Since::Base;
    }
}

} // namespace release_notes
