// Nodes that reach outside the tree: quoted texts, symbols whose values the
// caller supplies, named objects, models, the math server, the answer check
// (SYMEQ) and the numeric reducer (REDUCE).
#pragma once

#include "expr/QMXExpr.h"

#include <functional>

// Declared ahead because the hook types below take pointers to these nodes before the classes are
// defined.
class TQMXExprSymbolicVar;
class TQMXExprObject;

// Hooks the parser hands to the nodes it makes.
using QMXSymbolCreatedHook = std::function<void(TQMXExprSymbolicVar *node, const QString &name)>;
using QMXSymbolValueHook = std::function<void(TQMXExprSymbolicVar *node, const QString &name, Variant &result)>;
using QMXObjectValueHook = std::function<void(TQMXExprObject *node, const QString &objectName,
                                              const QString &propertyName, const Variant &arguments, Variant &result)>;
using QMXCheckObjectHook = std::function<void(TQMXExprObject *node, const QString &objectName, int argumentCount,
                                              const QString &propertyName)>;

// A quoted text as a leaf of the tree. text() keeps the spelling it was given, while Equals
// ignores letter case, so "Yes" and "yes" are equal nodes with different texts.
class TQMXExprStringLiteral : public TQMXExpr
{
public:
    TQMXExprStringLiteral(IQMXExprContext *problem, const QString &text, bool raw = false)
        : m_problem(problem), m_text(text), m_raw(raw) {}
    const QString &text() const { return m_text; }
    bool raw() const { return m_raw; }

    Variant Evaluate() override;
    QString GetDebugText() const override { return m_text; }
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Clone() const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprStringLiteral"); }

private:
    // A plain pointer the node does not free, so the context has to outlive the node; Clone hands
    // the same pointer to the copy.
    IQMXExprContext *m_problem;
    QString m_text;
    bool m_raw;
};

// A leaf known by its name: the written text, the debug text and Equals all work from m_name. The
// value hook is not a constructor argument but is set afterwards, and it answers through its
// Variant reference rather than a return value.
class TQMXExprSymbolicVar : public TQMXExpr
{
public:
    TQMXExprSymbolicVar(IQMXExprContext *problem, const QString &name) : m_problem(problem), m_name(name) {}
    const QString &name() const { return m_name; }
    // Replaces any earlier hook; passing an empty function clears it.
    void setValueHook(QMXSymbolValueHook hook) { m_hook = std::move(hook); }

    Variant Evaluate() override;
    QString GetDebugText() const override { return m_name; }
    bool IsUnsigned() const override { return true; }
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Clone() const override;
    // The name is written the same way in both modes, so the flag is not looked at.
    QString WriteText(bool) const override { return m_name; }
    QString className() const override { return QStringLiteral("TQMXExprSymbolicVar"); }
    // The same value as nodeKind(), but available without an instance, so a caller can compare a
    // node's kind with the class constant instead of using dynamic_cast.
    static constexpr TQMXNodeKind kKind = TQMXNodeKind::Symbol;
    TQMXNodeKind nodeKind() const override { return kKind; }

private:
    IQMXExprContext *m_problem;
    QString m_name;
    QMXSymbolValueHook m_hook;
};

// A reference to a named object with an optional property and arguments. It holds no context
// pointer: values and checks go through the two hooks, so setHooks has to come before
// CheckReference for the check to have any effect.
class TQMXExprObject : public TQMXExpr
{
public:
    // From "name" or "name.property"; "@x" names x and "@@x" names $x.
    explicit TQMXExprObject(const QString &text);
    const QString &objectName() const { return m_object; }
    const QString &propertyName() const { return m_property; }
    void AddArgument(TQMXExprPtr argument);
    int argumentCount() const { return int(m_args.size()); }
    // Bounds-checked by at(): an index past the end throws std::out_of_range, and so does a
    // negative one, which wraps to a huge size_t.
    TQMXExpr *argument(int index) const { return m_args.at(size_t(index)).get(); }
    // Hands out the owning slot itself, so a caller can exchange an argument in place; argument()
    // gives only the node.
    TQMXExprPtr *ChildSlot(int index) override { return QMXSlotAt(m_args, index); }
    void setHooks(QMXObjectValueHook value, QMXCheckObjectHook check);
    void CheckReference();

    Variant Evaluate() override;
    QString GetDebugText() const override;
    // No reference equals another, not even its own clone or itself, so a comparison of trees
    // containing one cannot rely on Equals to find them alike.
    bool Equals(const TQMXExpr *) const override { return false; }
    TQMXExprPtr Clone() const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprObject"); }
    static constexpr TQMXNodeKind kKind = TQMXNodeKind::Object;
    TQMXNodeKind nodeKind() const override { return kKind; }

private:
    // Kept without the leading @; a name given as "@@x" is stored as "$x".
    QString m_object;
    QString m_property;
    std::vector<TQMXExprPtr> m_args;
    // Clone copies both hooks, so whatever they capture by pointer or reference must stay alive as
    // long as any copy of the node.
    QMXObjectValueHook m_valueHook;
    QMXCheckObjectHook m_checkHook;
};

