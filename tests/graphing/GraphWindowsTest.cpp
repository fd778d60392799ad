// The drawing windows: the tool palette over a graph's manager, the graph
// window's Enter, the comparison popup's placement, and the stand-alone
// grapher with its settings dialog and its printed page.
#include "common/WaitLimit.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXGraphBlob.h"
#include "graphing/grapher/DialogSAGrapher.h"
#include "graphing/xy/FormGraphPalette.h"
#include "graphing/grapher/FormSAGrapher.h"
#include "graphing/grapher/FormSDGrapher.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/grapher/QMXSDGrapherButton.h"
#include "graphing/XYGraphFixture.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/QMXObjectManager.h"
#include "platform/settings/RegistryStore.h"
#include "platform/ui/QMXImageButton.h"
#include "platform/ui/UiService.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using DrawnShapes::ToolOf;

namespace {

// A graph with a palette attached, both axes -10 to 10, no snapping.
struct PaletteSurface {
    // Members are built in this order and torn down in reverse. The service must exist before the
    // scope that takes its address, and the control before the manager pointer read from it. The
    // palette comes last, so it is gone before the manager it points at.
    ScriptedUiService ui;
    ScopedUiService scope{&ui};
    TQMXXYGraphControl control;
    TGraphManager *manager = control.Manager();
    TfrmGraphPalette palette;

    // An empty tool list stands for the standard set, as the first case of the palette test shows.
    // The list is stored before SetManager joins the palette to the manager.
    explicit PaletteSurface(QList<int> tools = {})
    {
        control.DrawingTools = tools;
        control.resize(320, 320);
        control.Model()->AxisX()->SetRange(-10, 10);
        control.Model()->AxisY()->SetRange(-10, 10);
        control.Render();
        control.SetEditMode(true);
        // With snapping off, a drawn point stays at the exact coordinates a test passes in.
        manager->SnapMode = TGraphManager::smNone;
        control.Palette = &palette;
        palette.SetManager(manager);
        palette.show();
    }
    // Defined further down, because its body needs drawLine, which is declared after this struct.
    void Line(double x1, double y1, double x2, double y2);
    bool Pressed(int kind) const { return palette.ToolButton(kind)->Pressed(); }
};

// Two clicks of the line tool, in graph units.
void drawLine(TGraphManager *m, double x1, double y1, double x2, double y2)
{
    // Two presses with no release or movement between them finish the line. Afterwards the manager
    // is back on the selection tool with the new line selected, and several tests below rely on
    // both.
    m->SelectTool(ToolOf(okLine));
    m->CursorMoved(x1, y1, gbMouseDown);
    m->CursorMoved(x2, y2, gbMouseDown);
}

void PaletteSurface::Line(double x1, double y1, double x2, double y2) { drawLine(manager, x1, y1, x2, y2); }

void pressEnter(QWidget *w)
{
    // sendEvent delivers the key straight to the widget before it returns, so neither keyboard
    // focus nor a running event loop is needed.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &press);
}

// The tools of the shapes of these object kinds.
QList<int> toolsOf(const QList<int> &kinds)
{
    // The order of the kinds is kept, which matters because the lists are compared element by
    // element.
    QList<int> tools;
    for (int kind : kinds)
        tools << ToolOf(kind);
    return tools;
}

} // namespace

TEST(GraphPalette, OffersTheToolsTheGraphAllows)
{
    // The tools allowed and shown as the kinds of their shapes; the
    // selection tool is shown first in every case.
    struct Case {
        // Printed when an expectation fails, to tell which row of the table it came from.
        const char *what;
        QList<int> allowed;
        bool extra;
        QList<int> shown;
    } cases[] = {
        {"standard set", {}, false,
         {okLine, okPoint, okCurve3, okCurve4, okArrow, okDblArrow, okRectangle, okTriangle}},
        {"with the extra tools", {}, true,
         {okLine, okPoint, okCurve3, okCurve4, okArrow, okDblArrow, okRectangle, okTriangle, okPolygon, okText}},
        {"a line answer", {okLine}, false, {okLine}},
        {"a circle answer gets a circle button", {okCircle, okPoint}, false, {okPoint, okCircle}},
    };
    for (const Case &c : cases) {
        // Each case gets its own surface, so extra tools switched on in one row cannot show up in
        // the next.
        PaletteSurface s(toolsOf(c.allowed));
        s.palette.SetShowExtraTools(c.extra);
        // The palette's own order counts, not the order of the allowed list: circle then point is
        // allowed in the last case, yet point is shown before circle.
        EXPECT_EQ(s.palette.ShownTools(), QList<int>{tkSelect} + toolsOf(c.shown)) << c.what;
        // The help, colour and delete column and Clear All lie inside.
        const QRect inside = s.palette.rect();
        // A widget's geometry is in its parent's coordinates, so comparing it with the palette's
        // rect works for direct children of the palette. The strings must match the widgets'
        // object names.
        for (const char *name : {"btnHelp", "btnColor", "btnDelete", "btnClearAll"})
            EXPECT_TRUE(inside.contains(s.palette.findChild<QWidget *>(QLatin1String(name))->geometry())) << c.what;
    }
}

