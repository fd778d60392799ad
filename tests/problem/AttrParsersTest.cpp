/*
 * Checks the functions that turn attribute texts into values and the two that write colors and
 * numbers back. The readers share no state: each takes a text and a default and returns the
 * default for input it cannot use, except that the boolean reader treats unknown words as false.
 * Most tests run a table of texts, with defaults that usually differ from a correct result, so a
 * fallback shows.
 */
#include "problem/AttrParsers.h"

#include <gtest/gtest.h>
#include <ostream>

// Found by GoogleTest through QString's namespace; failures then print readable text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

TEST(AttrParsers, Bool)
{
    struct Case { const char *text; bool def; bool expected; };
    // Only blank text gives the default: "yess" is false although the default is true. Control
    // characters around a word are trimmed like blanks.
    const Case cases[] = {
        {" Yes ", false, true}, {"", true, true}, {"2", true, false}, {"TRUE", false, true},
        {"on", false, true},   {"1", false, true}, {"no", true, false}, {"off", true, false},
        {" \t\r\n", true, true}, {"\x01yes\x02", false, true}, {"yess", true, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AttrToBool(QString::fromLatin1(c.text), c.def), c.expected) << c.text;
}

TEST(AttrParsers, IntAndPercent)
{
    struct Case { const char *text; int def; int asInt; int asPercent; };
    // Blanks may lead but not trail. Hex covers 32 bits, so $FFFFFFFF wraps to -1, while decimal
    // 2147483648 is out of range and gives the default.
    const Case cases[] = {
        {" 12", 7, 12, 12},   {"12 ", 7, 7, 7},          {"abc", 7, 7, 7},
        {"-42", 7, -42, -42}, {"+5", 7, 5, 5},           {"$FF", 7, 255, 255},
        {"-$10", 7, -16, -16}, {"$FFFFFFFF", 7, -1, -1}, {"", 7, 7, 7},
        {"40%", 7, 7, 40},    {"40 %", 7, 7, 7},         {"%", 7, 7, 7},
        {"2147483647", 0, 2147483647, 2147483647},       {"2147483648", 3, 3, 3},
        {"-2147483648", 0, INT32_MIN, INT32_MIN},        {"1.5", 9, 9, 9},
        {"0x10", 9, 9, 9},    {"-", 9, 9, 9},            {"$", 9, 9, 9},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AttrToInt(QString::fromLatin1(c.text), c.def), c.asInt) << c.text;
        EXPECT_EQ(AttrToPercent(QString::fromLatin1(c.text), c.def), c.asPercent) << c.text;
    }
}

TEST(AttrParsers, Float)
{
    struct Case { const char *text; double expected; };
    // An expected -1 is the default, so it marks a refused text.
    const Case cases[] = {
        {" 1.5 ", 1.5}, {"-2e3", -2000}, {"+0.25", 0.25}, {".5", 0.5}, {"1E-2", 0.01},
        {"1,5", -1},    {"1,000", -1},   {"inf", -1},     {"nan", -1}, {"1e999", -1},
        {"", -1},       {"abc", -1},     {"1.5x", -1},    {"++1", -1},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(AttrToFloat(QString::fromLatin1(c.text), -1), c.expected) << c.text;
}

TEST(AttrParsers, EnumAndStr)
{
    const QStringList names = {"left", "right", "center"};
    EXPECT_EQ(AttrToEnum("Center", names, 0), 2);
    // The default 1 differs from center's index 2, which shows that the blank prevents a match.
    EXPECT_EQ(AttrToEnum(" center", names, 1), 1);
    EXPECT_EQ(AttrToEnum("", names, 1), 1);
    EXPECT_EQ(AttrToEnum("", {"a", ""}, 0), 1);
    EXPECT_EQ(AttrToEnum("left", {}, 5), 5);

    EXPECT_EQ(AttrToStr("", "dflt"), "dflt");
    EXPECT_EQ(AttrToStr(" ", "dflt"), " ");
    EXPECT_EQ(ElemAttrToStr("x", "dflt"), "x");
}

TEST(AttrParsers, Color)
{
    // Red is in the lowest byte.
    EXPECT_EQ(AttrToColor("clRed", clBlack), 0x0000FFu);
    EXPECT_EQ(AttrToColor("CLRED", clBlack), 0x0000FFu);
    EXPECT_EQ(AttrToColor("$0000FF00", clBlack), 0x00FF00u);
    EXPECT_EQ(AttrToColor("clWindow", clBlack), 0x80000005u);
    EXPECT_EQ(AttrToColor("255", clBlack), 255u);
    EXPECT_EQ(AttrToColor("reddish", 0x123456u), 0x123456u);
    EXPECT_EQ(AttrToColor("", 0x123456u), 0x123456u);
    EXPECT_EQ(AttrToColor("clRed ", 0x123456u), 0x123456u); // no trimming

    // The writer gives what the reader takes back.
    for (QMXColor c : {QMXColor(0x0000FF), QMXColor(0x80000005), QMXColor(0x00123456), clNone})
        EXPECT_EQ(AttrToColor(ColorToAttr(c), 0xABCDEFu), c) << ColorToAttr(c).toStdString();
    EXPECT_EQ(ColorToAttr(0x0000FF), "clRed");
    EXPECT_EQ(ColorToAttr(0x00123456), "$00123456");
}

TEST(AttrParsers, FloatWriter)
{
    EXPECT_EQ(FloatToAttr(1.5), "1.5");
    // The sum is slightly above 0.3 in binary; the writer rounds that away.
    EXPECT_EQ(FloatToAttr(0.1 + 0.2), "0.3");
    EXPECT_EQ(FloatToAttr(-2000), "-2000");
    EXPECT_EQ(FloatToAttr(1e20), "1E20");
    EXPECT_EQ(FloatToAttr(1.5e-7), "1.5E-7");
    for (double v : {3.14159265358979, -0.000123, 123456789012345.0})
        EXPECT_DOUBLE_EQ(AttrToFloat(FloatToAttr(v), 0), v);
}
