/*
 * Reads one typed number from a text, character by character, under switchable rules for
 * separators, currency, minus and parentheses. ReadNumber gathers plain digits and a "." into a
 * separate string while flags record what has been seen, then converts that string and applies the
 * sign. It stops at the first character that does not fit, so a caller who wants the whole text to
 * be a number must compare the final position with the length, as TryParseNumber does.
 */
#include "utils/KXNumberReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

QChar KXCurrencyChar(TKXCurrency currency)
{
    switch (currency) {
    case TKXCurrency::Pound:
        return QChar(0x00A3);
    case TKXCurrency::Euro:
        return QChar(0x20AC);
    case TKXCurrency::Yen:
        return QChar(0x00A5);
    case TKXCurrency::Dollar:
        break;
    }
    return QChar(u'$');
}

namespace {

bool isAsciiDigit(QChar c)
{
    // Only ASCII digits count, because ReadNumber narrows each accepted digit to char for
    // std::from_chars; digits of other scripts would not survive that.
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Reads the collected digit string ("123.45", ".5", "7.") with "." as the
// decimal point, whatever the process locale. A string that is not a number
// ("." alone) gives false; one too large for a double gives infinity.
bool readDigitString(const std::string &digits, double &out)
{
    if (digits.empty())
        return false;
    double v = 0;
    const char *first = digits.data();
    const char *last = first + digits.size();
    const auto res = std::from_chars(first, last, v, std::chars_format::fixed);
    if (res.ec == std::errc::result_out_of_range) {
        // Either very large or vanishingly small: tell them apart by whether a
        // non-zero digit stands before the decimal point.
        const auto point = digits.find('.');
        const std::string intPart = digits.substr(0, point);
        out = intPart.find_first_not_of('0') != std::string::npos
                  ? std::numeric_limits<double>::infinity()
                  : 0.0;
        return true;
    }
    if (res.ec != std::errc() || res.ptr != last)
        return false;
    out = v;
    return true;
}

} // namespace

bool TKXNumberReader::StartsNumber(QChar c) const
{
    // This is the only place that tests LeadingPointAllowed. ReadNumber accepts a leading
    // separator regardless, so callers need to ask here first.
    return isAsciiDigit(c) || (c == DecimalSeparator() && LeadingPointAllowed) ||
           (c == KXCurrencyChar(CurrencyType) && CurrencyAllowed) || (c == u'-' && LeadingMinusAllowed) ||
           ((c == u'(' || c == u')') && NegParensAllowed);
}

bool TKXNumberReader::ReadNumber(const QString &text, int &pos, TKXNumberToken &token) const
{
    const QChar currencyChar = KXCurrencyChar(CurrencyType);
    const QChar thousands = ThousandsSeparator();
    const QChar decimalSep = DecimalSeparator();
    // With a decimal comma but no SI separator, "," is the decimal separator:
    // it cannot also group thousands.
    const bool groupingPossible = ThousandsAllowed && thousands != decimalSep;

    std::string digits;
    // `grouped` is true straight after a thousands group, when only another group, the decimal
    // separator or a closing parenthesis may follow. That is why "1,2345" stops before the 5.
    bool decimal = false, minus = false, currency = false, digit = false, grouped = false;
    int parens = 0;
    const int start = pos;
    const int len = text.size();

    while (pos < len) {
        const QChar c = text.at(pos);
        if (c == currencyChar && CurrencyAllowed && !currency && !grouped) {
            currency = true;
            ++pos;
            continue;
        }
        if (c == thousands && c != decimalSep) {
            // The first group may have at most three digits, so "1234,567" stops at the comma,
            // while in "1,234,567" `grouped` lets the longer digit string pass the size test.
            // Three more characters must follow, so "12,34" stops too.
            if (!groupingPossible || decimal || !digit || (digits.size() > 3 && !grouped) || pos + 3 >= len)
                break;
            if (!isAsciiDigit(text.at(pos + 1)) || !isAsciiDigit(text.at(pos + 2)) ||
                !isAsciiDigit(text.at(pos + 3)))
                break;
            for (int i = 1; i <= 3; ++i)
                digits.push_back(char(text.at(pos + i).unicode()));
            grouped = true;
            pos += 4;
            continue;
        }
        if (c == decimalSep) {
            if (decimal)
                break;
            decimal = true;
            grouped = false;
            digits.push_back('.');
            ++pos;
            continue;
        }
        if (isAsciiDigit(c)) {
            if (grouped)
                break;
            digit = true;
            digits.push_back(char(c.unicode()));
            ++pos;
            continue;
        }
        if (c == u')' && NegParensAllowed) {
            // State 1 means open and 2 means closed; only a closed pair negates the value. The
            // number ends here in either case.
            if (parens == 1) {
                parens = 2;
                ++pos;
            }
            break;
        }
        if (grouped)
            break;
        if (c == u'-' && LeadingMinusAllowed) {
            if (minus || digit || decimal || parens != 0)
                break;
            minus = true;
            ++pos;
            continue;
        }
        if (c == u'(' && NegParensAllowed) {
            if (parens != 0 || minus || digit || decimal)
                break;
            parens = 1;
            ++pos;
            continue;
        }
        break;
    }

    if (pos == start)
        return false;
    token.text = text.mid(start, pos - start);
    token.hasDigit = digit;
    token.decimal = decimal;
    token.value = 0;
    double v = 0;
    // Text such as "-" or "." was consumed but does not convert, so the value stays 0 and the call
    // still returns true. Callers tell this apart by hasDigit.
    if (readDigitString(digits, v))
        token.value = (minus || parens == 2) ? -v : v;
    return true;
}

bool TryParseNumber(const QString &text, double &value, TKXCurrency currency, unsigned options)
{
    TKXNumberReader reader;
    reader.ThousandsAllowed = options & kxnThousands;
    reader.CurrencyAllowed = options & kxnCurrency;
    reader.LeadingMinusAllowed = options & kxnLeadingMinus;
    reader.NegParensAllowed = options & kxnNegParens;
    reader.Numbers.SIComma = options & kxnSIComma;
    reader.Numbers.SICommaDecimal = options & kxnDecimalComma;
    reader.LeadingPointAllowed = options & kxnLeadingPoint;
    reader.CurrencyType = currency;
    int pos = 0;
    TKXNumberToken token;
    if (text.isEmpty() || !reader.StartsNumber(text.at(0)) || !reader.ReadNumber(text, pos, token))
        return false;
    // With thousands, currency and parentheses allowed, "($1,234.50)" is consumed to its end and
    // gives -1234.5, while "12 apples" leaves text over and fails. On failure `value` keeps what
    // the caller had in it.
    if (pos < text.size() || !token.hasDigit)
        return false;
    value = token.value;
    return true;
}
