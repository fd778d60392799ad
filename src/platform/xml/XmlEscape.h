// The characters a writer of XML replaces by references, in one table, so
// that every writer of the system's XML (the rich-text writers, the
// pretty-printer, the item writer) escapes alike and a reader gets back
// what was written.
#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

namespace xml {

struct Escape {
    // The double quote: escaped inside an attribute value (written between
    // double quotes), left as is in text.
    bool quotes = false;
    // Tabs and line ends as references: a parser turns them into spaces in
    // an attribute value, and the rich-text reader in an item's text.
    bool blanks = false;
};

// An attribute value, written between double quotes.
inline constexpr Escape kAttributeValue{true, true};

// The reference written for c, or an empty string where c stands as itself.
// Inline: writers call it on every character of a long text.
inline QLatin1String referenceFor(char32_t c, Escape escape)
{
    switch (c) {
    case '&': return QLatin1String("&amp;");
    case '<': return QLatin1String("&lt;");
    case '>': return QLatin1String("&gt;");
    case '"': return escape.quotes ? QLatin1String("&quot;") : QLatin1String();
    case '\t': return escape.blanks ? QLatin1String("&#9;") : QLatin1String();
    case '\n': return escape.blanks ? QLatin1String("&#10;") : QLatin1String();
    case '\r': return escape.blanks ? QLatin1String("&#13;") : QLatin1String();
    default: return QLatin1String();
    }
}

// Appends text to out, each character that wants a reference replaced by it.
void appendEscaped(QString &out, QStringView text, Escape escape);

} // namespace xml
