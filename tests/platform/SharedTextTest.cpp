#include "platform/core/SharedText.h"

#include <gtest/gtest.h>

#include <QList>
#include <thread>
#include <utility>
#include <vector>

// Equal short texts come back as one shared string whichever way they were
// read; texts that differ, long ones and non-ASCII bytes keep their own
// characters exactly.
TEST(SharedText, EqualShortTextsShareOneString)
{
    const QString a = sharedtext::ofUtf8("rate");
    const QString b = sharedtext::of(u"rate");
    const QString c = sharedtext::ofUtf8(QByteArrayView("~rate").sliced(1));
    EXPECT_EQ(a, QStringLiteral("rate"));
    EXPECT_EQ(a.constData(), b.constData());
    EXPECT_EQ(a.constData(), c.constData());

    const struct {
        QByteArray utf8;
        QString text;
    } cases[] = {
        {"Rate", QStringLiteral("Rate")}, // case is kept apart
        {"rate ", QStringLiteral("rate ")},
        {"\"red\"", QStringLiteral("\"red\"")},
        {QByteArray(sharedtext::kMaxLength + 1, 'x'), QString(sharedtext::kMaxLength + 1, u'x')},
        {"caf\xc3\xa9", QString::fromUtf8("caf\xc3\xa9")},
        {"\xe2\x82\xac" "5", QString::fromUtf8("\xe2\x82\xac" "5")},
        {"", QString()},
    };
    for (const auto &t : cases) {
        EXPECT_EQ(sharedtext::ofUtf8(t.utf8), t.text) << t.utf8.constData();
        EXPECT_EQ(sharedtext::of(t.text), t.text) << t.utf8.constData();
    }
    EXPECT_NE(sharedtext::ofUtf8("Rate").constData(), a.constData());
}

// A changed copy leaves the shared one and later look-ups alone; strings
// handed out stay whole after the table has been emptied and filled again,
// and each thread keeps its own table.
TEST(SharedText, StringsOutliveTheTableAndChangesStayLocal)
{
    QString mine = sharedtext::of(u"v1");
    mine[0] = u'w';
    EXPECT_EQ(sharedtext::of(u"v1"), QStringLiteral("v1"));

    QList<QString> kept;
    for (int i = 0; i < 5000; ++i)
        kept.append(sharedtext::ofUtf8(QByteArray("n") + QByteArray::number(i)));
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(kept[i], QStringLiteral("n") + QString::number(i));
        ASSERT_EQ(sharedtext::of(kept[i]), kept[i]);
    }

    QString other;
    std::thread([&other] { other = sharedtext::of(u"v1"); }).join();
    EXPECT_EQ(other, QStringLiteral("v1"));
}

// Different texts whose search starts at one slot stay apart along it: a
// text and a longer one that starts with it, and two of one length, each
// read back as itself whichever was made first and whichever way it is
// read. Each order runs on a thread of its own, so on a table of its own.
TEST(SharedText, TextsOfOneSlotStayApart)
{
    const auto letters = [](int n) {
        QString s;
        do {
            s.prepend(QChar(u'a' + n % 26));
            n /= 26;
        } while (n > 0);
        return s;
    };
    // A text and a longer one beginning with it, then another of its length.
    // (Three letters: a text of the same length then differs in more than
    // its last letter, and plenty of them share its slot.)
    std::vector<std::pair<QString, QString>> pairs;
    for (int i = 26 * 26; i < 26 * 26 * 26 && pairs.empty(); ++i)
        for (int j = 0; j < 700 && pairs.empty(); ++j)
            if (sharedtext::slotOf(letters(i)) == sharedtext::slotOf(letters(i) + letters(j)))
                pairs.emplace_back(letters(i), letters(i) + letters(j));
    ASSERT_EQ(pairs.size(), 1u);
    const QString first = pairs.front().first;
    for (int i = 26 * 26; i < 26 * 26 * 26 && pairs.size() < 2; ++i)
        if (letters(i) != first && sharedtext::slotOf(letters(i)) == sharedtext::slotOf(first))
            pairs.emplace_back(first, letters(i));
    ASSERT_EQ(pairs.size(), 2u);

    for (const auto &[a, b] : pairs) {
        for (const auto &[made, other] : {std::pair(a, b), std::pair(b, a)}) {
            SCOPED_TRACE((made + QStringLiteral(" made before ") + other).toStdString());
            QStringList got;
            std::thread([&, &made = made, &other = other] {
                got << sharedtext::ofUtf8(made.toUtf8()) << sharedtext::ofUtf8(other.toUtf8())
                    << sharedtext::of(other) << sharedtext::of(made) << sharedtext::ofUtf8(made.toUtf8());
            }).join();
            EXPECT_EQ(got, QStringList({made, other, other, made, made}));
        }
    }
}
