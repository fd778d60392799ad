/*
 * Checks that equal seeds repeat a sequence, that values stay in [0, 1), and that integer draws
 * cover their range.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

TEST(Random, SameSeedSameSequenceInUnitInterval)
{
    Random a(42), b(42);
    double lo = 1, hi = 0;
    for (int i = 0; i < 10000; ++i) {
        const double x = a.next();
        ASSERT_EQ(x, b.next());
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_LT(lo, 0.01);
    EXPECT_GT(hi, 0.99);
    a.seed(7);
    b.seed(8);
    EXPECT_NE(a.next(), b.next());
}

TEST(Random, NextIntCoversRangeAndHandlesEmpty)
{
    Random r(1);
    int seen[5] = {};
    for (int i = 0; i < 1000; ++i)
        ++seen[r.nextInt(5)];
    // An even spread gives about 200 per value, so 100 leaves wide room; the fixed seed keeps the
    // counts repeatable.
    for (int n : seen)
        EXPECT_GT(n, 100);
    EXPECT_EQ(r.nextInt(0), 0);
    EXPECT_EQ(r.nextInt(-3), 0);
}
