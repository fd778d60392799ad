// Plain equation text tokenizer.
//
// A row of an equation keeps runs of ordinary characters as text nodes; to
// style them it splits each run into tokens with `TKXEqTextParser`: numbers
// (thousands separators, a currency character, a leading minus, negative
// parentheses and a decimal comma, each switched on by a flag), lone thousands
// separators, function words, "~" references to variables and single other
// characters. `TryParseEqNumber` uses the same reader to decide whether a whole
// text is exactly one number; the answer checker and the accounting table read
// typed numbers with it.
//
// Numbers are read without regard to the process locale: the digit string a
// token collects is always converted with "." as the decimal point.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The currency of an equation document and of `TryParseEqNumber`.
enum class TKXEqCurrency { Dollar = 0, Pound = 1, Euro = 2, Yen = 3 };

// "$", "£", "€" or "¥".
QChar EqCurrencyChar(TKXEqCurrency currency);

class TKXEqTextParser;

// Asked whether a variable name starts at `bufstart` (a 0-based index into
// `buf`, the character after the "~"). Answers true and sets `nCount` to the
// name's length when it does.
using TKXEqOnVarExistsEvent =
    std::function<bool(TKXEqTextParser *sender, const QString &buf, int bufstart, int &nCount)>;

// Token kinds; the values are the kinds of the equation text nodes.
enum TKXEqTokenKind : int {
    eqtNone = 0,     // no token (end of text, or the reader gave none)
    eqtText = 1,     // one character that is part of no other token
    eqtInteger = 2,  // a number without a decimal separator
    eqtFloat = 3,    // a number with a decimal separator
    eqtFunction = 4, // a word of the function list
    eqtComma = 5,    // a lone thousands separator
    eqtVariable = 6, // "~" and a name the variable test accepted
};

// Option bits of `TryParseEqNumber`.
enum TKXEqNumberOption : unsigned {
    eqnThousands = 1,     // thousands separators allowed
    eqnCurrency = 2,      // the currency character allowed
    eqnLeadingMinus = 4,  // a leading minus allowed
    eqnNegParens = 8,     // negative numbers in parentheses allowed
    eqnSIComma = 16,      // the thousands separator is a space
    eqnDecimalComma = 32, // the decimal separator is ","
    eqnLeadingPoint = 64, // a number may start with the decimal separator
};

class TKXEqTextParser
{
public:
    TKXEqTextParser() = default;

    // Uses `list` (not owned; may be null) for the function words and sorts it
    // in place by the comparison the reader uses, so the owner's list stays in
    // the order the reader expects.
    void SetFunctions(QStringList *list);
    QStringList *Functions() const { return m_functions; }

    void SetText(const QString &text);
    const QString &Text() const { return m_text; }

    bool HasMore() const { return m_pos < m_text.size(); }

    // Reads the next token: returns its kind, with its text in `Token()` and,
    // for numbers, its value in `Value()`.
    int NextToken();

    // 1-based index of the next character.
    int Position() const { return m_pos + 1; }
    const QString &Token() const { return m_token; }
    // The value of the last number token; 0 when its digits do not read.
    double Value() const { return m_value; }
    // True when the last number token held at least one digit.
    bool TokenHasDigit() const { return m_tokenHasDigit; }

    QChar ThousandsSeparator() const { return SIComma ? SICommaChar : QChar(u','); }
    QChar DecimalSeparator() const { return DecimalComma ? QChar(u',') : QChar(u'.'); }

    // Orders function words: without regard to case unless case-sensitive
    // (then case breaks ties, lower case first).
    static int CompareWords(const QString &a, const QString &b, bool caseSensitive);
    static void SortWords(QStringList &list, bool caseSensitive);

    // Reader settings; all off by default.
    bool CaseSensitive = false;
    bool ThousandsAllowed = false;
    bool FunctionsEnabled = false; // carried for the owner; reading ignores it
    TKXEqOnVarExistsEvent OnVarExists;
    bool CurrencyAllowed = false;
    bool NegParensAllowed = false;
    bool LeadingMinusAllowed = false;
    TKXEqCurrency CurrencyType = TKXEqCurrency::Dollar;
    QChar SICommaChar = QChar(u' ');
    bool SIComma = false;
    bool DecimalComma = false;
    bool LeadingPointAllowed = false;

private:
    bool readNumber(int &kind);
    bool readFunctionWord();
    bool readVariable();
    bool wordMatchesAt(const QString &word) const;

    QStringList *m_functions = nullptr;
    int m_pos = 0; // 0-based index of the next character
    QString m_text;
    QString m_token;
    double m_value = 0;
    bool m_tokenHasDigit = false;
};

// True when `text` is exactly one number under the option bits (see
// `TKXEqNumberOption`), with its value in `value`. The text is not trimmed, and
// a number needs at least one digit: a lone "-", "$", "(" or "." is none.
bool TryParseEqNumber(const QString &text, double &value, TKXEqCurrency currency, unsigned options);
