// What a key's text types: a key sends one character, which may be one
// outside the basic plane (an emoji, a mathematical letter) sent as two
// code units.
#pragma once

#include <QChar>
#include <QStringView>

namespace keytext {

// The first character of text, a surrogate pair read as one; a lone
// surrogate is itself (not printable).
inline char32_t firstCharacter(QStringView text)
{
    if (text.isEmpty())
        return 0;
    if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return text[0].unicode();
}

// Whether the key's text starts with a printable character: text to type.
inline bool typesText(QStringView text) { return !text.isEmpty() && QChar::isPrint(firstCharacter(text)); }

} // namespace keytext
