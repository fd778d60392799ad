/*
 * Checks the round trip between numbers and masked text. ParseNumberMask turns a mask into a
 * TNumberMaskInfo, the formatters apply it to a value, and ParseFormattedNumber reads the text
 * back, so a result is compared with the rounded value and not with the input. Further tests take
 * single steps of that path, such as trimming decimals and shifting an exponent, and then the
 * plain fixed, scientific and significant-digit formatters. The locale test changes process-wide
 * settings and has to put them back for the tests that run after it.
 */
#include "utils/KXStrUtils.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Gives the mask's info with blanks between groups and a decimal comma. These settings have no
// sign in the mask text, so they are set after the parse, which would otherwise reset them.
TNumberMaskInfo siInfo(const QString &mask)
{
    TNumberMaskInfo info = ParseNumberMask(mask);
    info.Numbers.SIComma = true;
    info.Numbers.SICommaChar = u' ';
    info.Numbers.SICommaDecimal = true;
    return info;
}

} // namespace

// Width equals the mask's length here, with two exceptions: an empty mask gives 1, and a point
// with no decimal places after it is not counted, so "###." and "0.00" both give 3.
TEST(NumberMask, ParseCountsAndFlags)
{
    struct Case
    {
        const char *mask;
        // A "#" after the point counts in both decimals and fixed, a "-" in decimals alone: "#.--"
        // gives 2 and 0, "#,###.##" gives 2 and 2. The grouping comma is not a digit, so "#,###"
        // has 4 integer digits.
        int width, intDigits, decimals, fixed, expDigits;
        // parens needs both brackets: "(#" leaves it false.
        bool thousands, exponent, currency, parens;
    };
    const Case cases[] = {
        {"#.--", 4, 1, 2, 0, 0, false, false, false, false},
        {"#,###.##", 8, 4, 2, 2, 0, true, false, false, false},
        {"$#,###.##", 9, 4, 2, 2, 0, true, false, true, false},
        {"($#,###.##)", 11, 4, 2, 2, 0, true, false, true, true},
        {"#.##E##", 7, 1, 2, 2, 2, false, true, false, false},
        {"##.#E#", 6, 2, 1, 1, 1, false, true, false, false},
        {"###.", 3, 3, 0, 0, 0, false, false, false, false},
        {"0.00", 3, 0, 0, 0, 0, false, false, false, false}, // "0" is not a decimal place
        {"", 1, 0, 0, 0, 0, false, false, false, false},
        {"#e#", 3, 2, 0, 0, 0, false, false, false, false}, // lower-case e is ignored
        {"(#", 2, 1, 0, 0, 0, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mask);
        TNumberMaskInfo info;
        info.Numbers.SIComma = true; // the parser resets every field
        ParseNumberMask(QString::fromLatin1(c.mask), info);
        EXPECT_EQ(info.Width, c.width);
        EXPECT_EQ(info.IntDigits, c.intDigits);
        EXPECT_EQ(info.Decimals, c.decimals);
        EXPECT_EQ(info.FixedDecimals, c.fixed);
        EXPECT_EQ(info.ExpDigits, c.expDigits);
        EXPECT_EQ(info.Thousands, c.thousands);
        EXPECT_EQ(info.Exponent, c.exponent);
        EXPECT_EQ(info.Currency, c.currency);
        EXPECT_EQ(info.Parens, c.parens);
        EXPECT_TRUE(info.Parsed);
        EXPECT_FALSE(info.Numbers.SIComma);
        // The separator character falls back to a blank even though SIComma itself is off.
        EXPECT_EQ(info.Numbers.SICommaChar, u' ');
        EXPECT_FALSE(info.Numbers.SICommaDecimal);
    }
}

