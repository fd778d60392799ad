// ASCII case folding, as tags, attribute words and command names written
// in ASCII are compared: the letters A to Z fold to a to z and every other
// character stays as it is. One place for the rule, so every comparison
// that folds in place agrees with the others.
#pragma once

#include <QtGlobal>

namespace ascii {

// The character with an ASCII capital folded to its small letter.
constexpr char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

// Whether the `size` characters that `at(k)` reads spell `word` (ASCII,
// ending with a zero byte), their letters folded.
template <class At> constexpr bool spells(qsizetype size, At at, const char *word)
{
    qsizetype k = 0;
    for (; k < size && word[k]; ++k)
        if (lower(at(k)) != lower(char16_t(static_cast<unsigned char>(word[k]))))
            return false;
    return k == size && !word[k];
}

// Whether two texts ending with a zero byte are equal, their ASCII letters
// folded (bytes outside ASCII compared as they are).
constexpr bool sameIgnoringCase(const char *a, const char *b)
{
    for (;; ++a, ++b) {
        const char16_t x = lower(static_cast<unsigned char>(*a)), y = lower(static_cast<unsigned char>(*b));
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

} // namespace ascii
