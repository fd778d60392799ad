// The number and text settings an owner gives an equation document (editor
// or label), gathered so a host sets them in one call.
#pragma once

#include "equation/KXEqDocument.h"

struct TKXEqNumberSettings
{
    bool AllowCommaNumbers = true;
    bool AllowDollarNumbers = false;
    bool AllowNegParens = false;
    TKXCurrency CurrencyType = TKXCurrency::Dollar;
    TKXNumberStyle Style;
    bool InterpretFunctions = false;

    void ApplyTo(TKXEqDocument &doc) const
    {
        doc.AllowCommaNumbers = AllowCommaNumbers;
        doc.AllowDollarNumbers = AllowDollarNumbers;
        doc.AllowNegParens = AllowNegParens;
        doc.CurrencyType = CurrencyType;
        doc.Numbers = Style;
        doc.SetInterpretFunctions(InterpretFunctions);
        doc.Invalidate();
    }

    static TKXEqNumberSettings From(const TKXEqDocument &doc)
    {
        TKXEqNumberSettings s;
        s.AllowCommaNumbers = doc.AllowCommaNumbers;
        s.AllowDollarNumbers = doc.AllowDollarNumbers;
        s.AllowNegParens = doc.AllowNegParens;
        s.CurrencyType = doc.CurrencyType;
        s.Style = doc.Numbers;
        s.InterpretFunctions = doc.GetInterpretFunctions();
        return s;
    }
};
