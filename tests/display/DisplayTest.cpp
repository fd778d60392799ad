// The problem shown in frames: frame geometry on the page, placed controls,
// line modes, symbols, focus, the feedback popups and the log window,
// offscreen.
#include "display/DisplayTestObjects.h"
#include "common/GoldenImage.h"
#include "common/TestSupport.h"

#include "display/QMXFramePanel.h"
#include "display/QMXLayoutView.h"
#include "display/QMXLogWindow.h"
#include "display/QMXPopups.h"
#include "display/QMXProblemView.h"
#include "platform/richview/RichView.h"
#include "platform/ui/UiService.h"
#include "problem/QMXLayoutManager.h"
#include "problem/QMXRVSymbolItemInfo.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlacedControls.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStepContent.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"
#include "richtext/ErrLabel.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

struct Shown {
    DisplayTestKinds kinds;
    std::unique_ptr<TQMXProblem> problem = std::make_unique<TQMXProblem>();
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    TQMXProblemView *view = nullptr;

    // separatorWidth > 0: frames separated by bars of that width (the
    // player's setting).
    explicit Shown(TQMXLayoutType type = qmxSplitTop, const QString &fixture = QStringLiteral("display/frames.qmx"),
                   int separatorWidth = 0)
    {
        problem->LoadFromFile(testsupport::fixturePath(fixture));
        problem->GetLayoutManager()->LayoutType = type;
        if (separatorWidth > 0) {
            problem->DisplaySettings.SeparatedFrames = true;
            problem->DisplaySettings.PanelSeparatorWidth = separatorWidth;
        }
        host->resize(800, 600);
        host->show();
        view = new TQMXProblemView(problem.get(), host.get());
        view->ModalThroughService = true;
        view->Display();
    }
    TQMXFramePanel *panel(int i) const { return view->Frames()->GetFramePanel(i); }
    QLineEdit *field() const { return host->findChild<QLineEdit *>(); }
};

void savePng(const QImage &image, const QString &name) { testsupport::saveShot(image, name); }

// The frames of each layout type on the 800 x 600 page.
void expectFrameGeometry(const Shown &shown, TQMXLayoutType type)
{
    TQMXLayoutManager *layout = shown.problem->GetLayoutManager();
    const int W = 800, CH = 600, w = (W - 30) / 2;
    TQMXFramePanel *f0 = shown.panel(0), *f1 = shown.panel(1), *f2 = shown.panel(2);
    const int minH2 = 3 * layout->LineHeight - 2;
    switch (type) {
    case qmxFull:
        EXPECT_EQ(f0->geometry(), QRect(10, 0, 780, CH));
        EXPECT_FALSE(f1->isVisible());
        break;
    case qmxTopBottom:
        EXPECT_EQ(f0->geometry(), QRect(10, 0, 780, f0->ContentHeight()));
        EXPECT_EQ(f1->geometry(), QRect(10, f0->height() + 10, 780, CH - f0->height() - 10));
        break;
    case qmxLeftRight:
        EXPECT_EQ(f0->geometry(), QRect(10, 0, w, CH));
        EXPECT_EQ(f1->geometry(), QRect(w + 20, 0, w, CH));
        break;
    case qmxSplitTop: {
        const int h = std::max(f0->ContentHeight(), f1->ContentHeight());
        EXPECT_EQ(f0->geometry(), QRect(10, 0, w, h));
        EXPECT_EQ(f1->geometry(), QRect(w + 20, 0, w, h));
        EXPECT_EQ(f2->geometry(), QRect(10, h + 10, 780, CH - h - 10));
        EXPECT_LE(h, CH - minH2 - 20);
        break;
    }
    case qmxSplitLeft:
        EXPECT_EQ(f0->geometry(), QRect(10, 0, w, f0->ContentHeight()));
        EXPECT_EQ(f2->geometry(), QRect(10, f0->height() + 10, w, CH - f0->height() - 10));
        EXPECT_EQ(f1->geometry(), QRect(w + 20, 0, w, CH));
        break;
    case qmxSplitRight:
        EXPECT_EQ(f0->geometry(), QRect(10, 0, w, CH));
        EXPECT_EQ(f1->geometry(), QRect(w + 20, 0, w, f1->ContentHeight()));
        EXPECT_EQ(f2->geometry(), QRect(w + 20, f1->height() + 10, w, CH - f1->height() - 10));
        break;
    case qmxSplitBottom:
        EXPECT_EQ(f0->geometry(), QRect(10, 0, 780, f0->ContentHeight()));
        EXPECT_EQ(f1->geometry(), QRect(10, f0->height() + 10, 770 - w, CH - f0->height() - 10));
        EXPECT_EQ(f2->geometry(), QRect(770 - w + 20, f0->height() + 10, w, CH - f0->height() - 10));
        break;
    }
}

} // namespace

