// Models: named computations that expressions call as "$Name(arguments)".
//
// A formula model is a text of the expression language over its parameters,
// parsed once and evaluated with the arguments of each call; a coded model is
// a class of its own (present values, rates of return, equilibria of
// polylines, statistics over lists). Every model takes its evaluated
// arguments as one array (low bound 0) and answers one value.
#pragma once

#include "expr/QMXExpr.h"

#include <QStringList>
#include <vector>

class TQMXModelDef
{
public:
    TQMXModelDef(const QString &name, int argCount) : Name(name), ArgCount(argCount) {}
    virtual ~TQMXModelDef() = default;
    TQMXModelDef(const TQMXModelDef &) = delete;
    TQMXModelDef &operator=(const TQMXModelDef &) = delete;

    virtual Variant Evaluate(const Variant &arguments) = 0;
    // "$" + name + the parameter list.
    virtual QString GetSignature() const { return QLatin1Char('$') + Name; }

    QString Name;
    // n >= 0: exactly n arguments; -k: at least k.
    int ArgCount;
};

// A model whose body is an expression over named parameters. "~name" and
// plain symbols in the body are parameters; a call supplies them by position.
class TQMXModelDefExpr : public TQMXModelDef
{
public:
    // Raises on a duplicate parameter name.
    TQMXModelDefExpr(const QString &name, const QString &params, const QString &formula);

    Variant Evaluate(const Variant &arguments) override;
    QString GetSignature() const override;

    // Parses the formula when there is neither a tree nor an earlier error;
    // raises the parse error. A model that failed once is never parsed again.
    void Parse();
    // Frees the tree and the error, then parses again.
    void Prepare();

    const QString &Formula() const { return m_formula; }
    const QStringList &Params() const { return m_params; }
    const QString &ErrorText() const { return m_errorText; }
    TQMXExpr *Tree() const { return m_tree.get(); }

private:
    int paramIndex(const QString &name) const;

    QString m_formula;
    QStringList m_params;
    TQMXExprPtr m_tree;
    QString m_errorText;
    // One argument array per evaluation in progress; the top one is read.
    std::vector<Variant> m_argStack;
};

// Base of the list models: the arguments flattened one level.
class TQMXModelVarArgs : public TQMXModelDef
{
public:
    using TQMXModelDef::TQMXModelDef;
    // Every array argument contributes its elements, every other argument itself.
    static VariantArray Flatten(const Variant &arguments, int first = 0);

protected:
    VariantArray Values;
};

// The built-in coded models, in registration order.
std::vector<std::unique_ptr<TQMXModelDef>> CreateCodedModels();

