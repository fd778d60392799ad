/*
 * Checks small independent helpers for text, web addresses, permutations, rectangles, versions,
 * times and scratch folders. Most are pure functions compared with literal results. The time
 * checks depend on the time zone set by the test main, and the folder test creates real folders
 * that it removes again.
 */
#include "utils/KXStrUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

// Doubled quotes inside become one, and text after the closing quote is dropped, so "ab"cd gives
// ab. Without a matching closing quote the text comes back unchanged, except that a lone quote
// gives an empty text.
TEST(StrHelpers, UnquoteString)
{
    struct Case
    {
        const char *in, *out;
    };
    const Case cases[] = {
        {"\"\"", ""},         {"''", ""},           {"\"abc\"", "abc"},      {"'abc'", "abc"},
        {"\"a\"\"b\"", "a\"b"}, {"'it''s'", "it's"}, {"\"ab\"cd", "ab"},      {"\"abc", "\"abc"},
        {"plain", "plain"},   {"", ""},             {"'mixed\"", "'mixed\""}, {"\"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(UnquoteString(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
    }
}

TEST(StrHelpers, EscapeMarkupText)
{
    EXPECT_EQ(EscapeMarkupText("a<b>[c]~d"), "a&lt;b&gt;&lbracket;c&rbracket;&lognot;d");
    // Entity names are matched in any case. A tilde entity ends up as the same "&lognot;" as a
    // plain "~".
    EXPECT_EQ(EscapeMarkupText("&TILDE;x&Hyphen;&lbrace;y&RBRACE;"), "&lognot;x-{y}");
    EXPECT_EQ(EscapeMarkupText("say \\\"hi\\\" it\\'s"), "say \"hi\" it's");
    // "&" itself is not escaped, so existing entities are not escaped twice.
    EXPECT_EQ(EscapeMarkupText("&amp; plain"), "&amp; plain");
}

TEST(StrHelpers, URLEncodeString)
{
    EXPECT_EQ(URLEncodeString("Ab 9"), "Ab%209");
    // Letters and digits pass through, while even ".", "-" and "_" are encoded.
    EXPECT_EQ(URLEncodeString("a=b&c/d.e-f_g"), "a%3Db%26c%2Fd%2Ee%2Df%5Fg");
    // One byte per character: UTF-8 would give two for the first and three for the second.
    EXPECT_EQ(URLEncodeString(QString::fromUtf8("é€")), "%E9%80");
    EXPECT_EQ(URLEncodeString(""), "");
}

TEST(StrHelpers, SetURLParam)
{
    EXPECT_EQ(SetURLParamEx("http://h/p", "id", "5", false), "http://h/p?id=5");
    EXPECT_EQ(SetURLParamEx("http://h/p?a=1", "id", "5", false), "http://h/p?a=1&id=5");
    // An existing parameter is replaced in place, so the order of the others is kept.
    EXPECT_EQ(SetURLParamEx("http://h/p?id=1&b=2", "id", "5", false), "http://h/p?id=5&b=2");
    EXPECT_EQ(SetURLParamEx("http://h/p?a=1&id=1", "id", "5", false), "http://h/p?a=1&id=5");
    // A longer name that ends in the same letters is another parameter.
    EXPECT_EQ(SetURLParamEx("http://h/p?userid=7", "id", "5", false), "http://h/p?userid=7&id=5");
    // Parameter names are case-sensitive.
    EXPECT_EQ(SetURLParamEx("http://h/p?ID=1", "id", "5", false), "http://h/p?ID=1&id=5");
    // Always-query: the address is a query string already.
    EXPECT_EQ(SetURLParam("id=1&b=2", "id", "5"), "id=5&b=2");
    EXPECT_EQ(SetURLParam("a=1", "id", "5"), "a=1&id=5");
    // A parameter with an empty value still counts as present and is filled in.
    EXPECT_EQ(SetURLParam("a=1&b=", "b", "x"), "a=1&b=x");
}

TEST(StrHelpers, Permutations)
{
    std::vector<std::uint8_t> b(4, 0);
    // The 2 is the last index, not a count: entries 0 to 2 become 1, 2, 3 and the fourth byte is
    // left alone.
    InitPermutation(b, 2, 1);
    EXPECT_EQ(b, (std::vector<std::uint8_t>{1, 2, 3, 0}));
    std::vector<std::vector<std::uint8_t>> seen{b};
    // Steps in ascending order. The start is already in seen, so five successful steps make 3! =
    // 6.
    while (NextPermutation(b, 2))
        seen.push_back(b);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[1], (std::vector<std::uint8_t>{1, 3, 2, 0}));
    EXPECT_EQ(seen[5], (std::vector<std::uint8_t>{3, 2, 1, 0}));
    EXPECT_EQ(b, seen[5]) << "the last permutation stays unchanged";

    std::vector<std::uint8_t> dup{1, 1, 2};
    // Starts at 1 for the initial arrangement. Equal items are not swapped for each other, which
    // leaves 112, 121 and 211.
    int count = 1;
    while (NextPermutation(dup, 2))
        ++count;
    EXPECT_EQ(count, 3);

    // Four values from 254 would run to 257, more than a byte holds.
    EXPECT_THROW(InitPermutation(b, 3, 254), ERangeError);
    // Index 4 lies outside the four entries.
    EXPECT_THROW(InitPermutation(b, 4, 0), ERangeError);
    EXPECT_FALSE(NextPermutation(b, 0));
}