// A call of a model by name. The context reports how many arguments the model takes, and
// CheckArity compares that with the nodes added so far, so call it once the argument list is
// complete.
class TQMXExprModel : public TQMXExpr
{
public:
    TQMXExprModel(IQMXExprContext *problem, const QString &name) : m_problem(problem), m_name(name) {}
    const QString &name() const { return m_name; }
    void AddArgument(TQMXExprPtr argument);
    int argumentCount() const { return int(m_args.size()); }
    TQMXExpr *argument(int index) const { return m_args.at(size_t(index)).get(); }
    TQMXExprPtr *ChildSlot(int index) override { return QMXSlotAt(m_args, index); }
    // Raises when the argument count does not fit the model.
    void CheckArity();

    Variant Evaluate() override;
    QString GetDebugText() const override;
    // As with object references, two calls are unequal even with the same name and arguments.
    bool Equals(const TQMXExpr *) const override { return false; }
    TQMXExprPtr Clone() const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprModel"); }
    static constexpr TQMXNodeKind kKind = TQMXNodeKind::Model;
    TQMXNodeKind nodeKind() const override { return kKind; }

private:
    IQMXExprContext *m_problem;
    QString m_name;
    std::vector<TQMXExprPtr> m_args;
};

// MATH (evaluate false) and MEVAL (evaluate true): a math-server request.
class TQMXExprMath : public TQMXExprOneChild
{
public:
    // The operand moves into the base class. It must not be null, because GetDebugText, Equals and
    // Clone read it directly.
    TQMXExprMath(IQMXExprContext *problem, bool evaluate, TQMXExprPtr operand)
        : TQMXExprOneChild(std::move(operand)), m_problem(problem), m_evaluate(evaluate) {}

    Variant Evaluate() override;
    // Never a server request: "Math[...]" or "Meval[...]" over the operand.
    QString GetDebugText() const override;
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Clone() const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprMath"); }
    static constexpr TQMXNodeKind kKind = TQMXNodeKind::Math;
    TQMXNodeKind nodeKind() const override { return kKind; }

private:
    IQMXExprContext *m_problem;
    // Chooses between the "Meval[" and "Math[" prefixes and takes part in Equals.
    bool m_evaluate;
};

// Holds the response and the solution as plain texts rather than child nodes, together with a rule
// the constructor has already looked up.
class TQMXExprSimEq : public TQMXExpr
{
public:
    // Raises the list of valid rules (and leaves it on the clipboard) for an unknown rule.
    TQMXExprSimEq(IQMXExprContext *problem, const QString &response, const QString &solution, const QString &ruleName);
    // A TQMXAnswerRule value as an int; cast it back to get its keyword or description.
    int rule() const { return m_rule; }

    Variant Evaluate() override;
    QString GetDebugText() const override;
    bool Equals(const TQMXExpr *) const override { return false; }
    TQMXExprPtr Clone() const override;
    // Writes nothing in either mode, so the written form of a tree shows no trace of this node.
    QString WriteText(bool) const override { return QString(); }
    QString className() const override { return QStringLiteral("TQMXExprSimEq"); }
    static constexpr TQMXNodeKind kKind = TQMXNodeKind::SimEq;
    TQMXNodeKind nodeKind() const override { return kKind; }

private:
    IQMXExprContext *m_problem;
    QString m_response;
    QString m_solution;
    // Kept beside m_rule because Clone passes the name through the constructor again.
    QString m_ruleName;
    int m_rule = 0;
};

// A wrapper asking for its operand to be reduced. Questions about shape go straight to the
// operand, so a REDUCE over a mixed number still answers as a mixed number. Equals and IsSimilar
// are stricter and accept only another REDUCE node.
class TQMXExprReduce : public TQMXExprOneChild
{
public:
    TQMXExprReduce(IQMXExprContext *problem, const QString &numberFormat, TQMXExprPtr operand)
        : TQMXExprOneChild(std::move(operand)), m_problem(problem), m_format(numberFormat) {}
    const QString &numberFormat() const { return m_format; }
    // Builds a new tree on each call and gives it to the caller; nothing is cached and the operand
    // stays in place.
    TQMXExprPtr GetReduced() const { return m_operand->Reduce(m_problem, m_format); }

    Variant Evaluate() override;
    QString GetDebugText() const override;
    bool IsNumber() const override { return m_operand->IsNumber(); }
    bool IsNumeric() const override { return m_operand->IsNumeric(); }
    bool IsInteger() const override { return m_operand->IsInteger(); }
    bool IsCommaFormatted() const override { return m_operand->IsCommaFormatted(); }
    bool IsSimpleFraction() const override { return m_operand->IsSimpleFraction(); }
    bool IsIntegerFraction() const override { return m_operand->IsIntegerFraction(); }
    bool IsReducedFraction() const override { return m_operand->IsReducedFraction(); }
    bool IsNumericProduct() const override { return m_operand->IsNumericProduct(); }
    bool IsMixedNumber() const override { return m_operand->IsMixedNumber(); }
    const TQMXExpr *FindDivision() const override { return m_operand->FindDivision(); }
    const TQMXExpr *FindOrderedPair() const override { return m_operand->FindOrderedPair(); }
    bool Equals(const TQMXExpr *other) const override;
    bool IsSimilar(const TQMXExpr *other, bool compareCoefficients) const override;
    // The wrapper disappears here: the result is the normalized operand alone, without REDUCE or
    // its format.
    TQMXExprPtr Normalize() const override { return m_operand->Normalize(); }
    TQMXExprPtr Clone() const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprReduce"); }

private:
    IQMXExprContext *m_problem;
    // Handed to the operand's Reduce and carried over by Clone, but left out of Equals and
    // IsSimilar.
    QString m_format;
};