TEST(GraphPalette, ButtonsFollowTheToolAndDriveTheManager)
{
    PaletteSurface s;
    // Press takes a button's object name here, and action words such as "delete" and "clearall"
    // further down.
    s.palette.Press(QStringLiteral("btnLine"));
    EXPECT_EQ(s.manager->ToolKind(), ToolOf(okLine));
    EXPECT_TRUE(s.Pressed(ToolOf(okLine)));
    // Now the other direction: the tool changes in the manager and the palette has to follow,
    // releasing the old button as it presses the new one.
    s.manager->SelectTool(ToolOf(okPoint));
    EXPECT_TRUE(s.Pressed(ToolOf(okPoint)));
    EXPECT_FALSE(s.Pressed(ToolOf(okLine)));
    // A tool without a button leaves the pressed one as it was.
    s.manager->SelectTool(ToolOf(okCircle));
    EXPECT_TRUE(s.Pressed(ToolOf(okPoint)));
    // Choosing no tool at all does release the button, unlike choosing a tool that has none.
    s.manager->SelectTool(tkNone);
    EXPECT_FALSE(s.Pressed(ToolOf(okPoint)));

    // Delete and Color need a selected object, Clear All a drawing.
    EXPECT_FALSE(s.palette.findChild<QWidget *>(QStringLiteral("btnClearAll"))->isEnabled());
    // The finished line is both a drawing and the selected object, so this one step enables Clear
    // All and Delete together.
    s.Line(0, 0, 5, 5);
    EXPECT_EQ(s.manager->ToolKind(), tkSelect);
    EXPECT_TRUE(s.Pressed(tkSelect));
    EXPECT_TRUE(s.palette.findChild<QWidget *>(QStringLiteral("btnDelete"))->isEnabled());
    EXPECT_TRUE(s.palette.findChild<QWidget *>(QStringLiteral("btnClearAll"))->isEnabled());
    // This removes the only object, so the drawing is empty again and Clear All must switch itself
    // off.
    s.palette.Press(QStringLiteral("delete"));
    EXPECT_EQ(s.manager->GetDrawnObjectCount(), 0);
    EXPECT_FALSE(s.palette.findChild<QWidget *>(QStringLiteral("btnClearAll"))->isEnabled());
}

TEST(GraphPalette, ClearAllAsksFirst)
{
    PaletteSurface s;
    s.Line(0, 0, 5, 5);
    s.Line(1, 0, 6, 5);
    // The answer has to be queued before the press, because the question is asked and answered
    // inside Press. After No, both lines must still be there.
    s.ui.queueAnswer(mrNo);
    s.palette.Press(QStringLiteral("clearall"));
    // Stops the test here if no question was asked, since the next lines index the first request.
    ASSERT_EQ(s.ui.requests().size(), 1);
    EXPECT_EQ(s.ui.requests()[0].text, TfrmGraphPalette::ClearAllQuestion());
    EXPECT_EQ(s.ui.requests()[0].buttons, MsgButtons(mbYes | mbNo));
    EXPECT_EQ(s.manager->GetDrawnObjectCount(), 2);
    s.ui.queueAnswer(mrYes);
    s.palette.Press(QStringLiteral("clearall"));
    EXPECT_EQ(s.manager->GetDrawnObjectCount(), 0);
}

