// Equation text of the nodes: the text the equation document shows for a
// tree ("@DIV{" for fractions, "@SUP{" for powers, "@RT{" for roots), which
// the parser reads back into an equal tree.
#include "expr/QMXExpr.h"
#include "expr/QMXExprFunction.h"
#include "expr/QMXExprParser.h"
#include "expr/QMXExprExtNodes.h"
#include "expr/QMXExprSum.h"

#include <QStringList>

namespace {

template <class T> const T *as(const TQMXExpr *e) { return dynamic_cast<const T *>(e); }

bool isBinary(const TQMXExpr *e, TQMXBinaryOp op)
{
    auto *b = as<TQMXExprBinary>(e);
    return b && b->op() == op;
}

bool isSum(const TQMXExpr *e)
{
    return isBinary(e, TQMXBinaryOp::Add) || isBinary(e, TQMXBinaryOp::Subtract) || as<TQMXExprSum>(e);
}

QString paren(const QString &t) { return QLatin1Char('(') + t + QLatin1Char(')'); }

QString textOf(const TQMXExpr *e, bool keep) { return e ? e->ToText(keep) : QString(); }

// An operand as it is written: a REDUCE operand as its reduced tree, kept
// in `reduced`.
const TQMXExpr *writtenOperand(const TQMXExpr *e, TQMXExprPtr &reduced)
{
    if (auto *r = as<TQMXExprReduce>(e))
        return (reduced = r->GetReduced()).get();
    return e;
}

// "+" or "-" and a term of a sum, in parentheses where it would read
// otherwise: a term that starts with a sign, or a sum subtracted.
QString joinedTermText(TQMXBinaryOp op, const TQMXExpr *term, bool keep)
{
    const QString t = textOf(term, keep);
    const bool wrap = t.startsWith(QLatin1Char('-')) || (op == TQMXBinaryOp::Subtract && isSum(term));
    return (op == TQMXBinaryOp::Add ? QLatin1Char('+') : QLatin1Char('-')) + (wrap ? paren(t) : t);
}

// The text of an operand with one enclosing parenthesis node removed.
QString unparenText(const TQMXExpr *e, bool keep)
{
    if (auto *p = as<TQMXExprParen>(e))
        return textOf(p->operand(), keep);
    return textOf(e, keep);
}

bool isNamedConstant(const TQMXExprLiteral *lit)
{
    const QString &s = lit->sourceText();
    return s.compare(QLatin1String("&pi;"), Qt::CaseInsensitive) == 0 ||
           s.compare(QLatin1String("e"), Qt::CaseInsensitive) == 0 ||
           s.compare(QLatin1String("&inf;"), Qt::CaseInsensitive) == 0;
}

// Term classes of the product rule.
enum TermClass { tcSigned, tcNumber, tcSymbol, tcFraction, tcPower, tcProduct, tcFunction, tcOther };

TermClass termClass(const TQMXExpr *e)
{
    if (!e)
        return tcOther;
    if (as<TQMXExprUnary>(e))
        return tcSigned;
    if (auto *lit = as<TQMXExprLiteral>(e))
        return isNamedConstant(lit) ? tcSymbol : tcNumber;
    if (as<TQMXExprSymbolicVar>(e))
        return tcSymbol;
    if (auto *f = as<TQMXExprFunction>(e))
        return f->code() == TQMXFunction::Fact ? tcNumber : tcFunction;
    if (auto *b = as<TQMXExprBinary>(e)) {
        switch (b->op()) {
        case TQMXBinaryOp::Divide: return tcFraction;
        case TQMXBinaryOp::Power: return tcPower;
        case TQMXBinaryOp::Multiply: return tcProduct;
        default: return tcOther;
        }
    }
    if (auto *p = as<TQMXExprProduct>(e))
        return p->IsUnsigned() ? tcFraction : tcProduct;
    return tcOther;
}

// The class of a product's left operand: of the terms before its last, as
// a chain has them.
TermClass leftClass(const TQMXExprProduct *p)
{
    const int n = p->termCount();
    if (n == 2)
        return termClass(p->term(0));
    return p->joinOf(n - 2) == TQMXBinaryOp::Divide ? tcFraction : tcProduct;
}

// 1 = write the multiplication sign; rows the left class, columns the right.
constexpr bool kSignTable[8][8] = {
    {1, 1, 0, 0, 1, 0, 0, 1}, {1, 1, 0, 1, 1, 1, 0, 1}, {1, 1, 0, 0, 1, 0, 0, 1}, {1, 1, 0, 1, 1, 1, 0, 1},
    {1, 1, 1, 1, 1, 1, 0, 1}, {1, 1, 0, 1, 1, 1, 0, 1}, {1, 1, 1, 1, 1, 1, 0, 1}, {1, 1, 1, 1, 1, 1, 1, 1},
};

const TQMXExpr *rightmostLeaf(const TQMXExpr *e)
{
    for (;;) {
        if (auto *b = as<TQMXExprBinary>(e))
            e = b->right();
        else if (auto *c = as<TQMXExprFlatChain>(e))
            e = c->term(c->termCount() - 1);
        else
            return e;
    }
}

// What the product rule asks of a product's left operand: a node, or the
// first terms of a flat product standing for the chain they would make.
struct ProductLeft
{
    bool present = false;
    bool sum = false;
    bool isUnsigned = false;
    TermClass cls = tcOther;
    const TQMXExpr *rightmost = nullptr;
};

ProductLeft productLeftOf(const TQMXExpr *e)
{
    return {e != nullptr, isSum(e), e && e->IsUnsigned(), termClass(e), rightmostLeaf(e)};
}

QString productText(const QString &operatorText, const ProductLeft &left, const TQMXExpr *right, const QString &L,
                    const QString &R)
{
    const bool rStartsParen = R.startsWith(QLatin1Char('('));
    const bool wrapL = left.sum || (as<TQMXExprFunction>(left.rightmost) && rStartsParen);
    const bool wrapR = isSum(right) || (left.sum && as<TQMXExprLiteral>(right));
    const TermClass c = left.cls;
    TermClass d = termClass(right);
    if (isBinary(right, TQMXBinaryOp::Power) || isBinary(right, TQMXBinaryOp::Multiply))
        d = termClass(as<TQMXExprBinary>(right)->left());
    else if (auto *p = as<TQMXExprProduct>(right); p && !p->IsUnsigned())
        d = leftClass(p);

    bool sign;
    if (wrapL && wrapR)
        sign = false;
    else if (wrapL && right && (right->IsUnsigned() || d == tcProduct))
        sign = false;
    else if (wrapR && !wrapL && left.present && ((left.isUnsigned && c != tcFunction) || c == tcSigned || c == tcProduct))
        sign = false;
    else if (rStartsParen)
        sign = false;
    else
        sign = kSignTable[c][d];

    QString op;
    if (!operatorText.isEmpty())
        op = operatorText;
    else if (sign)
        op = QStringLiteral("*");
    return (wrapL ? paren(L) : L) + op + (wrapR ? paren(R) : R);
}

// "@DIV{a;b}", a sign taken out of either operand to stand before it.
QString quotientText(const TQMXExpr *left, const QString &leftText, const TQMXExpr *right, bool keep)
{
    auto *ul = as<TQMXExprUnary>(left);
    auto *ur = as<TQMXExprUnary>(right);
    const QString a = ul ? unparenText(ul->operand(), keep) : leftText;
    const TQMXExpr *b = ur ? ur->operand() : right;
    const QString body = QStringLiteral("@DIV{") + a + QLatin1Char(';') + unparenText(b, keep) + QLatin1Char('}');
    return (bool(ul) != bool(ur) ? QStringLiteral("-") : QString()) + body;
}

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

} // namespace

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

