// Plain number reader: numbers as students and authors type them, with
// thousands separators, a currency character, a leading minus, negative
// parentheses and a decimal comma, each switched on by a setting. The
// equation text tokenizer reads its number tokens with it, and the answer
// checker and the accounting table read typed numbers with `TryParseNumber`.
//
// Numbers are read without regard to the process locale: the digit string a
// number collects is always converted with "." as the decimal point.
#pragma once

#include "utils/KXNumberStyle.h"

#include <QChar>
#include <QString>

// The currency of an equation document and of `TryParseNumber`.
enum class TKXCurrency { Dollar = 0, Pound = 1, Euro = 2, Yen = 3 };

// "$", "£", "€" or "¥".
QChar KXCurrencyChar(TKXCurrency currency);

// Option bits of `TryParseNumber`.
enum TKXNumberOption : unsigned {
    kxnThousands = 1,     // thousands separators allowed
    kxnCurrency = 2,      // the currency character allowed
    kxnLeadingMinus = 4,  // a leading minus allowed
    kxnNegParens = 8,     // negative numbers in parentheses allowed
    kxnSIComma = 16,      // the thousands separator is a space
    kxnDecimalComma = 32, // the decimal separator is ","
    kxnLeadingPoint = 64, // a number may start with the decimal separator
};

// One number read from a text.
struct TKXNumberToken
{
    QString text;
    double value = 0;      // 0 when the digits do not read
    bool hasDigit = false; // at least one digit was read
    bool decimal = false;  // a decimal separator was read
};

class TKXNumberReader
{
public:
    QChar ThousandsSeparator() const { return Numbers.ThousandsSeparator(); }
    QChar DecimalSeparator() const { return Numbers.DecimalSeparator(); }

    // True when a number may start with `c` under these settings.
    bool StartsNumber(QChar c) const;
    // Reads a number at `pos` (0-based) and moves `pos` past it. Returns false,
    // leaving `pos` alone, when no character there belongs to a number.
    bool ReadNumber(const QString &text, int &pos, TKXNumberToken &token) const;

    // Reader settings; all off by default.
    bool ThousandsAllowed = false;
    bool CurrencyAllowed = false;
    bool NegParensAllowed = false;
    bool LeadingMinusAllowed = false;
    TKXCurrency CurrencyType = TKXCurrency::Dollar;
    TKXNumberStyle Numbers;
    bool LeadingPointAllowed = false;
};

// True when `text` is exactly one number under the option bits (see
// `TKXNumberOption`), with its value in `value`. The text is not trimmed, and
// a number needs at least one digit: a lone "-", "$", "(" or "." is none.
bool TryParseNumber(const QString &text, double &value, TKXCurrency currency, unsigned options);
