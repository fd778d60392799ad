// Equation text of the nodes: the text the equation document shows for a
// tree ("@DIV{" for fractions, "@SUP{" for powers, "@RT{" for roots), which
// the parser reads back into a tree of the same value: brackets are written
// wherever the text would read otherwise without them.
#include "expr/QMXExpr.h"
#include "expr/QMXExprFunction.h"
#include "expr/QMXExprParser.h"
#include "expr/QMXExprExtNodes.h"
#include "expr/QMXExprSum.h"

#include <QStringList>

#include <algorithm>

namespace {

// A node as a class: by its kind where the class has one (one virtual
// call), else by a cast among the nodes of no kind of their own.
template <class T> const T *as(const TQMXExpr *e)
{
    if constexpr (requires { T::kKind; })
        return qmxNodeAs<T>(e);
    else
        return e && e->nodeKind() == TQMXNodeKind::Other ? dynamic_cast<const T *>(e) : nullptr;
}

bool isBinary(const TQMXExpr *e, TQMXBinaryOp op)
{
    auto *b = as<TQMXExprBinary>(e);
    return b && b->op() == op;
}

bool isFunction(const TQMXExpr *e, TQMXFunction code)
{
    auto *f = as<TQMXExprFunction>(e);
    return f && f->code() == code;
}

const TQMXExprUnary *negation(const TQMXExpr *e)
{
    auto *u = as<TQMXExprUnary>(e);
    return u && u->op() == TQMXUnaryOp::Minus ? u : nullptr;
}

QString paren(const QString &t) { return QLatin1Char('(') + t + QLatin1Char(')'); }

QString wrapIf(bool wrap, const QString &t) { return wrap ? paren(t) : t; }

QString textOf(const TQMXExpr *e, bool keep) { return e ? e->ToText(keep) : QString(); }

bool startsSigned(const QString &t) { return t.startsWith(QLatin1Char('-')); }

// An operand as it is written: a REDUCE operand as its reduced tree, kept
// in `reduced`.
const TQMXExpr *writtenOperand(const TQMXExpr *e, TQMXExprPtr &reduced)
{
    if (auto *r = as<TQMXExprReduce>(e))
        return (reduced = r->GetReduced()).get();
    return e;
}

// The text of an operand with one enclosing parenthesis node removed.
QString unparenText(const TQMXExpr *e, bool keep)
{
    if (auto *p = as<TQMXExprParen>(e))
        return textOf(p->operand(), keep);
    return textOf(e, keep);
}

// ---- chains ----

// The level of the chain a node heads: 1 for + and -, 2 for * and /, as
// binary nodes or one flat node; 0 for any other node.
int chainLevel(const TQMXExpr *e)
{
    if (!e)
        return 0;
    switch (e->nodeKind()) {
    case TQMXNodeKind::Binary:
        switch (static_cast<const TQMXExprBinary *>(e)->op()) {
        case TQMXBinaryOp::Add:
        case TQMXBinaryOp::Subtract: return 1;
        case TQMXBinaryOp::Multiply:
        case TQMXBinaryOp::Divide: return 2;
        default: return 0;
        }
    case TQMXNodeKind::Other:
        if (dynamic_cast<const TQMXExprSum *>(e))
            return 1;
        if (dynamic_cast<const TQMXExprProduct *>(e))
            return 2;
        return 0;
    default: return 0;
    }
}

// One term of a chain after its first: the operation joining it to the
// terms before it and the operator text written for it (empty: the usual).
struct ChainLink
{
    TQMXBinaryOp op;
    const QString *operatorText;
    const TQMXExpr *term;
};

// The terms of the chain `top` heads, in order: down its left side through
// the binary and flat nodes of its level, a flat node on that side standing
// for the chain it would be. Answers the first term.
const TQMXExpr *chainLinks(const TQMXExpr *top, std::vector<ChainLink> &links)
{
    const int level = chainLevel(top);
    const TQMXExpr *e = top;
    links.clear();
    while (chainLevel(e) == level) {
        if (auto *b = as<TQMXExprBinary>(e)) {
            links.push_back({b->op(), &b->operatorText(), b->right()});
            e = b->left();
        } else {
            auto *c = static_cast<const TQMXExprFlatChain *>(e);
            for (int i = c->termCount() - 1; i > 0; --i)
                links.push_back({c->joinOf(i), &c->operatorTextOf(i), c->term(i)});
            e = c->term(0);
        }
    }
    std::reverse(links.begin(), links.end());
    return e;
}

// A product chain nests "@DIV{" once per division around the terms before
// it; past this many divisions it writes "/" between its terms instead, so
// that the text stays readable. The nesting adds up over the chains within
// one another, so a text that would be nested deeper than the parser reads
// is written again with fewer nested quotients (below).
constexpr int kMaxNestedQuotients = 32;

// The writing in progress on this thread: how many ToText calls are open
// (the outermost one checks the depth of the whole text), and how many
// divisions a chain may have and still be written as nested quotients.
struct WriterState
{
    int open = 0;
    int nestedQuotients = kMaxNestedQuotients;
};
thread_local WriterState tlWriter;

// The divisions of the product chain `top` heads, and whether its last
// join is one.
struct Quotients
{
    int count = 0;
    bool last = false;
};

// Whether a chain with these divisions is written as nested quotients:
// the one rule both the writer of a chain and the judges of how its text
// reads (brackets, signs) go by.
bool nestsQuotients(const Quotients &q) { return q.count <= tlWriter.nestedQuotients; }

Quotients quotientsOf(const TQMXExpr *top)
{
    Quotients q;
    bool first = true;
    auto join = [&](TQMXBinaryOp op) {
        if (first)
            q.last = op == TQMXBinaryOp::Divide;
        first = false;
        q.count += op == TQMXBinaryOp::Divide;
    };
    const TQMXExpr *e = top;
    while (chainLevel(e) == 2) {
        if (auto *b = as<TQMXExprBinary>(e)) {
            join(b->op());
            e = b->left();
        } else {
            auto *c = static_cast<const TQMXExprFlatChain *>(e);
            for (int i = c->termCount() - 1; i > 0; --i)
                join(c->joinOf(i));
            e = c->term(0);
        }
    }
    return q;
}

// Whether a product chain's text is one quotient, "@DIV{...}" (a sign
// maybe before it).
bool isQuotient(const TQMXExpr *e)
{
    if (chainLevel(e) != 2)
        return false;
    const Quotients q = quotientsOf(e);
    return q.last && nestsQuotients(q);
}

// ---- how an operand's text reads among others ----

// A node written as a value's text (a reference, a quoted text or a math
// request without `keep`): its shape is that of the text.
bool writesValueText(const TQMXExpr *e, bool keep)
{
    return !keep && (as<TQMXExprVariable>(e) || as<TQMXExprStringLiteral>(e) || as<TQMXExprMath>(e));
}

// What binds a written operand's parts together, loosest first: anything
// looser than a sum (relations, logic, lists), a sum, a product, or one
// factor (a sign maybe before it).
enum Level { lvLoose, lvSum, lvProduct, lvFactor };

// The level of a value's text, from the operators outside its brackets.
Level textLevel(const QString &t)
{
    Level level = lvFactor;
    int depth = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u'(' || c == u'{' || c == u'[')
            ++depth;
        else if (c == u')' || c == u'}' || c == u']')
            --depth;
        else if (depth > 0)
            continue;
        else if (c == u'=' || c == u'<' || c == u'>' || c == u',')
            return lvLoose;
        else if ((c == u'+' || c == u'-' || c == u' ') && i > 0)
            level = lvSum;
        else if ((c == u'*' || c == u'/' || c == u'&') && level == lvFactor)
            level = lvProduct;
    }
    return level;
}

