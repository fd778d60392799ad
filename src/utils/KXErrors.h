// Errors of the shared number, string and math utilities.
//
// `EConvertError` is raised when text does not read as the number asked for,
// `ERangeError` when a value does not fit the integer type it must become.
// `EUtilsError` carries the fixed English messages of the utilities
// ("Factorial parameter out of range." and the like). Callers that turn
// failures into evaluation errors catch `QbException`.
#pragma once

#include "platform/core/Exception.h"

QB_DECLARE_EXCEPTION(EConvertError, QbException);
QB_DECLARE_EXCEPTION(ERangeError, QbException);
QB_DECLARE_EXCEPTION(EUtilsError, QbException);

// "'%s' is not a valid floating point value"
[[noreturn]] void RaiseInvalidFloat(const QString &text);
// "Range check error"
[[noreturn]] void RaiseRangeError();
