// Expression trees: the node base and the core node classes.
//
// The parser (QMXExprParser) builds a tree of these nodes from expression
// text; a holder evaluates it into a Variant, writes it back as equation text
// and compares trees for the answer checks. A node owns its children. Every
// operation that later code fills in or refines (evaluation, equation text,
// normal form, reduction, similarity) is a virtual of the base, so the node
// classes keep one shape.
#pragma once

#include "expr/QMXExprContext.h"
#include "platform/core/SmallBlocks.h"
#include "platform/variant/Variant.h"

#include <QString>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

QB_DECLARE_EXCEPTION(EQMXExprError, QbException);

class TQMXExpr;

// A plain number on the real fast path: a 32-bit integer or a double, typed
// as the Variant arithmetic would have typed it.
struct QMXReal
{
    double value = 0;
    bool isInt = false;
    Variant toVariant() const { return isInt ? Variant(int(value)) : Variant(value); }
};

using TQMXExprPtr = std::unique_ptr<TQMXExpr>;

// The slot at index among operands kept side by side (a node's list of
// arguments or terms), null outside them, below the first as past the last:
// the bounds check of every ChildSlot over such a list. Nodes that name
// their operands (left and right, the operand) match the index to each.
inline TQMXExprPtr *QMXSlotAt(std::span<TQMXExprPtr> operands, int index)
{
    return index >= 0 && size_t(index) < operands.size() ? &operands[size_t(index)] : nullptr;
}

// A dynamic cast to a node class that has a kind (T::kKind), by one virtual call.
template <class T, class N> auto qmxNodeAs(N *node) -> std::conditional_t<std::is_const_v<N>, const T *, T *>
{
    using R = std::conditional_t<std::is_const_v<N>, const T *, T *>;
    return node && node->nodeKind() == T::kKind ? static_cast<R>(node) : nullptr;
}

enum class TQMXBinaryOp : std::uint8_t { Add, Subtract, Multiply, Divide, Power, Mod, Nroot, Or, And };
enum class TQMXRelationalOp : std::uint8_t { GT, GE, LT, LE, EQ, NE, CONTAINS, ONLY };
enum class TQMXUnaryOp : std::uint8_t { Minus, Not };

QString binaryOpName(TQMXBinaryOp op);
QString relationalOpName(TQMXRelationalOp op);
QString unaryOpName(TQMXUnaryOp op);

// The node classes the hot passes (trial programs, exact and wide
// evaluations, tree scans) tell apart with one virtual call instead of a
// chain of dynamic casts.
enum class TQMXNodeKind : std::uint8_t {
    Other, Literal, Symbol, Reference, Paren, Unary, Binary, Relational, Function, Object, Model, Math, SimEq
};

class TQMXExpr
{
public:
    // Nodes are many, small and short-lived: they reuse freed blocks.
    QB_SMALL_BLOCKS
    virtual ~TQMXExpr() = default;
    TQMXExpr() = default;
    TQMXExpr(const TQMXExpr &) = delete;
    TQMXExpr &operator=(const TQMXExpr &) = delete;

    virtual Variant Evaluate() = 0;
    virtual QString GetDebugText() const { return className(); }
    virtual int GetChildCount() const { return 0; }
    virtual TQMXExpr *GetChild(int index) const;
    virtual void SetChild(int index, TQMXExprPtr node);
    // The owner of every operand by index, null past the last: the
    // children and also the arguments no pass walks as children (of models
    // and object references). For reshaping a tree in place.
    virtual TQMXExprPtr *ChildSlot(int) { return nullptr; }
    virtual int GetInputRefKind() const { return 0; }
    virtual Variant EvaluateText();

    // Form tests used by the answer checks.
    virtual bool IsNumber() const { return false; }
    virtual bool IsNumeric() const { return false; }
    virtual bool IsSimpleFraction() const { return false; }
    virtual bool IsIntegerFraction() const { return false; }
    virtual bool IsReducedFraction() const { return false; }
    virtual bool IsNumericProduct() const { return false; }
    virtual bool IsInteger() const { return false; }
    virtual bool IsCommaFormatted() const { return true; }
    virtual bool IsUnsigned() const { return false; }
    virtual bool IsMixedNumber() const { return false; }
    virtual bool IsEquation() const { return false; }
    virtual const TQMXExpr *FindDivision() const { return nullptr; }
    virtual const TQMXExpr *FindOrderedPair() const { return nullptr; }

