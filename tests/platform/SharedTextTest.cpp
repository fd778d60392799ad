#include "platform/core/SharedText.h"

#include <gtest/gtest.h>

#include <QList>
#include <thread>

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
