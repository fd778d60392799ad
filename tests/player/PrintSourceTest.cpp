// The problem as the print engine sees it in a list: a homework item prints
// every step, not only those the student has reached; the correlation line
// goes under the problem or onto the answer sheet; the answer sheet lists
// the correct answers, or "N/A" for a problem that is not part of tests.
#include "platform/richview/RVTable.h"
#include "platform/richview/RichView.h"
#include "platform/ui/UiService.h"
#include "player/QMXProblemPanel.h"
#include "player/TempFile.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemPrintSource.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString writeFile(const QString &xml)
{
    TTempFile temp;
    QFile f(temp.FileName());
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
    return temp.Release();
}

// Two steps: the second is shown only after the first is answered.
QString writeProblem(const QString &meta = {})
{
    return writeFile(QStringLiteral(
        "<?xml version=\"1.0\"?><qmx version=\"4.1\"><meta name=\"ProblemType\" value=\"exercise\"/>%1"
        "<objects><field name=\"S1\" rule=\"anyform\"><solution><expr>2+3</expr></solution></field></objects>"
        "<windows><window name=\"main\">"
        "<step name=\"ask\"><rvxml><document><text>What is 2 + 3? </text><control br=\"0\" data=\"name='S1'\"/>"
        "</document></rvxml></step>"
        "<step name=\"more\"><rvxml><document><text>Second step text</text></document></rvxml></step>"
        "</window></windows><layout type=\"full\"><frame window=\"main\"/></layout>"
        "<controller><display step=\"ask\"/><display step=\"more\"/></controller></qmx>")
                         .arg(meta));
}

// The answer field and a popup step each placed twice in the text.
QString writeTwicePlaced()
{
    return writeFile(QStringLiteral(
        "<?xml version=\"1.0\"?><qmx version=\"4.1\"><meta name=\"ProblemType\" value=\"exercise\"/>"
        "<objects><field name=\"S1\" rule=\"anyform\"><solution><expr>2+3</expr></solution></field>"
        "<popupstep name=\"PS1\" iconindex=\"1\" tooltiptext=\"Adding up\"><message><display step=\"help\"/></message>"
        "</popupstep></objects>"
        "<windows><window name=\"main\">"
        "<step name=\"ask\"><rvxml><document><text>What is 2 + 3? </text><control br=\"0\" data=\"name='S1'\"/>"
        "<control br=\"0\" data=\"name='PS1'\"/><text>Once more: </text><control br=\"0\" data=\"name='S1'\"/>"
        "<control br=\"0\" data=\"name='PS1'\"/></document></rvxml></step>"
        "<step name=\"help\"><rvxml><document><text>Count on from 2.</text></document></rvxml></step>"
        "</window></windows><layout type=\"full\"><frame window=\"main\"/></layout>"
        "<controller><display step=\"ask\"/></controller></qmx>"));
}

QString viewText(rv::RichView &view)
{
    QString text;
    for (int i = 0; i < view.itemCount(); ++i)
        text += view.data().item(i)->text + QLatin1Char('\n');
    return text;
}

class PrintSource : public ::testing::Test
{
protected:
    TQMXProblem &load(bool homework, const QString &meta = {}) { return loadFile(writeProblem(meta), homework); }
    TQMXProblem &loadFile(const QString &file, bool homework)
    {
        RemoveTempFile(m_file);
        m_file = file;
        m_panel->LoadProblem(m_file, false, homework);
        return *m_panel->Problem();
    }
    void TearDown() override { RemoveTempFile(m_file); }

    ScriptedUiService m_ui;
    ScopedUiService m_scope{&m_ui};
    std::unique_ptr<TQMXProblemPanel> m_panel{MakeProblemPanel(nullptr)};
    QString m_file;
};

} // namespace

TEST_F(PrintSource, AHomeworkItemInAListPrintsEveryStep)
{
    struct Case {
        bool homework, listMode, second;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        TQMXProblem &problem = load(c.homework);
        TQMXStep *current = problem.CurrentStep;
        ASSERT_NE(current, nullptr);
        TQMXProblemPrintSource source(problem);
        rv::RichView view;
        source.FillFrames({&view}, c.listMode);
        EXPECT_TRUE(viewText(view).contains(QStringLiteral("What is 2 + 3?")));
        EXPECT_EQ(viewText(view).contains(QStringLiteral("Second step text")), c.second)
            << c.homework << c.listMode;
        EXPECT_EQ(problem.CurrentStep, current) << "the student's step is put back";
        EXPECT_FALSE(problem.PrintAllPaths);
    }
}

TEST_F(PrintSource, CorrelationGoesUnderTheProblemOrOntoTheAnswerSheet)
{
    TQMXProblem &problem = load(false);
    problem.Host.Correlation = QStringLiteral("  FIN 5.2 ");
    TQMXProblemPrintSource source(problem);
    struct Case {
        bool listMode, answerSheet, line;
    };
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        rv::RichView view;
        source.BeginPrintCopies();
        source.FillAnswers(view, {c.listMode, false, c.answerSheet});
        EXPECT_EQ(viewText(view).contains(QStringLiteral("Correlation: FIN 5.2\n")), c.line)
            << c.listMode << c.answerSheet;
    }
    rv::RichView sheet;
    source.FillAnswerSheetEntry(sheet, {QStringLiteral("S1")});
    ASSERT_GE(sheet.itemCount(), 2);
    EXPECT_EQ(sheet.data().item(0)->text, QStringLiteral("S1.output")) << "the correct answer's control";
    EXPECT_TRUE(viewText(sheet).endsWith(QStringLiteral("Correlation: FIN 5.2\n")));

    TQMXProblem &notest = load(false, QStringLiteral("<meta name=\"notest\" value=\"Yes\"/>"));
    TQMXProblemPrintSource na(notest);
    rv::RichView entry;
    na.FillAnswerSheetEntry(entry, {QStringLiteral("S1")});
    EXPECT_EQ(viewText(entry), QStringLiteral("N/A\n"));
}

TEST_F(PrintSource, AnObjectPlacedTwicePrintsOnce)
{
    TQMXProblem &problem = loadFile(writeTwicePlaced(), false);
    TQMXProblemPrintSource source(problem);
    source.SetPrinting(true);
    source.BeginPrintCopies();
    rv::RichView frame, answers;
    source.FillFrames({&frame}, false);
    const TQMXAnswerBlock block = source.FillAnswers(answers, {false, true, false});
    source.SetPrinting(false);
    EXPECT_EQ(block.GradedNames, QStringList{QStringLiteral("S1")});
    EXPECT_TRUE(block.HasPopupSteps);
    const QString text = viewText(answers);
    EXPECT_EQ(text.count(QStringLiteral("Adding up")), 1) << qPrintable(text);
    EXPECT_EQ(text.count(QStringLiteral("Count on from 2.")), 1) << qPrintable(text);
    // One row in the answers table, under "Answer: ".
    const rv::TableItem *table = nullptr;
    for (int i = 0; i < answers.itemCount(); ++i)
        if (auto *t = dynamic_cast<const rv::TableItem *>(answers.data().item(i)); t && t->text == QLatin1String("answertbl"))
            table = t;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->cell(0, 0)->data.item(0)->text, QStringLiteral("Answer: "));
}
