// Graph labels that hold formulas are drawn by the equation engine once the
// problem folder has started up.
#include "graph/KXGraphFormula.h"

#include <gtest/gtest.h>

TEST(GraphFormula, LabelsMeasureAndRejectThroughTheEquationEngine)
{
    const TKXGraphFormulaFactory &factory = GraphFormulaFactory();
    ASSERT_TRUE(factory);
    TKXGraphFormulaSettings settings;
    const auto plain = factory(QStringLiteral("x"), settings);
    const auto fraction = factory(QStringLiteral("@DIV{1;x^{2}}"), settings);
    ASSERT_TRUE(plain && fraction);
    EXPECT_GT(plain->Size().width(), 0);
    EXPECT_GT(fraction->Size().height(), plain->Size().height());
    EXPECT_ANY_THROW(factory(QStringLiteral("@DIV{1;"), settings));
}
