/*
 * Checks how the special value kinds behave in arithmetic, comparison and conversion: numbers that
 * keep the text they were written with, and ordered pairs. It then covers the parsing and
 * formatting of such numbers, and the rules qmxEvaluateBinary applies to powers, complex results
 * and arrays. Most values are built directly by qmx and pair; eval goes through the parser
 * instead, so some rules are seen from both ends. Many cases swap the operands, because the kind
 * on the left often decides how the one on the right is read.
 */
#include "expr/FakeContext.h"
#include "expr/QMXExprParser.h"
#include "expr/QMXValueRules.h"
#include "expr/QMXValueKinds.h"

#include <gtest/gtest.h>

namespace {

// The number is read from the text, and the variant takes ownership of the data object.
Variant qmx(const char *text) { return VarQMXDataFromObject(std::make_unique<TQMXData>(QString::fromUtf8(text))); }
// The items keep the kind they are given, so a pair may hold plain numbers, texts or numbers with
// text.
Variant pair(Variant x, Variant y) { return VarOrderedPairCreate(x, y); }

// No problem is set on the parser, so only expressions without references can be evaluated this
// way.
Variant eval(const char *text)
{
    QString t = QString::fromUtf8(text);
    TQMXExprParser::MarkAbsoluteBars(t);
    TQMXExprParserX p;
    return p.Execute(t)->Evaluate();
}

TEST(NumberWithText, KeepsItsTextAndComputesWithItsNumber)
{
    const Variant v = qmx("1,234");
    // Has to be an ASSERT, because the next line reads the payload, which only this kind has.
    ASSERT_TRUE(VarIsQMXData(v));
    EXPECT_EQ(VarQMXDataPayload(v)->Number, 1234.0);
    EXPECT_EQ(v.toString(), QStringLiteral("1,234"));
    const Variant sum = v + Variant(1);
    EXPECT_EQ(sum.type(), VarType::Double); // the text is dropped
    EXPECT_EQ(sum.toDouble(), 1235.0);
    const Variant left = Variant(1) + v;
    EXPECT_EQ(left.type(), VarType::Double);
    EXPECT_EQ(left.toDouble(), 1235.0);
    EXPECT_EQ((-v).toDouble(), -1234.0);
    // Logical operators are refused for this kind, although its number could be converted to an
    // integer.
    EXPECT_THROW(Variant::unary(VarOp::Not, v), EVariantInvalidOp);
    EXPECT_EQ(Variant::binary(VarOp::IntDiv, qmx("7"), qmx("2")).toInt(), 3);
    // The fraction is dropped and the sign follows the left operand: -7.5 counts as -7, which
    // leaves -1. Rounding to -8 would leave 0.
    EXPECT_EQ(Variant::binary(VarOp::Mod, qmx("-7.5"), qmx("2")).toInt(), -1);
    EXPECT_THROW(Variant::binary(VarOp::And, qmx("1"), qmx("1")), EVariantInvalidOp);
    EXPECT_EQ((Variant(std::complex<double>(0, 1)) + qmx("2")).toComplex(), std::complex<double>(2, 1));
}

// A text on the left makes + a concatenation and == a comparison of texts, so "1234" and "1,234"
// differ there although their numbers are equal. A text on the right that spells no number is a
// cast error.
TEST(NumberWithText, TextOnTheLeftSeesTheText)
{
    EXPECT_EQ((Variant("Total: ") + qmx("1,234")).toString(), QStringLiteral("Total: 1,234"));
    EXPECT_TRUE(Variant("1,234") == qmx("1,234"));
    EXPECT_FALSE(Variant("1234") == qmx("1,234")); // texts compared as texts
    // On the right a text is read as this kind's number.
    EXPECT_TRUE(qmx("1,234") == Variant("1234"));
    EXPECT_THROW(qmx("1") + Variant("x"), EVariantTypeCast);
}

TEST(NumberWithText, ComparesWithATightRelativeTolerance)
{
    // In doubles this sum is slightly more than 0.3; the tolerance absorbs the difference.
    const Variant sum = qmx("0.1") + qmx("0.2");
    EXPECT_EQ(sum.type(), VarType::Double);
    EXPECT_TRUE(sum == qmx("0.3"));
    // The tolerance is relative, so it gives no slack around zero: even 1e-20 is not equal to 0.
    EXPECT_FALSE(Variant(1e-20) == qmx("0"));
    // A difference of 1e-9 counts as greater, while one of 1e-13 counts as equal, so there >=
    // holds and > does not. The limit for this kind lies between the two.
    EXPECT_TRUE(Variant::compare(VarOp::CmpGT, qmx("1.000000001"), qmx("1")));
    EXPECT_TRUE(Variant::compare(VarOp::CmpGE, qmx("1.0000000000001"), qmx("1")));
    EXPECT_FALSE(Variant::compare(VarOp::CmpGT, qmx("1.0000000000001"), qmx("1")));
    // Plain reals compare more loosely.
    EXPECT_FALSE(Variant::compare(VarOp::CmpGT, Variant(1.000000001), Variant(1)));
    EXPECT_TRUE(Variant::compare(VarOp::CmpGE, Variant(1.000000001), Variant(1)));
}

TEST(NumberWithText, ConversionIntoTheKind)
{
    // Casting from text keeps the text exactly as written, currency sign and comma included, next
    // to the number read from it.
    const Variant fromText = VarQMXData()->castFrom(Variant("$1,234.50"));
    EXPECT_EQ(VarQMXDataPayload(fromText)->Number, 1234.5);
    EXPECT_EQ(VarQMXDataPayload(fromText)->Formatted, QStringLiteral("$1,234.50"));
    const Variant fromReal = VarQMXData()->castFrom(Variant(0.1 + 0.2));
    EXPECT_EQ(VarQMXDataPayload(fromReal)->Formatted, QStringLiteral("0.3")); // 15 significant digits
    EXPECT_EQ(qmx("1,234").toInt(), 1234);
}

TEST(FormattedNumbers, ParseAndFormat)
{
    EXPECT_EQ(qmxParseFormattedNumber(QStringLiteral("$1,234.50")), 1234.5);
    // Brackets around a number make it negative, but they need a number inside: "()" is refused,
    // and so are letters after the digits.
    EXPECT_EQ(qmxParseFormattedNumber(QStringLiteral("(12)")), -12.0);
    EXPECT_EQ(qmxParseFormattedNumber(QStringLiteral("@CNUM{5}")), 5.0);
    EXPECT_EQ(qmxParseFormattedNumber(QStringLiteral("-INF")), -INFINITY);
    EXPECT_THROW(qmxParseFormattedNumber(QStringLiteral("12abc")), EVariantTypeCast);
    EXPECT_THROW(qmxParseFormattedNumber(QStringLiteral("()")), EVariantTypeCast);
    // The comma turns on grouping, and each # after the point stands for one decimal, filled with
    // zeros if need be, as 12.00 below shows. Brackets in the mask replace the minus sign of a
    // negative number.
    EXPECT_EQ(qmxFormatByMask(1234567.891, QStringLiteral(",.##")), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(qmxFormatByMask(-12, QStringLiteral("$.##")), QStringLiteral("-$12.00"));
    EXPECT_EQ(qmxFormatByMask(-12, QStringLiteral("$(.##)")), QStringLiteral("$(12.00)"));
    // An empty mask gives no decimals. Rounding halves to even would give 2 here.
    EXPECT_EQ(qmxFormatByMask(2.5, QString()), QStringLiteral("3"));  // halves away from zero
    EXPECT_EQ(qmxFormatByMask(-2.5, QString()), QStringLiteral("-3"));
    EXPECT_EQ(qmxFormatByMask(1.5, QStringLiteral(".#--")), QStringLiteral("1.5"));
}

TEST(OrderedPair, ScalesByARealAndRefusesOtherArithmetic)
{
    const Variant p = pair(Variant(1), Variant(2));
    // The pair has to be on the left to be scaled. The factor may also be a text that spells a
    // number.
    const Variant doubled = p * Variant(2);
    ASSERT_TRUE(VarIsOrderedPair(doubled));
    EXPECT_EQ(VarOrderedPairItem1(doubled).toDouble(), 2.0);
    EXPECT_EQ(VarOrderedPairItem2(doubled).toDouble(), 4.0);
    EXPECT_EQ(VarOrderedPairItem1(p * Variant("3")).toDouble(), 3.0);
    EXPECT_THROW(Variant(2) * p, EVariantTypeCast); // 2 cannot become a pair
    EXPECT_THROW(p + p, EVariantInvalidOp);
    EXPECT_THROW(-p, EVariantInvalidOp);
    // With a text on the left, + joins the written form of the pair instead of refusing the
    // operation.
    EXPECT_EQ((Variant("at ") + p).toString(), QStringLiteral("at (1,2)"));
    EXPECT_EQ(p.toString(), QStringLiteral("(1,2)"));
    EXPECT_THROW(p.toDouble(), EVariantTypeCast);
}

TEST(OrderedPair, ConversionFromText)
{
    // The text is split at the comma and nothing else is interpreted: the items stay strings, and
    // brackets stay attached to them. A text without a comma, or a plain number, cannot become a
    // pair.
    const Variant a = VarAsOrderedPair(Variant("3,4"));
    EXPECT_EQ(VarOrderedPairItem1(a).type(), VarType::String);
    EXPECT_EQ(VarOrderedPairItem1(a).toString(), QStringLiteral("3"));
    EXPECT_EQ(VarOrderedPairItem2(a).toString(), QStringLiteral("4"));
    const Variant b = VarAsOrderedPair(Variant("(3,4)"));
    EXPECT_EQ(VarOrderedPairItem1(b).toString(), QStringLiteral("(3"));
    EXPECT_EQ(VarOrderedPairItem2(b).toString(), QStringLiteral("4)"));
    try {
        VarAsOrderedPair(Variant("34"));
        FAIL();
    } catch (const EVariantTypeCast &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Can not convert 34 to an ordered pair"));
    }
    EXPECT_THROW(VarAsOrderedPair(Variant(3)), EVariantTypeCast);
}

TEST(OrderedPair, EqualityItemByItem)
{
    // Each item is compared by the rules of its own kind, so the tolerance of numbers with text
    // applies inside a pair too.
    EXPECT_TRUE(pair(qmx("1"), qmx("2")) == pair(qmx("1"), qmx("2.0000000000001")));
    EXPECT_FALSE(pair(qmx("1"), qmx("2")) == pair(qmx("1"), qmx("2.1")));
    // Pairs have equality but no order, so < throws instead of comparing the first items.
    EXPECT_THROW(Variant::compare(VarOp::CmpLT, pair(Variant(1), Variant(2)), pair(Variant(2), Variant(3))),
                 EVariantInvalidOp);
    // A text on either side is split into a pair; a text item equals the number it spells.
    EXPECT_TRUE(pair(qmx("1"), qmx("2")) == Variant("1,2"));
    EXPECT_TRUE(Variant("1,2") == pair(qmx("1"), qmx("2")));
    EXPECT_TRUE(Variant("3,4") == pair(Variant(3), Variant(4)));
    // Comparing with a number throws rather than answering false. The cast to void only discards
    // the unused result.
    EXPECT_THROW(static_cast<void>(pair(Variant(1), Variant(2)) == Variant(3)), EVariantTypeCast);
}

TEST(ValueRules, SimplifyAndComplexPower)
{
    // A negligible imaginary part is dropped, leaving a real. The next case shows that this holds
    // with a real part of 0 as well, so the limit is not merely relative to the real part.
    EXPECT_EQ(qmxSimplify(Variant(std::complex<double>(3, 1e-12))).type(), VarType::Double);
    EXPECT_EQ(qmxSimplify(Variant(std::complex<double>(0, 1e-10))).type(), VarType::Double);
    EXPECT_TRUE(qmxSimplify(Variant(std::complex<double>(3, 1e-3))).isComplex());
    const Variant eight = qmxEvaluateBinary(TQMXBinaryOp::Power, Variant(2), Variant(3));
    EXPECT_EQ(eight.type(), VarType::Double);
    EXPECT_EQ(eight.toDouble(), 8.0);
    EXPECT_EQ(qmxEvaluateBinary(TQMXBinaryOp::Power, Variant(4), Variant(0.5)).toDouble(), 2.0);
    // A fractional power of a negative number gives the principal complex root: for -8 and 1/3
    // that is 1 + 1.732i, not the real root -2. A whole exponent, as in (-2)^3 below, stays real.
    const Variant root = qmxEvaluateBinary(TQMXBinaryOp::Power, Variant(-8), Variant(1.0 / 3));
    ASSERT_TRUE(root.isComplex());
    EXPECT_NEAR(root.toComplex().real(), 1.0, 1e-12);
    EXPECT_NEAR(root.toComplex().imag(), std::sqrt(3.0), 1e-12);
    EXPECT_EQ(qmxEvaluateBinary(TQMXBinaryOp::Power, Variant(0), Variant(0)).toDouble(), 1.0);
    // Zero to a negative power gives 0 here, neither infinity nor an error.
    EXPECT_EQ(qmxEvaluateBinary(TQMXBinaryOp::Power, Variant(0), Variant(-1)).toDouble(), 0.0);
    EXPECT_EQ(qmxEvaluateBinary(TQMXBinaryOp::Power, Variant(-2), Variant(3)).toDouble(), -8.0);
    EXPECT_NEAR(qmxEvaluateBinary(TQMXBinaryOp::Nroot, Variant(8), Variant(3)).toDouble(), 2.0, 1e-12);
    const Variant sq = qmxEvaluateBinary(TQMXBinaryOp::Power, Variant(std::complex<double>(0, 1)), Variant(2));
    EXPECT_EQ(sq.type(), VarType::Double); // i^2 simplifies to -1
    EXPECT_NEAR(sq.toDouble(), -1.0, 1e-15);
}

TEST(ValueRules, ElementWiseArrays)
{
    // A single value is combined with each element, so the last one becomes 3 + 10 = 13.
    const Variant a = qmxEvaluateBinary(TQMXBinaryOp::Add, Variant(VariantArray{Variant(1), Variant(2), Variant(3)}), Variant(10));
    // highBound is the index of the last element, so 2 means three elements.
    ASSERT_EQ(a.highBound(), 2);
    EXPECT_EQ(a.items()[2].toInt(), 13);
    // The result is as long as the longer array; its third element is 3 times the padding 0.
    const Variant b = qmxEvaluateBinary(TQMXBinaryOp::Multiply, Variant(VariantArray{Variant(1), Variant(2), Variant(3)}),
                                        Variant(VariantArray{Variant(2), Variant(2)}));
    ASSERT_EQ(b.highBound(), 2);
    EXPECT_EQ(b.items()[0].toInt(), 2);
    EXPECT_EQ(b.items()[1].toInt(), 4);
    EXPECT_EQ(b.items()[2].toInt(), 0); // the short array is padded with 0
}

TEST(ValueRules, ThroughTheParser)
{
    EXPECT_EQ(eval("2^3").toDouble(), 8.0);
    EXPECT_TRUE(eval("(-8)^(1/3)").isComplex());
    EXPECT_EQ(eval("@MNUM{2;1;2}").toDouble(), 2.5);
    // A negative whole part gives whole + fraction.
    TQMXExprMixedNum negative(std::make_unique<TQMXExprLiteral>(Variant(-2)), std::make_unique<TQMXExprLiteral>(Variant(1)),
                              std::make_unique<TQMXExprLiteral>(Variant(2)));
    // The result is -2 + 1/2 = -1.5. Reading the sign as applying to the whole mixed number would
    // give -2.5.
    EXPECT_EQ(negative.Evaluate().toDouble(), -1.5);
    EXPECT_EQ(eval("NUM('1,234') + 1").toDouble(), 1235.0);
    const Variant p = eval("(1, 2) * 2");
    ASSERT_TRUE(VarIsOrderedPair(p));
    EXPECT_EQ(VarOrderedPairItem2(p).toDouble(), 4.0);
    // A list is a whole operand only; arrays reach arithmetic through references.
    FakeContext ctx;
    // The reference ~v is looked up in this context, which must therefore stay alive until
    // Evaluate has run.
    ctx.values[QStringLiteral("v")] = Variant(VariantArray{Variant(1), Variant(2), Variant(3)});
    TQMXExprParserX parser;
    parser.Problem = &ctx;
    EXPECT_EQ(parser.Execute(QStringLiteral("~v + 10"))->Evaluate().items()[0].toDouble(), 11.0);
    // The text on the left joins with the written form of the number, so the comma survives; in
    // the sum with 1 above it is lost.
    EXPECT_EQ(eval("'Total: ' + NUM('1,234')").toString(), QStringLiteral("Total: 1,234"));
}

} // namespace
