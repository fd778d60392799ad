// The Symbol font's one-byte encoding mapped to Unicode. Symbol-font text is
// drawn through this table: the installed stand-in font has a Unicode
// character map, and when it is missing the same characters come from any
// font that has them.
#pragma once

#include <QChar>
#include <QString>

namespace SymbolEncoding {

// The Unicode character of a Symbol-font code; codes without a glyph give
// the code itself.
QChar toUnicode(unsigned char code);
QString toUnicode(const QString &codes);
// The Symbol-font code of a Unicode character, or -1.
int fromUnicode(QChar ch);

} // namespace SymbolEncoding
