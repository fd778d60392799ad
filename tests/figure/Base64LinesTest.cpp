/*
 * Checks Base64 text kept in lines both ways: single lines through EncodeLine and DecodeLine, then
 * a whole byte stream cut into lines, joined with line breaks, split again and decoded to the same
 * bytes.
 */
#include "figure/Base64Lines.h"

#include <gtest/gtest.h>

TEST(FigureBase64, LinesEncodeAndDecode)
{
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {QByteArray("\xff\xfe\x00", 3), "//4A"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EncodeLine(c.bytes.constData(), int(c.bytes.size())), c.text);
        EXPECT_EQ(DecodeLine(c.text), c.bytes) << c.text.toStdString();
    }
    // Foreign characters are skipped; the first "=" ends the line.
    struct Lenient {
        QString text;
        QByteArray bytes;
    } lenient[] = {{"   Zm9v", "foo"}, {"Zm\t9v\n", "foo"}, {"Zg==Zm9v", "f"}, {"Zm9", "fo"}, {"Z", ""}, {"*%$", ""}};
    // A cut-off group yields only its whole bytes: "Zm9" carries 18 bits and gives two bytes,
    // while "Z" carries 6 bits and gives none.
    for (const Lenient &c : lenient)
        EXPECT_EQ(DecodeLine(c.text), c.bytes) << c.text.toStdString();
}

TEST(FigureBase64, StreamsBecomeLinesOf45Bytes)
{
    QByteArray data;
    for (int i = 0; i < 100; ++i)
        data.append(char(i * 7));
    const QStringList lines = EncodeStreamToLines(data);
    ASSERT_EQ(lines.size(), 3);
    // 45 bytes fill 15 groups of 4 characters, so 60; the remaining 10 bytes need 4 groups, so 16,
    // and the last group holds one byte plus "==".
    EXPECT_EQ(lines[0].size(), 60);
    EXPECT_EQ(lines[1].size(), 60);
    EXPECT_EQ(lines[2].size(), 16);
    EXPECT_TRUE(lines[2].endsWith("=="));
    EXPECT_EQ(DecodeLinesToStream(lines), data);
    EXPECT_EQ(DecodeLinesToStream(SplitLines(lines.join("\r\n") + "\r\n")), data);
    EXPECT_EQ(SplitLines("a\rb\nc\r\nd"), QStringList({"a", "b", "c", "d"}));
}