    virtual bool Equals(const TQMXExpr *other) const = 0;
    virtual bool IsSimilar(const TQMXExpr *other, bool compareCoefficients) const;
    virtual TQMXExprPtr Clone() const = 0;
    virtual TQMXExprPtr Normalize() const { return Clone(); }
    virtual TQMXExprPtr Reduce(IQMXExprContext *problem, const QString &numberFormat) const;
    // Equation-editor text; `keepReferences` writes references as "~name".
    // The text reads back to the tree: the whole text is kept within the
    // parser's nesting limit, a chain of quotients written with "/" rather
    // than nested "@DIV{" where nesting would take it past that limit.
    QString ToText(bool keepReferences) const;
    // One node's text, its operands written by their ToText.
    virtual QString WriteText(bool keepReferences) const = 0;

    virtual QString className() const = 0;
    virtual TQMXNodeKind nodeKind() const { return TQMXNodeKind::Other; }

protected:
    [[noreturn]] static void raiseIndex();
};

// A constant value, with the text it was written as (empty when none).
class TQMXExprLiteral : public TQMXExpr
{
public:
    explicit TQMXExprLiteral(Variant value, QString sourceText = QString())
        : m_value(std::move(value)), m_sourceText(std::move(sourceText)) {}
    const Variant &value() const { return m_value; }
    const QString &sourceText() const { return m_sourceText; }

    Variant Evaluate() override;
    QString GetDebugText() const override;
    bool IsNumber() const override { return true; }
    bool IsNumeric() const override { return true; }
    bool IsInteger() const override;
    bool IsNumericProduct() const override { return true; }
    bool IsUnsigned() const override;
    bool IsCommaFormatted() const override;
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Clone() const override;
    TQMXExprPtr Normalize() const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprLiteral"); }
    static constexpr TQMXNodeKind kKind = TQMXNodeKind::Literal;
    TQMXNodeKind nodeKind() const override { return kKind; }

private:
    Variant m_value;
    QString m_sourceText;
};

// A list in square brackets; evaluates into an array.
class TQMXExprList : public TQMXExpr
{
public:
    TQMXExprList() = default;
    int Add(TQMXExprPtr item);
    int count() const { return int(m_items.size()); }

    Variant Evaluate() override;
    Variant EvaluateText() override;
    QString GetDebugText() const override;
    int GetChildCount() const override { return count(); }
    TQMXExpr *GetChild(int index) const override;
    void SetChild(int index, TQMXExprPtr node) override;
    TQMXExprPtr *ChildSlot(int index) override { return QMXSlotAt(m_items, index); }
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Clone() const override;
    bool IsSimilar(const TQMXExpr *other, bool compareCoefficients) const override;
    TQMXExprPtr Normalize() const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprList"); }

private:
    std::vector<TQMXExprPtr> m_items;
};

// Two operands; shared child handling of binary nodes, relations and pairs.
class TQMXExprTwoChildren : public TQMXExpr
{
public:
    TQMXExpr *left() const { return m_left.get(); }
    TQMXExpr *right() const { return m_right.get(); }
    int GetChildCount() const override { return 2; }
    TQMXExpr *GetChild(int index) const override;
    void SetChild(int index, TQMXExprPtr node) override;
    TQMXExprPtr *ChildSlot(int index) override { return index == 0 ? &m_left : index == 1 ? &m_right : nullptr; }

protected:
    TQMXExprTwoChildren(TQMXExprPtr l, TQMXExprPtr r) : m_left(std::move(l)), m_right(std::move(r)) {}
    bool childrenEqual(const TQMXExprTwoChildren *o) const;
    TQMXExprPtr m_left;
    TQMXExprPtr m_right;
};

class TQMXExprBinary : public TQMXExprTwoChildren
{
public:
    TQMXExprBinary(TQMXBinaryOp op, TQMXExprPtr l, TQMXExprPtr r) : TQMXExprTwoChildren(std::move(l), std::move(r)), m_op(op) {}
    TQMXBinaryOp op() const { return m_op; }
    const QString &operatorText() const { return m_operatorText; }
    void setOperatorText(const QString &t) { m_operatorText = t; }
    bool functionPower() const { return m_functionPower; }
    void setFunctionPower(bool b) { m_functionPower = b; }

