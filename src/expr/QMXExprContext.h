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

// A name resolved by the context once for a tree node, so evaluating the
// node again skips the lookup by text. It holds while the context's
// NameGeneration() is the one it was made under.
struct QMXNameBinding
{
    quint64 generation = 0; // 0: not bound
    void *target = nullptr; // the context's own record of what the name names
    QString property;       // the text after the first "." (empty: none)
    int kind = 0;           // the context's own classification of the target
    // The named value itself, when the context keeps it as a Variant that
    // lives as long as the binding holds, and GetBoundValue would answer it
    // unchanged whenever it holds a 32-bit integer or a real: the real fast
    // path of evaluation reads it in place then.
    const Variant *number = nullptr;
};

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

    // ---- name binding (optional) ----
    // A context that can resolve names ahead answers a nonzero generation
    // that changes whenever a name may come to mean something else (objects
    // added, removed or renamed). Zero: every value is asked by name.
    virtual quint64 NameGeneration() const { return 0; }
    // Resolves the name under the current generation; false when it names
    // nothing now (GetValue then raises the error by name).
    virtual bool BindName(const QString &name, QMXNameBinding &binding);
    // GetValue through a binding of the current generation.
    virtual Variant GetBoundValue(const QMXNameBinding &binding, const QString &name, bool raw);
};
