// Quoting outside text in a message: whole up to the limit, cut with "…"
// past it, never inside a surrogate pair.
#include "utils/KXQuote.h"

#include <gtest/gtest.h>

namespace {

const QString kPair = QStringLiteral("\U0001F600"); // one character, two UTF-16 units
const QString kEllipsis(QChar(u'\u2026'));

QString as(qsizetype n) { return QString(n, u'a'); }

} // namespace

TEST(KXQuote, TextsAroundTheLimitAndAPairAtTheCut)
{
    const qsizetype limit = kQuotedTextLimit;
    const struct
    {
        QString text;
        qsizetype limit;
        QString quoted;
    } cases[] = {
        {QString(), limit, QString()},
        {as(limit - 1), limit, as(limit - 1)},
        {as(limit), limit, as(limit)},
        {as(limit + 1), limit, as(limit) + kEllipsis},
        {as(10 * limit), limit, as(limit) + kEllipsis},
        // A pair that ends exactly at the limit is within it.
        {as(limit - 2) + kPair, limit, as(limit - 2) + kPair},
        // A pair that the limit would cut is left out whole...
        {as(limit - 1) + kPair, limit, as(limit - 1) + kEllipsis},
        {as(limit - 1) + kPair + as(5), limit, as(limit - 1) + kEllipsis},
        // ...and one that ends at the cut is kept.
        {as(limit - 2) + kPair + as(1), limit, as(limit - 2) + kPair + kEllipsis},
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc") + kEllipsis},
        {QStringLiteral("abc"), 3, QStringLiteral("abc")},
        {kPair + QStringLiteral("b"), 1, kEllipsis},
        {QStringLiteral("ab"), 0, kEllipsis},
        {QStringLiteral("ab"), -1, kEllipsis},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.text.size() << ", limit " << c.limit);
        EXPECT_EQ(QuotedHead(c.text, c.limit), c.quoted);
    }
    EXPECT_EQ(QuotedHead(as(limit)), as(limit)) << "the default limit";
    EXPECT_EQ(QuotedHead(as(limit + 1)), as(limit) + kEllipsis);
}