Level levelOf(const TQMXExpr *e, const QString &text, bool keep)
{
    if (!e)
        return lvFactor;
    switch (e->nodeKind()) {
    case TQMXNodeKind::Relational: return lvLoose;
    case TQMXNodeKind::Unary:
        return static_cast<const TQMXExprUnary *>(e)->op() == TQMXUnaryOp::Not ? lvLoose : lvFactor;
    case TQMXNodeKind::Binary:
        switch (static_cast<const TQMXExprBinary *>(e)->op()) {
        case TQMXBinaryOp::Or:
        case TQMXBinaryOp::And: return lvLoose;
        case TQMXBinaryOp::Add:
        case TQMXBinaryOp::Subtract: return lvSum;
        case TQMXBinaryOp::Multiply:
        case TQMXBinaryOp::Mod: return lvProduct;
        case TQMXBinaryOp::Divide: return isQuotient(e) ? lvFactor : lvProduct;
        default: return lvFactor;
        }
    case TQMXNodeKind::Function: // "a/b" for DivX
        return static_cast<const TQMXExprFunction *>(e)->code() == TQMXFunction::DivX ? lvProduct : lvFactor;
    case TQMXNodeKind::Other:
        if (dynamic_cast<const TQMXExprList *>(e))
            return lvLoose;
        if (dynamic_cast<const TQMXExprSum *>(e))
            return lvSum;
        if (dynamic_cast<const TQMXExprProduct *>(e))
            return isQuotient(e) ? lvFactor : lvProduct;
        break;
    default: break;
    }
    return writesValueText(e, keep) ? textLevel(text) : lvFactor;
}

