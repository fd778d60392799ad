// Plain equation text tokenizer.
//
// A row of an equation keeps runs of ordinary characters as text nodes; to
// style them it splits each run into tokens with `TKXEqTextParser`: numbers
// (thousands separators, a currency character, a leading minus, negative
// parentheses and a decimal comma, each switched on by a flag), lone thousands
// separators, function words, "~" references to variables and single other
// characters. Numbers are read with the plain number reader of utils, under
// the settings this tokenizer inherits from it.
#pragma once

#include "utils/KXNumberReader.h"

#include <QString>
#include <QStringList>

#include <functional>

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

class TKXEqTextParser : public TKXNumberReader
{
public:
    TKXEqTextParser() = default;

    // Uses `list` (not owned; may be null) for the function words and sorts it
    // in place by the comparison the reader uses, so the owner's list stays in
    // the order the reader expects.
    void SetFunctions(QStringList *list);
    // Uses `list` as SetFunctions does, its owner vouching that it is in the
    // reader's order already (a document's, see TKXEqDocument).
    void SetSortedFunctions(QStringList *list) { m_functions = list; }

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

    // Orders function words: without regard to case unless case-sensitive
    // (then case breaks ties, lower case first).
    static int CompareWords(const QString &a, const QString &b, bool caseSensitive);
    static void SortWords(QStringList &list, bool caseSensitive);

    // Tokenizer settings, off by default; the number settings are inherited.
    bool CaseSensitive = false;
    bool FunctionsEnabled = false; // carried for the owner; reading ignores it
    TKXEqOnVarExistsEvent OnVarExists;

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
