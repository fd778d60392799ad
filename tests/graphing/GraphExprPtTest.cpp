/*
 * Checks a graph point that stores its coordinates as texts and turns them into numbers only when
 * they are read. Setting a number writes it out with up to 15 significant digits. Reading passes
 * the text to the OnEvaluate hook if there is one, and otherwise parses it as a plain number.
 */
#include "graphing/tools/KXGraphExprPt.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

TEST(GraphExprPt, NewPointIsAtTheOrigin)
{
    TKXGraphExprPt pt;
    EXPECT_EQ(pt.XExpr, "0");
    EXPECT_EQ(pt.YExpr, "0");
    EXPECT_EQ(pt.GetX(), 0);
    EXPECT_EQ(pt.GetY(), 0);
}

TEST(GraphExprPt, StoredValuesKeepFifteenSignificantDigits)
{
    // Four digits would move a point on an axis from 0 to 100000 by up to
    // 50, past the grading tolerance; the stored text keeps the value.
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {12.3456, "12.3456"}, {123456, "123456"}, {0.1 + 0.2, "0.3"}, {-2.5, "-2.5"},
        {100012.5, "100012.5"}, {1.0 / 3, "0.333333333333333"}, {0, "0"},
    };
    for (const Case &c : cases) {
        TKXGraphExprPt pt;
        pt.SetX(c.value);
        // Y gets the negated value, so each case also covers the opposite sign.
        pt.SetY(-c.value);
        EXPECT_EQ(pt.XExpr, QString::fromLatin1(c.text)) << c.value;
        EXPECT_NEAR(pt.GetX(), c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
        EXPECT_NEAR(pt.GetY(), -c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
    }
}

TEST(GraphExprPt, ReadsTextsWrittenWithFourDigits)
{
    TKXGraphExprPt pt;
    pt.XExpr = QStringLiteral("12.35");
    // Surrounding blanks and an exponent are accepted without a hook: 1.235E5 is 123500.
    pt.YExpr = QStringLiteral(" 1.235E5 ");
    EXPECT_DOUBLE_EQ(pt.GetValue().X, 12.35);
    EXPECT_DOUBLE_EQ(pt.GetValue().Y, 123500);
}

TEST(GraphExprPt, TextThatIsNoNumberRaisesWithoutHook)
{
    TKXGraphExprPt pt;
    // Storing the text raises nothing; the error comes when GetX has to make a number of it.
    pt.XExpr = QStringLiteral("2*a");
    try {
        pt.GetX();
        FAIL() << "no error";
    } catch (const QbException &e) {
        EXPECT_EQ(e.message(), "'2*a' is not a valid floating point value");
    }
}

TEST(GraphExprPt, HookEvaluatesAndAssignKeepsTheReceiversHook)
{
    TKXGraphExprPt source;
    source.XExpr = QStringLiteral("a");
    source.YExpr = QStringLiteral("b");
    TKXGraphExprPt target;
    // The hook is set before Assign, which must copy the texts and leave the hook alone. Neither
    // "a" nor "b" is a number, so 7 and 9 can only come from it.
    target.OnEvaluate = [](const QString &text) { return text == "a" ? 7.0 : 9.0; };
    target.Assign(source);
    EXPECT_EQ(target.XExpr, "a");
    EXPECT_EQ(target.YExpr, "b");
    EXPECT_EQ(target.GetX(), 7);
    EXPECT_EQ(target.GetY(), 9);
    EXPECT_FALSE(bool(source.OnEvaluate));
}
