// The problem's equation editor and label answer the hosting item's baseline
// query with their descent.
#include "problem/QMXEquationControls.h"

#include <gtest/gtest.h>

TEST(EquationControls, BaselineQueryAnswersTheDescentPlusBevel)
{
    TQMXEqEditor ed;
    ed.SetText(QStringLiteral("@DIV{1;2}"));
    int descent = -1;
    EXPECT_EQ(hosted::send(&ed, hosted::QM_GETBASELINE, 0, &descent), 1);
    EXPECT_EQ(descent, ed.EqDocument().GetDescent() + ed.BevelWidth());
    EXPECT_EQ(descent, ed.Descent());

    TQMXEqLabel label;
    label.SetText(QStringLiteral("y@Sub{2}"));
    EXPECT_EQ(hosted::send(&label, hosted::QM_GETBASELINE, 0, &descent), 1);
    EXPECT_EQ(descent, label.EqDocument().GetDescent());
}
