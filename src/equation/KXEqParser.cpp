/*
 * Turns equation text into nodes added to a document. TKXEqParserScanner cuts the text into
 * tokens, finding the command names after "@" in a trie built from the built-in names and the
 * registry. TKXEqParser keeps one token of lookahead in m_look and descends recursively: Execute
 * reads the top row, ReadRow loops over ReadNode, and node kinds that take arguments call back
 * into the parser to read them. Syntax errors are thrown with the position of the current token,
 * and nodes added before the error stay in the document.
 */
#include "equation/KXEqParser.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqDivide.h"
#include "equation/KXEqSqrt.h"
#include "equation/KXEqGlyphs.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqText.h"
#include "utils/KXStrUtils.h"

#include <charconv>
#include <string>

namespace {

QChar asciiUpper(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'a' && u <= u'z' ? QChar(char16_t(u - 32)) : c;
}

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool isCurrencyChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'$' || u == 0x20AC || u == 0x00A3 || u == 0x00A5;
}

// Commands that make no node kind of their own; the reader handles them.
const char *const kBuiltinCommands[] = {"NUM", "CNUM", "CURR", "NEGP", "MNUM", "MIX"};

// Brackets of a negative in parentheses: text characters in a document that
// reads negative parentheses as part of a number, so the number reads back
// as one token; bracket nodes otherwise.
TKXEqNode *negParen(const TKXEqDocument &doc, QChar c)
{
    if (doc.AllowNegParens)
        return new TKXEqText(QString(c));
    return new TKXEqParen(c);
}

} // namespace

QString EqTokExpectedMessage(TKXEqTok kind)
{
    switch (kind) {
    case TKXEqTok::Eof: return QStringLiteral("EOF expected");
    case TKXEqTok::Text: return QStringLiteral("text_ expected");
    case TKXEqTok::Entity: return QStringLiteral("enttext_ expected");
    case TKXEqTok::Literal: return QStringLiteral("literal_ expected");
    case TKXEqTok::Operator: return QStringLiteral("operator_ expected");
    case TKXEqTok::Minus: return QStringLiteral("minus_ expected");
    case TKXEqTok::Dollar: return QStringLiteral("dollar_ expected");
    case TKXEqTok::Paren: return QStringLiteral("paren_ expected");
    case TKXEqTok::RParen: return QStringLiteral("rparen_ expected");
    case TKXEqTok::LParen: return QStringLiteral("lparen_ expected");
    case TKXEqTok::LBrace: return QStringLiteral("\"{\" expected");
    case TKXEqTok::RBrace: return QStringLiteral("\"}\" expected");
    case TKXEqTok::Separator: return QStringLiteral("\";\" expected");
    case TKXEqTok::Command: return QStringLiteral("command expected");
    case TKXEqTok::NumParen: return QStringLiteral("\"NUM(\" expected");
    // NoSymbol is never asked for by name, so it shares the general message below.
    case TKXEqTok::NoSymbol: break;
    }
    return QStringLiteral("not expected");
}

// ---- scanner ------------------------------------------------------------------

int TKXEqCommandTrie::slot(QChar c)
{
    // Both cases of a letter share a slot, which makes command names case-blind: "b" and "B" give
    // 1. Digits follow the 26 letters, so "3" gives 29. Anything else gives -1 and cannot be part
    // of a name.
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    if (u >= u'a' && u <= u'z')
        return u - u'a';
    if (u >= u'0' && u <= u'9')
        return 26 + (u - u'0');
    return -1;
}

