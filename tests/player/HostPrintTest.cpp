// Printing through qbhost: without a printer PrintProblem writes the PDF
// file named by the "PrintFile" setting; its text is read back with pdftotext.
#include "player/HostRunner.h"
#include "player/PdfWords.h"
#include "player/PrintFileSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using hostrunner::runHost;

// A problem of one window whose text is the given number of lines.
QString writeProblem(const QDir &dir, const QString &name, int lines)
{
    QString text;
    for (int i = 1; i <= lines; ++i)
        text += QStringLiteral("<text>Line %1 of the problem text.</text>").arg(i);
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\"?><qmx version=\"4.1\"><meta name=\"ProblemType\" value=\"exercise\"/>"
        "<objects><var name=\"rate\" type=\"int\"><constraint><incl><expr>7</expr></incl></constraint></var></objects>"
        "<windows><window name=\"main\"><step name=\"Question\"><rvxml><document>%1"
        "<text>The rate is </text><control br=\"0\" data=\"name='rate'\"/><text br=\"0\">%.</text>"
        "</document></rvxml></step></window></windows>"
        "<layout type=\"full\"><frame window=\"main\"/></layout><controller><display step=\"Question\"/></controller></qmx>")
                            .arg(text);
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
    return path;
}

class HostPrint : public ::testing::Test
{
protected:
    QString pdf() const { return m_print.pdf(); }
    QString pdfText(const QString &) const { return m_print.pdfText(); }
    // Prints the problem afresh and reads back the words of its pages.
    QList<testsupport::PdfPage> printedPages(const QString &problem)
    {
        QFile::remove(pdf());
        int rc = -1;
        runHost({QStringLiteral("--do"), QStringLiteral("call PrintProblem 0"), problem}, &rc);
        EXPECT_EQ(rc, 0);
        return testsupport::pdfWords(pdf());
    }
    testsupport::PrintFileSetting m_print;
    const QTemporaryDir &m_dir = m_print.dir();
};

TEST_F(HostPrint, OnePageHasNoFooterTwoPagesAreNumbered)
{
    struct Case {
        int lines;
        QStringList present, absent;
    };
    const std::vector<Case> cases = {
        {3, {QStringLiteral("Line 3 of the problem text."), QStringLiteral("The rate is")},
         {QStringLiteral("Page 1 of")}},
        {70, {QStringLiteral("Page 1 of 2"), QStringLiteral("Page 2 of 2"), QStringLiteral("Line 70 of the problem text.")},
         {QStringLiteral("Page 3")}},
    };
    for (const Case &c : cases) {
        QFile::remove(pdf());
        const QString problem = writeProblem(QDir(m_dir.path()), QStringLiteral("p.qmx"), c.lines);
        int rc = -1;
        runHost({QStringLiteral("--do"), QStringLiteral("call PrintProblem 0"), problem}, &rc);
        EXPECT_EQ(rc, 0);
        ASSERT_TRUE(QFile::exists(pdf())) << c.lines;
        const QString text = pdfText(pdf());
        for (const QString &s : c.present)
            EXPECT_TRUE(text.contains(s)) << c.lines << " lines: " << s.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(text.contains(s)) << c.lines << " lines: " << s.toStdString();
    }
}

TEST_F(HostPrint, ItemTextLabelsTheProblemAndPreviewShowsTheForm)
{
    const QString problem = writeProblem(QDir(m_dir.path()), QStringLiteral("p.qmx"), 2);
    const auto lines = runHost({QStringLiteral("--do"), QStringLiteral("call PrintProblem ItemText=12b."),
                                QStringLiteral("--do"), QStringLiteral("call PrintProblem preview"), problem});
    EXPECT_TRUE(pdfText(pdf()).contains(QStringLiteral("12b.")));
    bool preview = false;
    for (const QJsonObject &o : lines)
        preview = preview || o.value(QStringLiteral("modalForm")).toString() == QLatin1String("TfrmPrintPreview");
    EXPECT_TRUE(preview);
}

