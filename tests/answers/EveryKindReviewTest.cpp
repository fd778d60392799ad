// Saved work of every kind of answer, as the player wrote it for a problem
// with one answer of each kind (an essay holding an equation, a drawing of
// two lines among them): read back into the problem, each answer's saved
// state is written again unchanged. The same save seeds the fuzzing of the
// saved-state loaders, so this also keeps that seed reaching every kind.
#include "common/TestSupport.h"

#include "platform/xml/XmlDom.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectKinds.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QDir>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The state of each answer in review data: its <data> element's text by name.
QMap<QString, QString> statesOf(const QByteArray &review)
{
    QMap<QString, QString> states;
    const xml::XmlDocument doc = xml::XmlDocument::parse(review);
    for (const xml::XmlElement &data : doc.documentElement().childElements())
        if (data.hasTag("data"))
            states.insert(data.attribute("name"), data.toString());
    return states;
}

} // namespace

TEST(EveryKindReview, EachAnswersStateIsReadAndWrittenAgain)
{
    const QByteArray saved = testsupport::readFixture(QStringLiteral("fuzz/review_every_kind.xml"));
    const QMap<QString, QString> before = statesOf(saved);
    const QStringList kinds{"q", "r", "t", "s", "S1", "M1", "B1", "AT1", "XC1", "SDG1", "NC1", "ES1"};
    for (const QString &name : kinds)
        EXPECT_TRUE(before.contains(name)) << "the save holds no state of " << name.toStdString();
    EXPECT_TRUE(before.value(QStringLiteral("ES1")).contains(QLatin1String("$EQ")));
    EXPECT_EQ(before.value(QStringLiteral("SDG1")).count(QLatin1String("<object")), 2);

    TQMXProblem problem;
    problem.LoadFromFile(testsupport::fixturePath(QStringLiteral("fuzz/every_kind.qmx")));
    problem.Modes.ReviewMode = true;
    problem.LoadReviewDataFromBytes(saved);
    ASSERT_TRUE(problem.ReviewDataLoaded);
    const QMap<QString, QString> after = statesOf(problem.SaveReviewDataToBytes());
    for (const QString &name : kinds)
        EXPECT_EQ(after.value(name), before.value(name)) << name.toStdString();
}

// The problems the fuzz targets play load without a message: every setting
// of theirs is read as written (the number-line answer tied to its line, the
// essay as the kind reads it), so the fuzzing reaches what the fixture says.
TEST(EveryKindReview, TheFuzzProblemsLoadClean)
{
    for (const char *name : {"fuzz/every_kind.qmx", "fuzz/answer_input.qmx"}) {
        SCOPED_TRACE(name);
        TQMXProblem problem;
        problem.LoadFromFile(testsupport::fixturePath(QString::fromLatin1(name)));
        EXPECT_TRUE(problem.Messages().isEmpty()) << problem.Messages().join('\n').toStdString();
        EXPECT_GT(problem.ObjectManager()->Holder()->Objects().size(), 5);
    }
}

// The saves of one kind each (review_kind_<kind>_*.xml) seed the fuzzing of
// that kind's loader: each names only answers of its own kind in the fuzz
// problem, and each, damaged ones included, loads.
TEST(EveryKindReview, EachKindsOwnSavesNameThatKindAndLoad)
{
    const QMap<QString, TQMXObjectKind> kinds{
        {"var", TQMXObjectKind::Var},           {"field", TQMXObjectKind::Field},
        {"mc", TQMXObjectKind::MultChoice},     {"fillin", TQMXObjectKind::FillIn},
        {"acctable", TQMXObjectKind::AccTable}, {"xycursor", TQMXObjectKind::XYCursor},
        {"drawing", TQMXObjectKind::SDGrapher}, {"nlcursor", TQMXObjectKind::NLCursor},
        {"essay", TQMXObjectKind::Essay},
    };
    const QStringList files =
        QDir(testsupport::fixturePath(QStringLiteral("fuzz"))).entryList({QStringLiteral("review_kind_*.xml")});
    ASSERT_FALSE(files.isEmpty());
    QSet<QString> seen;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString kindWord =
            file.mid(int(qstrlen("review_kind_"))).section(QLatin1Char('_'), 0, 0).section(QLatin1Char('.'), 0, 0);
        ASSERT_TRUE(kinds.contains(kindWord)) << "no kind is named " << kindWord.toStdString();
        seen.insert(kindWord);
        const QByteArray saved = testsupport::readFixture(QStringLiteral("fuzz/") + file);
        TQMXProblem problem;
        problem.LoadFromFile(testsupport::fixturePath(QStringLiteral("fuzz/every_kind.qmx")));
        const QMap<QString, QString> states = statesOf(saved);
        EXPECT_FALSE(states.isEmpty());
        for (const QString &name : states.keys()) {
            const TQMXNamedObject *object = problem.ObjectManager()->FindObject(name);
            ASSERT_NE(object, nullptr) << name.toStdString();
            EXPECT_TRUE(object->ObjectKind() == kinds.value(kindWord))
                << name.toStdString() << " is not of the kind " << kindWord.toStdString();
        }
        problem.Modes.Recording = true;
        EXPECT_NO_THROW(problem.LoadReviewDataFromBytes(saved));
        EXPECT_TRUE(problem.ReviewDataLoaded);
    }
    EXPECT_EQ(seen.size(), kinds.size()) << "a kind has no save of its own";
}