// ---- the problem in frames ----

TEST(ProblemDisplay, RendersEveryLayoutTypeWithFrameGeometry)
{
    for (int t = 0; t <= int(qmxSplitBottom); ++t) {
        Shown shown{TQMXLayoutType(t)};
        const QString name = LayoutTypeWords().at(t);
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(shown.problem->GetLayoutManager()->GetShownFrameCount(), 3);
        expectFrameGeometry(shown, TQMXLayoutType(t));
        // The step text and its controls are in the frames.
        EXPECT_GT(shown.panel(0)->View()->itemCount(), 3) << name.toStdString();
        ASSERT_NE(shown.field(), nullptr);
        EXPECT_EQ(shown.problem->State, psWaitingInput);
        savePng(shown.host->grab().toImage(), QStringLiteral("layout-") + name);
    }
}

// Separated frames (the player's own setting): the frames keep their places
// without borders, and bars of the separator width plus one lie in the gaps
// between them.
TEST(ProblemDisplay, SeparatedFramesPlaceBarsBetweenTheFrames)
{
    const int t = 4; // separator width 3
    const int CH = 600, w = (800 - 30) / 2;
    for (int type = int(qmxTopBottom); type <= int(qmxSplitBottom); ++type) {
        const QString name = LayoutTypeWords().at(type);
        SCOPED_TRACE(name.toStdString());
        Shown shown{TQMXLayoutType(type), QStringLiteral("display/frames.qmx"), 3};
        expectFrameGeometry(shown, TQMXLayoutType(type));
        const QRect f0 = shown.panel(0)->geometry(), f1 = shown.panel(1)->geometry(), f2 = shown.panel(2)->geometry();
        QList<QRect> expected;
        switch (TQMXLayoutType(type)) {
        case qmxTopBottom: expected = {QRect(10, f1.top() - 5, 780, t)}; break;
        case qmxLeftRight: expected = {QRect(f1.left() - 5, 5, t, CH - 10)}; break;
        case qmxSplitTop: expected = {QRect(w + 15, 5, t, f1.height() - 10), QRect(10, f2.top() - 5, 780, t)}; break;
        case qmxSplitLeft: expected = {QRect(w + 15, 5, t, CH - 10), QRect(10, f2.top() - 5, w, t)}; break;
        case qmxSplitRight: expected = {QRect(w + 15, 5, t, CH - 10), QRect(w + 25, f2.top() - 5, w - 10, t)}; break;
        case qmxSplitBottom: expected = {QRect(10, f0.bottom() + 6, 780, t), QRect(f2.left() - 5, f2.top(), t, f2.height())}; break;
        default: break;
        }
        QList<QRect> placed;
        for (const char *bar : {"Separator1", "Separator2"})
            if (auto *shape = shown.view->Page()->findChild<QWidget *>(QLatin1String(bar)); shape && shape->isVisible())
                placed << shape->geometry();
        EXPECT_EQ(placed, expected);
        for (int i = 0; i < 3; ++i) {
            TQMXFramePanel *panel = shown.panel(i);
            if (!panel->isVisible())
                continue; // the third frame of a two-frame layout
            EXPECT_EQ(panel->BorderWidth, 0);
            EXPECT_EQ(panel->View()->geometry(), panel->rect()) << "frame " << i;
            for (const QRect &bar : std::as_const(placed))
                EXPECT_FALSE(panel->geometry().intersects(bar)) << "frame " << i;
        }
    }
}

