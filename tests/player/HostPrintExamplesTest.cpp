// Every example problem printed as a student prints it (qbhost, "call
// PrintProblem 0", the PDF file of a machine without a printer), on Letter
// and on A4 at 600 dots per inch: every word of the problem's text and every
// value its controls show is text in the PDF, no word and no ink lies
// outside the margins, and the time line of the NPV example leaves the lines
// after it readable (a golden picture of its page).
#include "common/GoldenImage.h"
#include "player/HostRunner.h"
#include "player/PdfWords.h"
#include "platform/random/Random.h"
#include "platform/settings/RegistryStore.h"
#include "platform/ui/UiService.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXProblemPrintSource.h"
#include "problem/QMXStep.h"
#include "richtext/QMXPrinter.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::runHost;

using testsupport::kPrintBottom;
using testsupport::kPrintFooterBand;
using testsupport::kPrintLeft;
using testsupport::kPrintRight;
using testsupport::kPrintTop;
using testsupport::PdfPage;
using testsupport::PdfWord;
using testsupport::pdfWords;

struct Paper {
    const char *name;
    double width, height; // inches
};

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page pictures at a low resolution, in grey.
QList<QImage> pagePictures(const QString &pdf, const QString &folder, int dpi)
{
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), pdf, prefix});
    QList<QImage> pictures;
    QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name))
        pictures << QImage(dir.filePath(name));
    return pictures;
}

// A word as it must appear: without the punctuation around it.
QString bare(const QString &word)
{
    static const QRegularExpression edges(QStringLiteral("^[^\\w$%]+|[^\\w$%]+$"));
    return QString(word).remove(edges);
}

void addWords(QSet<QString> &words, const QString &text)
{
    for (const QString &w : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (const QString b = bare(w); !b.isEmpty())
            words << b;
}

// What the problem shows when it starts: the steps its controller displays
// first, the controls placed in them (variables among them), and the static
// words of those steps, of the choices of their multiple choices and of their
// time lines' labels.
struct ShownText {
    QSet<QString> words;
    QStringList controls;
};

// The model's own frames (which place the steps' controls, so a step with
// answers waits), taking note of the steps shown.
class StepRecorder : public TQMXRecordingFrameSink
{
public:
    using TQMXRecordingFrameSink::TQMXRecordingFrameSink;
    QStringList steps;
    void AppendContent(TQMXWindow *window, const QString &content, int lineMode, TQMXStep *step) override
    {
        TQMXRecordingFrameSink::AppendContent(window, content, lineMode, step);
        if (step)
            steps << step->Name();
    }
};

// The steps the problem displays when it starts: its controller runs until a
// step waits for the student (the steps after it come with a check).
QStringList stepsShownAtStart(const QString &file)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    TQMXProblem problem;
    StepRecorder recorder(&problem);
    problem.SetFrameSink(&recorder);
    problem.LoadFromFile(file);
    problem.Display();
    const QStringList steps = recorder.steps;
    problem.SetFrameSink(nullptr);
    return steps;
}

ShownText shownText(const QString &file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString xml = QString::fromUtf8(f.readAll());
    const QStringList shown = stepsShownAtStart(file);
    EXPECT_FALSE(shown.isEmpty()) << file.toStdString();

    ShownText out;
    static const QRegularExpression text(QStringLiteral("(?s)<text[^>]*>(.*?)</text>"));
    static const QRegularExpression control(QStringLiteral("data=\"name='([^']+)'\""));
    for (const QString &step : shown) {
        const QString body =
            hostrunner::attr(xml, QStringLiteral("(?s)<step name=\"%1\">(.*?)</step>").arg(QRegularExpression::escape(step)));
        for (auto m = text.globalMatch(body); m.hasNext();)
            addWords(out.words, m.next().captured(1));
        for (auto m = control.globalMatch(body); m.hasNext();) {
            const QString name = m.next().captured(1);
            if (!out.controls.contains(name))
                out.controls << name;
        }
    }
    for (const QString &name : std::as_const(out.controls)) {
        const QString choice =
            hostrunner::attr(xml, QStringLiteral("(?s)<multchoice name=\"%1\"(.*?)</multchoice>").arg(name));
        for (auto m = text.globalMatch(choice); m.hasNext();)
            addWords(out.words, m.next().captured(1));
        const QString timeline =
            hostrunner::attr(xml, QStringLiteral("(?s)<Timeline name=\"%1\"(.*?)</Timeline>").arg(name));
        static const QRegularExpression label(QStringLiteral("label=\"([^\"]+)\""));
        for (auto m = label.globalMatch(timeline); m.hasNext();)
            addWords(out.words, m.next().captured(1));
    }
    for (const char *entity : {"&amp;", "&lt;", "&gt;"})
        out.words.remove(QLatin1String(entity));
    return out;
}

