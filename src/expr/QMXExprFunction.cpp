/*
 * Names the built-in functions and does the structural work of a call node: storing, reading,
 * comparing and copying its arguments. The function code is the link between the two, since it
 * indexes the name table directly and decides whether two calls can match at all. The node owns
 * its arguments, so a copy clones each of them.
 */
#include "expr/QMXExprFunction.h"

#include "expr/QMXValueRules.h"

namespace {

// Must keep the order of TQMXFunction, because the code is the index: Sin is 1 and finds "sin". A
// name inserted in only one of the two shifts the names after it.
const char *const kFunctionNames[kQMXFunctionCount] = {
    "abs",    "sin",     "cos",     "tan",     "arcsin",   "arccos",  "arctan",  "exp",     "log",    "sqrt",
    "ln",     "floor",   "ceil",    "logx",    "rtx",      "gcf",     "div",     "mod",     "min",    "max",
    "perm",   "comb",    "simpab",  "simpba",  "gcs",      "gcsr",    "lcm",     "trunc",   "round",  "fact",
    "divx",   "sec",     "csc",     "cot",     "arcsec",   "arccsc",  "arccot",  "IfThen",  "FillArray",
    "SubArray", "Frac2Mnum", "EqCase", "NEqCase", "sinh",  "cosh",    "tanh",    "csch",    "sech",   "coth",
    "arcsinh", "arccosh", "arctanh", "arccsch", "arcsech", "arccoth"};

} // namespace

QString qmxFunctionName(int code)
{
    if (code < 0 || code >= kQMXFunctionCount)
        return QString();
    return QString::fromLatin1(kFunctionNames[code]);
}

TQMXExprFunction::TQMXExprFunction(TQMXFunction code, std::vector<TQMXExprPtr> arguments) : m_code(code)
{
    for (auto &a : arguments)
        AddArgument(std::move(a));
}

void TQMXExprFunction::AddArgument(TQMXExprPtr argument)
{
    if (argument)
        m_args.push_back(std::move(argument));
}

QString TQMXExprFunction::GetDebugText() const
{
    QStringList parts;
    for (const auto &a : m_args)
        parts << a->GetDebugText();
    return qmxFunctionName(int(m_code)) + QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

TQMXExpr *TQMXExprFunction::GetChild(int index) const
{
    if (index < 0 || index >= argumentCount())
        raiseIndex();
    return m_args[size_t(index)].get();
}

void TQMXExprFunction::SetChild(int index, TQMXExprPtr node)
{
    // Existing positions are refused, negative ones included; ChildSlot is the way to exchange an
    // argument.
    if (index < argumentCount())
        throw EQMXExprError(QStringLiteral("Can not add expression at position %1").arg(index));
    if (index > 1000000)
        raiseIndex();
    // Pads with null slots up to the index. With two arguments, index 4 leaves slots 2 and 3 null
    // and makes the count 5; index 2 simply appends.
    m_args.resize(size_t(index));
    m_args.push_back(std::move(node));
}

bool TQMXExprFunction::IsCommaFormatted() const
{
    // Null slots left by SetChild are skipped, and a call without arguments answers true.
    for (const auto &a : m_args)
        if (a && !a->IsCommaFormatted())
            return false;
    return true;
}

bool TQMXExprFunction::Equals(const TQMXExpr *other) const
{
    if (auto *o = dynamic_cast<const TQMXExprFunction *>(other)) {
        if (o->m_code != m_code || o->m_args.size() != m_args.size())
            return false;
        for (size_t i = 0; i < m_args.size(); ++i)
            if (!o->m_args[i]->Equals(m_args[i].get()))
                return false;
        return true;
    }
    // A divx call also equals the plain division of its first two arguments, so divx[6,3] matches
    // 6/3.
    if (m_code == TQMXFunction::DivX && m_args.size() >= 2)
        if (auto *b = dynamic_cast<const TQMXExprBinary *>(other))
            return b->op() == TQMXBinaryOp::Divide && b->left()->Equals(m_args[0].get()) &&
                   b->right()->Equals(m_args[1].get());
    return false;
}

bool TQMXExprFunction::IsSimilar(const TQMXExpr *other, bool compareCoefficients) const
{
    auto *o = dynamic_cast<const TQMXExprFunction *>(other);
    if (!o || o->m_code != m_code || o->m_args.size() != m_args.size())
        return false;
    // Arguments are paired by position, so the same arguments in another order are not matched up.
    for (size_t i = 0; i < m_args.size(); ++i)
        if (!m_args[i]->IsSimilar(o->m_args[i].get(), compareCoefficients))
            return false;
    return true;
}

TQMXExprPtr TQMXExprFunction::Clone() const
{
    auto copy = std::make_unique<TQMXExprFunction>(m_code);
    for (const auto &a : m_args)
        copy->AddArgument(a->Clone());
    return copy;
}