    Variant Evaluate() override;
    QString GetDebugText() const override;
    bool IsNumeric() const override;
    bool IsSimpleFraction() const override;
    bool IsIntegerFraction() const override;
    bool IsReducedFraction() const override;
    bool IsNumericProduct() const override;
    bool IsUnsigned() const override { return m_op == TQMXBinaryOp::Divide || m_op == TQMXBinaryOp::Power; }
    bool IsCommaFormatted() const override;
    bool IsEquation() const override;
    const TQMXExpr *FindDivision() const override;
    const TQMXExpr *FindOrderedPair() const override;
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Clone() const override;
    bool IsSimilar(const TQMXExpr *other, bool compareCoefficients) const override;
    TQMXExprPtr Normalize() const override;
    TQMXExprPtr Reduce(IQMXExprContext *problem, const QString &numberFormat) const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprBinary"); }
    static constexpr TQMXNodeKind kKind = TQMXNodeKind::Binary;
    TQMXNodeKind nodeKind() const override { return kKind; }

private:
    TQMXBinaryOp m_op;
    QString m_operatorText;
    bool m_functionPower = false;
};

class TQMXExprRelational : public TQMXExprTwoChildren
{
public:
    TQMXExprRelational(IQMXExprContext *problem, TQMXRelationalOp op, TQMXExprPtr l, TQMXExprPtr r, bool equation)
        : TQMXExprTwoChildren(std::move(l), std::move(r)), m_problem(problem), m_op(op), m_equation(equation) {}
    TQMXRelationalOp op() const { return m_op; }
    IQMXExprContext *problem() const { return m_problem; }

    Variant Evaluate() override;
    QString GetDebugText() const override;
    bool IsEquation() const override { return m_equation && m_op == TQMXRelationalOp::EQ; }
    // Equality of two values under an input kind (0 values, 1 text rule, 2 answer check).
    bool CompareEqual(const Variant &left, const Variant &right, int kind) const;
    // CONTAINS / ONLY: multiset inclusion / equality of the right list in the left.
    bool MatchLists(const Variant &left, const Variant &right, int kind) const;
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Clone() const override;
    bool IsSimilar(const TQMXExpr *other, bool compareCoefficients) const override;
    TQMXExprPtr Normalize() const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprRelational"); }
    static constexpr TQMXNodeKind kKind = TQMXNodeKind::Relational;
    TQMXNodeKind nodeKind() const override { return kKind; }

private:
    IQMXExprContext *m_problem;
    TQMXRelationalOp m_op;
    bool m_equation;
};

class TQMXExprOrderedPair : public TQMXExprTwoChildren
{
public:
    TQMXExprOrderedPair(TQMXExprPtr x, TQMXExprPtr y) : TQMXExprTwoChildren(std::move(x), std::move(y)) {}

    Variant Evaluate() override;
    QString GetDebugText() const override;
    bool IsNumber() const override { return m_left->IsNumber() && m_right->IsNumber(); }
    bool IsSimpleFraction() const override;
    bool IsIntegerFraction() const override;
    bool IsReducedFraction() const override { return m_left->IsReducedFraction() && m_right->IsReducedFraction(); }
    bool IsNumericProduct() const override;
    bool IsUnsigned() const override { return true; }
    bool IsCommaFormatted() const override { return false; }
    const TQMXExpr *FindDivision() const override;
    const TQMXExpr *FindOrderedPair() const override { return this; }
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Clone() const override;
    bool IsSimilar(const TQMXExpr *other, bool compareCoefficients) const override;
    TQMXExprPtr Normalize() const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprOrderedPair"); }
};

// One operand, the only child: shared child handling of the unary and
// parenthesis nodes and of the one-operand nodes reaching outside the tree
// (MATH, MEVAL, REDUCE).
class TQMXExprOneChild : public TQMXExpr
{
public:
    TQMXExpr *operand() const { return m_operand.get(); }
    int GetChildCount() const override { return 1; }
    TQMXExpr *GetChild(int index) const override;
    void SetChild(int index, TQMXExprPtr node) override;
    TQMXExprPtr *ChildSlot(int index) override { return index == 0 ? &m_operand : nullptr; }

protected:
    explicit TQMXExprOneChild(TQMXExprPtr operand) : m_operand(std::move(operand)) {}
    TQMXExprPtr m_operand;
};

class TQMXExprUnary : public TQMXExprOneChild
{
public:
    TQMXExprUnary(TQMXUnaryOp op, TQMXExprPtr operand) : TQMXExprOneChild(std::move(operand)), m_op(op) {}
    TQMXUnaryOp op() const { return m_op; }