TEST(GraphPalette, MovingToAnotherGraphTakesTheToolAlong)
{
    PaletteSurface s;
    TQMXXYGraphControl other;
    s.palette.Press(QStringLiteral("btnPoint"));
    s.palette.SetManager(other.Manager());
    // The tool is moved, not copied: the manager left behind ends up with none, and the new one
    // takes over the point tool.
    EXPECT_EQ(s.manager->ToolKind(), tkNone);
    EXPECT_EQ(other.Manager()->ToolKind(), ToolOf(okPoint));
    EXPECT_TRUE(s.Pressed(ToolOf(okPoint)));
    // The palette outlives a graph it served.
    {
        // The control and its manager are destroyed at the end of this block while the palette is
        // still set to that manager.
        TQMXXYGraphControl gone;
        s.palette.SetManager(gone.Manager());
    }
    // No live manager stands behind the palette at this press, and the next call switches from the
    // destroyed one to none. Neither step may touch the old manager.
    s.palette.Press(QStringLiteral("btnLine"));
    s.palette.SetManager(nullptr);
    EXPECT_FALSE(s.Pressed(ToolOf(okPoint)));
}

TEST(GraphWindow, EnterClosesWithOkOnlyWhenNothingIsSelected)
{
    TfrmSDGrapher window;
    window.ShowButtons();
    window.show();
    TGraphManager *m = window.Manager();
    m->SnapMode = TGraphManager::smNone;
    drawLine(m, 1, 1, 4, 3);
    // Without a selected object the first Enter would prove nothing, so the test stops here if the
    // line was not left selected.
    ASSERT_TRUE(m->GetSelectedObject());
    pressEnter(window.Graph());
    EXPECT_TRUE(window.isVisible()) << "an object is selected: Enter stays with it";
    // Choosing the selection tool again drops the current selection, which leaves Enter free to
    // close the window.
    m->SelectTool(tkSelect);
    ASSERT_FALSE(m->GetSelectedObject());
    pressEnter(window.Graph());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // OK right of Cancel, 10 pixels apart.
    EXPECT_EQ(window.OkButton()->x(), window.CancelButton()->x() + window.CancelButton()->width() + 10);
}

TEST(GrapherButton, PopupPlaceKeepsThePopupOnTheScreen)
{
    const QRect screen(0, 0, 1024, 768);
    const QSize popup(300, 200);
    struct Case {
        const char *what;
        QRect button;
        // The normal place is 5 right of the button's left edge and 5 below its bottom: 100+5 and
        // 100+20+5. In the corner, 1005+300 passes 1024, so x becomes 724. 765+200 passes 768, so
        // the popup moves above the button: y is 540 and its bottom edge meets the button's top at
        // 740.
        QPoint expected;
    } cases[] = {
        {"room below and right", QRect(100, 100, 20, 20), QPoint(105, 125)},
        {"near the bottom right corner", QRect(1000, 740, 20, 20), QPoint(1024 - 300, 765 - 200 - 20 - 5)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TQMXSDGrapherButton::PopupPlace(c.button, popup, screen), c.expected) << c.what;
}

// The grapher's button is a magnifying glass whose click opens the graph's
// enlarged view (the graph window once the grapher is wired); once the
// answer is locked it shows the mark and a click opens nothing.
TEST(GrapherButton, MagnifierFaceOpensTheEnlargedView)
{
    auto problem = xygraphtest::loadProblem(R"(<xygraph name="g"><xaxis min="0" max="10"/><yaxis min="0" max="10"/></xygraph>)"
                               R"(<sdgrapher name="G1" graph="g"><reqobject name="A"/></sdgrapher>)");
    auto *grapher = qobject_cast<TQMXSDGrapher *>(problem->ObjectManager()->FindObject(QStringLiteral("G1")));
    ASSERT_TRUE(grapher);
    TQMXXYGraph *graph = xygraphtest::graphOf(*problem);
    int opened = 0;
    // Takes the place of opening a window, so a click shows up as a count.
    graph->OnOpenGrapher = [&](TQMXXYGraph *) { ++opened; };
    QWidget view;
    // The button has both a parent widget and this owning pointer. Being declared after the view,
    // it is deleted first and removes itself from its parent, so it is not deleted twice.
    std::unique_ptr<QWidget> control(grapher->CreateControl(&view, {}, QString()));
    auto *button = qobject_cast<TQMXSDGrapherButton *>(control.get());
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->ShowsMagnifier());
    EXPECT_EQ(button->size(), QSize(18, 18));
    const QImage face = button->grab().toImage();
    // Counts pixels darker than middle grey. Asking for more than 10 of the 18 by 18 = 324 shows
    // that something is drawn without fixing its exact shape.
    int dark = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            dark += qGray(face.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10) << "the glass is drawn";
    auto click = [&] {
        const QPointF at(9, 9);
        // The press lists the left button as held and the release lists none, as in a real click.
        // The point (9, 9) is the middle of the 18 pixel face.
        QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QApplication::sendEvent(button, &release);
    };
    click();
    EXPECT_EQ(opened, 1);
    // From here the button is locked, so the second click must leave the count at 1.
    button->ShowMark(true);
    EXPECT_FALSE(button->ShowsMagnifier());
    click();
    EXPECT_EQ(opened, 1);
}

