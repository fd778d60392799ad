// Number masks, currencies, the US format settings and small text helpers.
//
// Every number a problem shows or reads by its mask goes through
// `FormatNumberWithMaskInfo` and `ParseFormattedNumber`. A mask only sets
// counts and flags ("#" integer places, "." then "#" fixed and "-" optional
// decimal places, "," thousands, "E" exponent, "$" currency, "(" and ")"
// negatives in parentheses); the output is built from the number alone.
//
// All conversion here is locale-free: digits come from std::to_chars /
// std::from_chars, never from the process locale.
#pragma once

#include "utils/KXErrors.h"
#include "utils/KXNumberStyle.h"

#include <QDateTime>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

enum TCurrencyType { currDollar = 0, currPound = 1, currEuro = 2, currYen = 3 };

// The currency signs as Windows-1252 bytes: "$" 0x24, "£" 0xA3, "€" 0x80, "¥" 0xA5.
inline constexpr unsigned char CurrencySymbols[4] = {0x24, 0xA3, 0x80, 0xA5};
// The currency sign as a Unicode character.
QChar CurrencySymbol(TCurrencyType currency);

struct TNumberMaskInfo
{
    int Width = 0;         // mask length, less one for a "." without decimals; at least 1
    int IntDigits = 0;     // "#" before the first "." or "E"
    int Decimals = 0;      // "#" and "-" after the first "." (up to an "E")
    int FixedDecimals = 0; // "#" after the first "."; the "-" places are optional
    bool Thousands = false;
    bool Exponent = false;
    int ExpDigits = 0; // "#" after the first "E"
    bool Currency = false;
    bool Parens = false; // negatives written in parentheses
    bool Parsed = false;
    TKXNumberStyle Numbers;         // the separators written
};

void ParseNumberMask(const QString &mask, TNumberMaskInfo &info);
TNumberMaskInfo ParseNumberMask(const QString &mask);

QString FormatNumberByMask(const QString &mask, TCurrencyType currency, double value);
// Formats with mask information already parsed; callers set the number style.
QString FormatNumberWithMaskInfo(const TNumberMaskInfo &info, TCurrencyType currency, double value);

// Reads a number written by a mask: "$1,234.50", "(12)", "@CNUM{5}", "INF",
// "-INF". With `decimalComma` (the SI decimal comma in force) "," is the
// decimal point; `thousandsChar` is removed as well as blanks. Raises
// EConvertError for text that is no number.
double ParseFormattedNumber(const QString &text, TCurrencyType currency, bool decimalComma = false,
                            QChar thousandsChar = QChar(u','));

// The value moved away from zero by RoundingEpsilon of the value.
long double NudgeAwayFromZero(long double value);

// Steps of the formatter.
QString TrimOptionalDecimals(const QString &text, const TNumberMaskInfo &info);
QString FormatMaskExponent(const QString &text, const TNumberMaskInfo &info, double value);

// The value with `count` significant digits (123456 -> "123000",
// 0.012345 -> "0.0123"); empty for NaN. Raises EUtilsError for a count below 1.
QString FormatSignificant(int count, double value);

// Locale-free number text in the platform's style, at most 18 significant
// digits (the rest are zeros), halves of the decimal digits rounded up:
// fixed with `decimals` places, optionally with "," between thousands, and
// scientific "d.dddE+XX" with `precision` digits and an exponent of at least
// `expDigits` digits. Infinities are "INF" and "-INF", NaN is "NAN".
QString FormatFixed(long double value, int decimals, bool thousands = false);
QString FormatScientific(long double value, int precision, int expDigits = 2);

// Reads a real with "." as the decimal point ("-1.5", "2e3", "+.5");
// false for anything else.
bool TryStrToFloat(const QString &text, double &value);

// The process's number and date conventions. The system reads and writes
// every number through the locale-free helpers above, so nothing here changes
// the C or Qt locale; the record is what the rest of the system consults for
// separators and date/time formats. Format strings use the platform's letters
// ("AMPM" for the half-day); the Qt* fields give the same as QDateTime formats.
struct TFormatSettings
{
    QString CurrencyString;
    int CurrencyFormat = 0;
    int NegCurrFormat = 0;
    QChar ThousandSeparator;
    QChar DecimalSeparator;
    int CurrencyDecimals = 0;
    QChar DateSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QChar TimeSeparator;
    QString TimeAMString;
    QString TimePMString;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QChar ListSeparator;
    QString QtShortDateFormat;
    QString QtLongDateFormat;
    QString QtShortTimeFormat;
    QString QtLongTimeFormat;
};

// Called once at start-up; fills the record with US conventions. Safe to call again.
void ForceUSFormatSettings();
const TFormatSettings &FormatSettings();

// --- small helpers ---

// Minutes to add to local time to get UTC (300 for US Eastern standard time).
int GetUTCBiasMinutes();
// "2004-03-05T17:04:09Z" for the given local date-time.
QString DateTimeToUTCString(const QDateTime &localTime);

// '""' and "''" give ""; text starting with a quote is dequoted with it
// (doubled inner quotes become single); other text is unchanged.
QString UnquoteString(const QString &text);
// Escapes text for the equation text language ("<" -> "&lt;", "~" -> "&lognot;", ...).
QString EscapeMarkupText(const QString &text);
// Letters, digits and the characters of alsoKept stay; every other
// Windows-1252 byte becomes %XX.
QString URLEncodeString(const QString &text, const char *alsoKept = "");

// Fills bytes[0..lastIndex] with firstValue, firstValue + 1, ...; raises
// ERangeError for a value above 255 or an index past the array.
void InitPermutation(std::span<std::uint8_t> bytes, int lastIndex, int firstValue);
// Next permutation of bytes[0..lastIndex] in lexicographic order; false and
// unchanged for the last one.
bool NextPermutation(std::span<std::uint8_t> bytes, int lastIndex);

bool StartsWithText(const QString &text, const QString &prefix);

// Creates a new, unique folder "<temp>/<prefix>XXXXXX" and returns its path.
// Raises "Could not create a scratch folder at %s".
QString CreateScratchFolder(const QString &prefix);

QString SetURLParamEx(const QString &address, const QString &name, const QString &value, bool alwaysQuery);
QString SetURLParam(const QString &address, const QString &name, const QString &value);

inline QString IfThenStr(bool flag, const QString &a, const QString &b) { return flag ? a : b; }

struct THMS
{
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;
};
THMS SplitSeconds(int seconds);
// "hh:mm:ss" with at least two digits each.
QString SecondsToHMS(int seconds);

// Rectangles are written "top,left,bottom,right" with right and bottom
// exclusive, as the stored data keeps them.
QString RectToString(const QRect &rect);
// Raises "Rectangle string needs four comma delimitted integers." or
// "Invalid integer inside rectangle string.".
QRect StringToRect(const QString &text);

using TVersion = std::array<int, 4>;
// -1, 0 or 1 by the first part that differs.
int CompareVersions(const TVersion &a, const TVersion &b);
// "6.1.2" -> {6, 1, 2, 0}; a missing or invalid part is 0.
TVersion ParseVersion(const QString &text);