class HostPrintExamples : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    }
    void TearDown() override
    {
        if (m_oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    // Where the printout goes, and on which paper.
    void setPaper(const Paper &paper)
    {
        RegistryStore::setRootFolder(m_dir.filePath(QStringLiteral("quillbrightx")));
        const QString key = QStringLiteral("Software\\Norvanta\\kestrin\\players");
        RegistryStore().writeString(key, QStringLiteral("PrintFile"), pdf());
        RegistryStore().writeString(key, QStringLiteral("PrintPaper"), QLatin1String(paper.name));
        RegistryStore::setRootFolder({});
    }
    QString pdf() const { return m_dir.filePath(QStringLiteral("out/printout.pdf")); }
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
};

TEST_F(HostPrintExamples, EveryExamplePrintsItsTextInsideTheMarginsOnLetterAndA4)
{
    const Paper papers[] = {{"Letter", 8.5, 11.0}, {"A4", 210 / 25.4, 297 / 25.4}};
    const QStringList examples =
        QDir(QStringLiteral(QB_EXAMPLES_DIR "/problems")).entryList({QStringLiteral("*.qmx")}, QDir::Files, QDir::Name);
    ASSERT_GE(examples.size(), 9);
    constexpr int kPictureDpi = 50;
    for (const Paper &paper : papers) {
        setPaper(paper);
        for (const QString &example : examples) {
            SCOPED_TRACE(QStringLiteral("%1 on %2").arg(example, QLatin1String(paper.name)).toStdString());
            const QString file = QStringLiteral(QB_EXAMPLES_DIR "/problems/") + example;
            ShownText shown = shownText(file);
            // The values the problem drew for its variables, as the review
            // data writes them (formatted as the screen shows them).
            QFile::remove(pdf());
            int rc = -1;
            const QList<QJsonObject> lines = runHost({QStringLiteral("--do"), QStringLiteral("get ReviewData"),
                                                      QStringLiteral("--do"), QStringLiteral("call PrintProblem 0"), file},
                                                     &rc);
            ASSERT_EQ(rc, 0) << hostrunner::dump(lines).toStdString();
            const QStringList review = hostrunner::gets(lines, "ReviewData");
            ASSERT_EQ(review.size(), 1);
            int values = 0;
            for (const QString &c : std::as_const(shown.controls)) {
                const QString value =
                    hostrunner::attr(review[0], QStringLiteral("<data value=\"([^\"]+)\" name=\"%1\"").arg(c));
                if (value != QLatin1String("<none>")) {
                    addWords(shown.words, value);
                    ++values;
                }
            }
            if (example != QLatin1String("bond-price-choice.qmx"))
                EXPECT_GT(values, 0) << "no variable shown in the text";
            ASSERT_TRUE(QFile::exists(pdf()));

            const QList<PdfPage> pages = pdfWords(pdf());
            ASSERT_FALSE(pages.isEmpty());
            // Every word is text in the printout.
            QStringList printed;
            for (const PdfPage &page : pages)
                for (const PdfWord &w : page.words)
                    printed << w.text;
            const QString all = printed.join(QLatin1Char(' '));
            for (const QString &word : std::as_const(shown.words)) {
                const bool found = std::any_of(printed.cbegin(), printed.cend(),
                                               [&](const QString &p) { return p.contains(word); });
                EXPECT_TRUE(found) << "missing \"" << word.toStdString() << "\" in: " << all.toStdString();
            }
            // The choices in two columns share the printed line: the second
            // column starts at the middle of the body, not a few words in.
            if (example == QLatin1String("bond-price-choice.qmx")) {
                const double middle = kPrintLeft * 72 + (paper.width - kPrintLeft - kPrintRight) * 72 / 2;
                const auto isNone = [](const PdfWord &w) { return w.text == QLatin1String("None"); };
                const auto none = std::find_if(pages[0].words.cbegin(), pages[0].words.cend(), isNone);
                ASSERT_NE(none, pages[0].words.cend());
                EXPECT_GT(none->box.left(), middle);
                EXPECT_LT(none->box.left(), middle + 72);
            }
            // Every word lies on the sheet inside the margins (the footer below the body).
            for (const PdfPage &page : pages) {
                EXPECT_NEAR(page.size.width(), paper.width * 72, 1);
                EXPECT_NEAR(page.size.height(), paper.height * 72, 1);
                testsupport::expectWordsInsideMargins(page);
            }
            // No ink outside the margins on the page pictures.
            QTemporaryDir pictures;
            const QList<QImage> images = pagePictures(pdf(), pictures.path(), kPictureDpi);
            ASSERT_EQ(images.size(), pages.size());
            for (int i = 0; i < images.size(); ++i) {
                const QImage &img = images[i];
                const QRect inside(QPoint(int(kPrintLeft * kPictureDpi) - 1, int(kPrintTop * kPictureDpi) - 1),
                                   QPoint(img.width() - int(kPrintRight * kPictureDpi),
                                          img.height() - int((kPrintBottom - kPrintFooterBand) * kPictureDpi)));
                int outside = 0;
                QPoint first;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x)
                        if (!inside.contains(x, y) && qGray(img.pixel(x, y)) < 240 && outside++ == 0)
                            first = QPoint(x, y);
                EXPECT_EQ(outside, 0) << "page " << i + 1 << ", first at " << first.x() << "," << first.y();
            }
        }
    }
}

} // namespace

// The NPV example's page, its values drawn from a fixed seed: the time line
// stands in the flow with its axis, and the lines after it are not covered.
TEST(PrintExamples, TimeLineKeepsItsPlaceInTheFlow)
{
    Random seeded(7);
    TQMXProblem problem;
    problem.ExprContext()->RandomOverride = &seeded;
    problem.LoadFromFile(QStringLiteral(QB_EXAMPLES_DIR "/problems/npv.qmx"));
    TQMXProblemPrintSource source(problem);
    TQMXPrinter engine;
    engine.SetProblem(&source);
    TQMXPrintDevice letter;
    letter.PixelsX = letter.PixelsY = 600;
    letter.PhysicalWidth = 5100;
    letter.PhysicalHeight = 6600;
    engine.PreparePages(letter);
    ASSERT_EQ(engine.GetPageCount(), 1);
    QImage page;
    engine.RenderPage(page, 0, 0.75); // 72 pixels per inch
    EXPECT_TRUE(testsupport::matchesGolden(page, QStringLiteral("player"), QStringLiteral("npv-print-letter")));
}
