// The player's default rich-text styles.
#include "player/QMXFactory.h"

#include <gtest/gtest.h>

// Checks the style sheet by position as well as by name, so a style added or moved in the factory
// fails here even if its own values are right.
TEST(Factory, DefaultStylesInOrderWithDerivedSizes)
{
    struct Expect {
        const char *name;
        const char *font;
        int size;
    };
    // The base size is 11. Monospaced is 11 x 0.8 = 8.8, rounded to 9; superscript and subscript
    // are 11 x 0.75 = 8.25, rounded to 8.
    const Expect times[] = {{"Normal", "Times New Roman", 11}, {"Monospaced", "Courier New", 9},
                            {"Superscript", "Times New Roman", 8}, {"Subscript", "Times New Roman", 8},
                            {"Symbol", "Symbol", 10}, {"HintHeader", "Verdana", 8},
                            {"Instructions", "Times New Roman", 11}, {"_Hyperlink", "Times New Roman", 11},
                            {"Bold", "Times New Roman", 11}};
    const auto sheet = PlayerFactory().CreateStyles();
    // Must stop the test on a mismatch, because the loop and the checks after it index into
    // textStyles.
    ASSERT_EQ(sheet->textStyles.size(), std::size(times));
    for (size_t i = 0; i < std::size(times); ++i) {
        SCOPED_TRACE(times[i].name);
        EXPECT_EQ(sheet->textStyles[i].styleName, QLatin1String(times[i].name));
        EXPECT_EQ(sheet->textStyles[i].fontName, QLatin1String(times[i].font));
        EXPECT_EQ(sheet->textStyles[i].size, times[i].size);
    }
    // The numbers from here on are positions in the table above: 2 is Superscript, shifted up, and
    // 3 is Subscript, shifted down.
    EXPECT_EQ(sheet->textStyles[2].vShift, 50);
    EXPECT_EQ(sheet->textStyles[3].vShift, -33);
    EXPECT_EQ(sheet->textStyles[4].charset, rv::SYMBOL_CHARSET);
    EXPECT_TRUE(sheet->textStyles[5].italic);
    EXPECT_TRUE(sheet->textStyles[7].jump);
    EXPECT_EQ(sheet->textStyles[7].color, rv::rgb(0, 0, 128));
    EXPECT_TRUE(sheet->textStyles[8].bold);
    // Also an ASSERT, since the lines below index up to 2.
    ASSERT_EQ(sheet->paraStyles.size(), 3u);
    EXPECT_EQ(sheet->paraStyles[1].alignment, rv::Alignment::Right);
    EXPECT_EQ(sheet->paraStyles[1].spaceAfter, 6);
    EXPECT_EQ(sheet->paraStyles[2].alignment, rv::Alignment::Center);

    // Arial 10: 10 x 0.75 = 7.5 goes to the even 8; 10 x 0.8 = 8.
    const auto arial = TQMXFactory(3).CreateStyles();
    EXPECT_EQ(arial->textStyles[0].fontName, QStringLiteral("Arial"));
    EXPECT_EQ(arial->textStyles[1].size, 8);
    EXPECT_EQ(arial->textStyles[2].size, 8);
}
