#include "player/PanelNumbers.h"

#include "utils/KXStrUtils.h"

QString FormatScoreText(double value, int currency)
{
    return FormatNumberByMask(QStringLiteral("#.--"), TCurrencyType(currency), value);
}