// Walks from the root, node 0, and creates only the nodes that are missing: adding SUB after SUP
// shares S and U and makes one new node for B.
void TKXEqCommandTrie::Add(const QString &name, const TKXEqKindEntry *entry)
{
    int node = 0;
    for (QChar c : name) {
        const int s = slot(c);
        if (s < 0)
            return; // no text of letters and digits reaches it
        int next = m_nodes[size_t(node)].next[s];
        if (next < 0) {
            // The new node's index is the size before the append. Links are indices rather than
            // pointers, so they stay valid when m_nodes grows.
            next = int(m_nodes.size());
            m_nodes[size_t(node)].next[s] = next;
            m_nodes.emplace_back();
        }
        node = next;
    }
    // An empty name must not turn the root into a command, since the lookups take node 0 to mean
    // that nothing was matched.
    if (node == 0)
        return;
    Node &n = m_nodes[size_t(node)];
    // Adding a name again keeps the stored string and replaces only the entry. Each string has its
    // own allocation, so the pointer held by the node survives growth of m_names.
    if (!n.command) {
        m_names.push_back(std::make_unique<QString>(name));
        n.command = m_names.back().get();
    }
    n.entry = entry;
}

// Gives -1 both for a character no name can hold and for a letter that continues no name from this
// node.
int TKXEqCommandTrie::Child(int node, QChar c) const
{
    const int s = slot(c);
    return s < 0 ? -1 : m_nodes[size_t(node)].next[s];
}

// Returns the node reached even when the name is only the beginning of a command; Command() tells
// whether a command ends there. An empty name gives the root, 0.
int TKXEqCommandTrie::Find(const QString &name) const
{
    int node = 0;
    for (QChar c : name) {
        node = Child(node, c);
        if (node < 0)
            return -1;
    }
    return node;
}

// Builds a private trie from bare names. The entries are null, so the tokens carry none and
// ReadCommand would look the name up in the registry instead.
TKXEqParserScanner::TKXEqParserScanner(const QString &text, const QSet<QString> &commands)
    : m_text(text), m_commands(&m_ownCommands)
{
    for (const QString &c : commands)
        m_ownCommands.Add(c, nullptr);
    m_sup = m_commands->Find(QStringLiteral("SUP"));
    m_sub = m_commands->Find(QStringLiteral("SUB"));
}

// Keeps only a pointer to the trie, which must outlive the scanner.
TKXEqParserScanner::TKXEqParserScanner(const QString &text, const TKXEqCommandTrie &commands)
    : m_text(text), m_commands(&commands)
{
    m_sup = m_commands->Find(QStringLiteral("SUP"));
    m_sub = m_commands->Find(QStringLiteral("SUB"));
}

// Positions outside the text read as a null character, so the scanner can look ahead without
// checking bounds. Character 26 reads the same way and therefore ends the text wherever it stands.
QChar TKXEqParserScanner::At(int i) const
{
    if (i < 0 || i >= m_text.size())
        return QChar(0);
    const QChar c = m_text.at(i);
    return c.unicode() == 26 ? QChar(0) : c;
}

// Everything beyond ASCII is text except the three currency signs, which become Dollar tokens. The
// blank is text too, so "2 x" is one token, and numbers arrive with blanks that the readers trim.
bool TKXEqParserScanner::IsTextChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x80)
        return u != 0x20AC && u != 0x00A3 && u != 0x00A5;
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    return QStringView(u" !\"#%'.:?`|~\x7f").contains(c);
}

bool TKXEqParserScanner::IsEscapable(QChar c)
{
    return IsTextChar(c) || QStringView(u"&;@\\^_{}").contains(c);
}

int TKXEqParserScanner::ColumnAt(int offset) const
{
    // The first line counts as if a CR LF pair stood before it: offset 0 gives 0 - (-2) = 2, the
    // same as the first character after a real CR LF. Such a pair counts once, at its CR.
    int lineStart = -2;
    const int end = std::min(offset, int(m_text.size()));
    for (int i = 0; i < end; ++i) {
        const QChar c = m_text.at(i);
        if (c == u'\r' || (c == u'\n' && !(i > 0 && m_text.at(i - 1) == u'\r')))
            lineStart = i;
    }
    return offset - lineStart;
}

