// Every example problem printed as a student prints it (qbhost, "call
// PrintProblem 0", the PDF file of a machine without a printer), on Letter
// and on A4 at 600 dots per inch: every word of the problem's text, every
// value its controls show and every word its graphs, charts, number lines
// and figures show is text in the PDF, no word and no ink lies outside the
// margins, and the time line of the NPV example leaves the lines after it
// readable (a golden picture of its page). Graphs print as drawings: the
// supply-shift page at 300 dots per inch keeps sharp lines (a golden), and
// its PDF holds no picture.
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
    EXPECT_TRUE(p.waitForFinished(hostrunner::kHostLimitMs)) << program.toStdString();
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

// The words the drawings of the examples show on screen (graph titles,
// axis titles, tick numbers, legend entries and labels), and the choices an
// empty drop-down fill-in prints for the reader to circle; "~name" stands
// for the value the problem drew for the variable.
struct DrawnWords {
    const char *example;
    const char *words;
};
const DrawnWords kDrawnWords[] = {
    {"accounting-equation.qmx", "Non-current assets Expenses Revenue Liabilities Owner's equity"},
    {"bond-diagram.qmx", "0 1 2 3 4 5 years $~coupon P"},
    {"elasticity-number-line.qmx", "-5 -4 -3 -2 -1 0 -10 10"},
    {"equilibrium-point.qmx", "Market for widgets Quantity (thousands) Price ($) 0 10 20 30 40 50 60 70 80 100 120 140 "
                              "160 180 200 D S"},
    {"household-budget-charts.qmx", "Where the monthly take-home pay goes Rent Food Transport Savings Other "
                                    "Monthly spending by category Dollars a month 0 200 400 600 800 1000 1200 1400 "
                                    "1600 1800"},
    {"macro-data-grapher.qmx", "Macroeconomic data Year Percent 2012 2014 2016 2018 2020 -4 -2 0 2 4 6 8 10"},
    {"supply-demand.qmx", "Market for widgets Quantity (thousands) Price ($) 0 20 40 60 80 120 160 200 D S E CS PS Q* "
                          "P*"},
    {"supply-shift.qmx", "Market for widgets Quantity (thousands) Price ($) 0 20 40 60 80 120 160 200 D S1"},
    {"tea-price-slider.qmx", "Market for coffee Quantity (thousand cups) Price of coffee 0 4 8 12 16 20 24 28 32 $2 "
                             "$4 $6 $8 $10 $12 $14 $16 E"},
};

// Adds the drawn words of an example, its variables' values read from the
// review data.
void addDrawnWords(QSet<QString> &words, const QString &example, const QString &review)
{
    static const QRegularExpression variable(QStringLiteral("~(\\w+)"));
    for (const DrawnWords &d : kDrawnWords) {
        if (example != QLatin1String(d.example))
            continue;
        QString text = QString::fromUtf8(d.words);
        for (auto m = variable.globalMatch(text); m.hasNext();) {
            const QString name = m.next().captured(1);
            const QString value = hostrunner::attr(review, QStringLiteral("<data value=\"([^\"]+)\" name=\"%1\"").arg(name));
            EXPECT_FALSE(value.isEmpty()) << name.toStdString();
            text.replace(QLatin1Char('~') + name, value);
        }
        addWords(words, text);
    }
}

class HostPrintExamples : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
        // The printouts start from an empty data folder: results other
        // tests left undelivered there are no part of what is printed.
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    }
    void TearDown() override
    {
        restore("XDG_CONFIG_HOME", m_oldConfig);
        restore("XDG_DATA_HOME", m_oldData);
    }
    static void restore(const char *name, const QByteArray &old)
    {
        if (old.isNull())
            qunsetenv(name);
        else
            qputenv(name, old);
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
    QByteArray m_oldData;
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
            QByteArray errors;
            const QList<QJsonObject> lines = runHost({QStringLiteral("--do"), QStringLiteral("get ReviewData"),
                                                      QStringLiteral("--do"), QStringLiteral("call PrintProblem 0"), file},
                                                     &rc, hostrunner::kHostLimitMs, &errors);
            ASSERT_EQ(rc, 0) << hostrunner::dump(lines).toStdString() << errors.toStdString();
            const QStringList review = hostrunner::gets(lines, "ReviewData");
            ASSERT_EQ(review.size(), 1);
            addDrawnWords(shown.words, example, review[0]);
            int values = 0;
            for (const QString &c : std::as_const(shown.controls)) {
                const QString value =
                    hostrunner::attr(review[0], QStringLiteral("<data value=\"([^\"]+)\" name=\"%1\"").arg(c));
                if (value != QLatin1String("<none>")) {
                    addWords(shown.words, value);
                    ++values;
                }
            }
            if (example != QLatin1String("bond-price-choice.qmx")) {
                EXPECT_GT(values, 0) << "no variable shown in the text";
            }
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

TEST_F(HostPrintExamples, SupplyShiftGraphIsADrawingNotAPicture)
{
    setPaper({"Letter", 8.5, 11.0});
    int rc = -1;
    const QString file = QStringLiteral(QB_EXAMPLES_DIR "/problems/supply-shift.qmx");
    const QList<QJsonObject> lines = runHost({QStringLiteral("--do"), QStringLiteral("call PrintProblem 0"), file}, &rc);
    ASSERT_EQ(rc, 0) << hostrunner::dump(lines).toStdString();
    ASSERT_TRUE(QFile::exists(pdf()));
    // pdfimages lists a two-line header, then one line a picture.
    const QStringList list =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf()}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(list.size(), 2) << list.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(list.size(), 2) << list.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// The first page of an example laid out for Letter at 600 dots per inch,
// its values drawn from a fixed seed, rendered at `scale` (pixels per inch
// over 96); null when the example makes no page or more than `maxPages`.
static QImage firstPrintedPage(const char *example, double scale, int maxPages)
{
    Random seeded(7);
    TQMXProblem problem;
    problem.ExprContext()->RandomOverride = &seeded;
    problem.LoadFromFile(QStringLiteral(QB_EXAMPLES_DIR "/problems/") + QLatin1String(example));
    TQMXProblemPrintSource source(problem);
    TQMXPrinter engine;
    engine.SetProblem(&source);
    TQMXPrintDevice letter;
    letter.PixelsX = letter.PixelsY = 600;
    letter.PhysicalWidth = 5100;
    letter.PhysicalHeight = 6600;
    engine.PreparePages(letter);
    QImage page;
    if (engine.GetPageCount() >= 1 && engine.GetPageCount() <= maxPages)
        engine.RenderPage(page, 0, scale);
    return page;
}

// The supply-shift page at 300 dots per inch: the graph's lines, symbols
// and words are drawn at the page's resolution, not a picture enlarged.
TEST(PrintExamples, SupplyShiftGraphIsSharpAt300Dpi)
{
    const QImage page = firstPrintedPage("supply-shift.qmx", 300.0 / 96, 1);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(testsupport::matchesGolden(page.convertToFormat(QImage::Format_Grayscale8), QStringLiteral("player"),
                                           QStringLiteral("supply-shift-print-300dpi")));
}

// The NPV example's page: the time line stands in the flow with its axis,
// and the lines after it are not covered.
TEST(PrintExamples, TimeLineKeepsItsPlaceInTheFlow)
{
    const QImage page = firstPrintedPage("npv.qmx", 0.75, 1); // 72 pixels per inch
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(testsupport::matchesGolden(page, QStringLiteral("player"), QStringLiteral("npv-print-letter")));
}