TEST(StrHelpers, RectanglesAndVersions)
{
    // The order is top, left, bottom, right. Bottom and right are exclusive: the width is 220 - 20
    // = 200, while QRect::right() would return 219.
    const QRect r = StringToRect("10,20,110,220");
    EXPECT_EQ(r.top(), 10);
    EXPECT_EQ(r.left(), 20);
    EXPECT_EQ(r.height(), 100);
    EXPECT_EQ(r.width(), 200);
    EXPECT_EQ(RectToString(r), "10,20,110,220");
    // Empty fields are skipped, leaving 1, 2, 3, 4 and a width of 4 - 2.
    EXPECT_EQ(StringToRect(",1,,2,3,4,").width(), 2);
    EXPECT_EQ(StringToRect(" 1, 2, 3, 4").top(), 1);
    try {
        StringToRect("1,2,3");
        ADD_FAILURE();
    } catch (const EUtilsError &e) {
        EXPECT_EQ(e.message(), "Rectangle string needs four comma delimitted integers.");
    }
    try {
        StringToRect("1,2,x,4");
        ADD_FAILURE();
    } catch (const EUtilsError &e) {
        EXPECT_EQ(e.message(), "Invalid integer inside rectangle string.");
    }

    EXPECT_EQ(ParseVersion("6.1.2"), (TVersion{6, 1, 2, 0}));
    // A part that is not a number counts as 0, and parts after the fourth are dropped.
    EXPECT_EQ(ParseVersion("6.x.2.9.7"), (TVersion{6, 0, 2, 9}));
    EXPECT_EQ(ParseVersion(""), (TVersion{0, 0, 0, 0}));
    // Parts compare as numbers, so 2 is below 10. As text the order would be reversed.
    EXPECT_EQ(CompareVersions(ParseVersion("6.1.2"), ParseVersion("6.1.10")), -1);
    EXPECT_EQ(CompareVersions(ParseVersion("7"), ParseVersion("6.9.9.9")), 1);
    EXPECT_EQ(CompareVersions(ParseVersion("1.2"), ParseVersion("1.2.0.0")), 0);
}

TEST(StrHelpers, TimesAndDates)
{
    EXPECT_EQ(SecondsToHMS(3725), "01:02:05");
    EXPECT_EQ(SecondsToHMS(0), "00:00:00");
    // Hours do not wrap at 24 and may take more than two digits.
    EXPECT_EQ(SecondsToHMS(360000), "100:00:00");
    const THMS t = SplitSeconds(7384);
    EXPECT_EQ(t.Hours, 2);
    EXPECT_EQ(t.Minutes, 3);
    EXPECT_EQ(t.Seconds, 4);

    // The test main runs every suite five and a half hours east of UTC:
    // local 22:34:09 is 17:04:09 UTC, and the bias (added to local time to
    // get UTC) is -330 minutes.
    EXPECT_EQ(DateTimeToUTCString(QDateTime(QDate(2004, 3, 5), QTime(22, 34, 9))), "2004-03-05T17:04:09Z");
    // Crossing midnight moves the date back as well.
    EXPECT_EQ(DateTimeToUTCString(QDateTime(QDate(2004, 3, 6), QTime(2, 0, 0))), "2004-03-05T20:30:00Z");
    EXPECT_EQ(GetUTCBiasMinutes(), -330);

    EXPECT_TRUE(StartsWithText("HTTP://x", "http:"));
    EXPECT_FALSE(StartsWithText("ht", "http:"));
    EXPECT_EQ(IfThenStr(true, "a", "b"), "a");
    EXPECT_EQ(IfThenStr(false, "a", "b"), "b");
}

TEST(StrHelpers, CreateScratchFolder)
{
    const QString a = CreateScratchFolder("qbx-test-");
    const QString b = CreateScratchFolder("qbx-test-");
    EXPECT_NE(a, b);
    for (const QString &path : {a, b}) {
        const QFileInfo info(path);
        EXPECT_TRUE(info.isDir());
        // The parent path is compared in absolute form on both sides, so differences in spelling
        // do not matter.
        EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_TRUE(info.fileName().startsWith("qbx-test-"));
        QDir(path).removeRecursively();
    }
    // A prefix cannot lead out of the temporary folder.
    const QString c = CreateScratchFolder("../../evil");
    EXPECT_EQ(QFileInfo(c).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // Removes the folder that the call really created, whatever name it was given.
    QDir(c).removeRecursively();
}