TEST(StandAloneGrapher, StartsEmptyWithItsAxesAndTools)
{
    TfrmSAGrapher g;
    TQMXXYGraphControl *graph = g.Graph();
    for (TKXGraphAxis *axis : {graph->Model()->AxisX(), graph->Model()->AxisY()}) {
        EXPECT_EQ(axis->GetMinimum(), 0);
        EXPECT_EQ(axis->GetMaximum(), 10);
        EXPECT_EQ(axis->GetTickSpacing(), 1);
        EXPECT_EQ(axis->GetLabelSpacing(), 2);
    }
    EXPECT_FALSE(graph->Model()->GetShowGrid());
    EXPECT_TRUE(graph->Model()->AxisX()->GetAltTitlePos());
    EXPECT_TRUE(graph->GetEditMode());
    // The polygon belongs to the extra tools and is missing from the standard set, so finding it
    // shows that the extra tools are on.
    EXPECT_TRUE(g.Palette()->ShownTools().contains(ToolOf(okPolygon)));
    EXPECT_EQ(g.PromptLabel()->text(), TGraphObjectFactory::NoToolPrompt());

    // As the control's whole content it has no Close.
    g.HideCloseCommands();
    // The window is never shown here, so isVisible would be false for any button. isHidden tells
    // whether the button itself was hidden.
    EXPECT_TRUE(g.CloseButton()->isHidden());
    QStringList fileItems;
    for (QAction *a : g.MenuBar()->actions().first()->menu()->actions())
        if (a->isVisible())
            fileItems << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Separators are listed as "-", so a visible one left behind by the hidden Close command would
    // fail this comparison too.
    EXPECT_EQ(fileItems, (QStringList{"Print", "E-mail"}));
}

TEST(StandAloneGrapher, EnterUnderTheSelectionToolStaysOutOfTheGraph)
{
    TfrmSAGrapher g;
    int enters = 0;
    // Counts the Enter keys that get through to the graph's handler: none under the selection
    // tool, one when no tool is chosen.
    g.Graph()->OnEnterKey = [&enters](TQMXXYGraphControl *) { ++enters; };
    g.GetManager()->SelectTool(tkSelect);
    pressEnter(g.Graph());
    EXPECT_EQ(enters, 0);
    g.GetManager()->SelectTool(tkNone);
    pressEnter(g.Graph());
    EXPECT_EQ(enters, 1);
}

TEST(StandAloneGrapher, EmailWithoutAHandlerIsNotAvailable)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    TfrmSAGrapher g;
    g.show();
    g.EmailGraph();
    EXPECT_EQ(ui.texts(), QStringList{TfrmSAGrapher::NotAvailableMessage()});
    // A null image has no size, so the comparison at the end also proves that the handler was
    // called.
    QImage sent;
    g.OnEmail = [&sent](TfrmSAGrapher *, const QImage &picture) { sent = picture; };
    g.EmailGraph();
    EXPECT_EQ(sent.size(), g.Graph()->size());
}