// A variable's value in the problem text prints at the size and on the
// baseline of the words around it, whatever the text's size in points
// (10 points is a fractional number of screen pixels).
TEST_F(HostPrint, VariableValuePrintsAtTheSizeAndBaselineOfItsText)
{
    for (int points : {10, 11, 12}) {
        SCOPED_TRACE(points);
        QFile::remove(pdf());
        const QString xml = QStringLiteral(
            "<?xml version=\"1.0\"?><qmx version=\"4.1\"><meta name=\"ProblemType\" value=\"exercise\"/>"
            "<objects><var name=\"rate\" type=\"int\"><constraint><incl><expr>7</expr></incl></constraint></var></objects>"
            "<windows><window name=\"main\"><step name=\"Question\"><rvxml>"
            "<style><font fontname=\"Times New Roman\" size=\"%1\"/><para/></style><document>"
            "<text>The rate is </text><control br=\"0\" data=\"name='rate'\"/><text br=\"0\"> per cent.</text>"
            "</document></rvxml></step></window></windows>"
            "<layout type=\"full\"><frame window=\"main\"/></layout><controller><display step=\"Question\"/></controller></qmx>")
                                .arg(points);
        const QString problem = m_dir.filePath(QStringLiteral("value.qmx"));
        QFile f(problem);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml.toUtf8());
        f.close();
        runHost({QStringLiteral("--do"), QStringLiteral("call PrintProblem 0"), problem});
        const QList<testsupport::PdfPage> pages = testsupport::pdfWords(pdf());
        ASSERT_FALSE(pages.isEmpty());
        QRectF word, value;
        for (const testsupport::PdfWord &w : pages[0].words) {
            if (w.text == QLatin1String("rate"))
                word = w.box;
            else if (w.text == QLatin1String("7"))
                value = w.box;
        }
        ASSERT_FALSE(word.isEmpty());
        ASSERT_FALSE(value.isEmpty()) << pages[0].text().toStdString();
        EXPECT_NEAR(value.height(), word.height(), 0.05) << "the value's font size";
        EXPECT_NEAR(value.bottom(), word.bottom(), 0.05) << "the value's baseline";
    }
}

// A student's essay longer than a page goes on over the pages from the page
// of its question, cut between its lines: every sentence prints, none is
// lost at the foot of a page.
TEST_F(HostPrint, LongEssayGoesOnOverThePagesWithEveryLineWhole)
{
    const int sentences = 150;
    QString essay;
    for (int i = 0; i < sentences; ++i)
        essay += QStringLiteral("Sentence %1 of the essay ends here. ").arg(i);
    int rc = -1;
    // Pasted in one edit: the printing is what is tested, not the typing.
    runHost({QStringLiteral("--do"), QStringLiteral("focus ES1"), QStringLiteral("--do"),
             QStringLiteral("paste ") + essay.trimmed(), QStringLiteral("--do"), QStringLiteral("call PrintProblem 0"),
             QStringLiteral(QB_EXAMPLES_DIR "/problems/npv-irr-essay.qmx")},
            &rc);
    EXPECT_EQ(rc, 0);
    const QStringList pages = pdfText(pdf()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Sentence 0 of"))) << "the essay starts under its question";
    // The page footers taken out, the essay reads on across the pages.
    QString text = pages.join(QLatin1Char(' '));
    text.remove(QRegularExpression(QStringLiteral("Page \\d+ of \\d+")));
    text = text.simplified();
    for (int i = 0; i < sentences; ++i) {
        const QString sentence = QStringLiteral("Sentence %1 of the essay ends here.").arg(i);
        EXPECT_GE(text.count(sentence), 1) << sentence.toStdString();
    }
}

// The printed essay of tests/fixtures/player/essay.qmx holding "Short line"
// and then the given line, rendered at 600 dpi: the top half of the page, and
// where the essay's frame is.
struct PrintedEssay {
    QImage page;
    int right = -1, top = -1, bottom = -1; // the frame's right line and its ends
    // The frame's colour (blue or grey) prints as a middle grey; the bar's
    // greys are lighter, the text darker.
    bool frame(int x, int y) const
    {
        const int g = page.pixelColor(x, y).value();
        return g >= 60 && g <= 140;
    }
    bool white(int x, int y) const { return page.pixelColor(x, y).value() > 250; }
};

PrintedEssay printEssay(const QString &line, const QString &pdf, const QString &prefix)
{
    int rc = -1;
    runHost({QStringLiteral("--do"), QStringLiteral("focus ES1"), QStringLiteral("--do"),
             QStringLiteral("paste Short line"), QStringLiteral("--do"), QStringLiteral("key Enter"),
             QStringLiteral("--do"), QStringLiteral("paste ") + line, QStringLiteral("--do"),
             QStringLiteral("call PrintProblem 0"), QStringLiteral(QB_FIXTURES_DIR "/player/essay.qmx")},
            &rc);
    EXPECT_EQ(rc, 0);
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                                              QStringLiteral("-H"), QStringLiteral("3000"), QStringLiteral("-singlefile"),
                                              pdf, prefix});
    EXPECT_TRUE(render.waitForFinished(hostrunner::kHostLimitMs));
    PrintedEssay e;
    e.page = QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
    if (e.page.isNull())
        return e;
    // The frame's right edge: the column where rows end in frame colour most.
    QMap<int, int> rightEdges;
    for (int y = 0; y < e.page.height(); ++y) {
        int x = e.page.width() - 1;
        while (x > 0 && e.white(x, y))
            --x;
        if (x > 0 && e.frame(x, y))
            ++rightEdges[x];
    }
    if (rightEdges.isEmpty())
        return e;
    e.right = rightEdges.firstKey();
    for (auto it = rightEdges.begin(); it != rightEdges.end(); ++it)
        if (it.value() > rightEdges[e.right])
            e.right = it.key();
    e.top = 0;
    e.bottom = e.page.height() - 1;
    while (e.top < e.bottom && !e.frame(e.right, e.top))
        ++e.top;
    while (e.bottom > e.top && !e.frame(e.right, e.bottom))
        --e.bottom;
    return e;
}

