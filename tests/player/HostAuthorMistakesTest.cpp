// An author checking a problem through the host program: each common
// mistake, one small document apiece, is named in the load messages or in
// the problem's log the first time it matters, instead of reaching the
// student as a silent wrong grade, "!ERROR" or an empty page.
#include "HostRunner.h"

#include <QJsonArray>
#include <QProcess>

#include <memory>
#include <vector>

namespace {

using namespace hostrunner;

struct Mistake {
    const char *fixture; // under tests/fixtures/authoring
    const char *message; // one whole line of the load messages or the log
};

const Mistake kMistakes[] = {
    {"unknown-rule", "[Warning] Field <f>: unknown rule \"numerik\"; the rule \"anyform\" is used."},
    {"misspelt-attribute", "[Warning] Field <f>: unknown attribute \"rul\" is ignored."},
    {"tolerance-not-number",
     "[Warning] Field <f>: the tolerance \"one cent\" is not a number; no tolerance is used."},
    {"solution-missing-variable",
     "[Warning] Field <f>: the solution \"~future\" names <future>, which is not an object of the problem."},
    {"figure-missing-variable",
     "[Warning] Figure fig: the text \"~facee\" names <facee>, which is not a variable of the problem."},
    {"fillin-correct-out-of-choices",
     "[Warning] Fill-in <f>: correct=\"5\" is not one of its 2 choices (0 to 1); the first choice is graded correct."},
    {"fillin-no-choices", "[Warning] Fill-in <f> has no choices; it shows an empty box and is graded correct."},
    {"control-missing-object",
     "[Warning] A control in the text names <nosuch>, which is not an object of the problem; nothing is shown."},
    {"point-missing-graph", "[Warning] Point answer <f>: graph=\"market\" names no graph of the problem; the answer "
                            "cannot be shown or given."},
    {"collection-contains-itself", "[Warning] Collection <Hint1> contains itself; the student would see \"!ERROR\"."},
};

// Every line the author reads: the load messages and the problem's log.
QStringList authorLines(const QByteArray &output)
{
    QStringList lines;
    for (const QByteArray &line : output.split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        lines << o.value(QStringLiteral("problemMessages")).toVariant().toStringList();
        if (o.value(QStringLiteral("problemLog")).isString())
            lines << o.value(QStringLiteral("problemLog")).toString();
    }
    return lines;
}

TEST(HostAuthorMistakes, EachMistakeIsNamedToTheAuthor)
{
    QTemporaryDir dir;
    // The documents load side by side: each is a host of its own. The
    // student answers and checks, so that what is found at first use shows.
    std::vector<std::unique_ptr<QProcess>> hosts;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const Mistake &m : kMistakes) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(QB_QBHOST_PROGRAM),
                 {QStringLiteral("--do"), QStringLiteral("focus f"), QStringLiteral("--do"), QStringLiteral("type 1000"),
                  QStringLiteral("--do"), QStringLiteral("click btnCheckAnswer"), QStringLiteral("--screenshot"),
                  dir.filePath(QLatin1String(m.fixture) + QStringLiteral(".png")),
                  QStringLiteral(QB_FIXTURES_DIR "/authoring/") + QLatin1String(m.fixture) + QStringLiteral(".qmx")});
        hosts.push_back(std::move(p));
    }
    for (size_t i = 0; i < hosts.size(); ++i) {
        SCOPED_TRACE(kMistakes[i].fixture);
        ASSERT_TRUE(hosts[i]->waitForFinished(180000));
        const QStringList lines = authorLines(hosts[i]->readAllStandardOutput());
        EXPECT_TRUE(lines.contains(QLatin1String(kMistakes[i].message))) << lines.join(u'\n').toStdString();
    }
}

} // namespace