// Functions read with their operand written without brackets ("sin x"),
// which takes in the factors and powers written after it ("sin xy" is
// sin(xy)); the others are written as commands or with their argument list.
bool readsBareOperand(TQMXFunction code)
{
    using F = TQMXFunction;
    switch (code) {
    case F::Abs:
    case F::Exp:
    case F::Sqrt:
    case F::RtX:
    case F::LogX: // read as "log@SUB{b}" and a bare operand, written apart
    case F::Gcf:
    case F::Div:
    case F::Mod:
    case F::Min:
    case F::Max:
    case F::Perm:
    case F::Comb:
    case F::SimpAB:
    case F::SimpBA:
    case F::Lcm:
    case F::Trunc:
    case F::Round:
    case F::Fact:
    case F::DivX:
    case F::IfThen:
    case F::FillArray:
    case F::SubArray:
    case F::Frac2Mnum:
    case F::EqCase:
    case F::NEqCase: return false;
    default: return true;
    }
}

// A function written as a command in braces, closed whatever follows.
bool isCommand(const TQMXExpr *e)
{
    return isFunction(e, TQMXFunction::Abs) || isFunction(e, TQMXFunction::Sqrt) || isFunction(e, TQMXFunction::RtX);
}

// Whether the text of `e` ends with something a factor written right after
// it, without an operator, would run on into: a function's bare operand
// ("sin x" and "y"), a reference's name ("~a" and "b"), or a value's text
// of unknown shape.
bool endsOpen(const TQMXExpr *e, bool keep)
{
    while (e) {
        switch (e->nodeKind()) {
        case TQMXNodeKind::Function: {
            const TQMXFunction code = static_cast<const TQMXExprFunction *>(e)->code();
            return readsBareOperand(code) || code == TQMXFunction::LogX || code == TQMXFunction::DivX;
        }
        case TQMXNodeKind::Reference: return true;
        case TQMXNodeKind::Math: return !keep;
        case TQMXNodeKind::Unary: e = static_cast<const TQMXExprUnary *>(e)->operand(); break;
        case TQMXNodeKind::Relational: e = static_cast<const TQMXExprRelational *>(e)->right(); break;
        case TQMXNodeKind::Binary: {
            auto *b = static_cast<const TQMXExprBinary *>(e);
            if (b->op() == TQMXBinaryOp::Power)
                return b->functionPower();
            if (b->op() == TQMXBinaryOp::Nroot || isQuotient(b))
                return false;
            e = b->right();
            break;
        }
        case TQMXNodeKind::Other:
            if (auto *c = dynamic_cast<const TQMXExprFlatChain *>(e); c && !isQuotient(c)) {
                e = c->term(c->termCount() - 1);
                break;
            }
            return writesValueText(e, keep);
        default: return false;
        }
    }
    return false;
}

// Whether an operand written after a product, quotient or mod operator
// goes in brackets: anything looser than one factor, and a factor with a
// sign, which a person writes in brackets there ("x(-2)", "a/(-b)").
bool afterOperator(const TQMXExpr *e, const QString &t, bool keep)
{
    return startsSigned(t) || levelOf(e, t, keep) < lvFactor;
}

// One factor, unsigned and closed: bare as a power's base or a factorial's
// operand, nothing written after it reads into it.
bool closedFactor(const TQMXExpr *e, const QString &t, bool keep)
{
    return e && e->IsUnsigned() && !startsSigned(t) && !as<TQMXExprFunction>(e) &&
           !isBinary(e, TQMXBinaryOp::Power) && levelOf(e, t, keep) == lvFactor;
}

