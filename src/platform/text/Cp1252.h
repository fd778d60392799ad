// Windows-1252 single-byte text, which stored content and the equation
// language speak in places (currency characters 0x80, 0xA3, 0xA5, symbol
// codes). One table maps it to Unicode and back.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace Cp1252 {

// The Unicode character of one byte. Bytes undefined in the code page
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
QChar toUnicode(unsigned char byte);
QString toUnicode(const QByteArray &bytes);

// The byte of one character, or -1 when the code page has none.
int fromUnicode(QChar ch);
// Characters outside the code page become `replacement`.
QByteArray fromUnicode(const QString &text, char replacement = '?');

// XML text with each character reference to a C1 control (&#128; to &#159;,
// decimal or hexadecimal) turned into a reference to the Windows-1252
// character of that byte (&#146; becomes &#8217;, a closing quote), as web
// pages read them. Other bytes stay as they are, whatever the encoding.
QByteArray controlReferencesAsCharacters(const QByteArray &xml);

} // namespace Cp1252