// The frame of a printed essay whose long line gives it a horizontal scroll
// bar shows whole: on the page (600 dpi) its right line is as wide beside the
// bar as above it, and its bottom line as wide under the bar as the top line.
TEST_F(HostPrint, EssayFrameShowsWholeBesideItsScrollBar)
{
    const PrintedEssay essay = printEssay(QString(160, QLatin1Char('a')), pdf(), m_dir.filePath(QStringLiteral("essay")));
    ASSERT_FALSE(essay.page.isNull());
    const int right = essay.right, top = essay.top, bottom = essay.bottom;
    const auto frame = [&essay](int x, int y) { return essay.frame(x, y); };
    ASSERT_GT(bottom - top, 100) << "the essay's frame";
    // Widths of the right line along the lower half of its rows, under the
    // text (whose letters reach the line), above and beside the bar, the
    // corner left out; and of the top and bottom lines along the columns
    // near the right, where the bar's arrow is.
    QList<int> sides, ends;
    for (int y = (top + bottom) / 2; y < bottom - 20; ++y) {
        int w = 0;
        while (frame(right - w, y))
            ++w;
        sides << w;
    }
    for (int x = right - 150; x < right - 20; ++x) {
        int t = 0, b = 0;
        while (frame(x, top + t))
            ++t;
        while (frame(x, bottom - b))
            ++b;
        ends << t << b;
    }
    const auto [sideMin, sideMax] = std::minmax_element(sides.begin(), sides.end());
    const auto [endMin, endMax] = std::minmax_element(ends.begin(), ends.end());
    EXPECT_EQ(*sideMin, *sideMax) << "the right line's width beside the bar and above it";
    EXPECT_GE(*sideMin, 6) << "a screen pixel is 6.25 page pixels";
    EXPECT_LE(*endMax - *endMin, 1) << "the top and bottom lines' widths";
    EXPECT_GE(*endMin, 6);
}

// A word wider than the essay's box is cut at the frame on paper as on
// screen: no ink of it lies right of the frame's right line.
TEST_F(HostPrint, EssayWordWiderThanTheBoxEndsAtTheFrame)
{
    const PrintedEssay essay = printEssay(QString(180, QLatin1Char('W')), pdf(), m_dir.filePath(QStringLiteral("word")));
    ASSERT_FALSE(essay.page.isNull());
    ASSERT_GT(essay.bottom - essay.top, 100) << "the essay's frame";
    int inked = 0;
    for (int y = essay.top; y <= essay.bottom; ++y)
        for (int x = essay.right + 1; x < essay.page.width(); ++x)
            inked += !essay.white(x, y);
    EXPECT_EQ(inked, 0) << "page pixels inked right of the frame's line at x = " << essay.right;
}