// Bare as a function's operand ("sin x@SUP{2}"): a closed factor, a
// command, or a power of one.
bool bareOperand(const TQMXExpr *e, const QString &t, bool keep)
{
    if (closedFactor(e, t, keep) || isCommand(e) || isFunction(e, TQMXFunction::Exp))
        return true;
    auto *b = as<TQMXExprBinary>(e);
    return b && b->op() == TQMXBinaryOp::Power && !b->functionPower();
}

bool isNamedConstant(const TQMXExprLiteral *lit)
{
    const QString &s = lit->sourceText();
    return s.compare(QLatin1String("&pi;"), Qt::CaseInsensitive) == 0 ||
           s.compare(QLatin1String("e"), Qt::CaseInsensitive) == 0 ||
           s.compare(QLatin1String("&inf;"), Qt::CaseInsensitive) == 0;
}

// ---- sums ----

// A sum's terms joined by their signs: a term in brackets where it would
// read otherwise (a term that starts with a sign, a sum, anything looser).
QString sumText(const TQMXExpr *top, bool keep)
{
    std::vector<ChainLink> links;
    TQMXExprPtr reduced;
    const TQMXExpr *first = writtenOperand(chainLinks(top, links), reduced);
    QString t = textOf(first, keep);
    QString text = wrapIf(levelOf(first, t, keep) < lvSum, t);
    for (const ChainLink &link : links) {
        const TQMXExpr *term = writtenOperand(link.term, reduced);
        t = textOf(term, keep);
        text += link.op == TQMXBinaryOp::Add ? QLatin1Char('+') : QLatin1Char('-');
        text += wrapIf(startsSigned(t) || levelOf(term, t, keep) <= lvSum, t);
    }
    return text;
}

// ---- products ----

// Term classes of the product rule.
enum TermClass { tcSigned, tcNumber, tcSymbol, tcFraction, tcPower, tcProduct, tcFunction, tcOther };

TermClass termClass(const TQMXExpr *e)
{
    if (!e)
        return tcOther;
    switch (e->nodeKind()) {
    case TQMXNodeKind::Unary:
        return static_cast<const TQMXExprUnary *>(e)->op() == TQMXUnaryOp::Minus ? tcSigned : tcOther;
    case TQMXNodeKind::Literal: return isNamedConstant(static_cast<const TQMXExprLiteral *>(e)) ? tcSymbol : tcNumber;
    case TQMXNodeKind::Symbol: return tcSymbol;
    case TQMXNodeKind::Function:
        switch (static_cast<const TQMXExprFunction *>(e)->code()) {
        case TQMXFunction::Fact:
        case TQMXFunction::Frac2Mnum: return tcNumber;
        case TQMXFunction::DivX: return tcOther;
        default: return tcFunction;
        }
    default: break;
    }
    if (isBinary(e, TQMXBinaryOp::Power))
        return tcPower;
    if (chainLevel(e) == 2)
        return isQuotient(e) ? tcFraction : tcProduct;
    return tcOther;
}

// 1 = write the multiplication sign; rows the left class, columns the right.
constexpr bool kSignTable[8][8] = {
    {1, 1, 0, 0, 1, 0, 0, 1}, {1, 1, 0, 1, 1, 1, 0, 1}, {1, 1, 0, 0, 1, 0, 0, 1}, {1, 1, 0, 1, 1, 1, 0, 1},
    {1, 1, 1, 1, 1, 1, 0, 1}, {1, 1, 0, 1, 1, 1, 0, 1}, {1, 1, 1, 1, 1, 1, 0, 1}, {1, 1, 1, 1, 1, 1, 1, 1},
};

// A product chain written from its first term: each join writes onto the
// text so far, and a quotient opens "@DIV{" around all of it. What opens
// is kept apart and put in front at the end, so the text is made in one
// pass, however long the chain.
class ProductWriter
{
public:
    ProductWriter(const TQMXExpr *top, bool keep) : m_keep(keep)
    {
        std::vector<ChainLink> links;
        const TQMXExpr *first = written(chainLinks(top, links));
        m_nested = nestsQuotients(quotientsOf(top));
        for (size_t i = 0; i < links.size(); ++i) {
            const TQMXExpr *term = written(links[i].term);
            if (i == 0)
                start(first, links[0].op == TQMXBinaryOp::Divide && m_nested);
            if (links[i].op == TQMXBinaryOp::Multiply)
                multiply(*links[i].operatorText, term);
            else if (m_nested)
                nestQuotient(i == 0 ? negation(first) : nullptr, term);
            else
                divide(term);
        }
    }

