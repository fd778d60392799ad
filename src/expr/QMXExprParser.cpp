/*
 * Turns expression text into a tree of nodes by recursive descent with one token of lookahead.
 * Execute first tries directTree, which recognizes a few short shapes without a scanner; other
 * text goes from OrExpr down through relations, sums, products and powers to factors and
 * functions. As nodes are joined, track, settle and ChainBuilder move the depth notes of the
 * children to the parent and hold the tree within kMaxTreeDepth, while DepthGuard limits the
 * recursion of the parser itself. Errors end in synError, which throws, so a failed parse yields
 * no partial tree.
 */
#include "expr/QMXExprParser.h"

#include "expr/QMXExprFunction.h"
#include "expr/QMXExprSum.h"
#include "expr/QMXValueKinds.h"
#include "platform/core/SharedText.h"

#include <bitset>
#include <cmath>

using namespace QMXTok;

namespace {

using TokenSet = std::bitset<128>;

// Ranges include both ends and follow the numeric order of the token kinds. A kind of 128 or more
// makes bitset::set throw.
TokenSet makeSet(std::initializer_list<int> kinds, std::initializer_list<std::pair<int, int>> ranges = {})
{
    TokenSet s;
    for (int k : kinds)
        s.set(size_t(k));
    for (auto [a, b] : ranges)
        for (int k = a; k <= b; ++k)
            s.set(size_t(k));
    return s;
}

// The token sets that decide which production goes on. Members are initialized in the order they
// are declared and later ones are computed from earlier ones (factorNoParen, termGoesOn and
// simpleExpr read factor), so reordering them would read sets not yet built.
struct Sets
{
    TokenSet factor = makeSet({Integer, Float, Variable, Symbolic, Entity, Object, String, Bar, Rt, AbsCmd, LParen,
                               DivCmd, LBracketEnt, LBraceEnt, Pi, E, PiEnt, ExpEnt, InfEnt, Mnum, Num, Cnum, Curr,
                               Negp, True, False});
    TokenSet factorNoParen = [this] {
        TokenSet s = factor;
        for (int k : {Bar, LParen, LBracketEnt, LBraceEnt})
            s.reset(size_t(k));
        return s;
    }();
    // The ranges here and below rest on the numbering of the token kinds: a new kind placed
    // between two ends becomes a member without any change here.
    TokenSet functionExpr = makeSet({Model}, {{Math, Log}, {Abs, NEqCase}});
    TokenSet mulOp = makeSet({Star, Slash, Times, DivEnt});
    // Holds the starts of factors and functions besides the operators, which is what makes "2~x" a
    // product. Minus is absent, so in "2-~x" the term ends after the 2.
    TokenSet termGoesOn = factor | functionExpr | mulOp;
    TokenSet simpleExpr = factor | functionExpr | makeSet({Minus});
    TokenSet relOp = makeSet({Eq, Lt, Gt, Le, Ge, Ne, Contains, Only});
    TokenSet literal = makeSet({Integer, Float, Variable, String, Mnum, Num, Cnum, Curr, Negp, True, False});
    TokenSet symbolicVar = makeSet({Symbolic, Entity, Pi, E, PiEnt, ExpEnt, InfEnt});
    TokenSet numberLiteralVar = makeSet({Integer, Float, Variable, Mnum, Num, Cnum, Curr, Negp});
    TokenSet numberLiteral = makeSet({Integer, Float, Num, Cnum, Curr, Negp});
    TokenSet trig = makeSet({}, {{Sin, Coth}});
    TokenSet function1 = makeSet({}, {{Abs, ArcCoth}});
    TokenSet function2 = makeSet({}, {{Div, NEqCase}});
};

// Built on the first call and shared unchanged from then on.
const Sets &sets()
{
    static const Sets s;
    return s;
}

// The range test answers false for a kind outside the set's 128 bits, where bitset::test would
// throw.
bool in(const TokenSet &s, int kind) { return kind >= 0 && kind < 128 && s.test(size_t(kind)); }

// One way a production goes on: the tokens that start it and its parser.
struct Alternative
{
    TokenSet first;
    TQMXExprPtr (TQMXExprParser::*parse)();
};

// The alternative the lookahead starts, the first listed that does, or none.
template <size_t N> const Alternative *alternativeFor(const Alternative (&alternatives)[N], int kind)
{
    for (const Alternative &alternative : alternatives)
        if (in(alternative.first, kind))
            return &alternative;
    return nullptr;
}

// The table follows the token kinds from Abs on and is indexed without a bounds check, so the kind
// must be in sets().function1, as FunctionExpr makes sure. A token added to that range needs its
// entry at the same place here.
TQMXFunction function1Of(int kind)
{
    static const TQMXFunction map[] = {
        TQMXFunction::Abs,    TQMXFunction::ArcSin,  TQMXFunction::ArcCos,  TQMXFunction::ArcTan,  TQMXFunction::ArcSinh,
        TQMXFunction::ArcCosh, TQMXFunction::ArcTanh, TQMXFunction::Exp,    TQMXFunction::Sqrt,    TQMXFunction::Ln,
        TQMXFunction::Floor,  TQMXFunction::Ceil,    TQMXFunction::Gcs,     TQMXFunction::Gcsr,    TQMXFunction::ArcSec,
        TQMXFunction::ArcCsc, TQMXFunction::ArcCot,  TQMXFunction::ArcSech, TQMXFunction::ArcCsch, TQMXFunction::ArcCoth};
    return map[kind - Abs];
}

// Laid out like function1Of, but counted from Div. Min and Max have to hold their places for the
// index to fit, although FunctionExpr handles both before it gets here.
TQMXFunction function2Of(int kind)
{
    static const TQMXFunction map[] = {
        TQMXFunction::Div,   TQMXFunction::DivX,   TQMXFunction::Gcf,    TQMXFunction::Lcm,  TQMXFunction::Min,
        TQMXFunction::Max,   TQMXFunction::Mod,    TQMXFunction::RtX,    TQMXFunction::Round, TQMXFunction::Trunc,
        TQMXFunction::SimpAB, TQMXFunction::SimpBA, TQMXFunction::LogX,  TQMXFunction::Perm, TQMXFunction::Comb,
        TQMXFunction::EqCase, TQMXFunction::NEqCase};
    return map[kind - Div];
}

// Trigonometric keyword -> (function, inverse).
std::pair<TQMXFunction, TQMXFunction> trigOf(int kind)
{
    // Indexed from Sin in token order. The second of each pair serves an exponent of -1 on the
    // name, where sin^-1 means ArcSin.
    static const std::pair<TQMXFunction, TQMXFunction> map[] = {
        {TQMXFunction::Sin, TQMXFunction::ArcSin},   {TQMXFunction::Cos, TQMXFunction::ArcCos},
        {TQMXFunction::Tan, TQMXFunction::ArcTan},   {TQMXFunction::Sec, TQMXFunction::ArcSec},
        {TQMXFunction::Csc, TQMXFunction::ArcCsc},   {TQMXFunction::Cot, TQMXFunction::ArcCot},
        {TQMXFunction::Sinh, TQMXFunction::ArcSinh}, {TQMXFunction::Cosh, TQMXFunction::ArcCosh},
        {TQMXFunction::Tanh, TQMXFunction::ArcTanh}, {TQMXFunction::Sech, TQMXFunction::ArcSech},
        {TQMXFunction::Csch, TQMXFunction::ArcCsch}, {TQMXFunction::Coth, TQMXFunction::ArcCoth}};
    return map[kind - Sin];
}

// Takes off the outer quotes and halves doubled quotes of the same kind: 'it''s' becomes it's,
// while a double quote inside single quotes stays as it is. A token shorter than two characters
// gives an empty string.
QString unquote(const QString &token)
{
    if (token.size() < 2)
        return QString();
    const QChar q = token[0];
    QString inner = token.mid(1, token.size() - 2);
    return inner.replace(QString(2, q), QString(q));
}

} // namespace

