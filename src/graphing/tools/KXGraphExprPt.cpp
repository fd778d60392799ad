/*
 * Keeps each coordinate as text: the setters format a number into it, and Evaluate() turns it back
 * into a number on request.
 */
#include "graphing/tools/KXGraphExprPt.h"

#include "problem/AttrParsers.h"
#include "utils/KXErrors.h"
#include "utils/KXStrUtils.h"

void TKXGraphExprPt::Assign(const TKXGraphExprPt &source)
{
    XExpr = source.XExpr;
    YExpr = source.YExpr;
}

void TKXGraphExprPt::SetX(double value) { XExpr = FormatSignificant(StoredDigits, value); }

void TKXGraphExprPt::SetY(double value) { YExpr = FormatSignificant(StoredDigits, value); }

void TKXGraphExprPt::SetValue(const EditGeometry::TKXGraphPt &pt)
{
    SetX(pt.X);
    SetY(pt.Y);
}

double TKXGraphExprPt::Evaluate(const QString &text) const
{
    // A set hook decides alone; the plain number parser is not tried after it.
    if (OnEvaluate)
        return OnEvaluate(text);
    const std::optional<double> value = ParseAttrFloat(text);
    if (!value)
        RaiseInvalidFloat(text);
    return *value;
}