TEST(ProblemDisplay, FocusLandsOnTheTopLeftControl)
{
    Shown shown(qmxSplitTop);
    QLineEdit *edit = shown.field();
    ASSERT_NE(edit, nullptr);
    shown.host->activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus() || QApplication::focusWidget() == edit);
    TQMXControlInfo *info = TQMXPlacedControls::FindFirstFocusable(*shown.problem->ObjectManager());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Control.data(), edit);
    // The frame holding the focused control takes the input border colour.
    shown.problem->DisplaySettings.SeparatedFrames = false;
    shown.view->Frames()->HighlightFocus(edit);
    EXPECT_EQ(shown.panel(0)->BorderColor, QColor(51, 102, 204));
    EXPECT_NE(shown.panel(1)->BorderColor, QColor(51, 102, 204));
}

// A control that grows wider than its frame (a long typed answer) gives the
// frame a horizontal scroll bar instead of being cut off at the frame's edge.
TEST(ProblemDisplay, ControlWiderThanItsFrameScrollsSideways)
{
    Shown shown(qmxFull);
    QLineEdit *f = shown.field();
    ASSERT_NE(f, nullptr);
    auto *view = qobject_cast<rv::RichView *>(f->parentWidget()->parentWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    f->resize(view->viewport()->width() + 200, f->height());
    QCoreApplication::processEvents();
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(view->horizontalScrollBar()->isVisible());
}

TEST(ProblemDisplay, WrongCheckShowsTheMessagePopupWithBanner)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Shown shown(qmxSplitTop);
    shown.field()->setText(QStringLiteral("4"));
    EXPECT_FALSE(shown.problem->CheckAnswer());
    TfrmPopupMsg *popup = shown.view->CurrentPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible()); // the first of three tries: not modal
    // The problem text stays formatted while the popup's own text is laid out.
    EXPECT_FALSE(shown.panel(0)->View()->isStale());
    EXPECT_EQ(popup->Banner(), TQMXBanner::Wrong);
    EXPECT_TRUE(popup->BannerShown());
    EXPECT_EQ(popup->WidthChars, 40);
    const QString text = TQMXStepContent::SaveRichTextXml(*shown.problem, popup->FramePanel()->View());
    EXPECT_TRUE(text.contains("Please try again.")) << text.toStdString();
    EXPECT_TRUE(text.contains("Bold")) << text.toStdString();
    EXPECT_FALSE(popup->NeedHelpButton()->isVisible());
    savePng(popup->grab().toImage(), QStringLiteral("popup-try-again"));
    // Done closes it; the problem forgets it.
    popup->DoneButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(shown.view->CurrentPopup(), nullptr);
    // A right answer: the correct popup runs modally through the service.
    shown.field()->setText(QStringLiteral("5"));
    ui.defaultModalResult = mrOk;
    EXPECT_TRUE(shown.problem->CheckAnswer());
    ASSERT_FALSE(ui.requests().isEmpty());
    EXPECT_EQ(ui.requests().last().dialogClass, QStringLiteral("TfrmPopupCorrect"));
}

// ---- placed controls ----

TEST(PlacedControls, ParametersAreReadAndWrittenBack)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Shown shown(qmxSplitTop);
    TQMXObjectManager &manager = *shown.problem->ObjectManager();
    rv::RichView *view = shown.panel(1)->View();

    QString name;
    QWidget *c = TQMXPlacedControls::CreateControl(manager, view, name, QStringLiteral("name='S1.output'\r\nwidth=120"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->width(), 120);
    TQMXControlInfo *info = manager.FindControlInfo(c);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->NamedObject->Name(), QStringLiteral("S1"));
    EXPECT_EQ(info->PropPath, QStringLiteral("output"));
    EXPECT_EQ(TQMXPlacedControls::GetControlParams(manager, c), QStringLiteral("\r\nwidth=120"));
    EXPECT_EQ(TQMXPlacedControls::SaveControlData(manager, {}, c), QStringLiteral("name='S1.output'\r\nwidth=120"));

    for (const char *data : {"name='S1'", "name=S1"}) {
        QString n;
        QWidget *w = TQMXPlacedControls::CreateControl(manager, view, n, QString::fromLatin1(data));
        ASSERT_NE(w, nullptr) << data;
        EXPECT_TRUE(manager.FindControlInfo(w)->PropPath.isEmpty());
        delete w;
    }
    // A bad size is reported and ignored.
    QString n;
    QWidget *bad = TQMXPlacedControls::CreateControl(manager, view, n, QStringLiteral("name='S1.output'\nwidth=abc"));
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(ui.texts().contains(QStringLiteral("Error reading attribute width: value is not an integer.")));
    EXPECT_EQ(manager.FindControlInfo(bad)->Width, 0);
    // Freeing a control drops its record at once.
    const int before = manager.GetControlCount();
    delete bad;
    EXPECT_EQ(manager.GetControlCount(), before - 1);
    delete c;
}

