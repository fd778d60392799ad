/*
 * Throws the shared conversion and range errors, quoting the text that was rejected.
 */
#include "utils/KXErrors.h"

void RaiseInvalidFloat(const QString &text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

void RaiseRangeError() { throw ERangeError(QStringLiteral("Range check error")); }
