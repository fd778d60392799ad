/*
 * Checks TryParseNumber, which accepts plain digits with a decimal point by default and needs an
 * option bit for each further form. One table pairs texts with bits, and a second test covers
 * other currencies and extreme lengths. Success is the return value, and the output variable is
 * written on success alone.
 */
#include "utils/KXNumberReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Bits add up: "$(1,234.50)" needs brackets, currency and thousands together. A bit admits its own
// form only, so kxnLeadingMinus takes neither "5-" nor "(12)". Groups must have three digits,
// which rules out "1,2345", and a blank as separator needs kxnSIComma besides kxnThousands.
TEST(TryParseNumber, OptionBits)
{
    struct Case
    {
        const char *text;
        unsigned options;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"42", 0, true, 42},
        {"3.25", 0, true, 3.25},
        {"", 0, false, 0},
        {"5x", 0, false, 0},
        {" 5", 0, false, 0},
        {"5 ", 0, false, 0},
        {"1,234", 0, false, 0},
        {"1,234", kxnThousands, true, 1234},
        {"1,2345", kxnThousands, false, 0},
        {"$12", 0, false, 0},
        {"$12", kxnCurrency, true, 12},
        {"-12", 0, false, 0},
        {"-12", kxnLeadingMinus, true, -12},
        {"5-", kxnLeadingMinus, false, 0},
        {"(12)", kxnLeadingMinus, false, 0},
        {"(12)", kxnNegParens, true, -12},
        {"$(1,234.50)", kxnNegParens | kxnCurrency | kxnThousands, true, -1234.5},
        {"1 234", kxnThousands, false, 0},
        {"1 234", kxnThousands | kxnSIComma, true, 1234},
        {"1 234,5", kxnThousands | kxnSIComma | kxnDecimalComma, true, 1234.5},
        {"1,5", kxnDecimalComma, true, 1.5},
        {".5", 0, false, 0},
        {".5", kxnLeadingPoint, true, 0.5},
        {"0.5.", 0, false, 0},
        // A number needs a digit.
        {"-", kxnLeadingMinus, false, 0},
        {"$", kxnCurrency, false, 0},
        {"(", kxnNegParens, false, 0},
        {"()", kxnNegParens, false, 0},
        {".", kxnLeadingPoint, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " options " + std::to_string(c.options));
        // A value that no case expects, so a write on failure shows up below.
        double v = -999;
        EXPECT_EQ(TryParseNumber(QString::fromUtf8(c.text), v, TKXCurrency::Dollar, c.options), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        } else {
            EXPECT_EQ(v, -999) << "value changed on failure";
        }
    }
}

TEST(TryParseNumber, CurrencyTypesAndExtremes)
{
    double v = 0;
    EXPECT_TRUE(TryParseNumber(QString::fromUtf8("£7"), v, TKXCurrency::Pound, kxnCurrency));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(TryParseNumber(QString::fromUtf8("¥7"), v, TKXCurrency::Yen, kxnCurrency));
    // The sign must belong to the given currency, even with kxnCurrency set.
    EXPECT_FALSE(TryParseNumber(QString::fromUtf8("¥7"), v, TKXCurrency::Dollar, kxnCurrency));

    // Long digit strings read exactly, huge ones as infinity, never as 0.
    EXPECT_TRUE(TryParseNumber("0.1000000000000000055511151231257827", v, TKXCurrency::Dollar, 0));
    // The text has more digits than a double holds and must round to the same double as 0.1.
    EXPECT_EQ(v, 0.1);
    EXPECT_TRUE(TryParseNumber("1" + QString(400, u'0'), v, TKXCurrency::Dollar, 0));
    EXPECT_EQ(v, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(TryParseNumber("0." + QString(400, u'0') + "1", v, TKXCurrency::Dollar, 0));
    // A value too small for a double counts as read. v held infinity before, so the 0 was really
    // written.
    EXPECT_EQ(v, 0);
}
