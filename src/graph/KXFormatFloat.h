// Numbers written by a picture format as graph axes label their ticks
// ("##0.##", "0.00", "#,##0", "0.0E+00", "0.0;(0.0);'zero'"): "0" is a
// digit that is always written, "#" one written only when it carries
// meaning, "." the decimal point, "," anywhere in the integer part turns on
// thousands groups, "E+"/"E-" (or "e") start an exponent whose "0"s give its
// least number of digits, quoted text and other characters are copied.
// Up to three sections separated by ";" serve positive, negative (written
// without its own minus) and zero values. Locale-free; an empty format
// writes the value in plain decimal with up to 15 significant digits.
#pragma once

#include <QString>

QString FormatFloat(const QString &format, double value);
