/*
 * Cuts the text of an expression into tokens, each with its kind, position, length, line and
 * column. ScanToken skips blanks, lets scanAny pick a scan method by the first character, and
 * moves on by the length that method answers. The scan methods are const and only look ahead from
 * `start`; the position, line count and text change in ScanToken and its helpers skipBlanks and
 * advanceTo. One table of fixed texts feeds both the keyword search and the error messages, so its
 * order must agree with the kind numbers.
 */
#include "expr/QMXExprParserScanner.h"

#include <algorithm>
#include <array>

namespace {

// Fixed texts of the kinds 10..119 (empty for the token classes).
const std::array<const char *, QMXTok::kCount> &fixedTexts()
{
    // Built on the first call and kept. The entries below 10 stay null pointers, so check the
    // range of a kind before reading its entry as text.
    static const std::array<const char *, QMXTok::kCount> t = [] {
        std::array<const char *, QMXTok::kCount> a{};
        const char *const list[] = {
            "OR", "AND", "NOT", "=", "<", ">", "<=", ">=", "<>", "CONTAINS", "ONLY", "[", ",", "]", "|", "?", "+", "-",
            "*", "/", "&TIMES;", "&DIV;", "^", "!", "@SUP{", "}", "@RT{", ";", "@ABS{", "(", ")", "@DIV{",
            "&LBRACKET;", "&RBRACKET;", "&LBRACE;", "&RBRACE;", "PI", "E", "&PI;", "&EXP;", "&INF;", "MATH", "MEVAL",
            "MIN", "MAX", "FILLARRAY", "SUBARRAY", "FRAC2MNUM", "SYMEQ", "REDUCE", "SIN", "COS", "TAN", "SEC", "CSC",
            "COT", "SINH", "COSH", "TANH", "SECH", "CSCH", "COTH", "IFTHEN", "LOG", "@SUB", "{", "ABS", "ARCSIN",
            "ARCCOS", "ARCTAN", "ARCSINH", "ARCCOSH", "ARCTANH", "EXP", "SQRT", "LN", "FLOOR", "CEIL", "GCS", "GCSR",
            "ARCSEC", "ARCCSC", "ARCCOT", "ARCSECH", "ARCCSCH", "ARCCOTH", "DIV", "DIVX", "GCF", "LCM", "MIN_",
            "MAX_", "MOD", "RTX", "ROUND", "TRUNC", "SIMPAB", "SIMPBA", "LOGX", "PERM", "COMB", "EQCASE", "NEQCASE",
            "@MNUM{", "NUM", "@CNUM{", "@CURR{", "@NEGP{", "TRUE", "FALSE"};
        // A text's place in the list is its kind: ")" has index 30, so kind 40. A text inserted in
        // the middle would shift the kinds after it and break the numbers written out in
        // literalKind and scanAt.
        for (int k = 10; k <= 119; ++k)
            a[size_t(k)] = list[k - 10];
        return a;
    }();
    return t;
}

const char *const kClassNames[10] = {"EOF", "integer_", "float", "dollar_", "variable",
                                     "symbolic", "entity", "object_", "model_", "string_"};

// Keywords the state machine follows: every fixed text that starts with a
// letter, except "E" (a lone letter, found through the literal list).
struct Keyword
{
    std::u32string text;
    int kind;
};

// The keywords by their first letter (A to Z), each list in table order.
const std::array<std::vector<Keyword>, 26> &keywordsByLetter()
{
    static const std::array<std::vector<Keyword>, 26> lists = [] {
        std::array<std::vector<Keyword>, 26> v;
        const auto &t = fixedTexts();
        for (int k = 10; k <= 119; ++k) {
            const char *s = t[size_t(k)];
            // Texts that begin with a sign are read by scanEntity, scanAt and scanOperator.
            // Leaving them out also keeps the index s[0] - 'A' within 0 to 25.
            if (k == QMXTok::E || !(s[0] >= 'A' && s[0] <= 'Z'))
                continue;
            std::u32string u;
            for (const char *p = s; *p; ++p)
                u.push_back(char32_t(*p));
            v[size_t(s[0] - 'A')].push_back({u, k});
        }
        return v;
    }();
    return lists;
}

// Texts the literal list maps to kinds (checked for symbolic, entity and
// object tokens, which are ASCII), compared without regard to case.
int literalKind(const char32_t *text, int len)
{
    static const std::pair<const char *, int> list[] = {
        {"&DIV;", 31}, {"&EXP;", 49}, {"&INF;", 50}, {"&LBRACE;", 44}, {"&LBRACKET;", 42}, {"&PI;", 48},
        {"&RBRACE;", 45}, {"&RBRACKET;", 43}, {"&TIMES;", 30}, {"@SUB", 74}, {"E", 47}};
    for (const auto &[literal, kind] : list) {
        int n = 0;
        while (literal[n] && n < len) {
            const char32_t c = text[n];
            // Only the input is raised to upper case, so the texts in the list must be upper case
            // to match.
            if (((c >= 'a' && c <= 'z') ? c - 32 : c) != char32_t(literal[n]))
                break;
            ++n;
        }
        // Both sides must end together: "@SUB" gives 74, while "@SU" and "@SUBS" match nothing.
        if (!literal[n] && n == len)
            return kind;
    }
    return -1;
}

bool isLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isNameStart(char32_t c) { return isLetter(c) || c == '_'; }
bool isNameChar(char32_t c) { return isNameStart(c) || isDigit(c); }
// Holds the first letters of the keywords. A new keyword with another first letter must be added
// here too, or scanAny reads that letter as a symbol without asking scanKeyword.
bool isKeywordLetter(char32_t c)
{
    switch (c) {
    case 'A': case 'C': case 'D': case 'E': case 'F': case 'G': case 'I': case 'L':
    case 'M': case 'N': case 'O': case 'P': case 'R': case 'S': case 'T': return true;
    default: return false;
    }
}
bool isCurrencySign(char32_t c) { return c == 0x20AC || c == 0xA3 || c == 0xA5; }

} // namespace