// The paper setting as a user writes it into user.ini by hand, spelt as the
// README spells it or otherwise, chooses the sheet of the printout.
TEST_F(HostPrint, PaperSettingWrittenByHandInAnySpellingChoosesTheSheet)
{
    const QString problem = writeProblem(QDir(m_dir.path()), QStringLiteral("p.qmx"), 2);
    const QString ini = m_dir.filePath(QStringLiteral("quillbrightx/user.ini"));
    QFile settings(ini);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll(); // the print file, as the store writes it
    settings.close();
    const struct
    {
        const char *lines;
        double width, height; // points
    } cases[] = {
        {"[Software]\nNorvanta\\kestrin\\players\\PrintPaper=A4\n", 595.3, 841.9},
        {"[SOFTWARE]\nNORVANTA\\KESTRIN\\PLAYERS\\PRINTPAPER=a4\n", 595.3, 841.9},
        {"[Software]\nNorvanta\\kestrin\\players\\PrintPaper=Letter\n", 612, 792},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(written + "\n" + c.lines);
        settings.close();
        const QList<testsupport::PdfPage> pages = printedPages(problem);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_NEAR(pages[0].size.width(), c.width, 1);
        EXPECT_NEAR(pages[0].size.height(), c.height, 1);
    }
}

// Chooses the sheet of the next printouts: the "PrintPaper" setting in the
// settings file ini.
void setPrintPaper(const QString &ini, const char *paper)
{
    RegistryStore::setRootFolder(QFileInfo(ini).absolutePath());
    RegistryStore().writeString(QStringLiteral("Software\\Norvanta\\kestrin\\players"), QStringLiteral("PrintPaper"),
                                QLatin1String(paper));
    RegistryStore::setRootFolder({});
}

// The ink of the page picture in a box (points), as darkness summed over its
// pixels: a glyph cut by its control's box has less of it than the same
// glyph printed whole.
double inkIn(const QImage &page, const QRectF &points, double dpi)
{
    const double s = dpi / 72.0;
    // A margin around the word's box takes in the exponent beside it and
    // any ink that a whole glyph puts past the box.
    const QRect r = QRectF(points.left() * s, points.top() * s, points.width() * s, points.height() * s)
                        .adjusted(-4, -4, 4 + points.height() * s / 2, 4)
                        .toAlignedRect()
                        .intersected(page.rect());
    double ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += 255 - qGray(page.pixel(x, y));
    return ink;
}

// A fraction with an exponent in its denominator prints whole, on Letter and
// on A4: the ink of its denominator at the printer's resolution is that of
// the same number and exponent printed on a line of their own.
TEST_F(HostPrint, FractionWithAnExponentInItsDenominatorPrintsWhole)
{
    const QString problem = m_dir.filePath(QStringLiteral("fraction.qmx"));
    QFile f(problem);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?><qmx version=\"4.1\"><meta name=\"ProblemType\" value=\"exercise\"/><objects>"
            "<formula name=\"F1\"><expr>b = @DIV{5;1.08^{2}}</expr></formula>"
            "<formula name=\"F2\"><expr>c = 1.08^{2}</expr></formula></objects>"
            "<windows><window name=\"main\"><step name=\"Question\"><rvxml><document>"
            "<text>Over: </text><control br=\"0\" data=\"name='F1'\"/><text> </text>"
            "<text>Line: </text><control br=\"0\" data=\"name='F2'\"/>"
            "</document></rvxml></step></window></windows><layout type=\"full\"><frame window=\"main\"/></layout>"
            "<controller><display step=\"Question\"/></controller></qmx>");
    f.close();
    const QString ini = m_dir.filePath(QStringLiteral("quillbrightx/user.ini"));
    constexpr double kDpi = 300;
    for (const char *paper : {"Letter", "A4"}) {
        SCOPED_TRACE(paper);
        setPrintPaper(ini, paper);
        const QList<testsupport::PdfPage> pages = printedPages(problem);
        ASSERT_EQ(pages.size(), 1);
        QList<QRectF> numbers;
        for (const testsupport::PdfWord &w : pages[0].words)
            if (w.text.startsWith(QLatin1String("1.08")))
                numbers << w.box;
        ASSERT_EQ(numbers.size(), 2) << pages[0].text().toStdString();
        // The denominator is the upper one: its formula comes first.
        std::sort(numbers.begin(), numbers.end(), [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
        const QString prefix = m_dir.filePath(QStringLiteral("page"));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                                                  QStringLiteral("-singlefile"), pdf(), prefix});
        ASSERT_TRUE(render.waitForFinished(hostrunner::kHostLimitMs));
        const QImage page(prefix + QStringLiteral(".pgm"));
        ASSERT_FALSE(page.isNull());
        const double over = inkIn(page, numbers[0], kDpi), line = inkIn(page, numbers[1], kDpi);
        ASSERT_GT(line, 0);
        EXPECT_NEAR(over / line, 1.0, 0.02) << "denominator ink " << over << ", on a line " << line;
    }
}

