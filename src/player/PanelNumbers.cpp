/*
 * Formats scores and percentages by mask; a score takes the caller's currency, a percentage the
 * dollar's.
 */
#include "player/PanelNumbers.h"

#include "utils/KXStrUtils.h"

QString FormatScoreText(double value, int currency)
{
    return FormatNumberByMask(QStringLiteral("#.--"), TCurrencyType(currency), value);
}

QString FormatPercentText(double value) { return FormatNumberByMask(QStringLiteral("#.-"), currDollar, value); }
