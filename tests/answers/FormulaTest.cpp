// The formula: its element, the label it shows without input boxes, and,
// displayed offscreen in the NPV problem, the read-only editor whose box
// hosts the answer field's editor on the formula's baseline.
#include "common/TestSupport.h"

#include "answers/QMXFormula.h"
#include "answers/QMXFormulaEditor.h"
#include "answers/QMXInputField.h"
#include "answers/QMXInputFieldControls.h"
#include "platform/ui/UiService.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlacedControls.h"
#include "problem/QMXProblem.h"
#include "display/QMXProblemView.h"
#include "problem/QMXVariable.h"
#include "utils/KXQuote.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct NpvShown {
    std::unique_ptr<TQMXProblem> problem = std::make_unique<TQMXProblem>();
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    TQMXProblemView *view = nullptr;

    NpvShown()
    {
        problem->LoadFromFile(testsupport::fixturePath(QStringLiteral("answers/npv.qmx")));
        host->resize(900, 600);
        host->show();
        view = new TQMXProblemView(problem.get(), host.get());
        view->ModalThroughService = true;
        view->Display();
        QApplication::processEvents();
    }
    // The formula F1 shows a new text in its placed editor.
    void reprepare(const QString &expr) const
    {
        auto *f = qobject_cast<TQMXFormula *>(problem->ObjectManager()->FindObject("F1"));
        auto *formula = placed<TQMXFormulaEditor>("F1");
        ASSERT_TRUE(f && formula);
        f->Expr = expr;
        int shift = 0;
        f->PrepareControl(formula->View, formula, shift);
        QApplication::processEvents();
    }
    template <class T> T *placed(const char *reference) const
    {
        for (auto *w : host->findChildren<T *>())
            if (w->objectName() == QLatin1String(reference))
                return w;
        return nullptr;
    }
};

} // namespace

// ---- content ----

TEST(FormulaXml, ReadWriteAndDefaults)
{
    TQMXProblem problem;
    TQMXFormula fresh(nullptr);
    EXPECT_TRUE(fresh.DoFunc); // a new formula reads function names
    TQMXFormula f(nullptr);
    f.SetProblem(&problem);
    f.LoadFromBytes("<formula><expr>x = 1</expr><other/></formula>");
    EXPECT_FALSE(f.DoFunc); // one read without "dofunc" does not
    EXPECT_FALSE(f.CommaNumbers);
    EXPECT_EQ(f.Expr, "x = 1");
    EXPECT_EQ(f.GetPropValue(QString()).toString(), "x = 1");
    EXPECT_THROW(f.GetPropValue("output"), QbException);
    f.LoadFromBytes("<formula dofunc='1' commanumbers='yes'><expr>sin(x) &lt; 1</expr></formula>");
    EXPECT_TRUE(f.DoFunc);
    EXPECT_TRUE(f.CommaNumbers);
    const QByteArray xml = f.SaveToBytes();
    EXPECT_TRUE(xml.contains("dofunc=\"1\"")) << xml.constData();
    EXPECT_TRUE(xml.contains("commanumbers=\"1\""));
    EXPECT_TRUE(xml.contains("<expr>sin(x) &lt; 1</expr>"));
    TQMXFormula copy(nullptr);
    copy.Assign(&f);
    EXPECT_EQ(copy.Expr, f.Expr);
    EXPECT_TRUE(copy.DoFunc);
}

// ---- displayed ----

