// What the expression engine needs from the problem that holds it.
//
// The engine sits below the problem model, so it reaches the problem only
// through this interface: values and display values of objects and variables,
// reference expansion, the rule of an answer field, models, the log, number
// formatting and separators, the math server and the random source. The
// problem implements it; tests use a small fake.
#pragma once

#include "platform/variant/Variant.h"

#include <QString>

class Random;

class IQMXExprContext
{
public:
    virtual ~IQMXExprContext() = default;

    // Value of an object or variable by name (`raw`: without display formatting);
    // raises "Object or variable <%s> not found." when there is none.
    virtual Variant GetValue(const QString &name, bool raw) = 0;
    // The text the problem shows for the name.
    virtual Variant GetDisplayValue(const QString &name) = 0;
    // The value of the name written as equation text: its display text parsed
    // as an expression and written back. Raises "Error parsing: %s\r\n%s".
    virtual QString GetValueEqText(const QString &name);
    // Replaces the references in a text by their values (flags: 1 markup,
    // 2 parenthesize values, 4 raw values).
    virtual QString ExpandReferencesEx(const QString &text, int flags) = 0;
    // 0 when the name is no answer field, 1 for a field with the text rule,
    // 2 for a field with any other rule.
    virtual int GetInputRefKind(const QString &name) = 0;
    // Answer check of one response against one solution under a rule keyword;
    // true when correct. Raises the checker's errors.
    virtual bool CheckAnswer(const QString &response, const QString &solution, const QString &rule,
                             bool allowOrderedPairs) = 0;

    // Models: call with the arguments as an array; arity (negative k: at least -k).
    virtual Variant CallModel(const QString &name, const Variant &arguments) = 0;
    virtual int GetModelArity(const QString &name) = 0;

    virtual void LogMessage(const QString &message) = 0;

    // Number formatting by a mask with the problem's settings, and the settings.
    virtual QString FormatNumber(double value, const QString &mask) = 0;
    virtual QChar GetThousandsSeparator() = 0;
    virtual bool SICommaDecimal() = 0;
    virtual QChar CurrencySymbol() = 0;

    // A text request to the math server (`evaluate`: MEVAL rather than MATH);
    // the reply text, which may be an error text of the client.
    virtual QString MathRequest(const QString &text, bool evaluate) = 0;

    virtual Random &RandomSource() = 0;
};