// Formatting by mask, and reading every result back to the rounded value.
TEST(NumberMask, FormatAndParseBack)
{
    struct Case
    {
        const char *mask;
        double value;
        const char *text;
        // The value after rounding to the mask. With an exponent the rounding can carry: 99999 in
        // "##.#E#" is 99.999E3, which rounds to 100.0E3 and is rewritten as 10.0E4, so it reads
        // back as 100000.
        double readBack;
    };
    const Case cases[] = {
        {"#.--", 3.5, "3.5", 3.5},
        {"#.--", 3, "3", 3},
        {"#.--", 3.456, "3.46", 3.46},
        {"#.--", 3.455, "3.46", 3.46}, // the nudge: 3.455 is 3.45499999... as a double
        {"#.--", -3.455, "-3.46", -3.46},
        {"#.#-", 2.5, "2.5", 2.5},
        {"#.#-", 2, "2.0", 2},
        {"#.##", 1.005, "1.01", 1.01},
        {"#.##", 2.675, "2.68", 2.68},
        {"#.##", 0.125, "0.13", 0.13},
        {"#.##", -0.125, "-0.13", -0.13},
        {"#", 2.5, "3", 3},
        {"#", -2.5, "-3", -3},
        {"###", 7, "  7", 7},
        {"###", -7, " -7", -7},
        {"#.##", -0.001, "0.00", 0},
        {"#", 0, "0", 0},
        {"#", -0.0, "0", 0},
        {"#,###", -1000, "-1,000", -1000},
        {"#,###", 999999999999999, "999,999,999,999,999", 999999999999999},
        {"#.##", 1e15, "1000000000000000.00", 1e15},
        {"#.##--", 4, "4.00", 4},
        {"#,###.##", 1234.5, "1,234.50", 1234.5},
        {"#,###.##", 12.5, "  12.50", 12.5},
        {"#,###.##", -1234.5, "-1,234.50", -1234.5},
        {"#,###.##", 1234567.891, "1,234,567.89", 1234567.89},
        {"#,###", 999.5, "1,000", 1000},
        {"#,###", 31e12, "31,000,000,000,000", 31e12}, // no nudge shows in 14+ digits
        {"#,###", 1e15 + 2, "1,000,000,000,000,002", 1e15 + 2},
        {"#,###", 1e20, "100,000,000,000,000,000,000", 1e20},
        {"$#,###.##", 1234.5, "$1,234.50", 1234.5},
        {"$#,###.##", -1234.5, "-$1,234.50", -1234.5},
        {"$#,###.##", 12, "$  12.00", 12},
        {"$#,###.##", -12, " -$12.00", -12},
        {"($#,###.##)", -1234.5, "$(1,234.50)", -1234.5},
        {"($#,###.##)", 1234.5, "$1,234.50", 1234.5},
        {"($#,###.##)", -12, "$ (12.00)", -12},
        {"($#,###.##)", -0.001, "$   0.00", 0},
        {"(#,###.##)", -1234.5, "(1,234.50)", -1234.5},
        {"#.##E##", 12345, "1.23E4", 12300},
        {"#.##E##", 0.00012345, "1.23E-4", 0.000123},
        {"#.##E##", -12345, "-1.23E4", -12300},
        {"#.##E##", 0, "0.00E0", 0},
        {"#.--E##", 12000, "1.2E4", 12000},
        {"##.#E#", 12345, "12.3E3", 12300},
        {"##.#E#", 99999, "10.0E4", 100000},
        {"##E#", 12345, "12E3", 12000},
        {"#.#E#", 9.96, "1.0E1", 10},
        {"#.#E#", 1.25, "1.3E0", 1.3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " " << c.value);
        const QString text = FormatNumberByMask(QString::fromLatin1(c.mask), currDollar, c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        // The comparison allows a few units in the last place and treats 0 and -0 as equal.
        EXPECT_DOUBLE_EQ(ParseFormattedNumber(text, currDollar), c.readBack);
    }
}

// The SI settings travel in the info structure, so these cases use FormatNumberWithMaskInfo, and
// the reader has to be told about the same separators.
TEST(NumberMask, SIStyleFormatsAndReadsBack)
{
    struct Case
    {
        const char *mask;
        double value;
        const char *text;
    };
    const Case cases[] = {
        {"#,###.##", 1234.5, "1 234,50"},
        {"#,###.##", 1234567.891, "1 234 567,89"},
        {"#,###.##", -1234.5, "-1 234,50"},
        {"($#,###.##)", -1234.5, "$(1 234,50)"},
        {"#.--", 3.5, "3,5"},
        {"#.##E##", 12345, "1,23E4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " " << c.value);
        const QString text = FormatNumberWithMaskInfo(siInfo(QString::fromLatin1(c.mask)), currDollar, c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        // The decimal comma is read as the decimal point, not dropped.
        EXPECT_NEAR(ParseFormattedNumber(text, currDollar, true, u' '), c.value, 0.006 * std::fabs(c.value));
    }
    // Another SI separator character, without the decimal comma.
    TNumberMaskInfo info = ParseNumberMask("#,###.##");
    // With SICommaDecimal left off, just the group separator changes and the decimal point stays a
    // point.
    info.Numbers.SIComma = true;
    info.Numbers.SICommaChar = u'\'';
    EXPECT_EQ(FormatNumberWithMaskInfo(info, currDollar, 1234.5), "1'234.50");
    EXPECT_EQ(ParseFormattedNumber("1'234.50", currDollar, false, u'\''), 1234.5);
}

// The sign follows the currency argument, not the "$" in the mask, which merely marks its place.
// Reading needs the same currency: a euro text read as dollars is an error.
TEST(NumberMask, OtherCurrencies)
{
    EXPECT_EQ(FormatNumberByMask("$#,###.##", currEuro, 1234.5), QString::fromUtf8("€1,234.50"));
    EXPECT_EQ(FormatNumberByMask("$#,###.##", currPound, -5), QString::fromUtf8("  -£5.00"));
    EXPECT_EQ(FormatNumberByMask("($#,###)", currYen, -5), QString::fromUtf8("¥  (5)"));
    EXPECT_EQ(ParseFormattedNumber(QString::fromUtf8("€1,234.50"), currEuro), 1234.5);
    EXPECT_THROW(ParseFormattedNumber(QString::fromUtf8("€1,234.50"), currDollar), EConvertError);
    EXPECT_EQ(CurrencySymbol(currYen), QChar(0xA5));
    // The table holds 0x80 for the euro, not the Unicode code point U+20AC that appears in
    // formatted text.
    EXPECT_EQ(CurrencySymbols[currEuro], 0x80);
}

// Infinity ignores digits and padding but keeps its minus or brackets. It reads back in upper case
// only, while NAN can be written but not read.
TEST(NumberMask, SpecialValues)
{
    EXPECT_EQ(FormatNumberByMask("#.##", currDollar, kInf), "INF");
    EXPECT_EQ(FormatNumberByMask("#.##", currDollar, -kInf), "-INF");
    EXPECT_EQ(FormatNumberByMask("(#.##)", currDollar, -kInf), "(INF)");
    // No currency sign is put before NAN.
    EXPECT_EQ(FormatNumberByMask("$#.##", currDollar, std::nan("")), "NAN");
    EXPECT_EQ(ParseFormattedNumber("INF", currDollar), kInf);
    EXPECT_EQ(ParseFormattedNumber("-INF", currDollar), -kInf);
    EXPECT_THROW(ParseFormattedNumber("inf", currDollar), EConvertError);
    EXPECT_THROW(ParseFormattedNumber("NAN", currDollar), EConvertError);
}

// Accepts blanks around the number and after a minus, a sign on either side of "$", and the
// "@CNUM{...}" wrapper. Exponents beyond the range of a double give infinity or 0 instead of an
// error.
TEST(NumberMask, ParseFormattedNumberForms)
{
    struct Case
    {
        const char *text;
        double value;
    };
    const Case cases[] = {
        {"$1,234.50", 1234.5}, {"(12)", -12},       {"@CNUM{5}", 5},     {"@CNUM{(1,200)}", -1200},
        {" 12 ", 12},          {"-1.5e3", -1500},   {"+.5", 0.5},        {"7.", 7},
        {"1e400", kInf},       {"-1e400", -kInf},   {"1e-400", 0},       {"$-12.00", -12},
        {"  -$12.00", -12},    {"0.1", 0.1},        {"-.5", -0.5},       {"- 7", -7},
        {"1,234,567.5", 1234567.5}, {"0.30000000000000004441", 0.30000000000000004441},
        {"1000000000000000000000000000000000000000000000000000000000000000000000", 1e69},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // An exact comparison, so long digit strings must round to the same double as the
        // compiler's literal.
        EXPECT_EQ(ParseFormattedNumber(QString::fromLatin1(c.text), currDollar), c.value);
    }
    // Each of these lacks a digit where one is needed, leaves a bracket or wrapper open, or has
    // characters that do not belong. "7." and ".5" are valid, but a lone "." is not.
    for (const char *bad : {"abc", "", "()", "12x", "1..2", "1e", "--1", "@CNUM{5", "0x10", "nan", "(1", "1.2.3", "-", ".",
                            "5-", "1-2", "-.", "$"}) {
        SCOPED_TRACE(bad);
        try {
            ParseFormattedNumber(QString::fromLatin1(bad), currDollar);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError &e) {
            // The message quotes the text as it was passed in, even when it is empty.
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(bad));
        }
    }
    // Without the decimal comma a "," only groups; with it, "1,5" is 1.5.
    EXPECT_EQ(ParseFormattedNumber("1,5", currDollar), 15);
    EXPECT_EQ(ParseFormattedNumber("1,5", currDollar, true, u' '), 1.5);
    EXPECT_EQ(ParseFormattedNumber("1 234,50", currDollar, true, u' '), 1234.5);
}

TEST(NumberMask, NoDependenceOnProcessLocale)
{
    // A German locale writes "1.234,5"; the masks must not notice.
    const char *old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string behind the returned
    // pointer.
    const std::string saved = old ? old : "C";
    const QLocale savedQt;
    // If this locale is not installed the call changes nothing, and the Qt default set next still
    // exercises the German format.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatNumberByMask("#,###.##", currDollar, 1234.5), "1,234.50");
    EXPECT_EQ(ParseFormattedNumber("1,234.50", currDollar), 1234.5);
    EXPECT_EQ(FormatSignificant(3, 0.012345), "0.0123");
    // The checks above are EXPECT and not ASSERT, so a failed one still reaches this restore.
    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(savedQt);
}

TEST(NumberMask, TrimAndExponentSteps)
{
    // One fixed and two optional decimals: trailing zeros go until one decimal is left, so "3.500"
    // becomes "3.5" and "3.000" becomes "3.0".
    const TNumberMaskInfo optional = ParseNumberMask("#.#--");
    EXPECT_EQ(TrimOptionalDecimals("3.500", optional), "3.5");
    EXPECT_EQ(TrimOptionalDecimals("3.000", optional), "3.0");
    // Without a point there are no decimals to trim, so the zero of 30 stays.
    EXPECT_EQ(TrimOptionalDecimals("30", optional), "30");
    const TNumberMaskInfo allOptional = ParseNumberMask("#.--");
    // When no decimal is left the point goes too, but trimming stops there and keeps the zero of
    // 10.
    EXPECT_EQ(TrimOptionalDecimals("10.00", allOptional), "10");
    EXPECT_EQ(TrimOptionalDecimals("10.00", ParseNumberMask("#.##")), "10.00");

    EXPECT_EQ(FormatMaskExponent("1.2345E+003", ParseNumberMask("#.####E#"), 1234.5), "1.2345E3");
    EXPECT_EQ(FormatMaskExponent("1.2345E-003", ParseNumberMask("#.####E#"), 0.0012345), "1.2345E-3");
    // Three integer digits move the point two places right, and the exponent drops from 3 to 1 to
    // keep the value.
    EXPECT_EQ(FormatMaskExponent("1.2345E+003", ParseNumberMask("###.##E#"), 1234.5), "123.45E1");
    // The minus uses up one of the three integer places, so the point moves one place and the
    // exponent becomes 2.
    EXPECT_EQ(FormatMaskExponent("-1.2345E+003", ParseNumberMask("###.##E#"), -1234.5), "-12.345E2");
    // Text without an exponent comes back unchanged.
    EXPECT_EQ(FormatMaskExponent("12.5", ParseNumberMask("#.#E#"), 12.5), "12.5");
}

TEST(NumberText, FixedAndScientific)
{
    EXPECT_EQ(FormatFixed(0, 2), "0.00");
    EXPECT_EQ(FormatFixed(-0.0, 0), "0");
    EXPECT_EQ(FormatFixed(0.005L, 2), "0.01"); // the 18th digit rounds the half up
    EXPECT_EQ(FormatFixed(0.0049L, 2), "0.00");
    EXPECT_EQ(FormatFixed(9.995L, 2, true), "10.00");
    // Grouping is applied after rounding, so a carry into a new digit gets its comma.
    EXPECT_EQ(FormatFixed(999999.5L, 0, true), "1,000,000");
    EXPECT_EQ(FormatFixed(-123456.789L, 1, true), "-123,456.8");
    EXPECT_EQ(FormatFixed(1e25L, 0), "10000000000000000000000000");
    // Digits stop after 18 significant ones and zeros fill the rest.
    EXPECT_EQ(FormatFixed(1.0L / 3, 20), "0.33333333333333333300");
    EXPECT_EQ(FormatScientific(12345, 3), "1.23E+04");
    EXPECT_EQ(FormatScientific(-0.00012345L, 2), "-1.2E-04");
    EXPECT_EQ(FormatScientific(9.99, 2), "1.0E+01");
    EXPECT_EQ(FormatScientific(5, 1), "5E+00");
    // The second argument counts significant digits, the third is the least number of exponent
    // digits. A longer exponent is not cut.
    EXPECT_EQ(FormatScientific(1e300, 3, 2), "1.00E+300");

    double v = 0;
    EXPECT_TRUE(TryStrToFloat("2.5E-3", v));
    EXPECT_EQ(v, 0.0025);
    // Unlike ParseFormattedNumber, this one also refuses a blank after the number.
    EXPECT_FALSE(TryStrToFloat(".", v));
    EXPECT_FALSE(TryStrToFloat("1 ", v));
    EXPECT_FALSE(TryStrToFloat("infinity", v));
}

// Writes plain notation without trailing zeros: 9.9996 to three digits is 10.0, shown as "10". The
// decision uses the stored double, so 0.95, which lies just below the half, gives "0.9". Asking
// for 20 digits of 2/3 yields 17.
TEST(NumberText, FormatSignificant)
{
    struct Case
    {
        int count;
        double value;
        const char *text;
    };
    const Case cases[] = {
        {3, 123456, "123000"}, {3, 0.012345, "0.0123"}, {3, 9.9996, "10"},    {3, 1.5, "1.5"},
        {3, 0, "0"},           {1, 0, "0"},             {3, -123456, "-123000"}, {2, 125, "120"}, // halves to even
        {2, 135, "140"},       {4, 3.14159, "3.142"},   {3, 100, "100"},     
        {1, 0.95, "0.9"},        {15, 0.1, "0.1"},        {20, 2.0 / 3, "0.66666666666666663"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.value);
        EXPECT_EQ(FormatSignificant(c.count, c.value), QString::fromLatin1(c.text));
    }
    // Exact halves at the cut go to the even digit, however many digits are cut.
    const Case halves[] = {
        {1, 250, "200"},      {1, 350, "400"},       {1, 2500, "2000"},   {1, 15, "20"},       {1, 25, "20"},
        {2, 1250, "1200"},    {2, 1350, "1400"},     {2, 12500, "12000"}, {3, 100500, "100000"},
        {3, 100501, "101000"}, {1, -250, "-200"},    {2, -1350, "-1400"}, {1, 5e20, "500000000000000000000"},
        {1, 2.5e21, "2000000000000000000000"},       {4, 123450, "123400"}, {4, 123550, "123600"},
    };
    for (const Case &c : halves) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.value);
        EXPECT_EQ(FormatSignificant(c.count, c.value), QString::fromLatin1(c.text));
    }
    // Small values stay in plain notation too, here with 299 zeros after the point.
    EXPECT_EQ(FormatSignificant(3, 1e-300), "0." + QString(299, u'0') + "1");
    EXPECT_EQ(FormatSignificant(3, std::nan("")), "");
    EXPECT_EQ(FormatSignificant(3, kInf), "INF");
    // A digit count below 1 is an error, whereas NaN gives an empty text.
    EXPECT_THROW(FormatSignificant(0, 1.5), EUtilsError);
    EXPECT_THROW(FormatSignificant(-2, 1.5), EUtilsError);
}

// The settings carry each pattern twice: the LongTimeFormat and ShortDateFormat texts, and Qt
// patterns that must produce the matching output through QLocale.
TEST(NumberText, USFormatSettings)
{
    ForceUSFormatSettings();
    const TFormatSettings &s = FormatSettings();
    EXPECT_EQ(s.DecimalSeparator, u'.');
    EXPECT_EQ(s.ThousandSeparator, u',');
    EXPECT_EQ(s.CurrencyString, "$");
    EXPECT_EQ(s.CurrencyDecimals, 2);
    EXPECT_EQ(s.ShortDateFormat, "M/d/yyyy");
    EXPECT_EQ(s.LongTimeFormat, "h:mm:ss AMPM");
    const QDateTime t(QDate(2004, 3, 5), QTime(17, 4, 9));
    EXPECT_EQ(QLocale::c().toString(t, s.QtLongTimeFormat), "5:04:09 PM");
    EXPECT_EQ(QLocale::c().toString(t, s.QtShortDateFormat), "3/5/2004");
}
