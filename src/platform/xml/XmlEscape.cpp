/*
 * Walks the text once, appending each character as itself or as the reference that referenceFor
 * picks.
 */
#include "platform/xml/XmlEscape.h"

namespace xml {

void appendEscaped(QString &out, QStringView text, Escape escape)
{
    for (const QChar c : text) {
        const QLatin1String reference = referenceFor(c.unicode(), escape);
        if (reference.isEmpty())
            out += c;
        else
            out += reference;
    }
}

} // namespace xml
