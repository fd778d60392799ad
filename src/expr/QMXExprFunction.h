// The function-call node and the table of the 55 built-in functions.
#pragma once

#include "expr/QMXExpr.h"

// Codes of the built-in functions, in table order.
enum class TQMXFunction : std::uint8_t {
    Abs, Sin, Cos, Tan, ArcSin, ArcCos, ArcTan, Exp, Log, Sqrt, Ln, Floor, Ceil, LogX, RtX, Gcf, Div, Mod,
    Min, Max, Perm, Comb, SimpAB, SimpBA, Gcs, Gcsr, Lcm, Trunc, Round, Fact, DivX, Sec, Csc, Cot, ArcSec,
    ArcCsc, ArcCot, IfThen, FillArray, SubArray, Frac2Mnum, EqCase, NEqCase, Sinh, Cosh, Tanh, Csch, Sech,
    Coth, ArcSinh, ArcCosh, ArcTanh, ArcCsch, ArcSech, ArcCoth
};
constexpr int kQMXFunctionCount = 55;

// The function's name as written ("abs", "IfThen", ...); "" for a code outside the table.
QString qmxFunctionName(int code);

class TQMXExprFunction : public TQMXExpr
{
public:
    TQMXExprFunction(TQMXFunction code, std::vector<TQMXExprPtr> arguments = {});
    TQMXFunction code() const { return m_code; }
    void AddArgument(TQMXExprPtr argument); // a null argument is ignored
    int argumentCount() const { return int(m_args.size()); }
    TQMXExpr *argument(int index) const { return GetChild(index); }
    bool inverseMark() const { return m_inverse; }
    void setInverseMark(bool b) { m_inverse = b; }

    Variant Evaluate() override;
    QString GetDebugText() const override;
    int GetChildCount() const override { return argumentCount(); }
    TQMXExpr *GetChild(int index) const override;
    void SetChild(int index, TQMXExprPtr node) override;
    TQMXExprPtr *ChildSlot(int index) override { return QMXSlotAt(m_args, index); }
    bool IsUnsigned() const override { return true; }
    bool IsCommaFormatted() const override;
    bool Equals(const TQMXExpr *other) const override;
    bool IsSimilar(const TQMXExpr *other, bool compareCoefficients) const override;
    TQMXExprPtr Clone() const override;
    TQMXExprPtr Normalize() const override;
    TQMXExprPtr Reduce(IQMXExprContext *problem, const QString &numberFormat) const override;
    QString WriteText(bool keepReferences) const override;
    QString className() const override { return QStringLiteral("TQMXExprFunction"); }
    static constexpr TQMXNodeKind kKind = TQMXNodeKind::Function;
    TQMXNodeKind nodeKind() const override { return kKind; }

    // The text written after the function's name: " x" for one unsigned
    // argument, "(...)" otherwise, nothing without arguments.
    QString ArgumentText(bool keepReferences) const;
    // One application of the function to already evaluated values (not min,
    // max, SubArray or IfThen, which need the argument nodes).
    static Variant Apply(TQMXFunction code, const Variant &x, const Variant &a2, const Variant &a3);

private:
    Variant evaluateMinMax();
    Variant evaluateIfThen();
    // Whole, remainder and denominator of Frac2Mnum, with its argument checks.
    void mixedParts(long long &whole, long long &remainder, long long &denominator) const;

    TQMXFunction m_code;
    std::vector<TQMXExprPtr> m_args;
    bool m_inverse = false;
};
