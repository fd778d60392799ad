/*
 * Builds, compares, copies and prints the nodes that reach outside the tree. Object and model
 * nodes collect their arguments through AddArgument, and CheckReference and CheckArity read the
 * count reached so far, so they belong after the last argument. SYMEQ settles its rule in the
 * constructor, which raises for an unknown one. Copies clone their child nodes, because each child
 * has a single owner, while the context pointer is shared between original and copy.
 */
#include "expr/QMXExprExtNodes.h"
#include "expr/QMXEvaluator.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

// ---- string literal ----

bool TQMXExprStringLiteral::Equals(const TQMXExpr *other) const
{
    auto *o = dynamic_cast<const TQMXExprStringLiteral *>(other);
    // Only the text counts, without regard to letter case; the raw flag and the context are not
    // compared.
    return o && o->m_text.compare(m_text, Qt::CaseInsensitive) == 0;
}

TQMXExprPtr TQMXExprStringLiteral::Clone() const { return std::make_unique<TQMXExprStringLiteral>(m_problem, m_text); }

// ---- symbolic variable ----

bool TQMXExprSymbolicVar::Equals(const TQMXExpr *other) const
{
    auto *o = dynamic_cast<const TQMXExprSymbolicVar *>(other);
    return o && o->m_name.compare(m_name, Qt::CaseInsensitive) == 0;
}

TQMXExprPtr TQMXExprSymbolicVar::Clone() const { return std::make_unique<TQMXExprSymbolicVar>(m_problem, m_name); }

// ---- object reference ----

TQMXExprObject::TQMXExprObject(const QString &text)
{
    // Splits at the first dot only: "@a.b.c" gives the object a and the property b.c. Without a
    // dot the property stays empty.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    m_object = dot < 0 ? text : text.left(dot);
    if (dot >= 0)
        m_property = text.mid(dot + 1);
    if (m_object.startsWith(QLatin1Char('@')))
        m_object.remove(0, 1);
    // Runs after the first @ is gone, so it reacts to a second one: "@@x" has become "@x" and now
    // turns into "$x".
    if (m_object.startsWith(QLatin1Char('@')))
        m_object[0] = QLatin1Char('$');
}

void TQMXExprObject::AddArgument(TQMXExprPtr argument)
{
    // A null argument is dropped, so argumentCount counts real nodes only.
    if (argument)
        m_args.push_back(std::move(argument));
}

void TQMXExprObject::setHooks(QMXObjectValueHook value, QMXCheckObjectHook check)
{
    m_valueHook = std::move(value);
    m_checkHook = std::move(check);
}

void TQMXExprObject::CheckReference()
{
    // Without a check hook every reference passes; rejecting one is up to the hook.
    if (m_checkHook)
        m_checkHook(this, m_object, argumentCount(), m_property);
}

