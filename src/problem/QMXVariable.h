// Problem variables: the named objects (tag "var") that give a problem its
// changing numbers and texts. A variable has a type, a number format, a list
// of constraints (limits, inclusion and exclusion lists, a condition, prime
// flags) and a list of initial values; its value is drawn lazily within the
// constraints the first time anything asks for it (QMXVariableValueGen.cpp), loaded
// from review data, or imported from the exercise. Expressions reach it as
// "~name", problem text through reference expansion into its display text.
#pragma once

#include "expr/QMXExpression.h"
#include "platform/core/SmallBlocks.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectTypes.h"
#include "problem/QMXVariableDisplay.h"
#include "utils/KXStrUtils.h"

#include <QMetaType>
#include <QVarLengthArray>

Q_DECLARE_METATYPE(Variant)

class TQMXProblemContext;

enum TQMXVariableType { vtInt, vtReal, vtText, vtSymbolic, vtMath };

// The type keywords, index order.
const QStringList &VariableTypeWords();

enum TQMXLimitType { ltGT, ltGE, ltLT, ltLE };
const QStringList &LimitTypeWords(); // "gt" "ge" "lt" "le"
const QStringList &LimitTypeSigns(); // ">" ">=" "<" "<="

enum TQMXConstraintValueType { cvCond, cvEq, cvNe, cvLt, cvLe, cvGt, cvGe };
const QStringList &ConstraintValueWords();
const QStringList &ConstraintValueNames();
const QStringList &ConstraintValueSigns();

// A model value in a QVariant (the value type of the object protocol) and
// back: plain kinds map to Qt's, the engine's own kinds travel as Variant
// (with conversions to text and number registered).
QVariant qmxToQVariant(const Variant &value);
Variant qmxFromQVariant(const QVariant &value);

// An expression of a constraint, a limit or the initial values: no
// reference expansion, a blank text is 0.
std::unique_ptr<TQMXExpression> NewConstraintExpression(IQMXExprContext *problem, const QString &text,
                                                        bool mathItems = false);

class TQMXConstraintLimit
{
public:
    TQMXConstraintLimit(int type, std::unique_ptr<TQMXExpression> expr) : LimitType(type), Expr(std::move(expr)) {}
    bool IsLower() const { return LimitType == ltGT || LimitType == ltGE; }
    int LimitType;
    std::unique_ptr<TQMXExpression> Expr;
};

class TQMXConstraint
{
public:
    QB_SMALL_BLOCKS
    explicit TQMXConstraint(IQMXExprContext *problem) : Problem(problem) {}
    TQMXConstraint(const TQMXConstraint &) = delete;
    TQMXConstraint &operator=(const TQMXConstraint &) = delete;

    // Reads a "constraint" element; `reportUnknown` gets non-element children.
    void ReadXml(const xml::XmlElement &element, const std::function<void(const xml::XmlNode &)> &reportUnknown);
    void WriteXml(xml::XmlElement &element) const;

    void AddLimit(int type, const QString &text);
    void AddInclusion(const QString &text);
    void AddExclusion(const QString &text);

    // True when the condition is blank; else its value as a Boolean. Raises
    // "Constraint conditional error: " + message.
    bool EvaluateCondition();
    // False only for exactly one inclusion and nothing else random.
    bool IsRandom() const;
    QString GetText() const;

    // The lists take their room from the thread's kept blocks: a problem
    // reads hundreds of them and frees them all at the next load.
    template <class T> using List = std::vector<T, smallblocks::Allocator<T>>;
    List<TQMXConstraintLimit> Limits;
    List<std::unique_ptr<TQMXExpression>> Inclusions;
    List<std::unique_ptr<TQMXExpression>> Exclusions;
    std::unique_ptr<TQMXExpression> Condition;
    IQMXExprContext *Problem;
    bool Prime = false;
    std::unique_ptr<TQMXExpression> RPrime;
    // Inclusions and exclusions parenthesise and keep raw values (math variables).
    bool MathItems = false;

private:
    std::unique_ptr<TQMXExpression> newExpr(const QString &text, bool items = false) const;
};

// The constraints in force for one draw: those whose condition holds, merged
// in order (a later one replaces the bounds of earlier ones on the side it
// sets, and their inclusion list). It refers to the variable's own
// expressions, which keep their parsed trees from one draw to the next; only
// the items of a math variable, which parenthesise and keep raw values, are
// copies made for the draw.
class TQMXMergedConstraint
{
public:
    struct Limit {
        int LimitType;
        TQMXExpression *Expr;
        bool IsLower() const { return LimitType == ltGT || LimitType == ltGE; }
    };

    // The expression to use for an inclusion or exclusion item.
    TQMXExpression *Item(TQMXExpression &source);

    // Room in place for the usual few items: a draw makes no list on the heap.
    QVarLengthArray<Limit, 4> Limits;
    QVarLengthArray<TQMXExpression *, 8> Inclusions;
    QVarLengthArray<TQMXExpression *, 4> Exclusions;
    bool Prime = false;
    TQMXExpression *RPrime = nullptr;
    bool MathItems = false;
    IQMXExprContext *Problem = nullptr;

private:
    std::vector<std::unique_ptr<TQMXExpression>> m_copies;
};

