#include "equation/KXEqTextParser.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

QChar EqCurrencyChar(TKXEqCurrency currency)
{
    switch (currency) {
    case TKXEqCurrency::Pound:
        return QChar(0x00A3);
    case TKXEqCurrency::Euro:
        return QChar(0x20AC);
    case TKXEqCurrency::Yen:
        return QChar(0x00A5);
    case TKXEqCurrency::Dollar:
        break;
    }
    return QChar(u'$');
}

namespace {

bool isAsciiDigit(QChar c)
{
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

int TKXEqTextParser::CompareWords(const QString &a, const QString &b, bool caseSensitive)
{
    const int ci = QString::compare(a, b, Qt::CaseInsensitive);
    if (ci != 0 || !caseSensitive)
        return ci;
    // Same letters: lower case sorts first, as a dictionary does.
    return -QString::compare(a, b, Qt::CaseSensitive);
}

void TKXEqTextParser::SortWords(QStringList &list, bool caseSensitive)
{
    std::stable_sort(list.begin(), list.end(), [caseSensitive](const QString &a, const QString &b) {
        return CompareWords(a, b, caseSensitive) < 0;
    });
}

void TKXEqTextParser::SetFunctions(QStringList *list)
{
    m_functions = list;
    if (m_functions)
        SortWords(*m_functions, CaseSensitive);
}

void TKXEqTextParser::SetText(const QString &text)
{
    m_text = text;
    m_pos = 0;
    m_token.clear();
}

int TKXEqTextParser::NextToken()
{
    m_token.clear();
    if (!HasMore())
        return eqtNone;

    const QChar c = m_text.at(m_pos);
    const bool startsNumber = isAsciiDigit(c) || (c == DecimalSeparator() && LeadingPointAllowed) ||
                              (c == EqCurrencyChar(CurrencyType) && CurrencyAllowed) ||
                              (c == u'-' && LeadingMinusAllowed) ||
                              ((c == u'(' || c == u')') && NegParensAllowed);
    int kind = eqtNone;
    bool gotToken = false;
    if (startsNumber) {
        gotToken = readNumber(kind);
    } else if (c == ThousandsSeparator()) {
        m_token = QString(c);
        ++m_pos;
        return eqtComma;
    } else if (c == u'~' && OnVarExists) {
        gotToken = readVariable();
        kind = eqtVariable;
    } else {
        gotToken = readFunctionWord();
        kind = eqtFunction;
    }
    if (gotToken)
        return kind;

    // The character stands alone (a surrogate pair stays whole).
    int len = 1;
    if (c.isHighSurrogate() && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1).isLowSurrogate())
        len = 2;
    m_token = m_text.mid(m_pos, len);
    m_pos += len;
    return eqtText;
}

bool TKXEqTextParser::readNumber(int &kind)
{
    const QChar currencyChar = EqCurrencyChar(CurrencyType);
    const QChar thousands = ThousandsSeparator();
    const QChar decimalSep = DecimalSeparator();
    // With a decimal comma but no SI separator, "," is the decimal separator:
    // it cannot also group thousands.
    const bool groupingPossible = ThousandsAllowed && thousands != decimalSep;

    std::string digits;
    bool decimal = false, minus = false, currency = false, digit = false, grouped = false;
    int parens = 0;
    const int start = m_pos;
    const int len = m_text.size();

    while (m_pos < len) {
        const QChar c = m_text.at(m_pos);
        if (c == currencyChar && CurrencyAllowed && !currency && !grouped) {
            currency = true;
            ++m_pos;
            continue;
        }
        if (c == thousands && c != decimalSep) {
            if (!groupingPossible || decimal || !digit || (digits.size() > 3 && !grouped) || m_pos + 3 >= len)
                break;
            if (!isAsciiDigit(m_text.at(m_pos + 1)) || !isAsciiDigit(m_text.at(m_pos + 2)) ||
                !isAsciiDigit(m_text.at(m_pos + 3)))
                break;
            for (int i = 1; i <= 3; ++i)
                digits.push_back(char(m_text.at(m_pos + i).unicode()));
            grouped = true;
            m_pos += 4;
            continue;
        }
        if (c == decimalSep) {
            if (decimal)
                break;
            decimal = true;
            grouped = false;
            digits.push_back('.');
            ++m_pos;
            continue;
        }
        if (isAsciiDigit(c)) {
            if (grouped)
                break;
            digit = true;
            digits.push_back(char(c.unicode()));
            ++m_pos;
            continue;
        }
        if (c == u')' && NegParensAllowed) {
            if (parens == 1) {
                parens = 2;
                ++m_pos;
            }
            break;
        }
        if (grouped)
            break;
        if (c == u'-' && LeadingMinusAllowed) {
            if (minus || digit || decimal || parens != 0)
                break;
            minus = true;
            ++m_pos;
            continue;
        }
        if (c == u'(' && NegParensAllowed) {
            if (parens != 0 || minus || digit || decimal)
                break;
            parens = 1;
            ++m_pos;
            continue;
        }
        break;
    }

    if (m_pos == start)
        return false;
    m_token = m_text.mid(start, m_pos - start);
    m_tokenHasDigit = digit;
    m_value = 0;
    double v = 0;
    if (readDigitString(digits, v))
        m_value = (minus || parens == 2) ? -v : v;
    kind = decimal ? eqtFloat : eqtInteger;
    return true;
}

bool TKXEqTextParser::wordMatchesAt(const QString &word) const
{
    if (word.isEmpty() || m_pos + word.size() > m_text.size())
        return false;
    const QStringView here = QStringView(m_text).mid(m_pos, word.size());
    // The constant e and the imaginary unit i never match a capital letter.
    if (word == u"e" || word == u"i")
        return here == word;
    return CompareWords(here.toString(), word, CaseSensitive) == 0;
}

bool TKXEqTextParser::readFunctionWord()
{
    if (!m_functions)
        return false;
    // The longest word of the list that the text continues with.
    const QString *best = nullptr;
    for (const QString &word : *m_functions) {
        if ((!best || word.size() > best->size()) && wordMatchesAt(word))
            best = &word;
    }
    if (!best)
        return false;
    m_token = m_text.mid(m_pos, best->size());
    m_pos += best->size();
    return true;
}

bool TKXEqTextParser::readVariable()
{
    const int tilde = m_pos;
    ++m_pos;
    int count = 0;
    if (!OnVarExists(this, m_text, m_pos, count)) {
        m_pos = tilde;
        return false;
    }
    count = std::clamp(count, 0, int(m_text.size()) - m_pos);
    m_token = m_text.mid(tilde, count + 1);
    m_pos += count;
    return true;
}

bool TryParseEqNumber(const QString &text, double &value, TKXEqCurrency currency, unsigned options)
{
    TKXEqTextParser parser;
    parser.ThousandsAllowed = options & eqnThousands;
    parser.CurrencyAllowed = options & eqnCurrency;
    parser.LeadingMinusAllowed = options & eqnLeadingMinus;
    parser.NegParensAllowed = options & eqnNegParens;
    parser.SIComma = options & eqnSIComma;
    parser.DecimalComma = options & eqnDecimalComma;
    parser.LeadingPointAllowed = options & eqnLeadingPoint;
    parser.CurrencyType = currency;
    parser.SetText(text);
    const int kind = parser.NextToken();
    if ((kind != eqtInteger && kind != eqtFloat) || parser.HasMore() || !parser.TokenHasDigit())
        return false;
    value = parser.Value();
    return true;
}