TEST(PlacedControls, MissingObjectsAndTheirLabels)
{
    Shown shown(qmxFull);
    TQMXObjectManager &manager = *shown.problem->ObjectManager();
    rv::RichView *view = shown.panel(0)->View();
    QString name;
    EXPECT_EQ(TQMXPlacedControls::CreateControl(manager, view, name, QStringLiteral("name='X.output'")), nullptr);

    shown.problem->Modes.PreviewTestItem = true;
    const int at = view->itemCount();
    TQMXStepContent::AppendStepContent(*shown.problem, view,
                                       QStringLiteral("<rvxml><document><control data=\"name='X.output'\"/></document></rvxml>"),
                                       true, 1);
    auto *label = qobject_cast<TErrLabel *>(static_cast<rv::ControlItem *>(view->data().item(at))->control());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("X.output not found"));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(manager.FindControlInfo(label)->ErrorText, QStringLiteral("Object X does not exist in this problem"));
    // Placed in the view, the label takes the text style's font and still
    // shows its whole caption.
    view->format();
    QCoreApplication::processEvents();
    EXPECT_EQ(label->parentWidget(), view->viewport());
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    // A style sheet on a frame around the view would override the label's
    // palette: drawn there, the label is still red.
    view->window()->setStyleSheet(QStringLiteral("#pnlMainFrame { background: white; }"));
    EXPECT_EQ(label->grab().toImage().pixelColor(1, 1), QColor(Qt::red));

    // Once X exists the label becomes X's own control (the object itself).
    manager.AddObject(TQMXObjectKind::Field, QStringLiteral("X"));
    TQMXPlacedControls::RefreshControls(manager, view);
    // The item frees the label through the event loop, never at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget *fresh = static_cast<rv::ControlItem *>(view->data().item(at))->control();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(qobject_cast<QLineEdit *>(fresh), nullptr);
    TQMXControlInfo *info = manager.FindControlInfo(fresh);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->PropPath.isEmpty());
    for (int i = 0; i < manager.GetControlCount(); ++i)
        EXPECT_EQ(qobject_cast<TErrLabel *>(manager.GetControlInfo(i)->Control.data()), nullptr);
}