    QString text() const
    {
        QString t;
        t.reserve(m_body.size() + 6 * qsizetype(m_opened.size()));
        for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it)
            t += QLatin1String(*it);
        return t + m_body;
    }

private:
    const TQMXExpr *written(const TQMXExpr *e)
    {
        TQMXExprPtr reduced;
        const TQMXExpr *w = writtenOperand(e, reduced);
        if (reduced)
            m_reduced.push_back(std::move(reduced));
        return w;
    }

    // The first term; a first quotient takes a sign out of its numerator.
    void start(const TQMXExpr *first, bool quotient)
    {
        if (quotient) {
            const TQMXExprUnary *minus = negation(first);
            m_body = unparenText(minus ? minus->operand() : first, m_keep);
            return;
        }
        const QString t = textOf(first, m_keep);
        m_loose = levelOf(first, t, m_keep) < lvProduct;
        m_body = wrapIf(m_loose, t);
        m_unsigned = first && first->IsUnsigned() && !startsSigned(t);
        m_class = termClass(first);
        m_open = !m_loose && endsOpen(first, m_keep);
    }

    // "@DIV{" before the text so far, "; denominator}" after it, a sign of
    // the numerator (the first term) or the denominator put before.
    void nestQuotient(const TQMXExprUnary *numeratorMinus, const TQMXExpr *right)
    {
        const TQMXExprUnary *minus = negation(right);
        m_body += QLatin1Char(';') + unparenText(minus ? minus->operand() : right, m_keep) + QLatin1Char('}');
        m_opened.push_back(bool(numeratorMinus) != bool(minus) ? "-@DIV{" : "@DIV{");
        m_class = tcFraction;
        m_unsigned = true;
        joined();
    }

    // "/" and the divisor, in brackets unless it is one unsigned factor.
    void divide(const TQMXExpr *right)
    {
        const QString r = textOf(right, m_keep);
        const bool wrap = afterOperator(right, r, m_keep);
        m_body += QLatin1Char('/') + wrapIf(wrap, r);
        m_class = tcOther;
        m_unsigned = false;
        joined();
        m_open = !wrap && endsOpen(right, m_keep);
    }

    void multiply(const QString &operatorText, const TQMXExpr *right)
    {
        const QString r = textOf(right, m_keep);
        const bool wrapR = afterOperator(right, r, m_keep) || (m_loose && as<TQMXExprLiteral>(right));
        TermClass d = termClass(right);
        if (isBinary(right, TQMXBinaryOp::Power))
            d = termClass(as<TQMXExprBinary>(right)->left());
        bool sign;
        if (m_open)
            sign = true; // "sin x*y", "~a*b"
        else if (m_loose && wrapR)
            sign = false;
        else if (m_loose && right && (right->IsUnsigned() || d == tcProduct))
            sign = false;
        else if (wrapR && !m_loose && ((m_unsigned && m_class != tcFunction) || m_class == tcSigned || m_class == tcProduct))
            sign = false;
        else if (r.startsWith(QLatin1Char('(')))
            sign = false;
        else
            sign = kSignTable[m_class][d];
        if (!operatorText.isEmpty())
            m_body += operatorText;
        else if (sign)
            m_body += QLatin1Char('*');
        m_body += wrapIf(wrapR, r);
        m_class = tcProduct;
        m_unsigned = false;
        joined();
        m_open = !wrapR && endsOpen(right, m_keep);
    }

    void joined()
    {
        m_loose = false;
        m_open = false;
    }

    bool m_keep;
    bool m_nested = true;
    QString m_body;
    std::vector<const char *> m_opened; // "@DIV{" or "-@DIV{", in the order opened
    std::vector<TQMXExprPtr> m_reduced;
    // The text so far, as the left operand of the next join: in brackets
    // (a looser first term), unsigned, its class, ending open.
    bool m_loose = false;
    bool m_unsigned = false;
    TermClass m_class = tcOther;
    bool m_open = false;
};

