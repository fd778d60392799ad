// Printing through qbhost: without a printer PrintProblem writes the PDF
// file named by the "PrintFile" setting; its text is read back with pdftotext.
#include "player/HostRunner.h"
#include "player/PdfWords.h"
#include "player/PrintFileSetting.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