TEST(PlacedControls, NextGradedControl)
{
    Shown shown(qmxFull);
    TQMXObjectManager &manager = *shown.problem->ObjectManager();
    TQMXControlInfo *graded = nullptr, *other = nullptr;
    for (int i = 0; i < manager.GetControlCount(); ++i) {
        TQMXControlInfo *info = manager.GetControlInfo(i);
        (TQMXObjectManager::IsGradedControl(info) ? graded : other) = info;
    }
    ASSERT_NE(graded, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(TQMXPlacedControls::FindNextGradedControl(manager, graded), nullptr);
    EXPECT_EQ(TQMXPlacedControls::FindNextGradedControl(manager, other), graded);
}

// ---- text in views ----

TEST(StepContent, TextNestedPastTheBoundIsReportedAndKeepsTheStepWaiting)
{
    Shown shown(qmxFull);
    rv::RichView *view = shown.panel(0)->View();
    TQMXStep *step = shown.problem->CurrentStep;
    ASSERT_NE(step, nullptr);
    auto nested = [](int depth) {
        QString open, close;
        for (int i = 0; i < depth; ++i) {
            open += QStringLiteral("<table rows=\"1\" cols=\"1\"><row><cell>");
            close += QStringLiteral("</cell></row></table>");
        }
        return QStringLiteral("<rvxml><document>") + open + QStringLiteral("<text>x</text>") + close +
               QStringLiteral("</document></rvxml>");
    };
    auto warnings = [&] {
        int n = 0;
        for (const QString &line : shown.problem->Log())
            n += line.contains(QStringLiteral("\t[Warning] Step <%1>").arg(step->Name())) ? 1 : 0;
        return n;
    };
    // Within the bound: read whole, nothing reported.
    step->HasGradedControls = false;
    TQMXStepContent::AppendStepContent(*shown.problem, view, nested(10), true, 1);
    EXPECT_EQ(warnings(), 0);
    EXPECT_FALSE(step->HasGradedControls);
    // Past it: one warning, and the step waits rather than passing as if it
    // had no answer controls.
    TQMXStepContent::AppendStepContent(*shown.problem, view, nested(70), true, 1);
    EXPECT_EQ(warnings(), 1) << shown.problem->Log().join(u'\n').toStdString();
    EXPECT_TRUE(step->HasGradedControls);
}

TEST(StepContent, LineModesAndSymbols)
{
    Shown shown(qmxFull);
    rv::RichView *view = shown.panel(0)->View();
    view->clear();
    const QString one = QStringLiteral("<rvxml><document><text>one</text></document></rvxml>");
    EXPECT_EQ(TQMXStepContent::AppendStepContent(*shown.problem, view, one, true, 0), 0);
    EXPECT_EQ(view->itemCount(), 1); // no blank line in an empty view
    EXPECT_EQ(TQMXStepContent::AppendStepContent(*shown.problem, view, one, true, 0), 2);
    EXPECT_EQ(view->itemCount(), 3);
    EXPECT_TRUE(view->data().item(1)->text.isEmpty());
    EXPECT_EQ(TQMXStepContent::AppendStepContent(*shown.problem, view, one, true, 2), 3);
    EXPECT_TRUE(view->data().item(3)->sameAsPrev);
    EXPECT_EQ(TQMXStepContent::AppendStepContent(*shown.problem, view, one, true, 1), 4);
    EXPECT_TRUE(view->data().item(4)->startsParagraph());

    // Symbols keep their text and text style through save and load.
    view->clear();
    TQMXStepContent::LoadRichTextXml(
        *shown.problem, view,
        QStringLiteral("<rvxml><document><qmxsym textstyle=\"Bold\">&amp;alpha;</qmxsym><symbol br=\"0\">p</symbol></document></rvxml>"));
    ASSERT_EQ(view->itemCount(), 2);
    auto *sym = dynamic_cast<TQMXRVSymbolItemInfo *>(view->data().item(0));
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(sym->Text(), QStringLiteral("&alpha;"));
    EXPECT_EQ(sym->TextStyleNo(), 1);
    auto *pi = dynamic_cast<TQMXRVSymbolItemInfo *>(view->data().item(1));
    ASSERT_NE(pi, nullptr);
    EXPECT_EQ(pi->Text().toLower(), QStringLiteral("&pi;"));
    const QString saved = TQMXStepContent::SaveRichTextXml(*shown.problem, view);
    EXPECT_TRUE(saved.contains("<qmxsym textstyle=\"Bold\">&amp;alpha;</qmxsym>")) << saved.toStdString();
    view->clear();
    TQMXStepContent::LoadRichTextXml(*shown.problem, view, saved);
    sym = dynamic_cast<TQMXRVSymbolItemInfo *>(view->data().item(0));
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(sym->TextStyleNo(), 1);
    EXPECT_GT(sym->measure(view->styles(), 96).width, 0);
}

// ---- popups ----

TEST(Popups, MessageStepsSizeAndMissingSteps)
{
    Shown shown(qmxFull);
    TQMXMessage message(shown.problem.get());
    message.Steps = {QStringLiteral("info"), QStringLiteral("missing"), QStringLiteral("note")};
    message.Width = 20;
    message.Height = 5;
    std::unique_ptr<TfrmPopupMsg> popup(TfrmPopupMsg::CreateForMessage(shown.host.get(), &message, false, false, false, false));
    EXPECT_TRUE(popup->ContinueButton()->isVisibleTo(popup.get()));
    popup->ContinueButton()->click();
    EXPECT_TRUE(shown.problem->Log().join('\n').contains("Step with the name missing can not be found."));
    EXPECT_TRUE(TQMXStepContent::SaveRichTextXml(*shown.problem, popup->FramePanel()->View()).contains("Please try again."));
    popup->ContinueButton()->click();
    EXPECT_FALSE(popup->ContinueButton()->isEnabled());
    // "cw" 20 still gives 38 characters; "ch" 5 fixes the height.
    TQMXLayoutManager *layout = shown.problem->GetLayoutManager();
    EXPECT_EQ(popup->width(), 38 * layout->CharWidth);
    EXPECT_EQ(popup->height(), 5 * layout->LineHeight + 51 + 38 + 10);

    TQMXMessage single(shown.problem.get());
    single.Steps = {QStringLiteral("note")};
    std::unique_ptr<TfrmPopupMsg> one(TfrmPopupMsg::CreateForMessage(shown.host.get(), &single, true, false, false, false));
    EXPECT_FALSE(one->ContinueButton()->isVisibleTo(one.get()));
    EXPECT_EQ(one->Banner(), TQMXBanner::Right);
    EXPECT_FALSE(one->NeedHelpButton()->isVisibleTo(one.get()));
}

// Each later step joins the steps before it as its line mode says: the
// "info" step holds two paragraphs, "note" one.
TEST(Popups, MessageStepsJoinByTheirLineMode)
{
    const struct {
        TQMXStepLineMode mode;
        int paragraphs;
    } cases[] = {{slmAddBlank, 4}, {slmNextLine, 3}, {slmSameLine, 2}};
    for (const auto &c : cases) {
        Shown shown(qmxFull);
        dynamic_cast<TQMXStep *>(shown.problem->FindStep(QStringLiteral("note")))->NewLineMode = c.mode;
        TQMXMessage message(shown.problem.get());
        message.Steps = {QStringLiteral("info"), QStringLiteral("note")};
        std::unique_ptr<TfrmPopupMsg> popup(TfrmPopupMsg::CreateForMessage(shown.host.get(), &message, false, false, false, false));
        popup->ContinueButton()->click();
        const rv::RVData &data = popup->FramePanel()->View()->data();
        int paragraphs = 0;
        for (int i = 0; i < data.count(); ++i)
            paragraphs += data.item(i)->startsParagraph();
        EXPECT_EQ(paragraphs, c.paragraphs) << int(c.mode);
    }
}

TEST(Popups, CorrectPopupAndHintConfirmation)
{
    for (int i = 0; i < 30; ++i) {
        TfrmPopupCorrect popup(nullptr);
        EXPECT_GE(popup.PictureIndex(), 0);
        EXPECT_LE(popup.PictureIndex(), 4);
    }
    EXPECT_TRUE(testsupport::matchesGolden(DrawPraise(2), QStringLiteral("display"), QStringLiteral("praise")));
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Shown shown(qmxFull);
    TfrmHintConfirmation confirm(shown.host.get(), shown.problem.get(), QStringLiteral("<text>Restart with new numbers?</text>"), 0);
    EXPECT_EQ(confirm.windowTitle(), QStringLiteral("Hint confirmation"));
    EXPECT_EQ(GetResourceKindCount(), 6);
    EXPECT_EQ(GetResourceKindName(3), QStringLiteral("Graph/Chart"));
    EXPECT_TRUE(GetResourceKindName(6).isEmpty());
}

// Over a narrow page a popup is no wider than the page and stands within it
// across; over a page too narrow even for its buttons it keeps room for them.
TEST(Popups, PopupsStayWithinANarrowPage)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Shown shown(qmxFull);
    TQMXMessage message(shown.problem.get());
    message.Steps = {QStringLiteral("info"), QStringLiteral("note")};
    message.Width = 90;
    const QString body = QStringLiteral("<text>Sorry, your answer is not correct.</text>");
    for (const int pageWidth : {420, 150}) {
        shown.host->resize(pageWidth, 600);
        QApplication::processEvents();
        const QRect page(shown.host->mapToGlobal(QPoint(0, 0)), shown.host->size());
        std::unique_ptr<TfrmPopupMsg> text(TfrmPopupMsg::CreateForText(shown.host.get(), shown.problem.get(), body, false, 0));
        std::unique_ptr<TfrmPopupMsg> steps(TfrmPopupMsg::CreateForMessage(shown.host.get(), &message, false, false, false, false));
        TfrmHintConfirmation confirm(shown.host.get(), shown.problem.get(), body, 0);
        for (QWidget *popup : std::initializer_list<QWidget *>{text.get(), steps.get(), &confirm}) {
            popup->show();
            QApplication::processEvents();
            QList<QPushButton *> buttons;
            for (QPushButton *b : popup->findChildren<QPushButton *>())
                if (b->isVisibleTo(popup))
                    buttons << b;
            ASSERT_FALSE(buttons.isEmpty());
            for (QPushButton *b : buttons) {
                const QRect r(b->mapTo(popup, QPoint(0, 0)), b->size());
                EXPECT_TRUE(popup->rect().contains(r)) << pageWidth << " " << b->objectName().toStdString();
            }
            if (pageWidth > 400) {
                EXPECT_GE(popup->geometry().left(), page.left()) << popup->objectName().toStdString();
                EXPECT_LE(popup->geometry().right(), page.right()) << popup->objectName().toStdString();
            }
        }
    }
}