const char *const kInverseNames[] = {"sin@SUP{-1}",  "cos@SUP{-1}",  "tan@SUP{-1}",  "sec@SUP{-1}",
                                     "csc@SUP{-1}",  "cot@SUP{-1}",  "sinh@SUP{-1}", "cosh@SUP{-1}",
                                     "tanh@SUP{-1}", "csch@SUP{-1}", "sech@SUP{-1}", "coth@SUP{-1}"};

QString inverseName(TQMXFunction code)
{
    using F = TQMXFunction;
    static const F inverses[] = {F::ArcSin,  F::ArcCos,  F::ArcTan,  F::ArcSec,  F::ArcCsc,  F::ArcCot,
                                 F::ArcSinh, F::ArcCosh, F::ArcTanh, F::ArcCsch, F::ArcSech, F::ArcCoth};
    for (size_t i = 0; i < std::size(inverses); ++i)
        if (inverses[i] == code)
            return QString::fromLatin1(kInverseNames[i]);
    return QString();
}

// How deep the parser nests to read a text: one level for the whole, one
// for each bracket or brace open around a place and for each "^" before it
// within its bracket (a power's exponent is read one level down). Quoted
// texts are skipped. An upper bound where the count is not exact.
int readingDepth(const QString &t)
{
    int deepest = 1;
    std::vector<int> levels{1}; // the depth at each open bracket, carets included
    QChar quote;
    for (const QChar c : t) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u'(' || c == u'{' || c == u'[')
            levels.push_back(levels.back() + 1);
        else if ((c == u')' || c == u'}' || c == u']') && levels.size() > 1)
            levels.pop_back();
        else if (c == u'^')
            ++levels.back();
        deepest = std::max(deepest, levels.back());
    }
    return deepest;
}

// Counts a ToText call open for as long as it writes.
struct OpenWrite
{
    OpenWrite() { ++tlWriter.open; }
    ~OpenWrite() { --tlWriter.open; }
};

} // namespace

QString TQMXExpr::ToText(bool keepReferences) const
{
    if (tlWriter.open > 0) {
        OpenWrite inner;
        return WriteText(keepReferences);
    }
    // The whole text: nested quotients as far as the parser reads them back,
    // else every chain of more than one division with "/", else all of them.
    OpenWrite outer;
    struct Restore
    {
        ~Restore() { tlWriter.nestedQuotients = kMaxNestedQuotients; }
    } restore;
    QString text;
    for (const int nested : {kMaxNestedQuotients, 1, 0}) {
        tlWriter.nestedQuotients = nested;
        text = WriteText(keepReferences);
        // Every level takes a character: a short text is read whatever it holds.
        if (text.size() < TQMXExprParser::kMaxDepth || readingDepth(text) <= TQMXExprParser::kMaxDepth)
            break;
    }
    return text;
}

QString IQMXExprContext::GetValueEqText(const QString &name)
{
    const QString text = GetDisplayValue(name).toString();
    try {
        QString marked = text;
        TQMXExprParser::MarkAbsoluteBars(marked);
        TQMXExprParserX parser;
        parser.Problem = this;
        TQMXExprPtr tree;
        try {
            tree = parser.Execute(marked);
        } catch (const EQMXParseError &e) {
            throw EQMXExprError(QStringLiteral("Error %1 near column %2").arg(e.message()).arg(e.column));
        }
        return tree->ToText(false);
    } catch (const QbException &e) {
        throw EQMXExprError(QStringLiteral("Error parsing: %1\r\n%2").arg(text, e.message()));
    }
}

QString TQMXExprLiteral::WriteText(bool) const
{
    if (!m_sourceText.isEmpty())
        return m_sourceText;
    QString t;
    try {
        t = m_value.toString();
    } catch (const QbException &) {
        return GetDebugText();
    }
    if (t.contains(QLatin1Char(',')))
        return QStringLiteral("@CNUM{") + t.remove(QLatin1Char(',')) + QLatin1Char('}');
    return t;
}

QString TQMXExprList::WriteText(bool keep) const
{
    QStringList parts;
    for (const auto &i : m_items)
        parts << textOf(i.get(), keep);
    return parts.join(QLatin1Char(','));
}

QString TQMXExprParen::WriteText(bool keep) const { return paren(textOf(m_operand.get(), keep)); }

QString TQMXExprMixedNum::WriteText(bool keep) const
{
    return QStringLiteral("@MNUM{") + textOf(m_parts[0].get(), keep) + QLatin1Char(';') +
           textOf(m_parts[1].get(), keep) + QLatin1Char(';') + textOf(m_parts[2].get(), keep) + QLatin1Char('}');
}