class TQMXInitialValues
{
public:
    void SetProblem(IQMXExprContext *problem) { Problem = problem; }
    QString GetText() const;
    void Add(const QString &text);
    std::vector<std::unique_ptr<TQMXExpression>> Expressions;
    IQMXExprContext *Problem = nullptr;
};

class TQMXVariable : public TQMXNamedObject, public IQMXVariableDisplaySource
{
    Q_OBJECT
public:
    explicit TQMXVariable(TQMXObjectHolder *holder = nullptr);
    ~TQMXVariable() override;

    // ---- fields ----
    TQMXVariableType VarType = vtInt;
    TQMXConstraint::List<std::unique_ptr<TQMXConstraint>> Constraints;
    TQMXInitialValues InitialValues;
    bool Generating = false;
    int Attempts = 50;
    TNumberMaskInfo MaskInfo;
    QString Format;
    QString ValueText;
    QString Group;
    bool ValueFixed = false;
    QString EmptyExpr;
    bool UseMathServer = false;
    bool MathError = false;

    // ---- the named-object protocol ----
    QString GetValueText() override { return GetDisplayText(); }
    void SetProblem(TQMXProblem *problem) override;
    void Regenerate() override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void Calculate() override { GenerateValue(); }
    void ResetValue() override;
    void Clear() override;
    // The value is shown by the problem display's equation label.
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    void ImportFromExercise(TQMXProblem *exercise) override;
    xml::XmlElement SaveState(xml::XmlElement &reviewParent) override;
    void LoadState(const xml::XmlElement &element) override;
    bool HasProperty(const QString &propName) const override;
    TQMXValue GetPropValue(const QString &propName) override;
    QString GetPropText(const QString &propName) override;
    bool IsDisplayObject() const override { return true; }
    bool IsMathVariable() const override { return VarType == vtMath; }

    // ---- values ----
    // Generates the value when needed and answers a copy.
    Variant GetValue();
    // GetValue without the copy; valid until the value next changes.
    const Variant &GeneratedValue();
    const Variant &StoredValue() const { return m_value; }
    void SetValue(const Variant &value);
    // Marks the value fixed and stores the text by type.
    void SetValueText(const QString &text);
    Variant GetEmptyValue();
    bool IsEmptyValue(const Variant &value);
    QString GetFormat() const;
    void SetFormat(const QString &text);
    // The text a reference to the variable expands to in problem text.
    QString GetDisplayText() override;
    QString GetEqText() override;
    QString VariableName() const override { return Name(); }
    bool IsSymbolicVariable() const override { return VarType == vtSymbolic; }
    QString GetConstraintsText() const;
    bool IsRandom() const;

    // ---- value generation (QMXVariableValueGen.cpp) ----
    void GenerateValue();
    // Raises "Constraint not set for variable %s" when nothing constrains.
    void MergeConstraints(TQMXMergedConstraint &merged);
    QString FormatValue(double value);
    void SetNumberText(const QString &text);
    void SetSymbolicValue(const QString &text);
    void SetMathValue(const QString &text);
    // Raises "Variable <%s> range was exceeded." (and clears the value).
    void CheckLimits(const TQMXMergedConstraint &merged, double value);

    // The problem's expression context; raises without a problem.
    TQMXProblemContext &Context() const;

private:
    QString typeFault(const xml::XmlElement &element, const QString &type) const;
    void GenerateNumber();
    // The steps of GenerateNumber: the bounds the limits give (raises when
    // they conflict), then one of a prime search, a random draw, or a pick
    // from the inclusion list (with the variable's group).
    void NumberBounds(const TQMXMergedConstraint &merged, double &lo, double &hi);
    // Raises when a side is open: draws and prime searches need both.
    void RequireBounds(double lo, double hi) const;
    QStringList ExcludedTexts(const TQMXMergedConstraint &merged);
    void DrawPrimeNumber(const TQMXMergedConstraint &merged, double lo, double hi, bool rprime);
    void DrawRandomNumber(const TQMXMergedConstraint &merged, double lo, double hi);
    void PickNumberInclusion(const TQMXMergedConstraint &merged, double lo, double hi, bool rprime);
    void GenerateText(bool math);
    void GenerateSymbolic();
    // True when initial values applied (the value is then stored).
    bool ApplyInitialValues(const TQMXMergedConstraint &merged);
    // Stores a number item's text (infinities as "&inf;"/"-&inf;").
    void StoreNumberItem(const QString &text);
    Variant Evaluate(TQMXExpression &expr);
    QString EvaluateText(TQMXExpression &expr);
    TQMXGroupInfo *RegisteredGroup() const;
    void RegisterGroup(int count, int index);
    // With a group named: the inclusion the group's first variable chose
    // (the value is cleared for it), or -1 when this variable is the first
    // and registers the group with chosen. -1 without a group.
    int GroupInclusion(int inclusionCount, int chosen);

    Variant m_value;
};

// Registers the variable's creator for the tag "var".
void RegisterVariableKind();