// A command the equation markup lacks is named when the problem loads, with
// the command it was likely meant to be; an equation of known commands only
// loads silent.
TEST(FormulaXml, AnUnknownCommandIsNamedAtLoad)
{
    const QByteArray tooLong = QByteArray("PV = ") + QByteArray("1+").repeated(50000);
    const struct {
        QByteArray equation;
        QString message; // empty: no message
    } cases[] = {
        {"PV = @DVI{1;2}", "[Warning] Formula <F1>: the equation \"PV = @DVI{1;2}\" uses @DVI, which is no command of "
                           "the equation markup (did you mean @DIV?); it shows as !!ERROR."},
        {"@FOO{1} + @RT{x;3}", "[Warning] Formula <F1>: the equation \"@FOO{1} + @RT{x;3}\" uses @FOO, which is no "
                               "command of the equation markup; it shows as !!ERROR."},
        // Read as @SUM and "X", where the reading stops.
        {"PV = @SUMX", "[Warning] Formula <F1>: the equation \"PV = @SUMX\" uses @SUMX, which is no command of the "
                       "equation markup (did you mean @SUM?); it shows as !!ERROR."},
        {"x@Sup{2} + @DIVSM{1;2} + @MATL{{a;b};{c;d}} + @CNUM{1,000}", ""},
        // Longer than the equation reader takes.
        {tooLong, QStringLiteral("[Warning] Formula <F1>: the equation \"%1\" has 100005 characters, more than the "
                                 "100000 an equation may have; it shows as !!ERROR.")
                      .arg(QuotedHead(QString::fromLatin1(tooLong)))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.equation.left(40).toStdString());
        TQMXProblem problem;
        problem.LoadFromBytes(QByteArrayLiteral("<qmx><objects><formula name=\"F1\"><expr>") + c.equation +
                              QByteArrayLiteral("</expr></formula></objects></qmx>"));
        if (!c.message.isEmpty())
            EXPECT_EQ(problem.Messages(), QStringList{c.message});
        else
            EXPECT_TRUE(problem.Messages().isEmpty()) << problem.Messages().join('\n').toStdString();
    }
}

TEST(FormulaDisplay, FieldInsideTheFormulaTakesTheFocusSitsOnTheBaselineAndPostsOnEnter)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    NpvShown shown;
    auto *formula = shown.placed<TQMXFormulaEditor>("F1");
    ASSERT_NE(formula, nullptr);
    EXPECT_TRUE(formula->ReadOnly());
    auto *npv = shown.placed<TQMXEqEditorField>("npv");
    ASSERT_NE(npv, nullptr);
    EXPECT_EQ(npv->parentWidget(), formula);
    EXPECT_TRUE(npv->isVisible());
    // The field is a graded control of the step and the first to take the focus.
    TQMXObjectManager &objects = *shown.problem->ObjectManager();
    ASSERT_NE(objects.FindControlInfo(npv), nullptr);
    EXPECT_EQ(TQMXPlacedControls::FocusFirstControl(objects), npv);
    // Its text stands on the formula's baseline.
    const int formulaBaseline = formula->mapTo(shown.host.get(), QPoint(0, formula->height() - formula->Descent())).y();
    const int fieldBaseline = npv->mapTo(shown.host.get(), QPoint(0, npv->height() - npv->Descent())).y();
    EXPECT_NEAR(fieldBaseline, formulaBaseline, 1);
    int submits = 0;
    shown.problem->Hooks.OnSubmit = [&](TQMXProblem *) { ++submits; };
    const int before = formula->width();
    QTest::keyClicks(npv, QStringLiteral("1234567"));
    EXPECT_EQ(npv->GetText(), "1234567");
    EXPECT_GT(formula->width(), before); // the formula grows with its box
    QTest::keyClick(npv, Qt::Key_Return);
    EXPECT_EQ(submits, 1);
    testsupport::saveShot(shown.host->grab().toImage(), QStringLiteral("npv-formula"));
}