// A popup is as high as its laid-out text: a wrong-form message that wraps
// over three lines, and the final-try lines, show whole without scrolling;
// text taller than the page scrolls inside a popup no higher than the page.
TEST(Popups, PopupHeightFitsItsText)
{
    Shown shown(qmxFull);
    const QString wrongForm = QStringLiteral(
        "<text>Although your answer is equal to the correct answer, it is not in the correct form. Be sure to read "
        "any instructions given in the problem.  If there are no special instructions, make sure your answer is "
        "fully simplified.</text>");
    const QString finalTry = QStringLiteral("<text>Sorry, your answer is not correct.</text>\n<text>Correct answer: "
                                            "</text>\n<text>42</text>\n<text>Your answer: </text>\n<text>7</text>");
    for (const QString &body : {wrongForm, finalTry}) {
        std::unique_ptr<TfrmPopupMsg> popup(TfrmPopupMsg::CreateForText(shown.host.get(), shown.problem.get(), body, false, 0));
        popup->show();
        QApplication::processEvents();
        rv::RichView *view = popup->FramePanel()->View();
        EXPECT_GT(view->formatted().lines.size(), 2u) << body.toStdString();
        EXPECT_LE(view->documentHeight(), view->viewport()->height()) << body.toStdString();
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << "nothing hidden behind a scroll bar";
        savePng(popup->grab().toImage(), body == wrongForm ? QStringLiteral("popup-wrong-form") : QStringLiteral("popup-final-try"));
    }

    QStringList many;
    for (int i = 0; i < 80; ++i)
        many << QStringLiteral("<text>Line %1 of a long explanation.</text>").arg(i);
    std::unique_ptr<TfrmPopupMsg> tall(TfrmPopupMsg::CreateForText(shown.host.get(), shown.problem.get(), many.join('\n'), false, 0));
    tall->show();
    QApplication::processEvents();
    EXPECT_LE(tall->height(), shown.host->height());
    EXPECT_GT(tall->FramePanel()->View()->verticalScrollBar()->maximum(), 0) << "the rest scrolls";
}