// Counts one level of parser recursion for as long as it lives, so that deeply nested text ends in
// a syntax error before the call stack runs out.
struct TQMXExprParser::DepthGuard
{
    explicit DepthGuard(TQMXExprParser *p) : parser(p)
    {
        // When synError throws here the object was never completed and its destructor does not
        // run, so the increment stays. Execute sets m_depth back to 0 before the next parse.
        if (++parser->m_depth > kMaxDepth)
            parser->synError(kErrTooDeep);
    }
    ~DepthGuard() { --parser->m_depth; }
    TQMXExprParser *parser;
};

QString TQMXExprParser::ErrorText(int n)
{
    // Up to 120 the number is a token kind, as expect passes it on; the numbers above belong to
    // productions that found no way to go on.
    if (n >= 0 && n <= 120)
        return TQMXExprParserScanner::expectedMessage(n);
    switch (n) {
    case 121: return QStringLiteral("invalid NegParenNumberLiteral");
    case 122:
    case 123: return QStringLiteral("invalid CurrencyNumberLiteral");
    case 124:
    case 125: return QStringLiteral("invalid CommaNumberLiteral1");
    case 126: return QStringLiteral("invalid NumberLiteral");
    case 127: return QStringLiteral("invalid BooleanLiteral");
    case 128: return QStringLiteral("invalid NumberLiteralVar");
    case 129: return QStringLiteral("invalid FunctionMultArg");
    case 130: return QStringLiteral("invalid FunctionFinancial");
    case 131: return QStringLiteral("invalid Function2Arg");
    case 132: return QStringLiteral("invalid Function1Arg");
    case 133: return QStringLiteral("invalid FunctionTrigExpr");
    case 134: return QStringLiteral("invalid FunctionLogExpr");
    case 135: return QStringLiteral("invalid MathExpr");
    case 136: return QStringLiteral("invalid SymbolicVariable");
    case 137: return QStringLiteral("invalid Literal");
    case 138: return QStringLiteral("invalid FactorNoParen");
    case 139: return QStringLiteral("invalid ParenExpression");
    case 140: return QStringLiteral("invalid Factor");
    case 141: return QStringLiteral("invalid FunctionExpr");
    case 142: return QStringLiteral("invalid FactorPower");
    case 143: return QStringLiteral("invalid MulOp");
    case 144: return QStringLiteral("invalid AddOp");
    case 145: return QStringLiteral("invalid RelOp");
    case 146: return QStringLiteral("invalid Expression");
    case kErrTrailingText: return QStringLiteral("Text after end of valid expression");
    case kErrTooDeep: return QStringLiteral("Expression nested too deeply");
    case kErrTooLong: return QStringLiteral("Expression text too long");
    default: return QStringLiteral("Error: %1").arg(n);
    }
}

// Changes every second bar outside quotes into a question mark, so the grammar can tell a closing
// bar from an opening one: "|~x|+|~y|" becomes "|~x?+|~y?". AbsBars relies on this. Bars simply
// alternate between opening and closing.
void TQMXExprParser::MarkAbsoluteBars(QString &text)
{
    bool dq = false, sq = false, open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Read without detaching: most texts have no bars and stay shared.
        const QChar c = text.at(i);
        // A quote of one kind inside a string of the other kind is plain text, so the apostrophe
        // in "it's" does not open a string.
        if (c == QLatin1Char('"')) {
            if (!sq)
                dq = !dq;
        } else if (c == QLatin1Char('\'')) {
            if (!dq)
                sq = !sq;
        } else if (c == QLatin1Char('|') && !dq && !sq) {
            if (open)
                text[i] = QLatin1Char('?');
            open = !open;
        }
    }
}

