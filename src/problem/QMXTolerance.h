// The one reading of an author's tolerance, for every answer kind that has
// one (a field's "tol", a number-line answer's "tolerance"): how far from an
// accepted value an answer may lie. The text is an expression, a number or
// a value of the problem's. A tolerance that is no number, that lies below
// 0 (no answer, not even the right one, would be within it) or that is so
// wide that every answer is within it is no tolerance at all: grading uses
// none, and the author is told.
#pragma once

#include "platform/variant/Variant.h"

#include <QString>

#include <functional>
#include <optional>

class IQMXExprContext;

struct TQMXTolerance {
    double Value = 0;        // what grading uses: 0 (none) whenever Fault is set
    QString Fault;           // why the text is no tolerance ("is below 0"); empty when it is one
    bool NotANumber = false; // the fault is that the text has no number value
};

// A value an author wrote, read as a number: a number, or a text that
// reads as one; none for anything else (an empty value, an array, NaN).
std::optional<double> NumberOfValue(const Variant &value);

// What a named tolerance does instead.
inline constexpr const char *kNoToleranceUsed = "no tolerance is used";

// Reads a tolerance text whose value `evaluate` gives (it may throw: the
// text then has no number value). A text written as a number past the
// range of numbers (1e400, a number of 401 digits) is not evaluated: it
// would take every answer.
TQMXTolerance ReadTolerance(const QString &text, const std::function<Variant()> &evaluate);

// The fault of a tolerance text that the load can read, one that needs no
// value of the problem's, when it is below 0 or too wide; empty otherwise
// (a text with no number value is the kind's own to name).
QString ToleranceLoadFault(IQMXExprContext *context, const QString &text);

class TQMXNamedObject;
// The load's check of a tolerance attribute in a kind's format table: the
// end of the warning ("is below 0; no tolerance is used."), or empty.
QString CheckToleranceAttribute(TQMXNamedObject &object, const QString &value);