TEST(StandAloneGrapher, SettingsDialogReadsAndWritesTheGraph)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    TfrmSAGrapher g;
    // A label spacing of -1 is what makes the dialog open with LabelEnds checked on the Y page.
    g.Graph()->Model()->AxisY()->SetLabelSpacing(-1);
    int page = -1;
    // The function runs in place of the user while EditSettings has the dialog open, so it must be
    // queued first. The page starts at -1, so the later check for 2 also fails if the function
    // never ran.
    ui.queueModal([&page](QDialog *d) {
        auto *dialog = qobject_cast<TdlgSAGrapher *>(d);
        page = dialog->Page();
        EXPECT_TRUE(dialog->YPage().LabelEnds->isChecked());
        EXPECT_EQ(dialog->XPage().Min->text(), "0");
        dialog->GraphTitle()->setText(QStringLiteral("Budget line"));
        dialog->TitleBelow()->setChecked(true);
        dialog->ShowGrid()->setChecked(true);
        dialog->YPage().Max->setText(QStringLiteral("25"));
        dialog->YPage().LabelEvery->setChecked(true);
        dialog->YPage().LabelSpacing->setValue(3);
        dialog->XPage().Max->setText(QStringLiteral("not a number"));
        return int(mrOk);
    });
    g.EditSettings(2);
    EXPECT_EQ(page, 2);
    TQMXXYGraphControl *graph = g.Graph();
    EXPECT_EQ(graph->Model()->GetTitle(), "Budget line");
    EXPECT_EQ(graph->Model()->GetTitlePosition(), tpBottom);
    EXPECT_TRUE(graph->Model()->GetShowGrid());
    EXPECT_EQ(graph->Model()->AxisY()->GetMaximum(), 25);
    // The new choice replaces the -1 set at the start, so switching from LabelEnds to LabelEvery
    // has reached the axis.
    EXPECT_EQ(graph->Model()->AxisY()->GetLabelSpacing(), 3);
    EXPECT_EQ(graph->Model()->AxisX()->GetMaximum(), 10) << "a value that is no number leaves the axis alone";

    // Cancel changes nothing.
    ui.queueModal([](QDialog *d) {
        // The title is changed before cancelling, so the test would notice an edit applied while
        // the dialog is still open.
        qobject_cast<TdlgSAGrapher *>(d)->GraphTitle()->setText(QStringLiteral("gone"));
        return int(mrCancel);
    });
    g.EditSettings(0);
    EXPECT_EQ(graph->Model()->GetTitle(), "Budget line");
}

TEST(StandAloneGrapher, PrintsThePictureOneInchIn)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
    // The settings root moves into the temporary folder before anything is written, which keeps
    // the user's own settings out of the test. The value written next sends the printout to the
    // PDF file.
    RegistryStore::setRootFolder(dir.filePath(QStringLiteral("settings")));
    RegistryStore().writeString(QStringLiteral("Software\\Norvanta\\kestrin\\players"), QStringLiteral("PrintFile"), pdf);
    {
        // The inner block destroys the grapher while the settings root is still redirected.
        TfrmSAGrapher g;
        g.resize(515, 455);
        g.show();
        // Lets pending show, resize and layout events take effect before the line is drawn and
        // printed.
        QCoreApplication::processEvents();
        TGraphManager *m = g.GetManager();
        drawLine(m, 1, 1, 9, 8);
        g.PrintGraph();
    }
    // Reset ahead of the assertions below: a failed ASSERT leaves the test at once and would
    // otherwise keep the redirected root for later tests.
    RegistryStore::setRootFolder({});
    ASSERT_TRUE(QFile::exists(pdf));
    // At 72 dots per inch the picture's top-left dark pixel lies at or just
    // beyond (72, 72): the white border of the picture is inside.
    QProcess p;
    // The gray option gives a PGM file, and singlefile keeps the page number out of its name, so
    // the result is page.pgm. The pdftoppm program must be installed and on the search path.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                          QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs));
    QImage page(dir.filePath(QStringLiteral("page.pgm")));
    ASSERT_FALSE(page.isNull());
    // Both start at the far edge so that any dark pixel lowers them. On a blank page they keep
    // those values and fail the upper limits below.
    int left = page.width(), top = page.height();
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    // One inch is 72 pixels at this resolution. The extra 60 leaves room for the white border, so
    // left and top must each lie from 72 up to, but not including, 132.
    EXPECT_GE(left, 72);
    EXPECT_LT(left, 72 + 60);
    EXPECT_GE(top, 72);
    EXPECT_LT(top, 72 + 60);
}