TKXEqToken TKXEqParserScanner::Next()
{
    // Control characters between tokens are dropped. One inside a run of text still ends that run,
    // because IsTextChar refuses it.
    for (;;) {
        const char16_t u = At(m_pos).unicode();
        if (u < 1 || u > 31)
            break;
        ++m_pos;
    }
    TKXEqToken t;
    t.start = m_pos;
    const QChar c = At(m_pos);
    auto single = [&](TKXEqTok kind) {
        t.kind = kind;
        t.length = 1;
        ++m_pos;
        return t;
    };
    // The position does not move here, so further calls keep returning Eof.
    if (c.isNull()) {
        t.kind = TKXEqTok::Eof;
        return t;
    }
    // Must be tested before the text run, which would swallow the three letters. It applies only
    // where a token begins: "xNUM(" reads as the text "xNUM" and then a left parenthesis.
    if (asciiUpper(c) == u'N' && asciiUpper(At(m_pos + 1)) == u'U' && asciiUpper(At(m_pos + 2)) == u'M'
        && At(m_pos + 3) == u'(') {
        t.kind = TKXEqTok::NumParen;
        t.length = 4;
        m_pos += 4;
        return t;
    }
    if (IsTextChar(c)) {
        while (IsTextChar(At(m_pos)))
            ++m_pos;
        t.kind = TKXEqTok::Text;
        t.length = m_pos - t.start;
        return t;
    }
    switch (c.unicode()) {
    // An entity needs at least one letter or digit and the closing semicolon: "&alpha;" is one
    // token of length 7. Without the semicolon the whole "&alpha" becomes a single NoSymbol, and a
    // bare "&" a NoSymbol of length 1.
    case u'&': {
        int i = m_pos + 1;
        if (isAsciiAlnum(At(i))) {
            while (isAsciiAlnum(At(i)))
                ++i;
            if (At(i) == u';') {
                t.kind = TKXEqTok::Entity;
                t.length = i + 1 - m_pos;
                m_pos = i + 1;
                return t;
            }
        }
        t.kind = TKXEqTok::NoSymbol;
        t.length = i - m_pos;
        m_pos = i;
        return t;
    }
    case u'\\':
        if (IsEscapable(At(m_pos + 1))) {
            t.kind = TKXEqTok::Literal;
            t.length = 2;
            m_pos += 2;
            return t;
        }
        return single(TKXEqTok::NoSymbol);
    case u'@': {
        // The longest run of letters that still begins a command name; no
        // backtracking to a shorter command met on the way.
        int node = 0;
        int i = m_pos + 1;
        for (int next; (next = m_commands->Child(node, At(i))) >= 0; ++i)
            node = next;
        t.length = std::max(1, i - m_pos);
        m_pos += t.length;
        // The letters are consumed either way. A run that stops short of a full name, as "@CUR"
        // does on the way to CURR if no CUR is registered, gives NoSymbol, which no row accepts,
        // so the parse fails at the "@".
        if (node != 0 && m_commands->Command(node)) {
            t.kind = TKXEqTok::Command;
            t.command = *m_commands->Command(node);
            t.entry = m_commands->Entry(node);
        } else {
            t.kind = TKXEqTok::NoSymbol;
        }
        return t;
    }
    // "^" and "_" are short for the SUP and SUB commands. Their nodes are looked up once in the
    // constructor; if the trie lacks the name, the entry stays null and ReadCommand searches the
    // registry.
    case u'^':
        t.command = QStringLiteral("SUP");
        t.entry = m_sup >= 0 ? m_commands->Entry(m_sup) : nullptr;
        return single(TKXEqTok::Command);
    case u'_':
        t.command = QStringLiteral("SUB");
        t.entry = m_sub >= 0 ? m_commands->Entry(m_sub) : nullptr;
        return single(TKXEqTok::Command);
    case u'{': return single(TKXEqTok::LBrace);
    case u'}': return single(TKXEqTok::RBrace);
    case u';': return single(TKXEqTok::Separator);
    case u'(': return single(TKXEqTok::LParen);
    case u')': return single(TKXEqTok::RParen);
    case u'[':
    case u']': return single(TKXEqTok::Paren);
    case u'-': return single(TKXEqTok::Minus);
    case u'*':
    case u'+':
    case u',':
    case u'/':
    case u'<':
    case u'=':
    case u'>': return single(TKXEqTok::Operator);
    default: break;
    }
    if (isCurrencyChar(c))
        return single(TKXEqTok::Dollar);
    return single(TKXEqTok::NoSymbol);
}

