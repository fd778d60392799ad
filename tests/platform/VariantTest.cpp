/*
 * Exercises the arithmetic, comparison, conversion, text output and ownership of Variant by
 * building values inline and asserting both the result and, where it matters, its type. The
 * lifetime tests near the end share a table with one value of each type, among them a custom kind
 * that is registered on first use. They reduce each value to a text, so that copies, moves and
 * assignments can be compared even for nested arrays. Two tests change surroundings that other
 * code could feel: one holds a strict floating point scope, the other switches the numeric locale
 * and puts it back before its last checks.
 */
#include "platform/fp/Fp.h"
#include "platform/variant/Variant.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <clocale>
#include <memory>

namespace {

// Shortens calls for operators such as Mod, IntDiv, And and Or, which the tests name by VarOp
// instead of writing a C++ operator.
Variant bin(VarOp op, const Variant &a, const Variant &b) { return Variant::binary(op, a, b); }

TEST(Variant, IntegerArithmeticWidensToRealOnOverflow)
{
    Variant sum = Variant(2) + Variant(3);
    EXPECT_EQ(sum.type(), VarType::Int);
    EXPECT_EQ(sum.toInt(), 5);
    // The sum is 2147483648, one past the int range, so it has to come back as a Double holding
    // the exact value instead of wrapping around.
    Variant big = Variant(INT_MAX) + Variant(1);
    EXPECT_EQ(big.type(), VarType::Double);
    EXPECT_EQ(big.toDouble(), 2147483648.0);
    // The lowest int has no positive counterpart: -2147483648 times -1 is one above INT_MAX.
    // Multiplication here and the unary minus below both have to widen for it.
    EXPECT_EQ((Variant(INT_MIN) * Variant(-1)).type(), VarType::Double);
    EXPECT_EQ((Variant(2) * Variant(1.5)).type(), VarType::Double);
    // Division gives a Double even for two Int operands, so the half is kept; VarOp::IntDiv is the
    // one that drops it.
    Variant q = Variant(7) / Variant(2);
    EXPECT_EQ(q.type(), VarType::Double);
    EXPECT_EQ(q.toDouble(), 3.5);
    EXPECT_EQ((-Variant(INT_MIN)).toDouble(), 2147483648.0);
}

TEST(Variant, RemainderAndLogicRoundHalvesToEven)
{
    // Operands are rounded before the remainder is taken. The first case rules out truncation,
    // which would give 7 mod 3, or 1; the second rules out rounding halves up, which would give 7
    // mod 4, or 3.
    EXPECT_EQ(bin(VarOp::Mod, Variant(7.5), Variant(3)).toInt(), 2);  // 8 mod 3
    EXPECT_EQ(bin(VarOp::Mod, Variant(6.5), Variant(4)).toInt(), 2);  // 6 mod 4
    EXPECT_EQ(bin(VarOp::Mod, Variant(-7), Variant(2)).toInt(), -1);  // sign of the dividend
    EXPECT_EQ(bin(VarOp::And, Variant(6), Variant(3)).toInt(), 2);
    EXPECT_EQ(bin(VarOp::Or, Variant(2.5), Variant(1)).toInt(), 3);   // 2 | 1
    // Two Bool operands give a Bool, while numbers are combined bit by bit, so the operand types
    // decide which meaning And and Or have.
    EXPECT_EQ(bin(VarOp::And, Variant(true), Variant(false)).type(), VarType::Bool);
    EXPECT_TRUE(bin(VarOp::Or, Variant(true), Variant(false)).toBool());
    // Integer division cuts toward zero: -3.5 becomes -3, where flooring would give -4. This fits
    // the remainder above, since -3 * 2 + -1 is -7.
    EXPECT_EQ(bin(VarOp::IntDiv, Variant(-7), Variant(2)).toInt(), -3);
    EXPECT_FALSE(Variant::unary(VarOp::Not, Variant(true)).toBool());
    // On an Int, Not flips all the bits, and 0 with every bit set is -1; on a Bool it is the
    // logical negation.
    EXPECT_EQ(Variant::unary(VarOp::Not, Variant(0)).toInt(), -1);
}

TEST(Variant, ArithmeticErrorsCarryTheirMessages)
{
    // The integer remainder raises before any strict scope exists, and with another exception type
    // than the real division further down.
    try {
        bin(VarOp::Mod, Variant(5), Variant(0));
        FAIL();
    } catch (const EDivByZero &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Division by zero"));
    }
    // Stays in force to the end of the test, so the real divisions and the multiplication below
    // all run under it.
    FpStrictScope strict;
    try {
        Variant(1.0) / Variant(0);
        FAIL();
    } catch (const EZeroDivide &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Floating point division by zero"));
    }
    // Zero over zero has no quotient at all and counts as an invalid operation, unlike 1 / 0
    // above. The product below would be 1e616, past the double limit of about 1.8e308.
    EXPECT_THROW(Variant(0.0) / Variant(0), EInvalidOp);
    EXPECT_THROW(Variant(1e308) * Variant(1e308), EOverflow);
}

TEST(Variant, TextsJoinUnderAdditionAndReadAsNumbersOtherwise)
{
    EXPECT_EQ((Variant("a") + Variant("b")).toString(), QStringLiteral("ab"));
    EXPECT_EQ((Variant("a") + Variant()).toString(), QStringLiteral("a"));
    // One number among the operands is enough to turn + from joining into adding, so the text is
    // read as 1.5. Minus reads both of its texts as numbers.
    EXPECT_EQ((Variant("1.5") + Variant(2)).toDouble(), 3.5);
    EXPECT_EQ((Variant("10") - Variant("4")).toDouble(), 6.0);
    EXPECT_EQ((Variant() + Variant(1)).toInt(), 1);
    EXPECT_THROW(Variant("abc") * Variant(2), EVariantTypeCast);
    // A thousands separator is not accepted in a number, so this raises instead of giving 2468 or
    // stopping at the comma.
    EXPECT_THROW(Variant("1,234") * Variant(2), EVariantTypeCast);
    EXPECT_TRUE(Variant::null().isNull());
    // Null is not the same as empty: an empty value counts as 0 in a sum, a null one makes the
    // whole sum null.
    EXPECT_TRUE((Variant::null() + Variant(1)).isNull());
}

TEST(Variant, ComparisonOfRealsHasARelativeTolerance)
{
    // The two differ by 1e-9, which counts as equal, so GT is false while GE is true. The
    // difference of 1e-7 tested below is large enough to count.
    const Variant a(1.000000001), one(1.0);
    EXPECT_FALSE(Variant::compare(VarOp::CmpGT, a, one));
    EXPECT_TRUE(Variant::compare(VarOp::CmpGE, a, one));
    EXPECT_TRUE(a == one);
    EXPECT_TRUE(Variant::compare(VarOp::CmpGT, Variant(1.0000001), one));
    EXPECT_FALSE(Variant(1e-20) == Variant(0)); // against 0 exact
    EXPECT_TRUE(Variant(3) == Variant(3.0));
    // Relative to their size these differ by about 4.7e-10, less than the 1e-9 that passes as
    // equal for reals above, so the check would fail if integers went through the tolerance.
    EXPECT_TRUE(Variant::compare(VarOp::CmpLT, Variant(2147483646), Variant(2147483647))); // integers exact
    EXPECT_TRUE(Variant::compare(VarOp::CmpLT, Variant("abc"), Variant("abd")));
    EXPECT_TRUE(Variant("3") == Variant(3));
    // A text that is no number is simply unequal to one; arithmetic on such a text raises instead.
    EXPECT_FALSE(Variant("x") == Variant(3));
    // Items are compared by the rules for single values, so an Int 1 matches a Double 1.0 inside
    // an array as well.
    EXPECT_TRUE(Variant(VariantArray{Variant(1), Variant("a")}) == Variant(VariantArray{Variant(1.0), Variant("a")}));
    EXPECT_THROW(Variant::compare(VarOp::CmpLT, Variant(VariantArray{}), Variant(1)), EVariantInvalidOp);
}

TEST(Variant, ComplexValues)
{
    const Variant c(std::complex<double>(1, 2));
    EXPECT_EQ((c + Variant(1)).toComplex(), std::complex<double>(2, 2));
    EXPECT_EQ((Variant(2) * c).toComplex(), std::complex<double>(2, 4));
    // The tolerance holds for complex values too: 1e-10 passes, 1e-3 does not, and against zero
    // even 1e-30 is a difference.
    EXPECT_TRUE(Variant(std::complex<double>(1, 1)) == Variant(std::complex<double>(1 + 1e-10, 1)));
    EXPECT_FALSE(Variant(std::complex<double>(1, 1)) == Variant(std::complex<double>(1.001, 1)));
    EXPECT_FALSE(Variant(std::complex<double>(0, 0)) == Variant(std::complex<double>(1e-30, 0)));
    EXPECT_THROW(Variant::compare(VarOp::CmpLT, c, Variant(1)), EVariantInvalidOp);
    EXPECT_THROW(c.toDouble(), EVariantTypeCast);
    // A real part of zero is left out, a coefficient of one is not written, and a negative
    // imaginary part turns the joining sign into a minus.
    EXPECT_EQ(Variant(std::complex<double>(0, 2)).toString(), QStringLiteral("2i"));
    EXPECT_EQ(Variant(std::complex<double>(1, -1)).toString(), QStringLiteral("1 - i"));
    EXPECT_EQ(Variant(std::complex<double>(1.5, 0.25)).toString(), QStringLiteral("1.5 + 0.25i"));
}

TEST(Variant, NumberTextIsShortestAndLocaleFree)
{
    // A decimal-comma locale must not change how numbers are written or read.
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the text that the pointer refers to, so the name is
    // copied before the locale changes.
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(Variant(0.1).toString(), QStringLiteral("0.1"));
    EXPECT_EQ(Variant(3.0).toString(), QStringLiteral("3"));
    EXPECT_EQ(Variant(1e20).toString(), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(Variant(-2.5).toString(), QStringLiteral("-2.5"));
    EXPECT_EQ(Variant(" 12.5 ").toDouble(), 12.5);
    EXPECT_EQ(Variant("1e3").toDouble(), 1000.0);
    std::setlocale(LC_NUMERIC, saved.c_str());
    // The word inf is refused, but a well-formed number too large for a double, such as 1e999, is
    // accepted and reads as infinity.
    EXPECT_FALSE(variantParseNumber(QStringLiteral("inf")));
    EXPECT_FALSE(variantParseNumber(QStringLiteral("1 2")));
    EXPECT_FALSE(variantParseNumber(QString()));
    EXPECT_EQ(*variantParseNumber(QStringLiteral("1e999")), INFINITY);
}

// Numbers are written in plain decimal, never with an exponent (which the
// equation language reads as the constant e), with their digits kept: the
// shortest that read back exactly, or as many significant digits as asked.
TEST(Variant, NumberTextIsPlainDecimalAndReadsBack)
{
    struct Row
    {
        double value;
        int significant; // 0: the shortest digits that read back
        const char *text;
    };
    // The same sum appears in both modes: 0.1 + 0.2 needs 17 digits to read back, but rounds to
    // 0.3 at 15. When the digits run out before the decimal point, zeros fill the places, as in
    // 123456789012346 followed by three of them.
    const Row rows[] = {
        {std::pow(1.03, 1.0 / 365) - 1, 15, "0.0000809862990531762"},
        {1e8, 0, "100000000"},
        {2e-5, 0, "0.00002"},
        {1e15, 0, "1000000000000000"},
        {1e-4, 0, "0.0001"},
        {-1.5e-7, 0, "-0.00000015"},
        {123.456, 0, "123.456"},
        {0.1 + 0.2, 0, "0.30000000000000004"},
        {0.1 + 0.2, 15, "0.3"},
        {9.999999999999999e-5, 15, "0.0001"}, // rounding carries into a new digit
        {-2.0 / 3, 15, "-0.666666666666667"},
        {123456789012345678.0, 15, "123456789012346000"},
        {1.5e21, 15, "1500000000000000000000"},
        {-0.0, 0, "0"},
        {-0.0, 15, "0"},
        {INFINITY, 0, "INF"},
    };
    for (const Row &row : rows) {
        const QString text = variantPlainText(row.value, row.significant);
        EXPECT_EQ(text.toStdString(), row.text) << row.value << " at " << row.significant;
        // Text cut to a number of digits may read back as a neighbouring double, so only the
        // shortest form is parsed again. The row for -0.0 passes although its sign is dropped,
        // because -0.0 equals 0.
        if (row.significant == 0 && std::isfinite(row.value)) {
            EXPECT_EQ(Variant(row.value).toString(), text);
            EXPECT_EQ(variantParseNumber(text), row.value) << row.text;
        }
    }
    // The extremes of the double range stay plain and read back exactly.
    for (const double v : {1e300, -1e300, DBL_MAX, DBL_MIN, 5e-324, -2.2250738585072014e-308}) {
        const QString text = Variant(v).toString();
        EXPECT_FALSE(text.contains(u'e')) << text.toStdString();
        // The bound is met by the last value: a minus sign, "0.", 307 zeros and 17 digits make 327
        // characters.
        EXPECT_LE(text.size(), 327) << v;
        EXPECT_EQ(variantParseNumber(text), v) << text.toStdString();
    }
    EXPECT_EQ(Variant(1e300).toString(), QStringLiteral("1") + QString(300, u'0'));
}

TEST(Variant, ConversionsRoundAndCheckRange)
{
    EXPECT_EQ(Variant(2.5).toInt(), 2);
    EXPECT_EQ(Variant(3.5).toInt(), 4);
    EXPECT_EQ(Variant(-2.5).toInt(), -2);
    // 3e9 is above INT_MAX and 1e300 far above the 64-bit range. NaN has no integer value and is
    // reported as an overflow as well.
    EXPECT_THROW(Variant(3e9).toInt(), EVariantOverflow);
    EXPECT_THROW(Variant(1e300).toInt64(), EVariantOverflow);
    EXPECT_THROW(Variant(NAN).toInt(), EVariantOverflow);
    EXPECT_TRUE(Variant("TRUE").toBool());
    EXPECT_FALSE(Variant("0").toBool());
    EXPECT_THROW(Variant("maybe").toBool(), EVariantTypeCast);
    EXPECT_EQ(Variant(true).toString(), QStringLiteral("True"));
    EXPECT_THROW(Variant(VariantArray{Variant(1)}).toString(), EVariantTypeCast);
}

TEST(Variant, CopiesAreDeep)
{
    Variant a(VariantArray{Variant(1), Variant(VariantArray{Variant(2)})});
    Variant b = a;
    // Writes two levels down in b, so a copy that duplicated the outer array but shared the inner
    // one would be caught.
    b.items()[1].items()[0] = Variant(5);
    EXPECT_EQ(a.items()[1].items()[0].toInt(), 2);
    // The high bound is the last index, 1 for two items, and -1 for a value that is no array.
    EXPECT_EQ(b.highBound(), 1);
    EXPECT_EQ(Variant(3).highBound(), -1);
}


// A custom kind for the value tests: its payload is a text, shown as itself.
struct TagPayload final : VariantPayload
{
    explicit TagPayload(QString t) : text(std::move(t)) {}
    std::unique_ptr<VariantPayload> clone() const override { return std::make_unique<TagPayload>(text); }
    QString text;
};

// Gives fixed answers wherever an operation is of no interest here: castTo returns a text whatever
// type is asked for, arithmetic returns the left operand and comparison is false.
struct TagKind final : VariantKind
{
    QString name() const override { return QStringLiteral("Tag"); }
    Variant castTo(const Variant &self, VarType) const override
    {
        return Variant(QStringLiteral("tag:") + self.payloadAs<TagPayload>()->text);
    }
    Variant castFrom(const Variant &source) const override { return make(source.toString()); }
    std::optional<Variant> promoteRight(VarOp, const Variant &, const Variant &) const override { return {}; }
    std::pair<Variant, Variant> promoteLeft(VarOp, const Variant &l, const Variant &r) const override { return {l, r}; }
    Variant binaryOp(VarOp, const Variant &l, const Variant &) const override { return l; }
    bool compareOp(VarOp, const Variant &, const Variant &) const override { return false; }
    Variant unaryOp(VarOp, const Variant &self) const override { return self; }
    Variant make(const QString &t) const { return Variant(this, std::make_unique<TagPayload>(t)); }
};

TagKind &tagKind()
{
    // The initialiser runs once, so the kind is registered a single time. It is never deleted,
    // which lets values made from it refer to it until the program ends.
    static TagKind *kind = [] {
        auto *k = new TagKind;
        Variant::registerKind(k);
        return k;
    }();
    return *kind;
}

// What a value holds, as one text: its type and what it reads as.
QString described(const Variant &v)
{
    QString d = v.typeName() + QLatin1Char(':');
    // Arrays recurse and put a comma after each item, the last one included, so an array holding 1
    // reads "Array:Integer:1,". Empty and null values end at the colon.
    if (v.isArray()) {
        for (const Variant &item : v.items())
            d += described(item) + QLatin1Char(',');
    } else if (!v.isEmpty() && !v.isNull()) {
        d += v.toString();
    }
    return d;
}

// One value of every type, texts and items long enough to live on the heap.
std::vector<Variant> oneOfEach()
{
    return {Variant(),
            Variant::null(),
            Variant(true),
            Variant(-7),
            Variant(1LL << 40),
            Variant(2.5),
            Variant(QStringLiteral("a text long enough to be allocated")),
            Variant(VariantArray{Variant(1), Variant(QStringLiteral("item text")), Variant(VariantArray{Variant(2.5)})}),
            Variant(std::complex<double>(1.5, -2.0)),
            tagKind().make(QStringLiteral("payload"))};
}

// Every way a value is made from another, between every pair of types; the
// sanitizer build sees any member left alive or read after it went.
TEST(Variant, EveryTypeIsCopiedMovedAndAssignedOverEveryOther)
{
    const std::vector<Variant> values = oneOfEach();
    for (const Variant &from : values) {
        const QString want = described(from);
        Variant copied(from);
        EXPECT_EQ(described(copied), want);
        // Moves from a fresh copy, so that the shared table stays intact for the rounds that
        // follow.
        Variant source(from);
        Variant moved(std::move(source));
        EXPECT_EQ(described(moved), want);
        // The target already holds something of each type, its own included, so assignment has to
        // let go of the old content properly; ten values over ten targets make 100 pairs.
        for (const Variant &over : values) {
            SCOPED_TRACE(qPrintable(described(over) + QStringLiteral(" <- ") + want));
            Variant a(over);
            a = from;
            EXPECT_EQ(described(a), want);
            Variant b(over);
            Variant taken(from);
            b = std::move(taken);
            EXPECT_EQ(described(b), want);
        }
    }
    for (const Variant &v : values)
        EXPECT_EQ(described(v), described(Variant(v))) << "a source changed by being copied";
}

TEST(Variant, AValueAssignedFromInsideItselfStaysWhole)
{
    Variant nested(VariantArray{Variant(VariantArray{Variant(QStringLiteral("inner text that is long")), Variant(3)})});
    // The source lies inside the value being overwritten. If the old array were destroyed first,
    // the source would be gone before it was read.
    nested = nested.items()[0];
    EXPECT_EQ(described(nested), QStringLiteral("Array:String:inner text that is long,Integer:3,"));

    Variant outer(VariantArray{Variant(QStringLiteral("only item, long enough for the heap"))});
    outer = std::move(outer.items()[0]);
    EXPECT_EQ(described(outer), QStringLiteral("String:only item, long enough for the heap"));

    Variant self(QStringLiteral("assigned to itself"));
    Variant &alias = self;
    self = alias;
    // A move that cleared the target before reading the source would lose the text here, as both
    // are the same object.
    self = std::move(alias);
    EXPECT_EQ(self.toString(), QStringLiteral("assigned to itself"));
}

TEST(Variant, AMovedFromValueThatOwnedSomethingIsEmpty)
{
    for (Variant v : oneOfEach()) {
        // Noted before the move, because afterwards v no longer tells what type it had.
        const bool owned = v.isString() || v.isArray() || v.isCustom();
        const QString before = described(v);
        Variant taken(std::move(v));
        EXPECT_EQ(described(taken), before);
        if (owned) {
            // Texts, arrays and custom values give up what they held and become empty. For the
            // other types the test asks no more than that no kind or payload is left.
            EXPECT_TRUE(v.isEmpty()) << qPrintable(before);
        }
        EXPECT_EQ(v.kind(), nullptr);
        EXPECT_EQ(v.payload(), nullptr);
    }
}
} // namespace
