#include "equation/KXEqTextParser.h"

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
    const auto less = [caseSensitive](const QString &a, const QString &b) {
        return CompareWords(a, b, caseSensitive) < 0;
    };
    // A list sorted already (a document's, handed to every tokenizer) is
    // left as it is, and so not copied from the lists that share it.
    if (std::is_sorted(list.cbegin(), list.cend(), less))
        return;
    std::stable_sort(list.begin(), list.end(), less);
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
    const bool startsNumber = StartsNumber(c);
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
    TKXNumberToken token;
    if (!ReadNumber(m_text, m_pos, token))
        return false;
    m_token = token.text;
    m_tokenHasDigit = token.hasDigit;
    m_value = token.value;
    kind = token.decimal ? eqtFloat : eqtInteger;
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
