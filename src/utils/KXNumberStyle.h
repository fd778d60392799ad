// How numbers are written: the separators a problem, an equation, a graph or
// a number mask uses. One value is copied from the problem to whatever shows
// or reads its numbers, so the separators never drift apart.
#pragma once

#include <QChar>

struct TKXNumberStyle
{
    // Thousands are grouped by `SICommaChar` instead of ",".
    bool SIComma = false;
    QChar SICommaChar = QChar(u' ');
    // The decimal separator is "," instead of ".".
    bool SICommaDecimal = false;

    QChar ThousandsSeparator() const { return SIComma ? SICommaChar : QChar(u','); }
    QChar DecimalSeparator() const { return SICommaDecimal ? QChar(u',') : QChar(u'.'); }

    bool operator==(const TKXNumberStyle &) const = default;
};