TEST(FormulaDisplay, RepreparingKeepsTheBoxEditorAndItsRecord)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    NpvShown shown;
    auto *formula = shown.placed<TQMXFormulaEditor>("F1");
    auto *npv = shown.placed<TQMXEqEditorField>("npv");
    ASSERT_TRUE(formula && npv);
    QTest::keyClicks(npv, QStringLiteral("42"));
    TQMXObjectManager &objects = *shown.problem->ObjectManager();
    const int records = objects.GetControlCount();
    // A new text: the equation is read again, the box gets its editor back.
    shown.reprepare(QStringLiteral("NPV = @INPUT{npv} dollars"));
    EXPECT_TRUE(formula->GetText().contains("dollars")) << formula->GetText().toStdString();
    EXPECT_EQ(shown.placed<TQMXEqEditorField>("npv"), npv);
    EXPECT_EQ(npv->GetText(), "42");
    EXPECT_EQ(objects.GetControlCount(), records);
    // A text that cannot be read shows the error mark and still hosts the
    // box, so the answer can be given: without it the problem would have
    // nothing to answer and be complete at once.
    shown.reprepare(QStringLiteral("NPV = @DIV{~c1;~rr = @INPUT{npv}"));
    EXPECT_TRUE(formula->GetText().startsWith("!!ERROR")) << formula->GetText().toStdString();
    EXPECT_FALSE(formula->toolTip().isEmpty());
    EXPECT_EQ(shown.placed<TQMXEqEditorField>("npv"), npv);
    EXPECT_EQ(npv->parentWidget(), formula);
    EXPECT_EQ(objects.GetControlCount(), records);
    EXPECT_EQ(TQMXPlacedControls::FocusFirstControl(objects), npv);
    QTest::keyClicks(npv, QStringLiteral("7"));
    EXPECT_EQ(npv->GetText(), "427");
}

TEST(FormulaDisplay, LabelsInputBoxesOfOtherKindsAndErrors)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    NpvShown shown;
    TQMXObjectManager &objects = *shown.problem->ObjectManager();
    auto *f = qobject_cast<TQMXFormula *>(objects.FindObject("F1"));
    QWidget *view = shown.placed<TQMXFormulaEditor>("F1")->View;
    const auto make = [&](const QString &expr) {
        f->Expr = expr;
        QWidget *c = f->NewControl(view, {}, QString());
        c->setParent(view);
        int shift = 0;
        f->PrepareControl(view, c, shift);
        return c;
    };
    // Without a box: a disabled label.
    auto *label = qobject_cast<TQMXEqLabel *>(make("a = ~inv"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isEnabled());
    EXPECT_FALSE(label->EqDocument().GetItalicizeVariables());
    shown.problem->DisplaySettings.ItalicVariables = true;
    EXPECT_TRUE(qobject_cast<TQMXEqLabel *>(make("a = x"))->EqDocument().GetItalicizeVariables());
    EXPECT_TRUE(qobject_cast<TQMXFormulaEditor *>(make("b = @input{A1}"))->EqDocument().GetItalicizeVariables());
    shown.problem->DisplaySettings.ItalicVariables = false;
    EXPECT_EQ(label->EqDocument().LastText(), "a = @CNUM{12000}");
    // A box written in lower case makes an editor too; a box naming an
    // object whose control is no equation editor stays empty, and the
    // control it was given leaves the records at once.
    const int records = objects.GetControlCount();
    auto *editor = qobject_cast<TQMXFormulaEditor *>(make("b = @input{A1}"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->EqDocument().GetControlCount(), 1);
    EXPECT_EQ(editor->EqDocument().GetControl(0), nullptr);
    EXPECT_EQ(objects.GetControlCount(), records);
    // A text that cannot be read shows the error mark with the reason.
    auto *bad = qobject_cast<TQMXEqLabel *>(make("c = @DIV{~inv"));
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->TextMode());
    EXPECT_EQ(bad->GetText(), "!!ERROR");
    EXPECT_FALSE(bad->toolTip().isEmpty());
    // The log names the command a misspelt word was read as the start of.
    make("c = @SUMM{t=1;T}");
    EXPECT_TRUE(shown.problem->Log().last().endsWith(QLatin1String("(unknown command @SUMM)")))
        << shown.problem->Log().last().toStdString();
}