QString TQMXExprOrderedPair::WriteText(bool keep) const
{
    return QLatin1Char('(') + textOf(m_left.get(), keep) + QLatin1Char(',') + textOf(m_right.get(), keep) +
           QLatin1Char(')');
}

QString TQMXExprVariable::WriteText(bool keep) const
{
    if (keep)
        return QLatin1Char('~') + m_name;
    if (!m_problem)
        throw EQMXExprError(QStringLiteral("QMXProblem object not set for variable ") + m_name);
    return m_problem->GetValueEqText(m_name);
}

QString TQMXExprRelational::WriteText(bool keep) const
{
    static const char *const ops[] = {">", ">=", "<", "<=", "=", "<>", " CONTAINS ", " ONLY "};
    const int i = int(m_op);
    const QString op = i >= 0 && i < 8 ? QLatin1String(ops[i]) : QStringLiteral("?");
    const QString l = textOf(m_left.get(), keep), r = textOf(m_right.get(), keep);
    return wrapIf(levelOf(m_left.get(), l, keep) == lvLoose, l) + op +
           wrapIf(levelOf(m_right.get(), r, keep) == lvLoose, r);
}

QString TQMXExprUnary::WriteText(bool keep) const
{
    // A sign before a sign stays, in brackets: "-(-x)" is not x when x is a
    // text (the first sign makes it a number).
    const QString t = textOf(m_operand.get(), keep);
    switch (m_op) {
    case TQMXUnaryOp::Minus: {
        // "-x", "-@DIV{a;b}", "-1/2"; a sign or a chain after it in brackets.
        const bool bare = m_operand->IsUnsigned() && !startsSigned(t) &&
                          (levelOf(m_operand.get(), t, keep) == lvFactor || isFunction(m_operand.get(), TQMXFunction::DivX));
        return QLatin1Char('-') + wrapIf(!bare, t);
    }
    case TQMXUnaryOp::Not: {
        // " not  not a" reads as written; a sign does not ("--x" is x).
        auto *inner = as<TQMXExprUnary>(m_operand.get());
        const bool bare = m_operand->IsUnsigned() || (inner && inner->op() == TQMXUnaryOp::Not);
        return QStringLiteral(" not ") + wrapIf(!bare, t);
    }
    }
    return QLatin1Char('?') + t;
}

QString TQMXExprBinary::WriteText(bool keep) const
{
    switch (m_op) {
    case TQMXBinaryOp::Add:
    case TQMXBinaryOp::Subtract: return sumText(this, keep);
    case TQMXBinaryOp::Multiply:
    case TQMXBinaryOp::Divide: return ProductWriter(this, keep).text();
    default: break;
    }
    TQMXExprPtr reducedLeft, reducedRight;
    const TQMXExpr *left = writtenOperand(m_left.get(), reducedLeft);
    const TQMXExpr *right = writtenOperand(m_right.get(), reducedRight);
    const QString L = textOf(left, keep);
    const QString R = textOf(right, keep);
    switch (m_op) {
    case TQMXBinaryOp::Power: {
        auto *f = as<TQMXExprFunction>(left);
        if (m_functionPower && f)
            return qmxFunctionName(int(f->code())) + QStringLiteral("@SUP{") + R + QLatin1Char('}') +
                   f->ArgumentText(keep);
        // A base that is not one closed factor in brackets: "(-@DIV{1;2})@SUP{2}", "(x@SUP{2})@SUP{3}".
        return wrapIf(!closedFactor(left, L, keep), L) + QStringLiteral("@SUP{") + R + QLatin1Char('}');
    }
    case TQMXBinaryOp::Mod:
        return wrapIf(levelOf(left, L, keep) <= lvSum, L) + QStringLiteral(" mod ") +
               wrapIf(startsSigned(R) || levelOf(right, R, keep) <= lvSum, R);
    case TQMXBinaryOp::Nroot: return QStringLiteral("@RT{") + unparenText(left, keep) + QLatin1Char(';') + unparenText(right, keep) + QLatin1Char('}');
    case TQMXBinaryOp::Or: return L + QStringLiteral(" or ") + R;
    case TQMXBinaryOp::And:
        return wrapIf(isBinary(left, TQMXBinaryOp::Or), L) + QStringLiteral(" and ") +
               wrapIf(isBinary(right, TQMXBinaryOp::Or), R);
    default: break;
    }
    return L + QLatin1Char('?') + R;
}

