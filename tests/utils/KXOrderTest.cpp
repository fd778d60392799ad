/*
 * Checks how an order of items is drawn, saved as text and restored. Shuffle deals the free items
 * among the free positions using the caller's Random, ToText writes an order, and RestoreOrder
 * reads one back or draws a new one when the text is unusable. Seeds are fixed, so results repeat
 * from run to run.
 */
#include "platform/random/Random.h"
#include "utils/KXOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using KXOrder::Order;

TEST(KXOrder, FixedItemsKeepTheirPositionAndTheRestIsAPermutation)
{
    Random random(7);
    const std::vector<bool> fixed{false, true, false, false, true};
    std::set<Order> seen;
    for (int run = 0; run < 200; ++run) {
        const Order order = KXOrder::Shuffle(fixed, random);
        // ASSERT stops the test here, since the indexing below relies on five entries.
        ASSERT_TRUE(KXOrder::IsPermutation(order, 5));
        EXPECT_EQ(order[1], 1);
        EXPECT_EQ(order[4], 4);
        seen.insert(order);
    }
    // The three free items are dealt in every one of their 3! orders.
    EXPECT_EQ(seen.size(), 6u);
}

TEST(KXOrder, TheSameSeedGivesTheSameOrder)
{
    Random a(42), b(42);
    // Each call has its own generator. With a shared one the second call would continue the
    // sequence and could give another order.
    EXPECT_EQ(KXOrder::Shuffle(9, a), KXOrder::Shuffle(9, b));
    Random c(1);
    EXPECT_TRUE(KXOrder::Shuffle(0, c).empty());
    // With both items fixed there is nothing to deal, so the order is the identity.
    EXPECT_EQ(KXOrder::Shuffle(std::vector<bool>{true, true}, c), (Order{0, 1}));
}

// A saved order of three items: kept only when it is a permutation;
// anything else is logged once and a new permutation is drawn.
TEST(KXOrder, RestoreKeepsOnlyPermutations)
{
    struct Case {
        // Blanks around the numbers are accepted. Duplicates, missing or extra items, values
        // outside 0 to 2, a trailing comma and hexadecimal are not.
        const char *saved;
        bool kept;
    };
    const Case cases[] = {
        {"2,0,1", true},   {" 1 , 2 , 0 ", true}, {"0,0,1", false},  {"0,1", false},
        {"0,1,7", false},  {"a,b", false},        {"0,1,2,3", false}, {"-1,0,1", false},
        {"0,1,", false},   {"0x1,0,2", false},    {"2;0;1", false},   {"99999999999,0,1", false},
    };
    const std::vector<bool> fixed(3, false);
    for (const Case &c : cases) {
        // A fresh generator for each case keeps the draws independent of the table's order.
        Random random(3);
        QStringList warnings;
        const Order order = KXOrder::RestoreOrder(QString::fromLatin1(c.saved), fixed, random,
                                                  [&](const QString &line) { warnings << line; }, QStringLiteral("M1"));
        SCOPED_TRACE(c.saved);
        EXPECT_TRUE(KXOrder::IsPermutation(order, 3));
        if (c.kept) {
            EXPECT_TRUE(warnings.isEmpty());
            // ToText writes no blanks, so they are removed from the saved text before comparing.
            EXPECT_EQ(KXOrder::ToText(order), QString::fromLatin1(c.saved).remove(QLatin1Char(' ')));
        } else {
            // Must hold before warnings[0] is read.
            ASSERT_EQ(warnings.size(), 1);
            EXPECT_TRUE(warnings[0].startsWith(QLatin1String("[Warning] "))) << warnings[0].toStdString();
            EXPECT_TRUE(warnings[0].contains(QLatin1String("<M1>")));
        }
    }
}

// A null text means nothing was saved, which is normal and so not worth a warning, unlike a
// damaged text.
TEST(KXOrder, NothingSavedDrawsWithoutAWarning)
{
    Random random(5);
    int warnings = 0;
    const Order order = KXOrder::RestoreOrder(QString(), std::vector<bool>(4, false), random,
                                              [&](const QString &) { ++warnings; });
    EXPECT_TRUE(KXOrder::IsPermutation(order, 4));
    EXPECT_EQ(warnings, 0);
    // A long hostile text is refused without being split.
    EXPECT_FALSE(KXOrder::Parse(QString(100000, QLatin1Char('1')), 3));
}
