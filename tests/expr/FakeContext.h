// A small problem stand-in for the expression engine's tests.
#pragma once

#include "expr/QMXExprContext.h"
#include "expr/QMXNameGeneration.h"
#include "expr/QMXValueKinds.h"
#include "platform/random/Random.h"

#include <QHash>

class FakeContext : public IQMXExprContext
{
public:
    QHash<QString, Variant> values;
    QHash<QString, int> arities;
    QHash<QString, int> inputKinds;
    QStringList log;
    QChar thousands = QLatin1Char(',');
    bool siComma = false;
    Random random{42};

    Variant GetValue(const QString &name, bool) override
    {
        auto it = values.find(name.toLower());
        if (it == values.end())
            throw QbException(QStringLiteral("Object or variable <%1> not found.").arg(name));
        return *it;
    }
    Variant GetDisplayValue(const QString &name) override { return Variant(GetValue(name, false).toString()); }
    QString ExpandReferencesEx(const QString &text, int) override { return text; }
    int GetInputRefKind(const QString &name) override { return inputKinds.value(name.toLower(), 0); }
    bool CheckAnswer(const QString &response, const QString &solution, const QString &, bool) override
    {
        return response.trimmed() == solution.trimmed();
    }
    Variant CallModel(const QString &name, const Variant &) override { return Variant(name); }
    int GetModelArity(const QString &name) override { return arities.value(name.toLower(), -1); }
    void LogMessage(const QString &message) override { log << message; }
    QString FormatNumber(double value, const QString &mask) override { return qmxFormatByMask(value, mask); }
    QChar GetThousandsSeparator() override { return thousands; }
    bool SICommaDecimal() override { return siComma; }
    QChar CurrencySymbol() override { return QLatin1Char('$'); }
    QString MathRequest(const QString &text, bool evaluate) override
    {
        return (evaluate ? QStringLiteral("meval:") : QStringLiteral("math:")) + text;
    }
    Random &RandomSource() override { return random; }
};

// A context that binds names ahead as a problem does: the compiled run reads
// each value in place through its binding. Values are changed in place with
// no new name generation, as a problem resets its values.
class BindingContext : public FakeContext
{
public:
    quint64 generation = qmxnames::NewGeneration();
    quint64 NameGeneration() const override { return generation; }
    bool BindName(const QString &name, QMXNameBinding &binding) override
    {
        const auto it = values.find(name.toLower());
        if (it == values.end())
            return false;
        binding.number = &*it;
        return true;
    }
    Variant GetBoundValue(const QMXNameBinding &binding, const QString &, bool) override { return *binding.number; }
    // In place: the address a binding holds stays the same.
    void set(const char *name, const Variant &value) { *values.find(QString::fromLatin1(name)) = value; }
};