QString TQMXExprLiteral::ToText(bool) const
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

QString TQMXExprList::ToText(bool keep) const
{
    QStringList parts;
    for (const auto &i : m_items)
        parts << textOf(i.get(), keep);
    return parts.join(QLatin1Char(','));
}

QString TQMXExprParen::ToText(bool keep) const { return paren(textOf(m_operand.get(), keep)); }

QString TQMXExprMixedNum::ToText(bool keep) const
{
    return QStringLiteral("@MNUM{") + textOf(m_parts[0].get(), keep) + QLatin1Char(';') +
           textOf(m_parts[1].get(), keep) + QLatin1Char(';') + textOf(m_parts[2].get(), keep) + QLatin1Char('}');
}

QString TQMXExprOrderedPair::ToText(bool keep) const
{
    return QLatin1Char('(') + textOf(m_left.get(), keep) + QLatin1Char(',') + textOf(m_right.get(), keep) +
           QLatin1Char(')');
}

QString TQMXExprVariable::ToText(bool keep) const
{
    if (keep)
        return QLatin1Char('~') + m_name;
    if (!m_problem)
        throw EQMXExprError(QStringLiteral("QMXProblem object not set for variable ") + m_name);
    return m_problem->GetValueEqText(m_name);
}

QString TQMXExprRelational::ToText(bool keep) const
{
    static const char *const ops[] = {">", ">=", "<", "<=", "=", "<>", " CONTAINS ", " ONLY "};
    const int i = int(m_op);
    const QString op = i >= 0 && i < 8 ? QLatin1String(ops[i]) : QStringLiteral("?");
    return textOf(m_left.get(), keep) + op + textOf(m_right.get(), keep);
}