// "(a,b,...)" of the arguments' debug texts; nothing without arguments.
static QString argumentsDebugText(const std::vector<TQMXExprPtr> &args)
{
    if (args.empty())
        return {};
    QStringList parts;
    for (const auto &a : args)
        parts << a->GetDebugText();
    return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString TQMXExprObject::GetDebugText() const
{
    // The stored name has lost its leading @, so one is put back: "@@x.y" prints as "@$x.y".
    QString s = QLatin1Char('@') + m_object;
    if (!m_property.isEmpty())
        s += QLatin1Char('.') + m_property;
    return s + argumentsDebugText(m_args);
}

TQMXExprPtr TQMXExprObject::Clone() const
{
    // A copy keeps its arguments and hooks, so a copied tree writes and
    // evaluates like the original.
    auto copy = std::make_unique<TQMXExprObject>(QString());
    // Set directly because the constructor was given an empty text; the stored parts are already
    // split and stripped.
    copy->m_object = m_object;
    copy->m_property = m_property;
    for (const auto &a : m_args)
        copy->AddArgument(a->Clone());
    copy->m_valueHook = m_valueHook;
    copy->m_checkHook = m_checkHook;
    return copy;
}

// ---- model call ----

void TQMXExprModel::AddArgument(TQMXExprPtr argument)
{
    if (argument)
        m_args.push_back(std::move(argument));
}

void TQMXExprModel::CheckArity()
{
    // The arity comes from the context, so without one any count passes.
    if (!m_problem)
        return;
    // A negative arity is a minimum: -2 accepts two or more arguments and raises for one. Zero or
    // above is an exact count, so 3 raises for two and for four.
    const int k = m_problem->GetModelArity(m_name);
    const int n = argumentCount();
    if (k < 0 && n < -k)
        throw EQMXExprError(QStringLiteral("Model %1 requires a minimum of %2 argument(s).  Only %3 arguments specified")
                                .arg(m_name).arg(-k).arg(n));
    if (k >= 0 && n != k)
        throw EQMXExprError(
            QStringLiteral("Model %1 expected %2 arguments.  Only %3 arguments specified").arg(m_name).arg(k).arg(n));
}

QString TQMXExprModel::GetDebugText() const
{
    return m_name + argumentsDebugText(m_args);
}

TQMXExprPtr TQMXExprModel::Clone() const
{
    auto copy = std::make_unique<TQMXExprModel>(m_problem, m_name);
    for (const auto &a : m_args)
        copy->AddArgument(a->Clone());
    return copy;
}

// ---- MATH / MEVAL ----

QString TQMXExprMath::GetDebugText() const
{
    return (m_evaluate ? QStringLiteral("Meval[") : QStringLiteral("Math[")) + m_operand->GetDebugText() + QLatin1Char(']');
}

bool TQMXExprMath::Equals(const TQMXExpr *other) const
{
    auto *o = dynamic_cast<const TQMXExprMath *>(other);
    // The flag is part of the comparison, so MATH and MEVAL over the same operand differ.
    return o && o->m_evaluate == m_evaluate && m_operand->Equals(o->m_operand.get());
}

TQMXExprPtr TQMXExprMath::Clone() const { return std::make_unique<TQMXExprMath>(m_problem, m_evaluate, m_operand->Clone()); }

// ---- SYMEQ ----

TQMXExprSimEq::TQMXExprSimEq(IQMXExprContext *problem, const QString &response, const QString &solution,
                             const QString &ruleName)
    : m_problem(problem), m_response(response), m_solution(solution), m_ruleName(ruleName)
{
    if (const std::optional<TQMXAnswerRule> rule = AnswerRuleFromKeyword(ruleName)) {
        m_rule = int(*rule);
        return;
    }
    QString msg = QLatin1Char('"') + ruleName + QStringLiteral("\" is not a valid answer rule.  Valid rules are: \r\n");
    for (int i = 0; i < kQMXAnswerRuleCount; ++i) {
        const auto rule = TQMXAnswerRule(i);
        // The quotes are added before the padding and count towards the 22 columns. A longer
        // keyword is not cut; it only pushes its description to the right.
        QString quoted = QLatin1Char('"') + AnswerRuleKeyword(rule) + QLatin1Char('"');
        msg += QStringLiteral("\r\n  ") + quoted.leftJustified(22, QLatin1Char(' ')) + QStringLiteral("\t- ") +
               AnswerRuleDescription(rule);
    }
    // The message also goes to the clipboard so an author can paste the list.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QClipboard *cb = QGuiApplication::clipboard())
            cb->setText(msg);
    // Raised from the constructor, so no node with an unknown rule comes into being.
    throw EQMXExprError(msg);
}

QString TQMXExprSimEq::GetDebugText() const
{
    // Passing the three texts in one arg call fills the places in a single pass, so a "%2" inside
    // the response is left alone. The keyword is looked up from the rule, not taken from the
    // caller's spelling.
    return QStringLiteral("SYMEQ[\"%1\",\"%2\",\"%3\"]").arg(m_response, m_solution, AnswerRuleKeyword(TQMXAnswerRule(m_rule)));
}

TQMXExprPtr TQMXExprSimEq::Clone() const
{
    // Goes through the rule lookup again, with the name that was accepted the first time.
    return std::make_unique<TQMXExprSimEq>(m_problem, m_response, m_solution, m_ruleName);
}

// ---- REDUCE ----

QString TQMXExprReduce::GetDebugText() const { return QStringLiteral("Reduce[") + m_operand->ToText(false) + QLatin1Char(']'); }

bool TQMXExprReduce::Equals(const TQMXExpr *other) const
{
    // The number format is not compared: REDUCE nodes over equal operands match even when their
    // formats differ. A bare operand does not match its REDUCE.
    auto *o = dynamic_cast<const TQMXExprReduce *>(other);
    return o && m_operand->Equals(o->m_operand.get());
}

bool TQMXExprReduce::IsSimilar(const TQMXExpr *other, bool compareCoefficients) const
{
    auto *o = dynamic_cast<const TQMXExprReduce *>(other);
    return o && m_operand->IsSimilar(o->m_operand.get(), compareCoefficients);
}

TQMXExprPtr TQMXExprReduce::Clone() const { return std::make_unique<TQMXExprReduce>(m_problem, m_format, m_operand->Clone()); }