// ---- reader -------------------------------------------------------------------

QSet<QString> TKXEqParser::CommandSet(const TKXEqRegistry &registry)
{
    QSet<QString> set;
    for (const char *c : kBuiltinCommands)
        set.insert(QString::fromLatin1(c));
    for (const TKXEqKindEntry &e : registry.Entries()) {
        if (!e.command.isEmpty())
            set.insert(e.command.toUpper());
    }
    return set;
}

const TKXEqParser::CommandTable &TKXEqParser::Commands()
{
    // Shared by all parsers and built on first use. It is rebuilt when the number of registry
    // entries has changed, so kinds registered after the first parse are recognised as well.
    static CommandTable table;
    const TKXEqRegistry &registry = TKXEqRegistry::Instance();
    if (table.entries != registry.Entries().size() || table.commands.IsEmpty()) {
        table.entries = registry.Entries().size();
        table.commands = TKXEqCommandTrie();
        // A built-in name without a registry entry is added with whatever FindCommand returns for
        // it; ReadCommand handles the built-ins by name before it needs an entry.
        for (const QString &name : CommandSet(registry))
            table.commands.Add(name, registry.FindCommand(name));
    }
    return table;
}

bool TKXEqParser::IsEscapedAt(const QString &text, qsizetype at)
{
    // "\\" is a backslash, so only an odd run of them escapes what follows.
    qsizetype slashes = 0;
    while (at - slashes > 0 && text[at - slashes - 1] == u'\\')
        ++slashes;
    return slashes % 2 == 1;
}

// Takes the position of the "@" and returns the letters after it, stopping at the first digit or
// sign: "@foo{" gives "foo". Empty when no letter follows.
QString TKXEqParser::CommandWordAt(const QString &text, qsizetype at)
{
    qsizetype end = at + 1;
    while (end < text.size() && text[end].isLetter())
        ++end;
    return text.mid(at + 1, end - at - 1);
}

// The whole word must be a command, unlike in the scanner, which stops at the longest beginning.
// Testing for node > 0 refuses both a failed walk (-1) and an empty word (0).
bool TKXEqParser::IsCommand(const QString &word)
{
    const TKXEqCommandTrie &trie = Commands().commands;
    int node = 0;
    for (qsizetype i = 0; i < word.size() && node >= 0; ++i)
        node = trie.Child(node, word[i]);
    return node > 0 && trie.Command(node);
}

// Lists the distinct unknown words in order of appearance, spelled as first met. At most limit
// words are returned, but count receives the number of all of them: "@foo @FOO @bar" with limit 1
// gives "foo" and a count of 2, if neither is a command.
QStringList TKXEqParser::UnknownCommands(const QString &text, qsizetype limit, qsizetype *count)
{
    const TKXEqCommandTrie &trie = Commands().commands;
    QStringList unknown;
    QSet<QString> seen; // upper case: each word once, whatever its case
    const qsizetype len = text.size();
    for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at + 1)) {
        if (IsEscapedAt(text, at))
            continue;
        // As the scanner reads it: the longest run that still begins a
        // command name, which must end on a command.
        int node = 0;
        qsizetype i = at + 1;
        for (int next; i < len && (next = trie.Child(node, text[i])) >= 0; ++i)
            node = next;
        if (node != 0 && trie.Command(node))
            continue;
        const QString word = CommandWordAt(text, at);
        const qsizetype known = seen.size();
        // The insert runs inside the condition; a set that did not grow means the word was seen
        // before.
        if (word.isEmpty() || (seen.insert(word.toUpper()), seen.size() == known))
            continue;
        if (unknown.size() < limit)
            unknown << word;
    }
    if (count)
        *count = seen.size();
    return unknown;
}

TKXEqParser::TKXEqParser(TKXEqDocument &document, const QString &text)
    : m_doc(document), m_scanner(text, Commands().commands)
{
}