// The text is held as UTF-32, so token positions and lengths count code points, not QString units;
// they differ after a character outside the basic plane.
TQMXExprParserScanner::TQMXExprParserScanner(const QString &text, bool splitLetters)
    : m_text(text.toStdU32String()), m_split(splitLetters)
{
}

// Reads past either end answer 0, so the scan methods look ahead without checking bounds.
// Character 26 also answers 0 and thus ends the text, even when more follows.
char32_t TQMXExprParserScanner::at(int i) const
{
    if (i < 0 || i >= int(m_text.size()))
        return 0;
    const char32_t c = m_text[size_t(i)];
    return c == 26 ? 0 : c;
}

void TQMXExprParserScanner::advanceTo(int newPos)
{
    // Line breaks: a carriage return, or a line feed not right after one.
    for (; m_pos < newPos; ++m_pos) {
        const char32_t c = m_pos < int(m_text.size()) ? m_text[size_t(m_pos)] : 0;
        if (c == '\r' || (c == '\n' && (m_pos == 0 || m_text[size_t(m_pos - 1)] != '\r'))) {
            ++m_line;
            // The line starts at the break character itself, so the first character after a lone
            // line feed has column 1, and after "\r\n" column 2.
            m_lineStart = m_pos;
        }
    }
}

QString TQMXExprParserScanner::tokenText(const QMXToken &t) const
{
    if (t.len <= 0 || t.pos < 0 || t.pos + t.len > int(m_text.size()))
        return QString();
    const char32_t *p = m_text.data() + t.pos;
    // Tokens are nearly always written in the basic plane without surrogate
    // code points: one UTF-16 unit each, copied straight across. Anything
    // else takes the general conversion.
    for (int i = 0; i < t.len; ++i)
        if (p[i] >= 0xD800 && (p[i] <= 0xDFFF || p[i] > 0xFFFF))
            return QString::fromUcs4(p, t.len);
    QString s(t.len, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(s.data());
    for (int i = 0; i < t.len; ++i)
        d[i] = char16_t(p[i]);
    return s;
}

QString TQMXExprParserScanner::fixedText(int kind)
{
    if (kind >= 10 && kind <= 119)
        return QString::fromLatin1(fixedTexts()[size_t(kind)]);
    return QString();
}

// Token classes are named without quotes and fixed texts within them: kind 1 gives integer_
// expected, kind 40 gives ")" expected. A number outside the known kinds gives an empty string.
QString TQMXExprParserScanner::expectedMessage(int kind)
{
    if (kind >= 0 && kind <= 9)
        return QString::fromLatin1(kClassNames[kind]) + QStringLiteral(" expected");
    if (kind >= 10 && kind <= 119)
        return QLatin1Char('"') + fixedText(kind) + QStringLiteral("\" expected");
    if (kind == QMXTok::NoSym)
        return QStringLiteral("not expected");
    return QString();
}

// Longest keyword completed from `start`; returns the token length and sets
// `kind` (NoSym for a keyword begun with two or more letters but not
// completed, Symbolic for a lone letter).
int TQMXExprParserScanner::scanKeyword(int start, int &kind) const
{
    // `matched` starts at 1 because the first letter has already chosen the list. It keeps the
    // longest beginning shared with a keyword, completed or not.
    int bestLen = 0, bestKind = -1, matched = 1;
    const char32_t first = upper(at(start));
    static const std::vector<Keyword> none;
    const std::vector<Keyword> &candidates = first >= 'A' && first <= 'Z' ? keywordsByLetter()[first - 'A'] : none;
    for (const auto &kw : candidates) {
        int n = 1;
        while (n < int(kw.text.size()) && upper(at(start + n)) == kw.text[size_t(n)])
            ++n;
        matched = std::max(matched, n);
        // The longest keyword wins whatever the table order: "sinh" completes SIN with 3 letters,
        // then SINH with 4. What follows is not looked at, so "sinx" gives SIN and leaves "x" for
        // the next token.
        if (n == int(kw.text.size()) && n > bestLen) {
            bestLen = n;
            bestKind = kw.kind;
        }
    }
    if (bestKind >= 0) {
        kind = bestKind;
        return bestLen;
    }
    if (matched >= 2) {
        kind = QMXTok::NoSym;
        return matched;
    }
    kind = QMXTok::Symbolic;
    return 1;
}

// A tilde reference from `start` (at the tilde); `ok` false for a no-symbol token.
int TQMXExprParserScanner::scanTilde(int start, bool &ok) const
{
    ok = false;
    int i = start + 1;
    // The shapes read are "~a", "~a.b" and "~a.~b", or the same part in brackets, as in "~[a.b]".
    // Only one point is taken: "~a.b.c" ends after "b".
    const bool bracket = at(i) == '[';
    if (bracket)
        ++i;
    if (!isNameStart(at(i)))
        return i - start;
    while (isNameChar(at(i)))
        ++i;
    if (at(i) == '.') {
        int j = i + 1;
        if (at(j) == '~')
            ++j;
        if (!bracket && !isNameChar(at(j)))
            return j - start; // a point must be followed by a member name
        while (isNameChar(at(j)))
            ++j;
        i = j;
    }
    if (bracket) {
        if (at(i) != ']')
            return i - start;
        ++i;
    }
    ok = true;
    return i - start;
}

// An at-sign token from `start`: a command or an object reference.
int TQMXExprParserScanner::scanAt(int start, int &kind) const
{
    static const std::pair<const char *, int> commands[] = {{"SUP{", 34},  {"RT{", 36},   {"ABS{", 38},
                                                             {"DIV{", 41},  {"MNUM{", 113}, {"CNUM{", 115},
                                                             {"CURR{", 116}, {"NEGP{", 117}};
    for (const auto &[text, k] : commands) {
        int n = 0;
        while (text[n] && upper(at(start + 1 + n)) == char32_t(text[n]))
            ++n;
        // The brace belongs to the command: "@ABS{" matches with n = 4 and is 5 long with its at
        // sign, while "@ABS" alone goes on below and becomes an object reference.
        if (!text[n]) {
            kind = k;
            return n + 1;
        }
    }
    // The early returns below keep this kind and answer the length to pass over: "@a." is a NoSym
    // of length 3.
    kind = QMXTok::NoSym;
    int i = start + 1;
    while (at(i) == '@')
        ++i;
    // "@@$D": the doubled reference to a name that begins with "$" (a data
    // plot's initial curve in a drawing rule).
    if (i - start >= 2 && at(i) == '$' && isNameStart(at(i + 1)))
        ++i;
    // A number after the at sign is a numbered reference ("@2.y": the
    // second vertex of a graph shape); its resolver decides what it means.
    const int name = i;
    if (isDigit(at(i))) {
        while (isDigit(at(i)))
            ++i;
        // Here name - start is 1, so the token is the at sign alone and "2x" is read afresh as a
        // number and a symbol.
        if (isNameStart(at(i))) // "@2x" is no reference
            return std::max(1, name - start);
    } else {
        if (!isNameStart(at(i)))
            return std::max(1, i - start);
        while (isNameChar(at(i)))
            ++i;
    }
    // One part after ":" may follow, then members after points, so "@a:b.c.d" is one token. These
    // names must begin with a letter or underscore, unlike a member in scanTilde, which may begin
    // with a digit.
    if (at(i) == ':') {
        ++i;
        if (!isNameStart(at(i)))
            return i - start;
        while (isNameChar(at(i)))
            ++i;
    }
    while (at(i) == '.') {
        ++i;
        if (!isNameStart(at(i)))
            return i - start;
        while (isNameChar(at(i)))
            ++i;
    }
    kind = QMXTok::Object;
    return i - start;
}

// Changes the kind only when the whole token is in the list: "@sub" arrives as Object and becomes
// 74, "e" arrives as Symbolic and becomes 47.
void TQMXExprParserScanner::checkLiteral(QMXToken &t) const
{
    if (t.len <= 0 || t.pos < 0 || t.pos + t.len > int(m_text.size()))
        return;
    const int k = literalKind(m_text.data() + t.pos, t.len);
    if (k >= 0)
        t.kind = k;
}

// Signs and exponents are not part of a number: "2e3" is read as 2, E and 3.
int TQMXExprParserScanner::scanNumber(int start, int &kind) const
{
    int i = start;
    while (isDigit(at(i)))
        ++i;
    if (at(i) != '.') {
        kind = QMXTok::Integer;
        return i - start;
    }
    if (isDigit(at(i + 1))) {
        ++i;
        while (isDigit(at(i)))
            ++i;
        kind = QMXTok::Float;
    } else if (at(i + 1) == '.' && i > start) {
        // The test `i > start` keeps a point before another point from becoming an empty Integer:
        // "1..5" gives "1", a lone "." and ".5".
        kind = QMXTok::Integer; // "1..5": the integer, then a new token at the first point
    } else {
        ++i;
        kind = QMXTok::Float; // "12." ends in its point; a lone point is a float too
    }
    return i - start;
}

// `kind` is set only when the closing ";" is found, so it must come in as NoSym, as ScanToken
// passes it. "&pi" stays NoSym with length 3; "&pi;" becomes Entity, and checkLiteral then makes
// it 48.
int TQMXExprParserScanner::scanEntity(int start, int &kind) const
{
    int i = start + 1;
    if (isNameStart(at(i))) {
        while (isNameChar(at(i)))
            ++i;
        if (at(i) == ';') {
            ++i;
            kind = QMXTok::Entity;
        }
    }
    return i - start;
}

int TQMXExprParserScanner::scanModel(int start, int &kind) const
{
    // A "$" without a name gets the same kind that scanOperator gives the other currency signs.
    if (!isNameStart(at(start + 1))) {
        kind = QMXTok::Dollar;
        return 1;
    }
    int i = start + 1;
    while (isNameChar(at(i)))
        ++i;
    kind = QMXTok::Model;
    return i - start;
}

// The length covers the outer quotes and both halves of a doubled quote: 'it''s' is one token of 7
// characters. A line feed may stand inside a string, but a carriage return breaks it off as NoSym.
int TQMXExprParserScanner::scanString(int start, int &kind) const
{
    const char32_t quote = at(start);
    int i = start + 1;
    for (;;) {
        const char32_t d = at(i);
        if (d == 0) { // unterminated: the token stream ends here
            kind = QMXTok::EOF_;
            return 0;
        }
        if (d == '\r') {
            kind = QMXTok::NoSym;
            return i - start;
        }
        if (d == quote) {
            if (at(i + 1) == quote) {
                i += 2;
                continue;
            }
            kind = QMXTok::String;
            return i + 1 - start;
        }
        ++i;
    }
}

int TQMXExprParserScanner::scanOperator(int start, int &kind) const
{
    const char32_t c = at(start);
    const char32_t next = at(start + 1);
    switch (c) {
    // The second character is tried first; otherwise "<=" would come out as Lt and Eq.
    case '<':
        if (next == '=') { kind = QMXTok::Le; return 2; }
        if (next == '>') { kind = QMXTok::Ne; return 2; }
        kind = QMXTok::Lt;
        return 1;
    case '>':
        if (next == '=') { kind = QMXTok::Ge; return 2; }
        kind = QMXTok::Gt;
        return 1;
    case '=': kind = QMXTok::Eq; break;
    case '!': kind = QMXTok::Bang; break;
    case '(': kind = QMXTok::LParen; break;
    case ')': kind = QMXTok::RParen; break;
    case '*': kind = QMXTok::Star; break;
    case '+': kind = QMXTok::Plus; break;
    case ',': kind = QMXTok::Comma; break;
    case '-': kind = QMXTok::Minus; break;
    case '/': kind = QMXTok::Slash; break;
    case ';': kind = QMXTok::Semi; break;
    case '?': kind = QMXTok::Question; break;
    case '[': kind = QMXTok::LBrack; break;
    case ']': kind = QMXTok::RBrack; break;
    case '^': kind = QMXTok::Caret; break;
    case '{': kind = QMXTok::LBrace; break;
    case '}': kind = QMXTok::RBrace; break;
    case '|': kind = QMXTok::Bar; break;
    default: kind = isCurrencySign(c) ? QMXTok::Dollar : QMXTok::NoSym; break;
    }
    return 1;
}

void TQMXExprParserScanner::skipBlanks()
{
    for (;;) {
        const char32_t c = at(m_pos);
        // Blanks are passed through advanceTo, so the line breaks among them are counted.
        if (c == ' ' || (c >= 9 && c <= 13))
            advanceTo(m_pos + 1);
        else
            break;
    }
}

// `literal` tells ScanToken to try the literal list. It is not set on every path, so it must come
// in false.
int TQMXExprParserScanner::scanAny(int start, int &kind, bool &literal) const
{
    const char32_t c = at(start);
    if (c == 0) {
        kind = QMXTok::EOF_;
        return 0;
    }
    if (isDigit(c) || c == '.')
        return scanNumber(start, kind);
    if (isLetter(c)) {
        if (!isKeywordLetter(upper(c))) {
            kind = QMXTok::Symbolic;
            return 1;
        }
        const int len = scanKeyword(start, kind);
        literal = kind == QMXTok::Symbolic;
        return len;
    }
    switch (c) {
    case '~': {
        bool ok = false;
        const int len = scanTilde(start, ok);
        kind = ok ? QMXTok::Variable : QMXTok::NoSym;
        return len;
    }
    case '&': {
        const int len = scanEntity(start, kind);
        literal = kind == QMXTok::Entity;
        return len;
    }
    case '@': {
        const int len = scanAt(start, kind);
        literal = kind == QMXTok::Object;
        return len;
    }
    case '$':
        return scanModel(start, kind);
    case '\'':
    case '"':
        return scanString(start, kind);
    default:
        return scanOperator(start, kind);
    }
}

QMXToken TQMXExprParserScanner::ScanToken()
{
    skipBlanks();
    QMXToken t;
    // Taken after the blanks and before the token is passed, so line and column are those of its
    // first character, even for a string that spans lines.
    t.pos = m_pos;
    t.line = m_line;
    t.col = m_pos - m_lineStart;
    const int start = m_pos;
    int kind = QMXTok::NoSym;
    bool literal = false;
    const int len = scanAny(start, kind, literal);
    if (kind == QMXTok::EOF_ && at(start) != 0) {
        // An unterminated string: nothing after it is read.
        t.kind = kind;
        t.len = 0;
        // With the text cut here, later calls find its end at once. Earlier tokens keep their
        // text, since they lie before `start`.
        m_text.resize(size_t(start));
        return t;
    }
    t.kind = kind;
    // A token other than EOF_ takes at least one character, so scanning moves on; EOF_ takes none,
    // and a further call answers it again.
    t.len = std::max(len, kind == QMXTok::EOF_ ? 0 : 1);
    if (literal)
        checkLiteral(t);
    // A letter word that forms no token is read as its first letter alone.
    if (m_split && t.kind == QMXTok::NoSym && isLetter(at(start))) {
        // "arcx" begins ARCSIN but completes no keyword, so scanKeyword answers NoSym of length 3.
        // Cut to one letter, it leaves "rcx" to be scanned again, and the word ends as the four
        // symbols a, r, c and x.
        t.kind = QMXTok::Symbolic;
        t.len = 1;
    }
    advanceTo(start + t.len);
    return t;
}
