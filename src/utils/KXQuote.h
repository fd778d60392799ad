// Quoting outside text in a message.
#pragma once

#include <QString>

// The text as a message quotes it: whole when it has at most `limit`
// characters, else its first `limit` characters and "…". A message about a
// bad input of any size then costs what one about a short input does.
inline constexpr qsizetype kQuotedTextLimit = 300;

inline QString QuotedHead(const QString &text, qsizetype limit = kQuotedTextLimit)
{
    if (text.size() <= limit)
        return text;
    qsizetype n = limit < 0 ? 0 : limit;
    // A surrogate pair is not cut in two.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n) + QChar(u'\u2026');
}