// The first token is loaded before anything else, as every reader expects m_look to hold the next
// unread token. The top row stops at a stray "}" or ";" or at an unknown symbol, and that leftover
// is the error reported here.
void TKXEqParser::Execute()
{
    m_look = m_scanner.Next();
    ReadRow(m_doc);
    if (m_look.kind != TKXEqTok::Eof)
        Fail(QStringLiteral("Text after end of valid expression"));
}

// Always throws, so callers need no return after it. The position is the start of the lookahead
// token, the first one not consumed.
void TKXEqParser::Fail(const QString &message)
{
    throw EKXEqParseError(message, m_scanner.ColumnAt(m_look.start), m_look.start);
}

QString TKXEqParser::Get()
{
    // The text must be taken before the scanner moves on, since m_look is overwritten.
    const QString text = m_scanner.TokenText(m_look);
    m_look = m_scanner.Next();
    return text;
}

QString TKXEqParser::Expect(TKXEqTok kind)
{
    if (m_look.kind != kind)
        Fail(EqTokExpectedMessage(kind));
    return Get();
}

bool TKXEqParser::Accept(TKXEqTok kind)
{
    if (m_look.kind != kind)
        return false;
    Get();
    return true;
}

// Tells ReadRow where a row ends. A right parenthesis does start a node: round brackets are nodes
// or text of their own and need not balance, while braces must.
bool TKXEqParser::StartsNode() const
{
    switch (m_look.kind) {
    case TKXEqTok::Eof:
    case TKXEqTok::RBrace:
    case TKXEqTok::Separator:
    case TKXEqTok::NoSymbol: return false;
    default: return true;
    }
}

// Appends nodes until a token that cannot start one, which is left for the caller to check. An
// empty row is allowed, so "{}" adds nothing. Each nested row is a level of recursion, and the
// depth limit keeps long runs of braces from exhausting the stack.
void TKXEqParser::ReadRow(TKXEqRow &row)
{
    if (m_depth >= kEqMaxNesting)
        Fail(QStringLiteral("Equation nested too deeply"));
    ++m_depth;
    while (StartsNode())
        ReadNode(row);
    --m_depth;
}

void TKXEqParser::ReadNode(TKXEqRow &target)
{
    switch (m_look.kind) {
    case TKXEqTok::Text:
        target.Add(new TKXEqText(Get()));
        return;
    case TKXEqTok::Literal:
        // Character 0 is the backslash; "\{" adds a plain "{".
        target.Add(new TKXEqChar(Get().at(1)));
        return;
    case TKXEqTok::Entity:
        ReadEntity(target, Get());
        return;
    case TKXEqTok::Operator:
    case TKXEqTok::Minus: {
        const QString t = Get();
        int code = 0;
        if (FindEqOpEntity(t, code))
            target.Add(new TKXEqOp(code));
        else
            target.Add(new TKXEqText(t));
        return;
    }
    // Keeps the sign that was written, whereas CURR uses the sign of the document's currency.
    case TKXEqTok::Dollar:
        target.Add(new TKXEqText(Get()));
        return;
    case TKXEqTok::Paren:
        target.Add(new TKXEqParen(Get().at(0)));
        return;
    case TKXEqTok::LParen:
    case TKXEqTok::RParen:
        // As the editor makes them: text where parentheses may mark a
        // negative number, so what was typed reads back as it was typed.
        target.Add(negParen(m_doc, Get().at(0)));
        return;
    // Braces only group: their contents go straight into the same row and no node marks them.
    case TKXEqTok::LBrace:
        Get();
        ReadRow(target);
        Expect(TKXEqTok::RBrace);
        return;
    case TKXEqTok::Command:
        ReadCommand(target);
        return;
    case TKXEqTok::NumParen:
        ReadNumParen(target);
        return;
    default: break;
    }
    Fail(QStringLiteral("invalid EqNode"));
}