namespace {
// The value of a text of decimal digits alone, short enough to be exact in a
// double; false for any other text. Such texts (limits, list items) are most
// of what a problem's constraints hold.
bool plainDigitsValue(const QString &text, double &value)
{
    const qsizetype n = text.size();
    // Fifteen digits reach at most 999999999999999, below 2^53, so both the sum and the double are
    // exact. Longer numbers are left to the scanner.
    if (n == 0 || n > 15)
        return false;
    long long v = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    value = double(v);
    return true;
}

// A reference written alone ("~rate"): a tilde, then a name of ASCII
// letters, digits and underscores that does not start with a digit.
bool plainReference(const QString &text)
{
    const qsizetype n = text.size();
    // A lone tilde has no name. Text that fails here is not wrong, it just goes on to the full
    // parser.
    if (n < 2 || n > 256 || text[0] != u'~')
        return false;
    const auto nameStart = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
    if (!nameStart(text[1].unicode()))
        return false;
    for (qsizetype i = 2; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (!nameStart(c) && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

// What the nodes of the direct shapes take from the parser's options.
struct DirectOptions
{
    IQMXExprContext *problem = nullptr;
    bool symbolicReferences = false;
    bool rawValues = false;
    bool equationRelations = false;
    const QMXSymbolValueHook *onGetSymbolValue = nullptr;
    const QMXSymbolCreatedHook *onSymbolCreated = nullptr;
};

DirectOptions optionsOf(const TQMXExprParser &parser)
{
    return {parser.Problem,          parser.SymbolicReferences, parser.RawValues, parser.EquationRelations,
            &parser.OnGetSymbolValue, &parser.OnSymbolCreated};
}

// The node of a tilde reference to `name`, as the parser's options make it.
TQMXExprPtr referenceNode(const DirectOptions &options, const QString &name)
{
    // With symbolic references the node gets its value hook before the creation callback sees it.
    // The callback receives a plain pointer; the node stays owned by the tree that is being built.
    if (options.symbolicReferences) {
        auto node = std::make_unique<TQMXExprSymbolicVar>(options.problem, name);
        if (options.onGetSymbolValue)
            node->setValueHook(*options.onGetSymbolValue);
        // Two tests: the pointer may be null, and the hook it points to may be empty.
        if (options.onSymbolCreated && *options.onSymbolCreated)
            (*options.onSymbolCreated)(node.get(), name);
        return node;
    }
    auto node = std::make_unique<TQMXExprVariable>(options.problem, name);
    node->setRaw(options.rawValues);
    return node;
}

// The commonest shape of a constraint's text: a reference and a whole number
// joined by one arithmetic or comparison operator ("~n+1", "~n > 50",
// "100-~n"), with blanks anywhere between.
struct ReferenceAndNumber
{
    // Positions into the original text, so nothing is copied until the whole shape has matched.
    // For " ~n >= 50" the left operand has start 2 and length 1, the right one start 7 and length
    // 2.
    struct Operand {
        qsizetype start = 0, length = 0; // the name (without its tilde) or the digits
        bool reference = false;
    } left, right;
    bool relation = false;
    TQMXBinaryOp binary = TQMXBinaryOp::Add;
    TQMXRelationalOp relational = TQMXRelationalOp::EQ;
};

// True when the text has that shape, which it then describes.
bool matchReferenceAndNumber(const QString &text, ReferenceAndNumber &shape)
{
    const qsizetype n = text.size();
    // The shortest text of this shape has four characters, as in "~n+1".
    if (n < 4 || n > 256)
        return false;
    // Reads 0 past the end, which lets the loops below stop there without a bounds test of their
    // own.
    const auto at = [&](qsizetype i) { return i < n ? text[i].unicode() : char16_t(0); };
    const auto blank = [](char16_t c) { return c == u' ' || (c >= 9 && c <= 13); };
    const auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (blank(at(i)))
            ++i;
    };
    // One operand, followed by a blank, an operator or the end.
    const auto operand = [&](ReferenceAndNumber::Operand &o) {
        if (at(i) == u'~') {
            o.reference = true;
            o.start = ++i;
            if (!letter(at(i)))
                return false;
            while (letter(at(i)) || digit(at(i)))
                ++i;
        } else {
            o.reference = false;
            o.start = i;
            while (digit(at(i)))
                ++i;
            // The same limit of 15 digits as in plainDigitsValue, so the later conversion of this
            // operand cannot fail.
            if (i == o.start || i - o.start > 15)
                return false;
        }
        o.length = i - o.start;
        const char16_t next = at(i);
        // An operand has to end where this matcher can go on. "2.5", "~n^2" and "3~x" are refused
        // by the character that follows, and a zero character inside the text is not mistaken for
        // the end.
        return next == 0 ? i == n : blank(next) || next == u'+' || next == u'-' || next == u'*' || next == u'/' ||
                                        next == u'<' || next == u'>' || next == u'=';
    };
    skipBlanks();
    if (!operand(shape.left))
        return false;
    skipBlanks();
    // The index is already past the operator inside the cases, so at(i) looks at a possible second
    // character; "<=", "<>" and ">=" then step over that one too.
    switch (at(i++)) {
    case u'+': shape.binary = TQMXBinaryOp::Add; break;
    case u'-': shape.binary = TQMXBinaryOp::Subtract; break;
    case u'*': shape.binary = TQMXBinaryOp::Multiply; break;
    case u'/': shape.binary = TQMXBinaryOp::Divide; break;
    case u'=':
        shape.relation = true;
        shape.relational = TQMXRelationalOp::EQ;
        break;
    case u'<':
        shape.relation = true;
        shape.relational = at(i) == u'=' ? TQMXRelationalOp::LE : at(i) == u'>' ? TQMXRelationalOp::NE : TQMXRelationalOp::LT;
        if (shape.relational != TQMXRelationalOp::LT)
            ++i;
        break;
    case u'>':
        shape.relation = true;
        shape.relational = at(i) == u'=' ? TQMXRelationalOp::GE : TQMXRelationalOp::GT;
        if (shape.relational == TQMXRelationalOp::GE)
            ++i;
        break;
    default: return false;
    }
    skipBlanks();
    // Exactly one side must be a reference: "~a+~b" and "1+2" go to the full parser.
    if (!operand(shape.right) || shape.left.reference == shape.right.reference)
        return false;
    skipBlanks();
    // Anything left over, as in "~n+1+2", means the text is longer than this shape.
    return i == n;
}

// The tree the grammar gives a text of that shape.
TQMXExprPtr referenceAndNumberTree(const DirectOptions &options, const QString &text, const ReferenceAndNumber &shape)
{
    const auto node = [&](const ReferenceAndNumber::Operand &o) -> TQMXExprPtr {
        const QString part = sharedtext::of(QStringView(text).mid(o.start, o.length));
        if (o.reference)
            return referenceNode(options, part);
        double value = 0;
        // The result needs no check, since the matcher accepted one to fifteen digits for this
        // operand.
        plainDigitsValue(part, value);
        return std::make_unique<TQMXExprLiteral>(VarQMXDataCreate(part, value));
    };
    TQMXExprPtr l = node(shape.left);
    TQMXExprPtr r = node(shape.right);
    if (shape.relation)
        return std::make_unique<TQMXExprRelational>(options.problem, shape.relational, std::move(l), std::move(r),
                                                    options.equationRelations);
    auto result = std::make_unique<TQMXExprBinary>(shape.binary, std::move(l), std::move(r));
    result->setFunctionPower(false);
    result->setOperatorText(QString());
    return result;
}
} // namespace

namespace {
// Null means the text has none of the direct shapes, not that it is wrong. These nodes need no
// depth notes, because nothing is joined above them.
TQMXExprPtr directTree(const DirectOptions &options, const QString &text)
{
    // A whole number or a reference written alone parses to the node its
    // rule gives it, without the scanner and the descent through every level.
    double plain = 0;
    if (plainDigitsValue(text, plain))
        return std::make_unique<TQMXExprLiteral>(VarQMXDataCreate(text, plain));
    if (plainReference(text))
        return referenceNode(options, sharedtext::of(QStringView(text).mid(1)));
    if (ReferenceAndNumber shape; matchReferenceAndNumber(text, shape))
        return referenceAndNumberTree(options, text, shape);
    return nullptr;
}
} // namespace

// Needs no parser object. References become plain variables, since symbolic references stay off,
// and a null result tells the caller that the text needs a full Execute.
TQMXExprPtr TQMXExprParser::ExecuteDirect(const QString &text, IQMXExprContext *problem, bool rawValues)
{
    DirectOptions options;
    options.problem = problem;
    options.rawValues = rawValues;
    return directTree(options, text);
}

TQMXExprPtr TQMXExprParser::Execute(const QString &text)
{
    // The direct shapes touch neither the scanner nor the depth count nor the side tables, so they
    // can return before any of these is set up.
    if (TQMXExprPtr direct = directTree(optionsOf(*this), text))
        return direct;
    m_depth = 0;
    // The side tables note nodes of this parse only: empty before it and
    // after it, however it ends.
    struct SideTables
    {
        TQMXExprParser &parser;
        explicit SideTables(TQMXExprParser &p) : parser(p) { parser.forgetAll(); }
        ~SideTables() { parser.forgetAll(); }
    } sideTables(*this);
    m_tok = QMXToken();
    // Text above the limit is replaced by an empty one, so no long input is scanned, yet there is
    // a scanner and a lookahead from which synError can take its position.
    m_scanner = std::make_unique<TQMXExprParserScanner>(text.size() > kMaxTextLength ? QString() : text, m_splitLetters);
    get();
    if (text.size() > kMaxTextLength)
        synError(kErrTooLong);
    Ptr root = OrExpr();
    // OrExpr stops at the first token it cannot use. Without this test "1)" would be accepted as
    // 1.
    if (!la(EOF_))
        synError(kErrTrailingText);
    m_scanner.reset();
    return root;
}

// Both tables are keyed by node address, and addresses are reused once nodes are freed, so notes
// must not pass from one parse to another.
void TQMXExprParser::forgetAll()
{
    m_treeDepth.clear();
    if (!m_flatRoots.empty())
        m_flatRoots.clear();
}

void TQMXExprParser::drop(Ptr subtree)
{
    // Every node of the subtree goes: no note of one may stay behind for a
    // later node made at its address to find.
    std::vector<TQMXExpr *> pending{subtree.get()};
    // Walks with its own stack instead of recursion. A null from ChildSlot ends the children,
    // while a slot holding a null pointer is skipped. The nodes themselves are freed when the
    // parameter goes out of scope.
    while (!pending.empty()) {
        TQMXExpr *node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        m_treeDepth.erase(node);
        if (!m_flatRoots.empty())
            m_flatRoots.erase(node);
        for (int i = 0; TQMXExprPtr *slot = node->ChildSlot(i); ++i)
            pending.push_back(slot->get());
    }
}

// Moves one token on: m_tok is the token just accepted and m_la the one the productions decide on.
void TQMXExprParser::get()
{
    m_tok = m_la;
    m_la = m_scanner->ScanToken();
}

// Reads m_tok, so it must be called before the next get and while the scanner exists.
QString TQMXExprParser::acceptedText() const { return m_scanner->tokenText(m_tok); }

void TQMXExprParser::expect(int kind)
{
    // The token kind doubles as the error number, which ErrorText turns into the message about the
    // expected token.
    if (!la(kind))
        synError(kind);
    get();
}

// Does not return: OnError is told first if it is set, then the error is thrown with the position
// of the lookahead. Productions therefore may end in it without a return value.
void TQMXExprParser::synError(int number)
{
    QMXParseErrorInfo info{number, m_la.line, m_la.col, QString()};
    if (OnError)
        OnError(info);
    throw EQMXParseError(number, m_la.line, m_la.col, ErrorText(number));
}

// A note is read once and removed, so the table holds just the roots of subtrees that have not yet
// been joined to a parent.
TQMXExprParser::TreeDepth TQMXExprParser::takeDepth(const TQMXExpr *child)
{
    // A subtree not in the table is a leaf or a shallow node: depth 1. Its
    // entry is dropped once its parent has taken it over.
    auto it = m_treeDepth.find(child);
    if (it == m_treeDepth.end())
        return {};
    const TreeDepth d = it->second;
    m_treeDepth.erase(it);
    return d;
}

// Takes the two depths of a new node. "counted" treats a chain of terms as one level and decides
// whether the text is refused; "real" is the depth the tree has as built, and past the cap the
// chains are flattened instead. A sum of very many short terms is thus accepted, while equally
// deep parentheses are not.
TQMXExprPtr TQMXExprParser::settle(Ptr node, TreeDepth depth)
{
    if (depth.counted > kMaxTreeDepth)
        synError(kErrTooDeep);
    if (depth.real > kMaxTreeDepth) {
        // Its subtrees are within the cap, so the node is at most one level
        // over; with every chain under it one node, it is as deep as counted.
        node = qmxFlattenChains(std::move(node), &m_flatRoots);
        // Remembered so that later flattening, which is handed this set, can recognize the node.
        m_flatRoots.insert(node.get());
        depth.real = depth.counted;
    }
    // Depth 1 is not stored, because takeDepth gives the same answer for a node it does not find.
    if (depth.real > 1 || depth.counted > 1)
        m_treeDepth[node.get()] = depth;
    return node;
}

template <class T>
TQMXExprPtr TQMXExprParser::track(std::unique_ptr<T> node, std::initializer_list<const TQMXExpr *> children)
{
    // The children are plain pointers the caller took before moving them into the node. They are
    // alive through the node and serve as keys of the depth table.
    TreeDepth d;
    for (const TQMXExpr *c : children)
        d.above(takeDepth(c));
    return settle(std::move(node), d);
}

TQMXExprPtr TQMXExprParser::mkBinary(TQMXBinaryOp op, Ptr l, Ptr r, bool functionPower, const QString &opText)
{
    // Must be taken before the moves below, which leave l and r null.
    const TQMXExpr *a = l.get(), *b = r.get();
    auto node = std::make_unique<TQMXExprBinary>(op, std::move(l), std::move(r));
    node->setFunctionPower(functionPower);
    node->setOperatorText(opText);
    return track(std::move(node), {a, b});
}

TQMXExprPtr TQMXExprParser::mkFunction(TQMXFunction f, std::vector<Ptr> args)
{
    TreeDepth d;
    // The depths are read while the arguments are still in the vector; the next step moves them
    // into the function node.
    for (const auto &a : args)
        d.above(takeDepth(a.get()));
    return settle(std::make_unique<TQMXExprFunction>(f, std::move(args)), d);
}

// ---- logical and relational levels ----

TQMXExprPtr TQMXExprParser::LogicalChain(int token, TQMXBinaryOp op, Ptr (TQMXExprParser::*operand)())
{
    // Groups to the left: "a or b or c" becomes (a or b) or c, one node deeper for each operator.
    Ptr left = (this->*operand)();
    while (la(token)) {
        get();
        left = mkBinary(op, std::move(left), (this->*operand)());
    }
    return left;
}

// Or binds loosest, then And, then Not, which applies to a whole relation: "not ~a=1" negates the
// comparison and not ~a.
TQMXExprPtr TQMXExprParser::OrExpr() { return LogicalChain(Or, TQMXBinaryOp::Or, &TQMXExprParser::AndExpr); }

TQMXExprPtr TQMXExprParser::AndExpr() { return LogicalChain(And, TQMXBinaryOp::And, &TQMXExprParser::NotExpr); }

TQMXExprPtr TQMXExprParser::NotExpr()
{
    // Counted in a loop, so a long row of Nots does not recurse. Each one gets its own node,
    // unlike minus signs, which cancel in pairs in SignedFactor.
    int nots = 0;
    while (la(Not)) {
        get();
        ++nots;
    }
    Ptr e = RelExpr();
    for (int i = 0; i < nots; ++i) {
        const TQMXExpr *c = e.get();
        e = track(std::make_unique<TQMXExprUnary>(TQMXUnaryOp::Not, std::move(e)), {c});
    }
    return e;
}

TQMXExprPtr TQMXExprParser::RelExpr()
{
    Ptr left = Expression();
    // Takes one relation at most. In "1<2<3" the second sign stays unread, and Execute reports it
    // as trailing text.
    if (in(sets().relOp, m_la.kind)) {
        TQMXRelationalOp op = TQMXRelationalOp::EQ;
        switch (m_la.kind) {
        case Eq: op = TQMXRelationalOp::EQ; break;
        case Lt: op = TQMXRelationalOp::LT; break;
        case Gt: op = TQMXRelationalOp::GT; break;
        case Le: op = TQMXRelationalOp::LE; break;
        case Ge: op = TQMXRelationalOp::GE; break;
        case Ne: op = TQMXRelationalOp::NE; break;
        case Contains: op = TQMXRelationalOp::CONTAINS; break;
        case Only: op = TQMXRelationalOp::ONLY; break;
        // The cases above cover what relOp holds, so this answers for a kind added to the set
        // without a case here.
        default: synError(145);
        }
        get();
        Ptr right = Expression();
        const TQMXExpr *a = left.get(), *b = right.get();
        left = track(std::make_unique<TQMXExprRelational>(Problem, op, std::move(left), std::move(right), EquationRelations),
                     {a, b});
    }
    return left;
}

// ---- arithmetic levels ----

TQMXExprPtr TQMXExprParser::Expression()
{
    // Parentheses, lists and call arguments all come back through this production, so one guard
    // here bounds their nesting. Paths that go round it, such as exponents and absolute bars, hold
    // a guard of their own.
    DepthGuard guard(this);
    if (la(LBrack))
        return ListExpr();
    if (in(sets().simpleExpr, m_la.kind))
        return SimpleExpr();
    synError(146);
}

// Needs at least one item, since Expression refuses a closing bracket. An item takes no bare
// comparison; that has to stand in parentheses.
TQMXExprPtr TQMXExprParser::ListExpr()
{
    expect(LBrack);
    auto list = std::make_unique<TQMXExprList>();
    TreeDepth depth;
    auto add = [&](Ptr item) {
        // The depth is read before the move, which leaves item null.
        depth.above(takeDepth(item.get()));
        list->Add(std::move(item));
    };
    add(Expression());
    while (la(Comma)) {
        get();
        add(Expression());
    }
    expect(RBrack);
    return settle(std::move(list), depth);
}

// Each term's depth is taken as it comes; a term counted as deep as the cap
// is refused where it ends, as in a chain. The binary chain is kept while
// it stays within the cap (the passes over trees know it); past that the
// terms so far are made one flat node, once, which takes the rest.
class TQMXExprParser::ChainBuilder
{
public:
    // The depth note of the first term starts both counts: that of the binary chain and that of a
    // flat node.
    ChainBuilder(TQMXExprParser &parser, Ptr first) : m_parser(parser), m_node(std::move(first))
    {
        const TreeDepth t = m_parser.takeDepth(m_node.get());
        m_chainReal = t.real;
        m_depth.above(t);
    }

    void add(TQMXBinaryOp op, Ptr term, const QString &text = QString())
    {
        const TreeDepth t = m_parser.takeDepth(term.get());
        if (t.counted >= kMaxTreeDepth)
            m_parser.synError(kErrTooDeep);
        m_depth.above(t);
        // Each further operator puts a binary node on top of those before, so the depth grows by
        // one: four terms of depth 1 give 2, 3 and then 4 as they are added.
        m_chainReal = std::max(m_chainReal, t.real) + 1;
        // Happens at most once in a chain, and before the new term is joined, so the flat node
        // takes over the earlier terms and the new one is appended below like those after it.
        if (!m_flat && m_chainReal > kMaxTreeDepth) {
            std::unique_ptr<TQMXExprFlatChain> flat;
            if (!m_linked) // the first term alone: no chain to take apart
                flat = qmxFlatChainStartedWith(op, std::move(m_node));
            else
                flat = qmxFlatChainOf(std::move(m_node), &m_parser.m_flatRoots);
            // A borrowed view of the node that m_node owns; it lets later terms be appended
            // without a cast.
            m_flat = flat.get();
            m_node = std::move(flat);
        }
        m_linked = true;
        if (m_flat) {
            m_flat->Append(op, std::move(term), text);
            return;
        }
        auto node = std::make_unique<TQMXExprBinary>(op, std::move(m_node), std::move(term));
        node->setOperatorText(text);
        m_node = std::move(node);
    }

    Ptr finish()
    {
        // A chain that stayed binary reports its nested depth; m_depth.real holds the depth as a
        // flat node, which fits only once the chain has been made flat.
        if (!m_flat)
            m_depth.real = m_chainReal;
        return m_parser.settle(std::move(m_node), m_depth);
    }

private:
    TQMXExprParser &m_parser;
    Ptr m_node;                            // the binary chain so far, or the flat node
    TQMXExprFlatChain *m_flat = nullptr;   // m_node once flat
    TreeDepth m_depth;                     // counted, and real as a flat node
    int m_chainReal = 1;                   // real as a binary chain
    bool m_linked = false;                 // a term joined to the first
};

TQMXExprPtr TQMXExprParser::SimpleExpr()
{
    Ptr first = Term();
    // A single term goes back as it is, with its depth note still in the table for whichever
    // parent takes it.
    if (!la(Plus) && !la(Minus))
        return first;
    ChainBuilder chain(*this, std::move(first));
    while (la(Plus) || la(Minus)) {
        const TQMXBinaryOp op = la(Plus) ? TQMXBinaryOp::Add : TQMXBinaryOp::Subtract;
        get();
        // Terms join from the left, so "9-4-3" is (9-4)-3 = 2.
        chain.add(op, SignedOperand(&TQMXExprParser::Term));
    }
    return chain.finish();
}

TQMXExprPtr TQMXExprParser::Term()
{
    Ptr first = SignedFactor();
    if (!in(sets().termGoesOn, m_la.kind))
        return first;
    ChainBuilder chain(*this, std::move(first));
    while (in(sets().termGoesOn, m_la.kind)) {
        if (in(sets().mulOp, m_la.kind)) {
            const int kind = m_la.kind;
            get();
            // The entities keep their text as written.
            const QString text = (kind == Times || kind == DivEnt) ? acceptedText() : QString();
            const TQMXBinaryOp op = (kind == Star || kind == Times) ? TQMXBinaryOp::Multiply : TQMXBinaryOp::Divide;
            chain.add(op, SignedOperand(&TQMXExprParser::SignedFactor), text);
        } else {
            // A factor or function straight after a term multiplies it, at the same level as "*"
            // and "/": "1/2~x" is (1/2)*~x. No sign is read here, since a minus would belong to
            // the sum above.
            chain.add(TQMXBinaryOp::Multiply, FactorPower());
        }
    }
    return chain.finish();
}

TQMXExprPtr TQMXExprParser::SignedOperand(Ptr (TQMXExprParser::*operand)())
{
    // An operand with a sign after an operator ("a--b", "x*-2") is written
    // back in brackets ("a-(-b)", "x(-2)"), a level deeper: it counts so
    // here, so that every text read here is read again once written.
    if (!la(Minus))
        return (this->*operand)();
    // Held while the operand is read; it gives the level back on return, so a long chain of signed
    // operands does not add up.
    DepthGuard guard(this);
    return (this->*operand)();
}

TQMXExprPtr TQMXExprParser::SignedFactor()
{
    int signs = 0;
    while (la(Minus)) {
        get();
        ++signs;
    }
    Ptr f = FactorPower();
    // Pairs of signs cancel: "--2" is 2, and "---2" has one minus node. The sign goes round the
    // finished power, so "-2^2" is -(2^2) = -4.
    if (signs % 2) {
        const TQMXExpr *c = f.get();
        f = track(std::make_unique<TQMXExprUnary>(TQMXUnaryOp::Minus, std::move(f)), {c});
    }
    return f;
}

TQMXExprPtr TQMXExprParser::FactorPower()
{
    if (in(sets().factor, m_la.kind)) {
        Ptr base = PostfixFactor();
        if (la(Caret)) {
            get();
            // The exponent is read by SignedFactor, which allows "2^-1" and takes a further caret
            // itself, so "2^3^2" is 2^9 = 512. That recursion does not pass through Expression and
            // needs this guard.
            DepthGuard guard(this);
            return mkBinary(TQMXBinaryOp::Power, std::move(base), SignedFactor(), FunctionPowers);
        }
        if (la(Sup))
            return mkBinary(TQMXBinaryOp::Power, std::move(base), SupBraces(), FunctionPowers);
        return base;
    }
    // A function comes back without a look for a caret, because FunctionOperand has already taken
    // powers that follow the argument.
    if (in(sets().functionExpr, m_la.kind))
        return FunctionExpr();
    synError(142);
}

TQMXExprPtr TQMXExprParser::SupBraces()
{
    // The Sup token stands for the opening as well, so just the closing brace is left to expect.
    expect(Sup);
    Ptr e = OrExpr();
    expect(RBrace);
    return e;
}

TQMXExprPtr TQMXExprParser::PostfixFactor()
{
    Ptr f = Factor();
    // Binds tighter than a power: in "2^3!" the exponent is 3! = 6, which gives 64. One factorial
    // sign is taken; a second is left unread.
    if (la(Bang)) {
        get();
        std::vector<Ptr> args;
        args.push_back(std::move(f));
        return mkFunction(TQMXFunction::Fact, std::move(args));
    }
    return f;
}

TQMXExprPtr TQMXExprParser::Factor()
{
    if (la(LParen) || la(LBracketEnt) || la(LBraceEnt))
        return ParenExpression();
    if (la(Bar))
        return AbsBars();
    if (in(sets().factorNoParen, m_la.kind))
        return FactorNoParen();
    synError(140);
}

TQMXExprPtr TQMXExprParser::ParenExpression()
{
    if (la(LParen)) {
        get();
        Ptr first = OrExpr();
        // A comma inside parentheses makes an ordered pair of exactly two parts. Without one the
        // inner tree is returned bare, so the parentheses leave no node of their own.
        if (la(Comma)) {
            get();
            Ptr second = OrExpr();
            expect(RParen);
            const TQMXExpr *a = first.get(), *b = second.get();
            return track(std::make_unique<TQMXExprOrderedPair>(std::move(first), std::move(second)), {a, b});
        }
        expect(RParen);
        return first;
    }
    if (la(LBracketEnt) || la(LBraceEnt)) {
        // The closing token has to be of the same kind as the opening one.
        const int close = la(LBracketEnt) ? RBracketEnt : RBraceEnt;
        get();
        Ptr e = OrExpr();
        expect(close);
        return e;
    }
    synError(139);
}

TQMXExprPtr TQMXExprParser::AbsBars()
{
    expect(Bar);
    // SimpleExpr is entered directly, past the guard in Expression, so nested bars are counted
    // here. It also means that comparisons and lists need parentheses inside bars.
    DepthGuard guard(this);
    Ptr e = SimpleExpr();
    expect(Question);
    std::vector<Ptr> args;
    args.push_back(std::move(e));
    return mkFunction(TQMXFunction::Abs, std::move(args));
}

TQMXExprPtr TQMXExprParser::FactorNoParen()
{
    // The sets do not overlap, so the order of the entries does not matter. A kind added to
    // sets().factor has to find an entry here or a branch in Factor, otherwise it ends in error
    // 138.
    static const Alternative alternatives[] = {
        {sets().literal, &TQMXExprParser::Literal},       {sets().symbolicVar, &TQMXExprParser::SymbolicVariable},
        {makeSet({Object}), &TQMXExprParser::ObjectRef},  {makeSet({Rt}), &TQMXExprParser::RootBraces},
        {makeSet({AbsCmd}), &TQMXExprParser::AbsBraces}, {makeSet({DivCmd}), &TQMXExprParser::DivBraces}};
    if (const Alternative *alternative = alternativeFor(alternatives, m_la.kind))
        return (this->*alternative->parse)();
    synError(138);
}

TQMXExprPtr TQMXExprParser::RootBraces()
{
    expect(Rt);
    Ptr x = OrExpr();
    std::vector<Ptr> args;
    if (la(Semi)) {
        get();
        Ptr n = OrExpr();
        expect(RBrace);
        // The text gives the radicand first and the index second, but RtX takes the index first: 8
        // and then 3 are stored as 3, 8 for the cube root of 8.
        args.push_back(std::move(n));
        args.push_back(std::move(x));
        return mkFunction(TQMXFunction::RtX, std::move(args));
    }
    expect(RBrace);
    args.push_back(std::move(x));
    return mkFunction(TQMXFunction::Sqrt, std::move(args));
}

TQMXExprPtr TQMXExprParser::AbsBraces()
{
    expect(AbsCmd);
    Ptr x = OrExpr();
    expect(RBrace);
    std::vector<Ptr> args;
    args.push_back(std::move(x));
    return mkFunction(TQMXFunction::Abs, std::move(args));
}

TQMXExprPtr TQMXExprParser::DivBraces()
{
    expect(DivCmd);
    Ptr a = OrExpr();
    expect(Semi);
    Ptr b = OrExpr();
    expect(RBrace);
    return mkBinary(TQMXBinaryOp::Divide, std::move(a), std::move(b));
}

// ---- literals ----

TQMXExprPtr TQMXExprParser::Literal()
{
    const int k = m_la.kind;
    if (in(sets().numberLiteralVar, k))
        return NumberLiteralVar();
    if (k == String)
        return std::make_unique<TQMXExprStringLiteral>(Problem, StringToken(), RawValues);
    if (k == True || k == False) {
        get();
        return std::make_unique<TQMXExprLiteral>(Variant(k == True));
    }
    synError(137);
}

QString TQMXExprParser::StringToken()
{
    expect(String);
    return unquote(acceptedText());
}

TQMXExprPtr TQMXExprParser::NumberLiteralVar()
{
    static const Alternative alternatives[] = {{sets().numberLiteral, &TQMXExprParser::NumberLiteral},
                                               {makeSet({Variable}), &TQMXExprParser::VariableRef},
                                               {makeSet({Mnum}), &TQMXExprParser::MixedNumber}};
    if (const Alternative *alternative = alternativeFor(alternatives, m_la.kind))
        return (this->*alternative->parse)();
    synError(128);
}

TQMXExprPtr TQMXExprParser::NumberLiteral()
{
    switch (m_la.kind) {
    case Integer:
    case Float: return PlainNumber();
    case Num: return NumString();
    case Cnum:
    case Curr:
    case Negp: return FormattedNumber(m_la.kind);
    default: synError(126);
    }
}

TQMXExprPtr TQMXExprParser::PlainNumber()
{
    get();
    QString text = acceptedText();
    // "5." is kept as "5", so the stored text matches the form without a bare point. The size test
    // spares a token that is just a point.
    if (text.size() > 1 && text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return std::make_unique<TQMXExprLiteral>(VarQMXDataCreate(text, qmxParseFormattedNumber(text)));
}

TQMXExprPtr TQMXExprParser::NumString()
{
    expect(Num);
    expect(LParen);
    const QString text = StringToken();
    expect(RParen);
    // Keeps the quoted text as the display form beside the value read from it, so the way the
    // number was written is not lost.
    return std::make_unique<TQMXExprLiteral>(VarQMXDataCreate(text, qmxParseFormattedNumber(text)));
}

// Reads the command, then an optional minus, a dollar sign (for Cnum), parentheses (not for Negp)
// and the number, in that order. The literal it returns carries the value, a display text and
// markup in which the command is written out again.
TQMXExprPtr TQMXExprParser::FormattedNumber(int command)
{
    get();
    bool negate = false, currency = false, parens = false;
    if (la(Minus)) {
        get();
        negate = !negate;
    }
    if (command == Cnum && la(Dollar)) {
        get();
        currency = true;
    }
    // The error number tells where the number was missing, right after the parenthesis or without
    // one, and for which command.
    const int errAfterParen = command == Cnum ? 124 : 122;
    const int errNumber = command == Cnum ? 125 : command == Curr ? 123 : 121;
    if (command != Negp && la(LParen)) {
        get();
        parens = true;
        if (!la(Integer) && !la(Float))
            synError(errAfterParen);
    } else if (!la(Integer) && !la(Float)) {
        synError(errNumber);
    }
    get();
    QString numText = acceptedText();
    if (numText.size() > 1 && numText.endsWith(QLatin1Char('.')))
        numText.chop(1);
    double value = qmxParseFormattedNumber(numText);
    if (parens)
        expect(RParen);
    expect(RBrace);
    // The minus sign, the parentheses and the Negp command each flip the sign. "(5.25)" gives
    // -5.25, and "-(5.25)" flips twice and gives 5.25.
    if (parens)
        negate = !negate;
    if (command == Negp)
        negate = !negate;
    if (negate)
        value = -value;

    const qsizetype point = numText.indexOf(QLatin1Char('.'));
    // Digits are counted as written, trailing zeros included, so "2.50" is shown with two
    // decimals.
    const int decimals = point < 0 ? 0 : int(numText.size() - point - 1);
    QString mask;
    if (command == Cnum)
        mask = decimals ? QStringLiteral(",.") + QString(decimals, QLatin1Char('#')) : QStringLiteral(",");
    else
        mask = decimals ? QStringLiteral(".") + QString(decimals, QLatin1Char('#')) : QString();
    // The parentheses go on before the dollar sign: currency "(5.25)" builds ".##", then "(.##)",
    // then "$(.##)".
    if (parens || command == Negp)
        mask = QLatin1Char('(') + mask + QLatin1Char(')');
    if (currency || command == Curr)
        mask = QLatin1Char('$') + mask;

    const QString display = Problem ? Problem->FormatNumber(value, mask) : qmxFormatByMask(value, mask);
    QString markup = display;
    if (Problem) {
        // Separators go first and the decimal comma is changed after them. With a point for
        // thousands, "1.234,5" becomes "1234,5" and then "1234.5"; the other order would delete
        // the new decimal point.
        markup.remove(Problem->GetThousandsSeparator());
        if (Problem->SICommaDecimal())
            markup.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    const char *open = command == Cnum ? "@CNUM{" : command == Curr ? "@CURR{" : "@NEGP{";
    markup = QLatin1String(open) + markup + QLatin1Char('}');
    return std::make_unique<TQMXExprLiteral>(VarQMXDataCreate(display, value), markup);
}

TQMXExprPtr TQMXExprParser::MixedNumber()
{
    expect(Mnum);
    // Each part takes what NumberLiteralVar accepts, such as a number or a reference, so an
    // operator inside a part is a syntax error.
    Ptr whole = NumberLiteralVar();
    expect(Semi);
    Ptr num = NumberLiteralVar();
    expect(Semi);
    Ptr den = NumberLiteralVar();
    expect(RBrace);
    return std::make_unique<TQMXExprMixedNum>(std::move(whole), std::move(num), std::move(den));
}

// ---- names ----

TQMXExprPtr TQMXExprParser::VariableRef()
{
    expect(Variable);
    // The name without its tilde, read straight from the token.
    QMXToken nameToken = m_tok;
    ++nameToken.pos;
    --nameToken.len;
    return referenceNode(optionsOf(*this), m_scanner->tokenText(nameToken));
}

TQMXExprPtr TQMXExprParser::SymbolicVariable()
{
    const int k = m_la.kind;
    if (k == Pi || k == PiEnt) {
        get();
        return std::make_unique<TQMXExprLiteral>(Variant(3.1415926535897932385), QStringLiteral("&pi;"));
    }
    if (k == E || k == ExpEnt) {
        get();
        return std::make_unique<TQMXExprLiteral>(Variant(std::exp(1.0)), QStringLiteral("e"));
    }
    if (k == InfEnt) {
        get();
        // An infinity is accepted as a literal; complexFunction refuses a non-finite argument when
        // it is evaluated.
        return std::make_unique<TQMXExprLiteral>(Variant(double(INFINITY)), QStringLiteral("&inf;"));
    }
    if (k == Symbolic || k == Entity) {
        get();
        const QString name = acceptedText();
        auto node = std::make_unique<TQMXExprSymbolicVar>(Problem, name);
        // The value hook is in place before the callback hears of the node. The callback gets a
        // plain pointer while ownership stays here.
        node->setValueHook(OnGetSymbolValue);
        if (OnSymbolCreated)
            OnSymbolCreated(node.get(), name);
        return node;
    }
    synError(136);
}

TQMXExprPtr TQMXExprParser::ObjectRef()
{
    expect(Object);
    auto node = std::make_unique<TQMXExprObject>(acceptedText());
    node->setHooks(OnGetObjectValue, OnCheckObject);
    TreeDepth depth;
    if (la(LParen)) {
        get();
        depth = CallArguments([&node](Ptr arg) { node->AddArgument(std::move(arg)); });
    }
    // Runs after the hooks are set and the arguments are in, so the check sees the complete
    // reference. Without parentheses the depth stays at its default.
    node->CheckReference();
    return settle(std::move(node), depth);
}

// ---- functions ----

TQMXExprPtr TQMXExprParser::FunctionExpr()
{
    const int k = m_la.kind;
    // The special forms have to come before the range tests below: Min and Max also lie in the
    // function2 range and would otherwise be held to exactly two arguments.
    switch (k) {
    case Model: return ModelCall();
    case Math:
    case Meval: {
        get();
        expect(LParen);
        Ptr x = OrExpr();
        expect(RParen);
        const TQMXExpr *c = x.get();
        return track(std::make_unique<TQMXExprMath>(Problem, k == Meval, std::move(x)), {c});
    }
    case Min:
    case Max: return ArgumentsCall(k == Min ? TQMXFunction::Min : TQMXFunction::Max, false);
    case FillArray:
    case SubArray:
    case Frac2Mnum:
        return ArgumentsCall(k == FillArray   ? TQMXFunction::FillArray
                             : k == SubArray ? TQMXFunction::SubArray
                                             : TQMXFunction::Frac2Mnum,
                             true);
    case SymEq: return SymEqCall();
    case Reduce: return ReduceCall();
    case IfThen:
        get();
        return mkFunction(TQMXFunction::IfThen, FixedArguments(3));
    case Log: return FunctionLogExpr();
    default: break;
    }
    if (in(sets().trig, k))
        return FunctionTrigExpr();
    if (in(sets().function1, k)) {
        get();
        std::vector<Ptr> args;
        // The argument may stand without parentheses; FunctionOperand decides how far it reaches.
        args.push_back(FunctionOperand());
        return mkFunction(function1Of(k), std::move(args));
    }
    if (in(sets().function2, k)) {
        get();
        return mkFunction(function2Of(k), FixedArguments(2));
    }
    synError(141);
}

TQMXExprPtr TQMXExprParser::ModelCall()
{
    expect(Model);
    auto node = std::make_unique<TQMXExprModel>(Problem, acceptedText());
    expect(LParen);
    const TreeDepth depth = CallArguments([&node](Ptr arg) { node->AddArgument(std::move(arg)); });
    // The arity can be judged only when the closing parenthesis has been read and the arguments
    // are all in the node.
    node->CheckArity();
    return settle(std::move(node), depth);
}

// Reads exactly count arguments with both parentheses. One too few fails at the comma, one too
// many at the closing parenthesis.
std::vector<TQMXExprPtr> TQMXExprParser::FixedArguments(int count)
{
    expect(LParen);
    std::vector<Ptr> args;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            expect(Comma);
        args.push_back(OrExpr());
    }
    expect(RParen);
    return args;
}

// The caller has already taken the opening parenthesis; this reads up to and including the closing
// one. At least one argument is needed. Each depth is read before add takes the argument over, and
// the result goes to settle with the finished node.
TQMXExprParser::TreeDepth TQMXExprParser::CallArguments(const std::function<void(Ptr)> &add)
{
    TreeDepth depth;
    for (;;) {
        Ptr arg = OrExpr();
        depth.above(takeDepth(arg.get()));
        add(std::move(arg));
        if (!la(Comma))
            break;
        get();
    }
    expect(RParen);
    return depth;
}

// MIN/MAX (any number of arguments) and FILLARRAY/SUBARRAY/FRAC2MNUM (two or
// three expressions, lists allowed).
TQMXExprPtr TQMXExprParser::ArgumentsCall(TQMXFunction f, bool expressionArgs)
{
    get();
    expect(LParen);
    std::vector<Ptr> args;
    // Expression admits no bare comparison or logical operator, while the OrExpr branch takes
    // both.
    if (expressionArgs) {
        args.push_back(Expression());
        expect(Comma);
        args.push_back(Expression());
        if (la(Comma)) {
            get();
            args.push_back(Expression());
        }
    } else {
        args.push_back(OrExpr());
        while (la(Comma)) {
            get();
            args.push_back(OrExpr());
        }
    }
    expect(RParen);
    return mkFunction(f, std::move(args));
}

TQMXExprPtr TQMXExprParser::SymEqCall()
{
    // The three arguments must be quoted strings; they go to the node as text and are not parsed
    // here.
    expect(SymEq);
    expect(LParen);
    const QString response = StringToken();
    expect(Comma);
    const QString solution = StringToken();
    expect(Comma);
    const QString rule = StringToken();
    expect(RParen);
    return std::make_unique<TQMXExprSimEq>(Problem, response, solution, rule);
}

TQMXExprPtr TQMXExprParser::ReduceCall()
{
    expect(Reduce);
    expect(LParen);
    Ptr x = Expression();
    // Used when the call gives no format of its own.
    QString format = QStringLiteral("#.-----");
    if (la(Comma)) {
        get();
        format = StringToken();
    }
    expect(RParen);
    const TQMXExpr *c = x.get();
    return track(std::make_unique<TQMXExprReduce>(Problem, format, std::move(x)), {c});
}

TQMXExprPtr TQMXExprParser::FunctionTrigExpr()
{
    // Looked up before get, which replaces the lookahead the table is indexed by.
    const auto [f, inverse] = trigOf(m_la.kind);
    get();
    Ptr exponent;
    if (la(Caret)) {
        get();
        DepthGuard guard(this);
        exponent = SignedFactor();
    } else if (la(Sup)) {
        exponent = SupBraces();
    }
    std::vector<Ptr> args;
    // The exponent stands before the argument, as in "sin^2 ~x", and is kept aside until the call
    // can be built under the power.
    args.push_back(FunctionOperand());
    if (!exponent)
        return mkFunction(f, std::move(args));
    bool minusOne = false;
    // Just an exponent that is a number is evaluated during the parse. If that raises an error the
    // exponent is taken as not being -1, so the parse itself does not fail.
    if (exponent->IsNumber()) {
        try {
            minusOne = Variant::compare(VarOp::CmpEQ, exponent->Evaluate(), Variant(-1));
        } catch (const QbException &) {
            minusOne = false;
        }
    }
    if (minusOne) {
        // The exponent is not part of the tree, so its nodes are freed here along with their depth
        // notes.
        drop(std::move(exponent));
        Ptr call = mkFunction(inverse, std::move(args));
        // Records that the inverse came from an exponent of -1. The cast rests on mkFunction
        // having made a TQMXExprFunction.
        static_cast<TQMXExprFunction *>(call.get())->setInverseMark(true);
        return call;
    }
    // The power is marked as a function power whatever the FunctionPowers option says, since the
    // exponent was written on the name.
    return mkBinary(TQMXBinaryOp::Power, mkFunction(f, std::move(args)), std::move(exponent), true);
}

TQMXExprPtr TQMXExprParser::FunctionLogExpr()
{
    expect(Log);
    std::vector<Ptr> args;
    if (la(Sub)) {
        get();
        // Unlike Sup, the Sub token does not include its brace. The base is restricted to a
        // literal or a symbolic name; an expression is refused with error 134.
        expect(LBrace);
        if (in(sets().literal, m_la.kind))
            args.push_back(Literal());
        else if (in(sets().symbolicVar, m_la.kind))
            args.push_back(SymbolicVariable());
        else
            synError(134);
        expect(RBrace);
    }
    args.push_back(FunctionOperand());
    // The base was pushed first, so two arguments are base and then operand, the order logBase
    // takes them in.
    const TQMXFunction f = args.size() == 2 ? TQMXFunction::LogX : TQMXFunction::Log;
    return mkFunction(f, std::move(args));
}

// A function's argument written without its own parentheses: a factor, then
// further factors (multiplied on) and powers (raising what was read so far).
TQMXExprPtr TQMXExprParser::FunctionOperand()
{
    // An explicit "*" or a sign ends the operand: "sqrt 4*2" is sqrt(4)*2 = 4. A power applies to
    // the whole product so far: in "sqrt 2 3^2" x goes from 2 to 6 to 36, and the root is 6.
    Ptr x = Factor();
    for (;;) {
        if (in(sets().factor, m_la.kind)) {
            x = mkBinary(TQMXBinaryOp::Multiply, std::move(x), Factor());
        } else if (la(Caret)) {
            get();
            // Guards the exponent as in FactorPower, since SignedFactor can nest further carets
            // without passing through Expression.
            DepthGuard guard(this);
            x = mkBinary(TQMXBinaryOp::Power, std::move(x), SignedFactor(), FunctionPowers);
        } else if (la(Sup)) {
            x = mkBinary(TQMXBinaryOp::Power, std::move(x), SupBraces(), FunctionPowers);
        } else {
            return x;
        }
    }
}