    Variant Evaluate() override;
    QString GetDebugText() const override;
    bool IsNumber() const override { return m_operand->IsNumber(); }
    bool IsNumeric() const override { return m_operand->IsNumeric(); }
    bool IsInteger() const override { return m_operand->IsInteger(); }
    bool IsSimpleFraction() const override { return m_operand->IsSimpleFraction(); }
    bool IsIntegerFraction() const override { return m_operand->IsIntegerFraction(); }
    bool IsReducedFraction() const override { return m_operand->IsReducedFraction(); }
    bool IsNumericProduct() const override { return m_operand->IsNumericProduct(); }
    bool IsMixedNumber() const override { return m_operand->IsMixedNumber(); }
    bool IsCommaFormatted() const override { return m_operand->IsCommaFormatted(); }
    const TQMXExpr *FindDivision() const override { return m_operand->FindDivision(); }
    const TQMXExpr *FindOrderedPair() const override { return m_operand->FindOrderedPair(); }
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Clone() const override;
    bool IsSimilar(const TQMXExpr *other, bool compareCoefficients) const override;
    TQMXExprPtr Normalize() const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprUnary"); }
    static constexpr TQMXNodeKind kKind = TQMXNodeKind::Unary;
    TQMXNodeKind nodeKind() const override { return kKind; }

private:
    TQMXUnaryOp m_op;
};

// Brackets kept as a node (the parser makes none; transforms may).
class TQMXExprParen : public TQMXExprOneChild
{
public:
    explicit TQMXExprParen(TQMXExprPtr operand) : TQMXExprOneChild(std::move(operand)) {}

    Variant Evaluate() override;
    QString GetDebugText() const override;
    bool IsNumeric() const override { return m_operand->IsNumeric(); }
    bool IsCommaFormatted() const override { return m_operand->IsCommaFormatted(); }
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Clone() const override;
    bool IsSimilar(const TQMXExpr *other, bool compareCoefficients) const override;
    TQMXExprPtr Normalize() const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprParen"); }
    static constexpr TQMXNodeKind kKind = TQMXNodeKind::Paren;
    TQMXNodeKind nodeKind() const override { return kKind; }
};

// A mixed number: whole, numerator and denominator literals.
class TQMXExprMixedNum : public TQMXExpr
{
public:
    TQMXExprMixedNum(TQMXExprPtr whole, TQMXExprPtr numerator, TQMXExprPtr denominator);
    TQMXExpr *whole() const { return m_parts[0].get(); }
    TQMXExpr *numerator() const { return m_parts[1].get(); }
    TQMXExpr *denominator() const { return m_parts[2].get(); }

    Variant Evaluate() override;
    QString GetDebugText() const override;
    int GetChildCount() const override { return 3; }
    TQMXExpr *GetChild(int index) const override;
    void SetChild(int index, TQMXExprPtr node) override;
    TQMXExprPtr *ChildSlot(int index) override { return QMXSlotAt(m_parts, index); }
    bool IsNumber() const override { return true; }
    bool IsNumeric() const override { return true; }
    bool IsNumericProduct() const override { return true; }
    bool IsMixedNumber() const override { return true; }
    bool IsUnsigned() const override;
    bool IsCommaFormatted() const override;
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Clone() const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprMixedNum"); }

private:
    TQMXExprPtr m_parts[3];
};

// A reference to a problem object or variable ("~name").
class TQMXExprVariable : public TQMXExpr
{
public:
    TQMXExprVariable(IQMXExprContext *problem, const QString &name);
    const QString &name() const { return m_name; }
    bool raw() const { return m_raw; }
    void setRaw(bool raw) { m_raw = raw; }
    IQMXExprContext *problem() const { return m_problem; }

    Variant Evaluate() override;
    Variant EvaluateText() override;
    QString GetDebugText() const override { return QLatin1Char('~') + m_name; }
    int GetInputRefKind() const override;
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Clone() const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprVariable"); }
    static constexpr TQMXNodeKind kKind = TQMXNodeKind::Reference;
    TQMXNodeKind nodeKind() const override { return kKind; }

    // The name bound under the context's current generation; null when the
    // context does not resolve names ahead, or the name names nothing now.
    const QMXNameBinding *CurrentBinding() { return bound() ? &m_binding : nullptr; }

private:
    bool bound();

    IQMXExprContext *m_problem;
    QString m_name;
    bool m_raw = false;
    QMXNameBinding m_binding;
};