// Tries the operators, then the symbols, the brackets and the registry, so the first table that
// knows the entity wins. The symbol table wants the bare name: "&alpha;" has 7 characters, and
// mid(1, 5) gives "alpha". An entity none of them knows is kept as literal text rather than
// refused.
void TKXEqParser::ReadEntity(TKXEqRow &target, const QString &text)
{
    int code = 0;
    QChar bracket;
    if (FindEqOpEntity(text, code))
        target.Add(new TKXEqOp(code));
    else if (FindEqSymbolEntity(text.mid(1, text.size() - 2), code))
        target.Add(new TKXEqSymbolW(code));
    else if (FindEqBracketEntity(text, bracket))
        target.Add(new TKXEqParen(bracket));
    else if (auto node = TKXEqRegistry::Instance().CreateEntity(text))
        target.Add(std::move(node));
    else
        target.Add(new TKXEqText(text));
}

void TKXEqParser::ReadCommand(TKXEqRow &target)
{
    // Copied out before Get, which replaces m_look by the token after the command.
    const QString name = m_look.command;
    const TKXEqKindEntry *known = m_look.entry;
    Get();
    // NUM makes no node; what stands in its braces joins the row directly.
    if (name == u"NUM") {
        Expect(TKXEqTok::LBrace);
        ReadRow(target);
        Expect(TKXEqTok::RBrace);
        return;
    }
    if (name == u"CNUM")
        return ReadCNum(target);
    if (name == u"CURR")
        return ReadCurr(target);
    if (name == u"NEGP")
        return ReadNegP(target);
    const TKXEqRegistry &registry = TKXEqRegistry::Instance();
    const TKXEqKindEntry *entry = known ? known : registry.FindCommand(name);
    // Both names can share the MNUM entry. A mixed number becomes a node of its own only in an
    // authoring document; elsewhere it is read as separate nodes, a whole part followed by a
    // fraction.
    if (name == u"MNUM" || name == u"MIX") {
        if (!entry)
            entry = registry.FindCommand(QStringLiteral("MNUM"));
        if (!m_doc.Authoring || !entry)
            return ReadMixedNumber(target);
    }
    if (!entry || !entry->create)
        Fail(QStringLiteral("invalid EqNode"));
    std::unique_ptr<TKXEqNode> node = entry->create();
    if (!node)
        Fail(QStringLiteral("invalid EqNode"));
    // The plain pointer is taken first because the move below empties node.
    TKXEqNode *raw = node.get();
    // Appended before its arguments are read: what was read stays in the
    // document when a later part of the text fails.
    target.Add(std::move(node));
    // Only kinds that take arguments implement this interface. For the others, whatever follows
    // the command is read as the next node of the row.
    if (auto *readable = dynamic_cast<TKXEqArgsReadable *>(raw))
        readable->ReadArgs(*this, *entry);
}

// "@MNUM{1;2;3}" adds the text 1 to the row and then a fraction with 2 as its first argument and 3
// as its second. The fraction is added before its arguments are read, so a later error leaves it
// in the row partly filled.
void TKXEqParser::ReadMixedNumber(TKXEqRow &target)
{
    Expect(TKXEqTok::LBrace);
    ReadRow(target);
    Expect(TKXEqTok::Separator);
    auto *fraction = new TKXEqDivide(false);
    target.Add(fraction);
    ReadRow(*fraction->GetArg(0));
    Expect(TKXEqTok::Separator);
    ReadRow(*fraction->GetArg(1));
    Expect(TKXEqTok::RBrace);
}

// Joins text tokens across operators, since the scanner splits at a comma or a plus: "1e+5"
// arrives as "1e", "+" and "5". A minus is a token kind of its own and ends the number. Nothing
// here checks that the result is a number; only CNUM does so afterwards.
QString TKXEqParser::ReadNumber()
{
    QString number = Expect(TKXEqTok::Text);
    while (m_look.kind == TKXEqTok::Operator) {
        number += Get();
        number += Expect(TKXEqTok::Text);
    }
    return number;
}

