// Value forms of rich-text XML attributes: switches, integers, colours,
// character sets, hexadecimal byte data, and the error raised by the readers.
#pragma once

#include "platform/core/Exception.h"
#include "platform/richview/RVColor.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Raised by the rich-text XML reader: no root element, a colour or number
// that must be valid and is not, a class that is not registered, a picture
// file that cannot be read.
QB_DECLARE_EXCEPTION(ERichViewXMLError, QbException);

namespace rvxml {

// "1" and "0" change the switch; any other text leaves it. Returns whether it changed.
bool readSwitch(const QString &text, bool &value);
// Sets or clears mask in flags on "1" / "0".
void readFlag(const QString &text, unsigned &flags, unsigned mask);
inline QString switchText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Integer: optional leading blanks and sign, decimal digits or "$" (or "0x")
// and hexadecimal digits; nothing else. Empty on failure.
std::optional<int> parseInt(const QString &text);
// Keeps value when the text is no integer.
void readInt(const QString &text, int &value);
// A strict integer: a text that is no integer raises the conversion error.
int strictInt(const QString &text);

// Colour: a name of the colour table (any case) or an integer. Empty on failure.
std::optional<rv::Color> parseColor(const QString &text);
// Raises the conversion error for a text that is neither.
rv::Color readColor(const QString &text);
// The colour's name when it has one, else "$" and eight upper-case hex digits.
QString colorText(rv::Color c);

// Character-set names ("ANSI_CHARSET" 0 ...). Empty text / nothing when unknown.
QString charsetName(int charset);
std::optional<int> charsetFromName(const QString &name);

// Hexadecimal text, two upper-case digits per byte.
QString toHex(const QByteArray &bytes);
// Either case; odd length or a non-hex character gives nothing.
std::optional<QByteArray> fromHex(const QString &text);

// Index of word in words without regard to case, or -1.
int wordIndex(const QString &word, std::initializer_list<const char *> words);

// The conversion error of a text that is no valid value.
[[noreturn]] void throwConvertError(const QString &text);

} // namespace rvxml
