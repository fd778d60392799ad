// Lenient readers of XML attribute text. Every content reader turns its
// attributes into values through these, so a missing or malformed attribute
// falls back to the reader's default instead of failing the load. They never
// raise. The matching writers give the forms the readers accept.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// A colour as content stores it: 0x00BBGGRR, or a system colour with the top
// bit set (0x80000000 | index), or one of the two special values below.
using QMXColor = std::uint32_t;
constexpr QMXColor clNone = 0x1FFFFFFF;
constexpr QMXColor clDefault = 0x20000000;
constexpr QMXColor clSystemColor = 0x80000000;
constexpr QMXColor RGBColor(int r, int g, int b) { return QMXColor(r & 0xFF) | (QMXColor(g & 0xFF) << 8) | (QMXColor(b & 0xFF) << 16); }
constexpr QMXColor clBlack = 0x000000, clSilver = 0xC0C0C0, clRed = 0x0000FF, clWhite = 0xFFFFFF;

bool AttrToBool(const QString &text, bool defaultValue);
// Whether the text, blanks around it aside, is a yes/no word: 1 or 0,
// yes/no, true/false, on/off, without regard to case (AttrToBool reads
// any other as no).
bool IsAttrBoolWord(QStringView text);
std::int32_t AttrToInt(const QString &text, std::int32_t defaultValue);
double AttrToFloat(const QString &text, double defaultValue);
std::int32_t AttrToPercent(const QString &text, std::int32_t defaultValue);
int AttrToEnum(const QString &text, const QStringList &names, int defaultIndex);
QString AttrToStr(const QString &text, const QString &defaultValue);
QMXColor AttrToColor(const QString &text, QMXColor defaultValue);

// The figure classes and the named-object reader use these names; they are
// the same parsers.
inline bool ElemAttrToBool(const QString &t, bool d) { return AttrToBool(t, d); }
inline std::int32_t ElemAttrToInt(const QString &t, std::int32_t d) { return AttrToInt(t, d); }
inline double ElemAttrToFloat(const QString &t, double d) { return AttrToFloat(t, d); }
inline QMXColor ElemAttrToColor(const QString &t, QMXColor d) { return AttrToColor(t, d); }
inline int ElemAttrToEnum(const QString &t, const QStringList &n, int d) { return AttrToEnum(t, n, d); }
inline QString ElemAttrToStr(const QString &t, const QString &d) { return AttrToStr(t, d); }

// Integer conversion as the parsers use it: optional leading blanks, an
// optional sign, decimal digits or "$" and hexadecimal digits, nothing after.
std::optional<std::int32_t> ParseAttrInteger(const QString &text);
// Real conversion: blanks around, "." as decimal separator, an optional
// exponent; no thousands separators, no "inf" or "nan".
std::optional<double> ParseAttrFloat(const QString &text);
// Colour from an identifier of the colour table ("clRed", "clWindow") or an
// integer; nothing on failure.
std::optional<QMXColor> ParseAttrColor(const QString &text);

// Writers.
inline QString BoolToAttr(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
QString FloatToAttr(double value); // general form, up to 15 significant digits
QString ColorToAttr(QMXColor color); // identifier when it has one, else "$" and 8 hex digits