namespace {

// A number in the text form the platform's conversion reads: optional sign,
// digits with one ".", an optional exponent; blanks around are trimmed.
bool convertNumber(const QString &text, double &value)
{
    // from_chars takes no leading plus, hence its removal. It also stops quietly at the first
    // character it cannot use, so the end of the text must have been reached: "12abc" and "1,234"
    // are refused.
    QString s = text.trimmed();
    if (s.startsWith(u'+'))
        s.remove(0, 1);
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c.unicode() > 127)
            return false;
    }
    const std::string bytes = s.toStdString();
    const char *end = bytes.data() + bytes.size();
    const auto res = std::from_chars(bytes.data(), end, value, std::chars_format::general);
    return res.ec == std::errc() && res.ptr == end;
}


// Only the point decides, so "5." is a Float and "1e5" an Integer. Pass the number as written,
// before shownNumber replaces the point.
TKXEqTextKind numberKind(const QString &text)
{
    return text.contains(u'.') ? TKXEqTextKind::Float : TKXEqTextKind::Integer;
}

// A number argument is written with "." for the decimal point; it shows
// with the document's decimal separator, as the editor showed it.
QString shownNumber(const TKXEqDocument &doc, QString number)
{
    if (doc.Numbers.SICommaDecimal)
        number.replace(u'.', doc.Numbers.DecimalSeparator());
    return number;
}

} // namespace

// Returns a null string when the text is no number, which ReadCNum tests with isNull.
QString FormatEqCommaNumber(const TKXEqDocument &doc, const QString &number)
{
    double value = 0;
    if (!convertNumber(number, value))
        return QString();
    // The mask gets one "#" for each decimal written: "1234.50" has 7 characters with the point at
    // 4, so 7 - 4 - 1 = 2 and the mask is "#,###.##".
    const int point = int(number.indexOf(u'.'));
    const QString mask = point < 0 ? QStringLiteral("#,###")
                                   : QStringLiteral("#,###.") + QString(int(number.size()) - point - 1, u'#');
    TNumberMaskInfo info = ParseNumberMask(mask);
    info.Numbers = doc.Numbers;
    // The mask pads to its width; inside an equation the blanks would show.
    return FormatNumberWithMaskInfo(info, TCurrencyType(int(doc.CurrencyType)), value).trimmed();
}

// Reads an optional minus, an optional currency sign and a number with or without parentheses, in
// that order. The nodes are added only after the closing brace and the conversion have succeeded,
// so a failed CNUM adds none of its own.
void TKXEqParser::ReadCNum(TKXEqRow &target)
{
    Expect(TKXEqTok::LBrace);
    const bool minus = Accept(TKXEqTok::Minus);
    const QString currency = m_look.kind == TKXEqTok::Dollar ? Get() : QString();
    bool parens = false;
    QString number;
    if (Accept(TKXEqTok::LParen)) {
        parens = true;
        number = ReadNumber();
        Expect(TKXEqTok::RParen);
    } else if (m_look.kind == TKXEqTok::Text) {
        number = ReadNumber();
    } else {
        Fail(QStringLiteral("invalid EqNum2"));
    }
    Expect(TKXEqTok::RBrace);

    number = number.trimmed();
    const QString formatted = FormatEqCommaNumber(m_doc, number);
    if (formatted.isNull())
        throw EKXEqError(QStringLiteral("Argument of CNUM must be a number"));
    // Judged on the number as written, because the formatted text may use another decimal
    // separator.
    const int point = int(number.indexOf(u'.'));

    if (minus)
        target.Add(new TKXEqOp(3));
    if (!currency.isEmpty())
        target.Add(new TKXEqText(currency));
    if (parens)
        target.Add(negParen(m_doc, u'('));
    target.Add(new TKXEqText(formatted, point < 0 ? TKXEqTextKind::Integer : TKXEqTextKind::Float));
    if (parens)
        target.Add(negParen(m_doc, u')'));
}

