// Drop-down fill-ins from the host program: the accounting equation with
// two blanks ("Assets = [B1] + [B2]") is answered with keys and the wheel,
// its review data keeps each choice and each shuffled order and gives them
// back on the next visit, and a box with four choices allows three tries.
#include "servers/StandInServer.h"
#include "player/HostRunner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::attr;
using hostrunner::dump;
using hostrunner::gets;
using hostrunner::rootAttr;

// "value" and "order" of the fill-in's data element.
QString dataAttr(const QString &xml, const char *object, const char *name)
{
    const QString element = attr(xml, QStringLiteral("(<data [^>]*name=\"%1\"[^>]*>)").arg(QLatin1String(object)));
    return attr(element, QStringLiteral(" %1=\"([^\"]*)\"").arg(QLatin1String(name)));
}
QStringList orderOf(const QString &xml, const char *object) { return dataAttr(xml, object, "order").split(u','); }

class HostFillIn : public hostrunner::CoursePageTest
{
protected:
    HostFillIn() : CoursePageTest(QStringLiteral(QB_FIXTURES_DIR "/../..")) { acceptSubmits(); }

    QList<QJsonObject> play(const QString &source, const QStringList &script)
    {
        return playFrom(QStringLiteral("/files/") + source, script);
    }
};

TEST_F(HostFillIn, KeysAndWheelChooseAndTheReviewDataComesBack)
{
    const QString example = QStringLiteral("examples/problems/accounting-equation.qmx");
    serveSaved(QString());
    // B1: Down (row 1), wheel towards (row 2), away (row 1), Down (row 2).
    // B2: Alt+Down opens on the blank row, Down, Enter takes row 1.
    const auto first = play(example, {QStringLiteral("focus B1"), QStringLiteral("key Down"), QStringLiteral("wheel B1 -120"),
                                      QStringLiteral("wheel B1 120"), QStringLiteral("key Down"), QStringLiteral("focus B2"),
                                      QStringLiteral("key Alt+Down"), QStringLiteral("key Down"), QStringLiteral("key Enter"),
                                      QStringLiteral("get ReviewData")});
    const QStringList saved = gets(first, "ReviewData");
    ASSERT_EQ(saved.size(), 1) << dump(first).toStdString();
    const QStringList order1 = orderOf(saved[0], "B1"), order2 = orderOf(saved[0], "B2");
    ASSERT_EQ(order1.size(), 4) << saved[0].toStdString();
    ASSERT_EQ(order2.size(), 5) << saved[0].toStdString();
    EXPECT_EQ(dataAttr(saved[0], "B1", "value"), order1[1]);
    EXPECT_EQ(dataAttr(saved[0], "B2", "value"), order2[0]);
    // The shuffled choices may happen to be right, which completes the
    // problem: either way the answer was checked once.
    EXPECT_EQ(rootAttr(saved[0], "attempted"), QStringLiteral("1")) << "Enter with both answered checks";

    // The next visit shows the same orders and choices.
    serveSaved(saved[0]);
    const auto second = play(example, {QStringLiteral("get ReviewData")});
    const QStringList back = gets(second, "ReviewData");
    ASSERT_EQ(back.size(), 1) << dump(second).toStdString();
    for (const char *name : {"B1", "B2"})
        for (const char *field : {"value", "order"})
            EXPECT_EQ(dataAttr(back[0], name, field), dataAttr(saved[0], name, field)) << name << " " << field;
}

TEST_F(HostFillIn, FourChoicesGiveThreeTries)
{
    const QString fixture = QStringLiteral("tests/fixtures/answers/accounting_equation.qmx");
    serveSaved(QString());
    // B1 "Non-current assets" is wrong, B2 "Owner's equity" right; each
    // Enter checks, the next Enter closes the feedback.
    QStringList script{QStringLiteral("focus B1"), QStringLiteral("key Down"), QStringLiteral("key Down"),
                       QStringLiteral("key Down"), QStringLiteral("focus B2")};
    for (int i = 0; i < 5; ++i)
        script << QStringLiteral("key Down");
    for (int attempt = 0; attempt < 3; ++attempt)
        script << QStringLiteral("focus B2") << QStringLiteral("key Enter") << QStringLiteral("get ReviewData")
               << QStringLiteral("key Enter");
    const auto lines = play(fixture, script);
    const QStringList data = gets(lines, "ReviewData");
    ASSERT_EQ(data.size(), 3) << dump(lines).toStdString();
    EXPECT_EQ(rootAttr(data[0], "tries"), QStringLiteral("1"));
    EXPECT_EQ(rootAttr(data[1], "tries"), QStringLiteral("2"));
    EXPECT_EQ(rootAttr(data[1], "state"), QStringLiteral("waitinginput"));
    EXPECT_EQ(rootAttr(data[2], "state"), QStringLiteral("complete")) << "the third try was the last";
    EXPECT_EQ(dataAttr(data[2], "B1", "value"), QStringLiteral("2"));
    EXPECT_EQ(dataAttr(data[2], "B2", "value"), QStringLiteral("4"));
}

// A typed letter picks the first choice that starts with it, closed or
// open, as the accounting table's lists do; the same letter again goes on
// to the next such choice, and a letter no choice starts with changes nothing.
TEST_F(HostFillIn, ATypedLetterPicksTheChoiceStartingWithIt)
{
    const QString example = QStringLiteral("examples/problems/accounting-equation.qmx");
    serveSaved(QString());
    const auto lines = play(example, {QStringLiteral("focus B1"), QStringLiteral("type n"), QStringLiteral("get ReviewData"),
                                      QStringLiteral("type E"), QStringLiteral("get ReviewData"), QStringLiteral("type z"),
                                      QStringLiteral("get ReviewData"), QStringLiteral("key Alt+Down"),
                                      QStringLiteral("type l"), QStringLiteral("key Enter"), QStringLiteral("get ReviewData"),
                                      QStringLiteral("focus B2"), QStringLiteral("type o"), QStringLiteral("get ReviewData")});
    const QStringList saved = gets(lines, "ReviewData");
    ASSERT_EQ(saved.size(), 5) << dump(lines).toStdString();
    // Choices in the content's order: 0 Liabilities, 1 Revenue, 2 Non-current
    // assets, 3 Expenses; B2 copies them and adds 4 Owner's equity.
    const QStringList expected{"2", "3", "3", "0"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(dataAttr(saved[i], "B1", "value"), expected[i]) << i << " " << saved[i].toStdString();
    EXPECT_EQ(dataAttr(saved[4], "B2", "value"), QStringLiteral("4")) << saved[4].toStdString();
}

} // namespace
