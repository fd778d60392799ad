// A graph point whose two coordinates are expression texts, evaluated on
// every use. Drawn objects and edit objects keep their points this way, so
// one point can hold a number placed by the student or an expression given
// by content that follows the problem's variables.
#pragma once

#include "graphing/tools/EditGeometry.h"

#include <QString>
#include <functional>

class TKXGraphExprPt
{
public:
    using TEvaluateHook = std::function<double(const QString &text)>;

    TKXGraphExprPt() = default;

    QString XExpr = QStringLiteral("0");
    QString YExpr = QStringLiteral("0");
    // Evaluates a coordinate text; unset, the text is read as a plain number.
    TEvaluateHook OnEvaluate;

    // Copies the two texts; the receiver keeps its own evaluation hook.
    void Assign(const TKXGraphExprPt &source);

    double GetX() const { return Evaluate(XExpr); }
    double GetY() const { return Evaluate(YExpr); }
    EditGeometry::TKXGraphPt GetValue() const { return {GetX(), GetY()}; }

    // Store a value as text with 15 significant digits, trailing zeros
    // removed: a point keeps where it was placed on any axis range.
    void SetX(double value);
    void SetY(double value);
    void SetValue(const EditGeometry::TKXGraphPt &pt);

    // The hook's value of the text, else the text as a number ("." decimal
    // point, blanks around allowed); raises the conversion error
    // "'%s' is not a valid floating point value" for other text. Errors of
    // the hook pass through.
    double Evaluate(const QString &text) const;

    // Significant digits of a stored coordinate.
    static constexpr int StoredDigits = 15;
};
