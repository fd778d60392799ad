// The problem as the expression engine sees it: object lookup, "object.
// property" values, reference expansion ("~name", "~name.prop",
// "~[any name.prop]"), models, the math server, number formatting with the
// problem's settings, the log and the random source. One per problem
// (`TQMXProblem::ExprContext`); every expression of the problem's objects
// is bound to it.
#pragma once

#include "expr/QMXExprContext.h"
#include "utils/KXStrUtils.h"

#include <QList>
#include <QPair>
#include <functional>
#include <memory>

class QMetaObject;
class TQMXProblem;
class TQMXNamedObject;
class TQMXModelManager;

// Flag bits of ExpandReferencesEx.
enum : int {
    erResponse = 1,      // an input field without property gives "response"
    erParenthesize = 2,  // values of non-math variables in "(" ")"
    erRawMath = 4,       // math variables as the server wrote them
    erPlainCNum = 8,     // a value text holding "@CNUM" gives the plain value
    erSymbolicEq = 16,   // a symbolic variable without property gives "eq"
    erFormattedText = 32, // a number variable without property gives its
                          // formatted text ("$1,000"), not equation markup
};

class TQMXProblemContext : public IQMXExprContext
{
public:
    explicit TQMXProblemContext(TQMXProblem *problem);
    ~TQMXProblemContext() override;

    TQMXProblem *Problem() const { return m_problem; }

    // ---- lookup ----
    // Text after the first "." is ignored; without regard to case.
    TQMXNamedObject *FindObject(const QString &name) const;
    // GetValue as text.
    QString GetVarText(const QString &name);
    // Name and object of every variable / object of the class (or derived), in order.
    void GetVariables(QList<QPair<QString, TQMXNamedObject *>> &list) const;
    void GetObjectsOfClass(QList<QPair<QString, TQMXNamedObject *>> &list, const QMetaObject &cls) const;

    // ---- references ----
    // The names after "~" in the text that name no object: "~future" with no
    // such object, or "~facee" where only "face" exists (the reference would
    // show face's value followed by "e"). A "~" before no letter is text.
    QStringList UnknownReferences(const QString &text) const;
    QString ExpandReferences(const QString &text) { return ExpandReferencesEx(text, 0); }
    // Display text of a math server answer, as equation markup.
    QString ExprToDisplayText(const QString &mathText);

    // ---- models ----
    TQMXModelManager &Models();
    // What the load says of each "$Name(" call in an expression text that no
    // model answers: "calls $PVV, which is no model of the model library (did
    // you mean $PV?)".
    QStringList UnknownModelCalls(const QString &text);

    // ---- numbers with the problem's settings ----
    // The mask's info with the problem's separators filled in.
    TNumberMaskInfo MaskInfo(const QString &mask) const;
    QString FormatNumberInfo(const TNumberMaskInfo &info, double value) const;
    // Raises a conversion error for text that is no number.
    double ParseNumber(const QString &text) const;
    bool TryParseNumber(const QString &text, double &value) const;

    // ---- IQMXExprContext ----
    // "object" or "object.property"; raises "Variable <%s> does not exist.".
    Variant GetValue(const QString &name, bool raw) override;
    Variant GetDisplayValue(const QString &name) override;
    QString ExpandReferencesEx(const QString &text, int flags) override;
    int GetInputRefKind(const QString &name) override;
    bool CheckAnswer(const QString &response, const QString &solution, const QString &rule,
                     bool allowOrderedPairs) override;
    Variant CallModel(const QString &name, const Variant &arguments) override;
    int GetModelArity(const QString &name) override;
    void LogMessage(const QString &message) override;
    QString FormatNumber(double value, const QString &mask) override;
    QChar GetThousandsSeparator() override;
    bool SICommaDecimal() override;
    QChar CurrencySymbol() override;
    QString MathRequest(const QString &text, bool evaluate) override;
    Random &RandomSource() override;
    // Names bind to the holder's objects until the holder's objects change.
    quint64 NameGeneration() const override;
    bool BindName(const QString &name, QMXNameBinding &binding) override;
    Variant GetBoundValue(const QMXNameBinding &binding, const QString &name, bool raw) override;
    // A math server text request that also answers whether the reply is an
    // error text of the client.
    QString MathRequestEx(const QString &text, bool evaluate, bool &textError);

    // Tests seed their own source; null uses Random::global().
    Random *RandomOverride = nullptr;

private:
    struct Expansion;
    // The value of the object (with the property, when not empty), as GetValue answers it.
    Variant ObjectValue(TQMXNamedObject *object, const QString &property, bool raw);
    QString ReferenceValue(TQMXNamedObject *object, const QString &name, QString property, bool hasProperty, int flags);

    TQMXProblem *m_problem;
    std::unique_ptr<TQMXModelManager> m_models;
};
