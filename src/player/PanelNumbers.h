// Number texts of the panel's labels and boxes. Kept apart because the
// number-mask helpers and the problem model both declare the currency type.
#pragma once

#include <QString>

// A score or percentage written with the mask "#.--" (currency 0..3 as the
// problem's currency type).
QString FormatScoreText(double value, int currency = 0);
// A percentage written with the mask "#.-" (one optional decimal).
QString FormatPercentText(double value);