QString TQMXExprUnary::ToText(bool keep) const
{
    if (auto *inner = as<TQMXExprUnary>(m_operand.get()); inner && inner->op() == m_op)
        return textOf(inner->operand(), keep);
    QString t = textOf(m_operand.get(), keep);
    switch (m_op) {
    case TQMXUnaryOp::Minus: return QLatin1Char('-') + (m_operand->IsUnsigned() ? t : paren(t));
    case TQMXUnaryOp::Not: return QStringLiteral(" not ") + (m_operand->IsUnsigned() ? t : paren(t));
    }
    return QLatin1Char('?') + t;
}

QString TQMXExprBinary::ToText(bool keep) const
{
    TQMXExprPtr reducedLeft, reducedRight;
    const TQMXExpr *left = writtenOperand(m_left.get(), reducedLeft);
    const TQMXExpr *right = writtenOperand(m_right.get(), reducedRight);

    auto wrapIf = [](bool wrap, const QString &t) { return wrap ? paren(t) : t; };

    switch (m_op) {
    case TQMXBinaryOp::Add:
    case TQMXBinaryOp::Subtract: return textOf(left, keep) + joinedTermText(m_op, right, keep);
    case TQMXBinaryOp::Multiply:
        return productText(m_operatorText, productLeftOf(left), right, textOf(left, keep), textOf(right, keep));
    case TQMXBinaryOp::Divide: return quotientText(left, unparenText(left, keep), right, keep);
    case TQMXBinaryOp::Power: {
        const QString R = textOf(right, keep);
        auto *f = as<TQMXExprFunction>(left);
        if (m_functionPower && f)
            return qmxFunctionName(int(f->code())) + QStringLiteral("@SUP{") + R + QLatin1Char('}') +
                   f->ArgumentText(keep);
        const bool wrap = !left || !left->IsUnsigned() || f;
        return wrapIf(wrap, textOf(left, keep)) + QStringLiteral("@SUP{") + R + QLatin1Char('}');
    }
    case TQMXBinaryOp::Mod:
        return wrapIf(isSum(left), textOf(left, keep)) + QStringLiteral(" mod ") +
               wrapIf(isSum(right), textOf(right, keep));
    case TQMXBinaryOp::Nroot:
        return QStringLiteral("@RT{") + unparenText(left, keep) + QLatin1Char(';') + unparenText(right, keep) +
               QLatin1Char('}');
    case TQMXBinaryOp::Or: return textOf(left, keep) + QStringLiteral(" or ") + textOf(right, keep);
    case TQMXBinaryOp::And:
        return wrapIf(isBinary(left, TQMXBinaryOp::Or), textOf(left, keep)) + QStringLiteral(" and ") +
               wrapIf(isBinary(right, TQMXBinaryOp::Or), textOf(right, keep));
    }
    return textOf(left, keep) + QLatin1Char('?') + textOf(right, keep);
}