// Like CNUM, but the number is not checked or regrouped, the currency sign comes from the
// document, and the number may be missing: "@CURR{}" adds the sign and an empty text.
void TKXEqParser::ReadCurr(TKXEqRow &target)
{
    Expect(TKXEqTok::LBrace);
    bool minus = false;
    bool parens = false;
    bool unclosed = false;
    QString number;
    // A number is required only after a minus, so "@CURR{-}" fails while "@CURR{}" passes.
    auto readBody = [&](bool required) {
        if (Accept(TKXEqTok::LParen)) {
            parens = true;
            number = ReadNumber();
            // Earlier builds wrote a half-typed amount ("$(8") as "@CURR{(8}":
            // it reads back as what was typed, not as a broken answer.
            unclosed = !minus && m_look.kind == TKXEqTok::RBrace;
            // With a minus in front the right parenthesis is still demanded, so "@CURR{-(8}" is an
            // error.
            if (!unclosed)
                Expect(TKXEqTok::RParen);
        } else if (m_look.kind == TKXEqTok::Text) {
            number = ReadNumber();
        } else if (required) {
            Fail(QStringLiteral("invalid EqNum3"));
        }
    };
    if (Accept(TKXEqTok::Minus)) {
        minus = true;
        readBody(true);
    } else {
        readBody(false);
    }
    Expect(TKXEqTok::RBrace);
    if (unclosed) {
        // The nodes the editor made for the typing, as "$(8" reads.
        target.Add(new TKXEqText(QString(KXCurrencyChar(m_doc.CurrencyType))));
        target.Add(negParen(m_doc, u'('));
        target.Add(new TKXEqText(number));
        return;
    }
    number = number.trimmed();
    if (minus)
        target.Add(new TKXEqOp(3));
    target.Add(new TKXEqText(QString(KXCurrencyChar(m_doc.CurrencyType))));
    if (parens)
        target.Add(negParen(m_doc, u'('));
    target.Add(new TKXEqText(shownNumber(m_doc, number),
                             number.isEmpty() ? TKXEqTextKind::Text : numberKind(number)));
    if (parens)
        target.Add(negParen(m_doc, u')'));
}

// Shows a negative in parentheses: "@NEGP{5}" gives (5). A minus inside the braces cancels the
// parentheses, so "@NEGP{-5}" shows a plain 5.
void TKXEqParser::ReadNegP(TKXEqRow &target)
{
    Expect(TKXEqTok::LBrace);
    const bool minus = Accept(TKXEqTok::Minus);
    const QString number = ReadNumber().trimmed();
    Expect(TKXEqTok::RBrace);
    const QString shown = shownNumber(m_doc, number);
    if (minus) {
        target.Add(new TKXEqText(shown, numberKind(number)));
        return;
    }
    target.Add(negParen(m_doc, u'('));
    target.Add(new TKXEqText(shown, numberKind(number)));
    target.Add(negParen(m_doc, u')'));
}

void TKXEqParser::ReadNumParen(TKXEqRow &target)
{
    Get();
    QString text = Expect(TKXEqTok::Text);
    // The scanner splits at each minus, so the pieces are put together again: "NUM('12-5')"
    // arrives as "'12", "-" and "5'", and yields 12-5.
    while (Accept(TKXEqTok::Minus))
        text += u'-' + Expect(TKXEqTok::Text);
    Expect(TKXEqTok::RParen);
    text = text.trimmed();
    // Read as a quoted string whose quote is its own first character; a
    // doubled quote stands for one.
    QString out;
    if (!text.isEmpty()) {
        const QChar quote = text.at(0);
        for (int i = 1; i < text.size(); ++i) {
            if (text.at(i) == quote) {
                // With a single quote as the quote character, 'a''b' yields a'b. A lone quote ends
                // the string, and what follows it before the parenthesis is dropped.
                if (i + 1 < text.size() && text.at(i + 1) == quote) {
                    out += quote;
                    ++i;
                    continue;
                }
                break;
            }
            out += text.at(i);
        }
    }
    target.Add(new TKXEqText(out));
}

// Appends to whatever the document already holds and lets parse errors pass to the caller.
void ReadEqText(TKXEqDocument &document, const QString &text)
{
    TKXEqParser parser(document, text);
    parser.Execute();
}