QString TQMXExprSum::WriteText(bool keep) const { return sumText(this, keep); }

QString TQMXExprProduct::WriteText(bool keep) const { return ProductWriter(this, keep).text(); }

QString TQMXExprFunction::ArgumentText(bool keep) const
{
    if (m_args.empty())
        return QString();
    if (m_args.size() == 1 && readsBareOperand(m_code)) {
        const TQMXExpr *a = m_args[0].get();
        const QString t = a->ToText(keep);
        if (as<TQMXExprParen>(a))
            return t;
        if (bareOperand(a, t, keep))
            return QLatin1Char(' ') + t;
        return paren(t);
    }
    QStringList parts;
    for (const auto &a : m_args)
        parts << a->ToText(keep);
    return paren(parts.join(QLatin1Char(',')));
}

QString TQMXExprFunction::WriteText(bool keep) const
{
    using F = TQMXFunction;
    auto arg = [&](size_t i) { return i < m_args.size() ? m_args[i]->ToText(keep) : QString(); };
    switch (m_code) {
    case F::Abs: return QStringLiteral("@ABS{") + arg(0) + QLatin1Char('}');
    case F::Exp: return QStringLiteral("e@SUP{") + arg(0) + QLatin1Char('}');
    case F::Sqrt: return QStringLiteral("@RT{") + arg(0) + QLatin1Char('}');
    case F::LogX: {
        const QString x = arg(1);
        return QStringLiteral("log@SUB{") + arg(0) + QLatin1Char('}') +
               wrapIf(m_args.size() > 1 && !bareOperand(m_args[1].get(), x, keep), x);
    }
    case F::RtX: return QStringLiteral("@RT{") + arg(1) + QLatin1Char(';') + arg(0) + QLatin1Char('}');
    case F::Fact: {
        const TQMXExpr *a = m_args.empty() ? nullptr : m_args[0].get();
        const QString t = arg(0);
        return wrapIf(!as<TQMXExprParen>(a) && !closedFactor(a, t, keep) && !isCommand(a), t) + QLatin1Char('!');
    }
    case F::DivX: {
        // "a/b": the divisor in brackets unless it is one unsigned factor.
        const QString a = arg(0), b = arg(1);
        const TQMXExpr *d = m_args.size() > 1 ? m_args[1].get() : nullptr;
        const bool bareDivisor = d && d->IsUnsigned() && levelOf(d, b, keep) == lvFactor;
        return wrapIf(!m_args.empty() && !m_args[0]->IsUnsigned(), a) + QLatin1Char('/') + wrapIf(!bareDivisor, b);
    }
    case F::Frac2Mnum: {
        long long w = 0, r = 0, d = 0;
        mixedParts(w, r, d);
        if (w != 0 && r != 0)
            return QStringLiteral("@MNUM{%1;%2;%3}").arg(w).arg(r).arg(d);
        if (w != 0)
            return QString::number(w);
        if (r != 0)
            return QStringLiteral("@DIV{%1;%2}").arg(r).arg(d);
        return QStringLiteral("0");
    }
    default: break;
    }
    QString name = qmxFunctionName(int(m_code));
    if (m_args.size() == 1 && m_inverse) {
        const QString inv = inverseName(m_code);
        if (!inv.isEmpty())
            name = inv;
    }
    return name + ArgumentText(keep);
}

QString TQMXExprStringLiteral::WriteText(bool keep) const
{
    if (keep)
        return QLatin1Char('"') + QString(m_text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return const_cast<TQMXExprStringLiteral *>(this)->Evaluate().toString();
}

QString TQMXExprObject::WriteText(bool) const { return GetDebugText(); }

QString TQMXExprModel::WriteText(bool) const { return GetDebugText(); }

QString TQMXExprMath::WriteText(bool keep) const
{
    if (keep)
        return (m_evaluate ? QStringLiteral("meval(") : QStringLiteral("math(")) + m_operand->ToText(keep) + QLatin1Char(')');
    return const_cast<TQMXExprMath *>(this)->Evaluate().toString();
}

QString TQMXExprReduce::WriteText(bool keep) const
{
    auto reduced = GetReduced();
    return reduced ? reduced->ToText(keep) : QString();
}
