/*
 * Keeps the single formula factory in a function-local static, constructed on first use by either
 * function.
 */
#include "graph/KXGraphFormula.h"

namespace {
TKXGraphFormulaFactory &factory()
{
    static TKXGraphFormulaFactory f;
    return f;
}
} // namespace

void SetGraphFormulaFactory(TKXGraphFormulaFactory f)
{
    factory() = std::move(f);
}

const TKXGraphFormulaFactory &GraphFormulaFactory()
{
    return factory();
}