// An essay printed over several pages draws on each page only its part of
// the frame: the side lines run inside the page's margins, from the top
// margin (or the essay's top) to the foot of the page's text, and the
// footer stands under them, outside the box. On Letter and on A4.
TEST_F(HostPrint, LongEssaysFrameStaysInsideEachPagesMargins)
{
    QString essay;
    for (int i = 0; i < 300; ++i)
        essay += QStringLiteral("Sentence %1 of the essay ends here. ").arg(i);
    const QString ini = m_dir.filePath(QStringLiteral("quillbrightx/user.ini"));
    constexpr double kDpi = 100;
    const auto isFrame = [](const QImage &page, int x, int y) { return qGray(page.pixel(x, y)) < 200; };
    for (const char *paper : {"Letter", "A4"}) {
        SCOPED_TRACE(paper);
        setPrintPaper(ini, paper);
        QFile::remove(pdf());
        runHost({QStringLiteral("--do"), QStringLiteral("focus ES1"), QStringLiteral("--do"),
                 QStringLiteral("paste ") + essay.trimmed(), QStringLiteral("--do"), QStringLiteral("call PrintProblem 0"),
                 QStringLiteral(QB_EXAMPLES_DIR "/problems/npv-irr-essay.qmx")});
        const QList<testsupport::PdfPage> pages = testsupport::pdfWords(pdf());
        ASSERT_GE(pages.size(), 3);
        const QString prefix = m_dir.filePath(QStringLiteral("essay-page"));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), pdf(), prefix});
        ASSERT_TRUE(render.waitForFinished(hostrunner::kHostLimitMs));
        const double px = kDpi / 72.0; // points to pixels
        int left = -1; // the frame's left line, found on the first page
        for (int n = 0; n < pages.size(); ++n) {
            SCOPED_TRACE(n + 1);
            const QString file = prefix + QStringLiteral("-%1.pgm").arg(n + 1, QString::number(pages.size()).size(), 10,
                                                                      QLatin1Char('0'));
            const QImage page(file);
            ASSERT_FALSE(page.isNull()) << file.toStdString();
            const int middle = page.height() / 2;
            if (left < 0) {
                for (int x = 0; x < page.width() / 2 && left < 0; ++x)
                    if (isFrame(page, x, middle) && isFrame(page, x, middle + 20) && isFrame(page, x, middle - 20))
                        left = x;
                ASSERT_GT(left, 0) << "the frame's left line";
            }
            if (!isFrame(page, left, middle))
                continue; // the essay ended above the middle of this page
            int top = middle, bottom = middle;
            while (top > 0 && isFrame(page, left, top - 1))
                --top;
            while (bottom + 1 < page.height() && isFrame(page, left, bottom + 1))
                ++bottom;
            EXPECT_GE(top, int(testsupport::kPrintTop * kDpi) - 1) << "the frame runs into the top margin";
            EXPECT_LE(bottom, page.height() - int(testsupport::kPrintBottom * kDpi) + 1)
                << "the frame runs into the bottom margin";
            for (const testsupport::PdfWord &w : pages[n].words) {
                if (w.text == QLatin1String("Page")) {
                    EXPECT_GT(w.box.top() * px, bottom) << "the footer stands inside the box";
                }
            }
        }
    }
}

} // namespace