QString TQMXExprSum::ToText(bool keep) const
{
    TQMXExprPtr reduced;
    QString text = textOf(writtenOperand(term(0), reduced), keep);
    for (int i = 1; i < termCount(); ++i)
        text += joinedTermText(joinOf(i), writtenOperand(term(i), reduced), keep);
    return text;
}

QString TQMXExprProduct::ToText(bool keep) const
{
    // As the chain would write itself, from the left: the terms so far
    // stand for the binary node they would be.
    TQMXExprPtr reduced;
    const TQMXExpr *first = writtenOperand(term(0), reduced);
    ProductLeft left = productLeftOf(first);
    const TQMXExpr *leftNode = first;
    QString text = textOf(first, keep);
    for (int i = 1; i < termCount(); ++i) {
        TQMXExprPtr reducedRight;
        const TQMXExpr *right = writtenOperand(term(i), reducedRight);
        if (joinOf(i) == TQMXBinaryOp::Divide) {
            text = quotientText(leftNode, i == 1 ? unparenText(first, keep) : text, right, keep);
            left.cls = tcFraction;
            left.isUnsigned = true;
        } else {
            text = productText(operatorTextOf(i), left, right, text, textOf(right, keep));
            left.cls = tcProduct;
            left.isUnsigned = false;
        }
        left.present = true;
        left.sum = false;
        left.rightmost = rightmostLeaf(term(i));
        leftNode = this; // no sign to take out of the terms so far
    }
    return text;
}

QString TQMXExprFunction::ArgumentText(bool keep) const
{
    if (m_args.empty())
        return QString();
    if (m_args.size() == 1) {
        const TQMXExpr *a = m_args[0].get();
        if (as<TQMXExprParen>(a))
            return a->ToText(keep);
        if (a->IsUnsigned())
            return QLatin1Char(' ') + a->ToText(keep);
        return paren(a->ToText(keep));
    }
    QStringList parts;
    for (const auto &a : m_args)
        parts << a->ToText(keep);
    return paren(parts.join(QLatin1Char(',')));
}

QString TQMXExprFunction::ToText(bool keep) const
{
    using F = TQMXFunction;
    auto arg = [&](size_t i) { return i < m_args.size() ? m_args[i]->ToText(keep) : QString(); };
    auto unsignedOrParen = [&](size_t i) {
        if (i >= m_args.size())
            return QString();
        return m_args[i]->IsUnsigned() ? arg(i) : paren(arg(i));
    };
    switch (m_code) {
    case F::Abs: return QStringLiteral("@ABS{") + arg(0) + QLatin1Char('}');
    case F::Exp: return QStringLiteral("e@SUP{") + arg(0) + QLatin1Char('}');
    case F::Sqrt: return QStringLiteral("@RT{") + arg(0) + QLatin1Char('}');
    case F::LogX: return QStringLiteral("log@SUB{") + arg(0) + QLatin1Char('}') + unsignedOrParen(1);
    case F::RtX: return QStringLiteral("@RT{") + arg(1) + QLatin1Char(';') + arg(0) + QLatin1Char('}');
    case F::Fact:
        if (!m_args.empty() && (as<TQMXExprParen>(m_args[0].get()) || m_args[0]->IsUnsigned()))
            return arg(0) + QLatin1Char('!');
        return paren(arg(0)) + QLatin1Char('!');
    case F::DivX: return unsignedOrParen(0) + QLatin1Char('/') + unsignedOrParen(1);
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

QString TQMXExprStringLiteral::ToText(bool keep) const
{
    if (keep)
        return QLatin1Char('"') + QString(m_text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return const_cast<TQMXExprStringLiteral *>(this)->Evaluate().toString();
}

QString TQMXExprObject::ToText(bool) const { return GetDebugText(); }

QString TQMXExprModel::ToText(bool) const { return GetDebugText(); }

QString TQMXExprMath::ToText(bool keep) const
{
    if (keep)
        return (m_evaluate ? QStringLiteral("meval(") : QStringLiteral("math(")) + m_operand->ToText(keep) + QLatin1Char(')');
    return const_cast<TQMXExprMath *>(this)->Evaluate().toString();
}

QString TQMXExprReduce::ToText(bool keep) const
{
    auto reduced = GetReduced();
    return reduced ? reduced->ToText(keep) : QString();
}