// A control that grows after its frame was arranged (a student typing a
// tall equation into an answer field) gives the frame its scroll bar, so
// that what now lies below the frame's bottom can be scrolled to.
TEST(FramePanel, ContentThatGrowsLaterGetsTheScrollBar)
{
    TQMXFramePanel panel(nullptr);
    panel.resize(300, 200);
    panel.View()->setGeometry(panel.rect());
    auto *field = new QWidget;
    field->resize(100, 20);
    panel.View()->data().append(std::make_unique<rv::ControlItem>(field));
    panel.show();
    panel.View()->format();
    panel.UpdateScrollBar(true);
    QApplication::processEvents();
    EXPECT_EQ(panel.View()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "it all fits at first";

    field->resize(100, 600);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(panel.View()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_GT(panel.View()->verticalScrollBar()->maximum(), 0) << "the field's lower part scrolls into view";
}

TEST(LogWindow, ShowsTheLogSoFarThenEachNewLine)
{
    auto problem = std::make_unique<TQMXProblem>();
    problem->LogMessage("before");
    auto window = std::make_unique<TQMXLogWindow>(problem.get());
    problem->LogMessage("after", true);
    const QStringList lines = window->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("\tbefore"));
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(lines[2].endsWith("\tafter"));
    EXPECT_TRUE(window->isReadOnly());

    // Either may go first.
    window.reset();
    problem->LogMessage("no window");
    window = std::make_unique<TQMXLogWindow>(problem.get());
    problem.reset();
    EXPECT_TRUE(window->toPlainText().endsWith("\tno window"));
}
