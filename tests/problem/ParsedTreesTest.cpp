// Holders of one text in one problem parse it once: each still gets a tree
// of its own, equal to what parsing would give, and the raw reading of
// references, parse errors and texts that do not copy exactly are as before.
#include "expr/QMXExpression.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXVariable.h"

#include <gtest/gtest.h>

namespace {

struct Problem
{
    TQMXProblem p;
    Problem()
    {
        p.LoadFromBytes("<qmx><objects><var name='x' type='real'/></objects></qmx>");
        qobject_cast<TQMXVariable *>(p.ObjectManager()->FindObject(QStringLiteral("x")))->SetValue(Variant(2.5));
    }
    IQMXExprContext *ctx() { return p.ExprContext(); }
};

std::unique_ptr<TQMXExpression> parsed(IQMXExprContext *ctx, const QString &text, bool raw = false)
{
    auto holder = TQMXExpression::CreateWithText(ctx, text);
    holder->RawValues = raw;
    holder->Parse();
    return holder;
}

TEST(ParsedTrees, EachHolderGetsItsOwnEqualTree)
{
    Problem problem;
    const char *texts[] = {"~x*2+1", "2", "\"red\"", "-(~x-3)/sqrt(4)", "~x^2"};
    for (const char *text : texts) {
        // The first two parse, the third gets a copy.
        auto first = parsed(problem.ctx(), QString::fromLatin1(text));
        parsed(problem.ctx(), QString::fromLatin1(text));
        auto second = parsed(problem.ctx(), QString::fromLatin1(text));
        ASSERT_NE(first->Tree(), second->Tree()) << text;
        EXPECT_TRUE(first->Tree()->Equals(second->Tree())) << text;
        EXPECT_EQ(first->GetMarkup(), second->GetMarkup()) << text;
        EXPECT_EQ(first->Evaluate().toString(), second->Evaluate().toString()) << text;
    }
    // Changing one holder's tree leaves the next holder's alone.
    auto changed = parsed(problem.ctx(), QStringLiteral("~x*2+1"));
    changed->Tree()->SetChild(1, std::make_unique<TQMXExprLiteral>(Variant(100)));
    EXPECT_EQ(changed->Evaluate().toDouble(), 105.0);
    EXPECT_EQ(parsed(problem.ctx(), QStringLiteral("~x*2+1"))->Evaluate().toDouble(), 6.0);
}

TEST(ParsedTrees, RawReadingAndMarksAreKept)
{
    Problem problem;
    parsed(problem.ctx(), QStringLiteral("~x"));
    auto plain = parsed(problem.ctx(), QStringLiteral("~x"));
    auto raw = parsed(problem.ctx(), QStringLiteral("~x"), true);
    auto plainAgain = parsed(problem.ctx(), QStringLiteral("~x"));
    EXPECT_FALSE(qmxNodeAs<TQMXExprVariable>(plain->Tree())->raw());
    EXPECT_TRUE(qmxNodeAs<TQMXExprVariable>(raw->Tree())->raw());
    EXPECT_FALSE(qmxNodeAs<TQMXExprVariable>(plainAgain->Tree())->raw());

    // A holder reading powers as function powers marks them, though the
    // same text was parsed before without the mark.
    parsed(problem.ctx(), QStringLiteral("~x^2"));
    auto unmarked = parsed(problem.ctx(), QStringLiteral("~x^2"));
    auto marking = TQMXExpression::CreateWithText(problem.ctx(), QStringLiteral("~x^2"));
    marking->FunctionPowers = true;
    marking->Parse();
    EXPECT_FALSE(qmxNodeAs<TQMXExprBinary>(unmarked->Tree())->functionPower());
    EXPECT_TRUE(qmxNodeAs<TQMXExprBinary>(marking->Tree())->functionPower());
}

TEST(ParsedTrees, ParseErrorsAreReportedEveryTime)
{
    Problem problem;
    for (int i = 0; i < 2; ++i) {
        auto holder = TQMXExpression::CreateWithText(problem.ctx(), QStringLiteral("1+"));
        EXPECT_THROW(holder->Parse(), EQMXExprError);
        EXPECT_EQ(holder->Tree(), nullptr);
    }
}

} // namespace
