#pragma once

#include <QString>

#include <utility>

// Text of the release notes a character at a time, as the layout meets it.
namespace release_notes {

bool isBlank(char32_t character);

/// The character at `position`, and where the next one begins.
std::pair<char32_t, int> characterAt(const QString &text, int position);

/// Writes text a character at a time, within the bounds of the layout.
class TextBounds
{
public:
    explicit TextBounds(QString &out) : out(out) {}

    void add(char32_t character);
    /// Markup that the layout shows as one character, such as an entity.
    void addBase(const QString &markup);
    void addLineBreak();

private:
    void passBase();

    QString &out;
    int attached = 0;
    int stretch = 0;
};

} // namespace release_notes
