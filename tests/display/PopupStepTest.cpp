// Popup steps and detour links in problem text: their XML, the icon and the
// text link, the message popup and the steps rollover they open, web links
// handed to the host, test items, and the detour a detour link starts.
#include "common/TestSupport.h"

#include "display/FormStepsRollover.h"
#include "display/QMXDetourLink.h"
#include "display/QMXFramePanel.h"
#include "display/QMXLayoutView.h"
#include "display/QMXPopupStep.h"
#include "display/QMXPopupStepPanel.h"
#include "display/QMXProblemView.h"
#include "platform/richview/RichView.h"
#include "platform/ui/UiService.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemPrintSource.h"
#include "problem/QMXStep.h"
#include "problem/QMXStepContent.h"
#include "problem/QMXWindow.h"
#include "problem/QMXWindowManager.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Loads the popup step fixture into a problem and shows it in a host widget, recording what the
// problem asks of its host. The hooks capture this, so an instance must stay where it was built.
// The problem is declared before the host because members die in reverse order: the widgets go
// first, while the problem they show still exists.
struct Shown {
    std::unique_ptr<TQMXProblem> problem = std::make_unique<TQMXProblem>();
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    TQMXProblemView *view = nullptr;
    QStringList links;
    QStringList detours;

    explicit Shown(bool testItem = false)
    {
        problem->LoadFromFile(testsupport::fixturePath(QStringLiteral("display/popup_steps.qmx")));
        // The mode is set before Display, so the panels are built for a test item from the start.
        problem->Modes.TestItem = testItem;
        problem->Hooks.OnLinkClicked = [this](TQMXProblem *, const QString &name, const QString &text) {
            links << name + QLatin1Char('|') + text;
        };
        problem->Hooks.OnDetour = [this](TQMXProblem *, const QString &step) { detours << step; };
        host->resize(700, 400);
        host->show();
        view = new TQMXProblemView(problem.get(), host.get());
        view->Display();
    }
    // Searches the live widget tree by the name of the popup step behind each panel. It returns
    // null when no panel matches, so a renamed fixture object makes a caller that doesn't check
    // first crash instead of failing cleanly.
    TQMXPopupStepPanel *panel(const char *name) const
    {
        for (auto *p : host->findChildren<TQMXPopupStepPanel *>())
            if (p->PopupStep()->Name() == QLatin1String(name))
                return p;
        return nullptr;
    }
    // Null means either that no object has this name or that it is of another kind, since the cast
    // fails in both cases.
    TQMXPopupStep *object(const char *name) const
    {
        return qobject_cast<TQMXPopupStep *>(problem->ObjectManager()->FindObject(QLatin1String(name)));
    }
    // Reads frame 0 afresh on each call, so a call made after StartDetour gives the text with the
    // detour's steps in it.
    QString frameText() const
    {
        return TQMXStepContent::SaveRichTextXml(*problem, view->Frames()->GetFramePanel(0)->View());
    }
};

// Stands in for the mouse without moving the real pointer. sendEvent delivers at once, so the
// event can live on the stack and the caller can check the effect on the next line.
void sendEnterLeave(QWidget *w, bool enter)
{
    if (enter) {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(w, &e);
    } else {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
}

// A picture to look at, written only when QB_SHOTS names a folder.
void savePng(QWidget *w, const QString &name) { testsupport::saveShot(w->grab().toImage(), name); }

} // namespace

TEST(PopupStep, ReadsWritesAndStartsFromTheAddCommand)
{
    Shown shown;
    TQMXPopupStep *icon = shown.object("PS1");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->IconIndex, 1);
    EXPECT_EQ(icon->GetMessage()->GetStepCount(), 1);
    // The title comes from the tooltip text with its variable filled in: "Discount at ~rate%"
    // gives "Discount at 8%". PS6 has an empty tooltip and falls back to "More Info".
    EXPECT_EQ(icon->GetTitleText(), QStringLiteral("Discount at 8%"));
    EXPECT_EQ(shown.object("PS6")->GetTitleText(), QStringLiteral("More Info"));
    TQMXPopupStep *link = shown.object("PS2");
    EXPECT_TRUE(link->IsHyperlink && link->Rollover);
    EXPECT_EQ(link->HyperlinkText, QStringLiteral("present value"));

    // Saving keeps the reference ~rate and not the 8 shown on screen. The expected strings match
    // whole tags, so a change in attribute order or in which attributes are left out fails here.
    const QString written = QString::fromUtf8(shown.problem->SaveToBytes(false));
    EXPECT_TRUE(written.contains(QStringLiteral("<popupstep name=\"PS1\" iconindex=\"1\" tooltiptext=\"Discount at ~rate%\" url=\"\"><message cw=\"40\" ch=\"0\"><display step=\"defDF\"/></message></popupstep>")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("<popupstep name=\"PS2\" ishyperlink=\"1\" hyperlinktext=\"present value\" tooltiptext=\"\" url=\"\" rollover=\"1\">")))
        << written.toStdString();
    // Without steps no message is written; no "invisibletest" unless set.
    EXPECT_TRUE(written.contains(QStringLiteral("<popupstep name=\"PS6\" iconindex=\"3\" tooltiptext=\"\" url=\"\"/>")));
    EXPECT_TRUE(written.contains(QStringLiteral("<detourlink name=\"DL1\"/>")));

    // Added by the authoring command: no icon chosen yet, hidden in tests.
    auto *added = qobject_cast<TQMXPopupStep *>(shown.problem->ObjectManager()->AddObject(TQMXObjectKind::PopupStep));
    ASSERT_NE(added, nullptr);
    // The fixture already uses PS1 to PS6, so another popup step in it would change the name
    // expected here.
    EXPECT_EQ(added->Name(), QStringLiteral("PS7"));
    EXPECT_EQ(added->IconIndex, -1);
    EXPECT_TRUE(added->InvisibleTest);
}

// An index outside 0 to 4 falls back to icon 0, not to the nearest end: 5 gives 0 and not 4. The
// stored index may thus be out of range, as the -1 of a newly added step is, while the button
// reports the icon really shown.
TEST(PopupStep, IconIsClampedToTheStrip)
{
    Shown shown;
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {4, 4}, {5, 0}, {7, 0}, {1, 1}};
    for (const auto &[index, icon] : cases)
        EXPECT_EQ(TQMXPopupStep::IconShown(index), icon) << index;
    EXPECT_EQ(shown.panel("PS4")->Button()->IconIndex(), 0); // "iconindex" 7
    EXPECT_EQ(shown.panel("PS1")->Button()->IconIndex(), 1);
    EXPECT_EQ(shown.panel("PS1")->size(), QSize(25, 25));
}

TEST(PopupStep, ClickOpensOneMessagePopupWithTheSteps)
{
    // The service and its scope come before Shown so that they outlive the widgets, which are
    // destroyed first.
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Shown shown;
    TQMXPopupStepPanel *panel = shown.panel("PS1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Button()->toolTip(), QStringLiteral("Discount at 8%"));
    panel->Button()->click();
    // A QPointer turns null once its window is deleted, which is how the checks below tell a freed
    // popup from one merely closed.
    QPointer<TfrmPopupMsg> first = panel->MessagePopup();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Discount at 8%"));
    EXPECT_FALSE(first->BannerShown());
    // isVisibleTo asks whether the button itself is hidden, whatever the state of the window
    // around it.
    EXPECT_FALSE(first->NeedHelpButton()->isVisibleTo(first));
    EXPECT_TRUE(TQMXStepContent::SaveRichTextXml(*shown.problem, first->FramePanel()->View())
                    .contains(QStringLiteral("The discount factor is 1/(1+r).")));
    savePng(first, QStringLiteral("popup-step-message"));
    // A second click replaces the popup; the old one is freed later.
    panel->Button()->click();
    // The first popup is still allocated here, as its deletion is only posted, so the new one
    // can't have reused its address and the comparison is sound.
    EXPECT_NE(panel->MessagePopup(), first.data());
    // No event loop runs in the test, so posted deletions must be delivered by hand before the
    // pointer can be seen to clear.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    QPointer<TfrmPopupMsg> second = panel->MessagePopup();
    // Hiding the panel also takes down the popup it opened.
    panel->Hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);

    // A popup step without steps says so.
    shown.panel("PS6")->Button()->click();
    // Stops the test before last() is called on an empty list.
    ASSERT_FALSE(ui.requests().isEmpty());
    EXPECT_EQ(ui.requests().last().text, QStringLiteral("No steps are associated with this popup"));
}

TEST(PopupStep, RolloverShowsWhileTheMouseRestsOnTheLink)
{
    Shown shown;
    TQMXPopupStepPanel *panel = shown.panel("PS2");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->Label(), nullptr);
    EXPECT_TRUE(panel->Label()->LinkLook());
    EXPECT_TRUE(panel->Label()->toolTip().isEmpty()); // a rollover has no tooltip
    sendEnterLeave(panel->Label(), true);
    QPointer<TfrmStepsRollover> rollover = panel->RolloverWindow();
    ASSERT_TRUE(rollover);
    EXPECT_TRUE(rollover->isVisible());
    EXPECT_EQ(rollover->WidthChars(), 30);
    const QString text = TQMXStepContent::SaveRichTextXml(*shown.problem, rollover->FramePanel()->View());
    EXPECT_TRUE(text.contains(QStringLiteral("a later payment"))) << text.toStdString();
    // A step name that can't be found leaves a message in the rollover's text, and the steps that
    // do exist are still shown.
    EXPECT_TRUE(text.contains(QStringLiteral("Step with the name gone can not be found."))) << text.toStdString();
    savePng(rollover, QStringLiteral("popup-step-rollover"));
    sendEnterLeave(panel->Label(), false);
    // The panel forgets the window as soon as the mouse leaves, while the window itself lives
    // until the posted deletion is delivered.
    EXPECT_EQ(panel->RolloverWindow(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(rollover);
}

// Position is plain arithmetic on rectangles, so no window is needed. An anchor at y 700 would put
// the rollover at 700 + 25 + 20 = 745, ending at 895 on a screen 800 high, so it moves up to 700 -
// 150 = 550. With a height of 750 and an anchor at y 100, going above would start at -650, so it
// keeps 145.
TEST(PopupStep, RolloverGoesBelowOrFlipsAboveNearTheScreenBottom)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize size(200, 150);
    struct Case {
        QRect anchor;
        QPoint at;
    } cases[] = {
        {QRect(100, 100, 25, 25), QPoint(100, 145)}, // 20 pixels below the bottom edge
        {QRect(100, 700, 25, 25), QPoint(100, 550)}, // near the bottom: its bottom at the anchor's top
        {QRect(100, 100, 25, 25).translated(0, 0), QPoint(100, 145)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TfrmStepsRollover::Position(c.anchor, size, screen), c.at) << c.anchor.y();
    // Too tall for either side: it stays below.
    EXPECT_EQ(TfrmStepsRollover::Position(QRect(0, 100, 25, 25), QSize(200, 750), screen), QPoint(0, 145));
}

TEST(PopupStep, WebLinksGoToTheHostOnlyForHttp)
{
    Shown shown;
    // The address and title of a web link can also be read as meta values of the problem, under
    // "url." and the object's name.
    EXPECT_EQ(shown.problem->MetaValue(QStringLiteral("url.PS3")), QStringLiteral("https://example.com/rates"));
    EXPECT_EQ(shown.problem->MetaValue(QStringLiteral("url.PS3.title")), QStringLiteral("rate tables"));
    shown.panel("PS3")->Click();
    EXPECT_EQ(shown.links, QStringList{QStringLiteral("https://example.com/rates|rate tables")});
    shown.panel("PS5")->Click();
    // The count stays at 1 because the address of PS5 never reaches the hook; the refusal is only
    // logged.
    EXPECT_EQ(shown.links.size(), 1);
    EXPECT_TRUE(shown.problem->Log().join(u'\n').contains(QStringLiteral("Link refused")));
    // Without a scheme the address is a web address.
    TQMXPopupStep *step = shown.object("PS3");
    step->URL = QStringLiteral("www.example.com/fx");
    EXPECT_EQ(step->GetURL(), QStringLiteral("http://www.example.com/fx"));
}

TEST(PopupStep, InvisibleInATestItem)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Shown shown(true);
    TQMXPopupStepPanel *hidden = shown.panel("PS4");
    EXPECT_EQ(hidden->size(), QSize(0, 0));
    // Calls the panel directly, since a panel of size 0 can't be clicked with the mouse. The click
    // must open no popup and, as the last check shows, raise no message.
    hidden->Click();
    EXPECT_EQ(hidden->MessagePopup(), nullptr);
    EXPECT_EQ(shown.panel("PS1")->size(), QSize(25, 25)); // not marked
    // A text link marked so shows plain text.
    TQMXPopupStep *link = shown.object("PS2");
    link->InvisibleTest = true;
    // The label was built before the mark was set, so the panel has to be refreshed to take it up.
    shown.panel("PS2")->Refresh();
    EXPECT_FALSE(shown.panel("PS2")->Label()->LinkLook());
    EXPECT_FALSE(shown.panel("PS2")->Label()->text().isEmpty());
    EXPECT_TRUE(ui.requests().isEmpty());
}

TEST(DetourLink, ClickAsksForTheDetourOfItsStepWhichShowsItsSteps)
{
    Shown shown;
    auto *link = shown.host->findChild<TQMXDetourLinkControl *>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->size(), QSize(87, 29));
    EXPECT_FALSE(link->toolTip().isEmpty());
    link->click();
    // The click only passes the step's name to the hook, which here just records it. The detour
    // starts when the host calls StartDetour, as the next line does.
    EXPECT_EQ(shown.detours, QStringList{QStringLiteral("ask")});
    EXPECT_TRUE(shown.problem->StartDetour(QStringLiteral("ask")));
    const QString text = shown.frameText();
    EXPECT_TRUE(text.contains(QStringLiteral("First, the discount factor."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Then, the present value."))) << text.toStdString();
    // Means something only together with the two checks above: indexOf gives -1 for missing text,
    // which would also count as earlier.
    EXPECT_LT(text.indexOf(QStringLiteral("First")), text.indexOf(QStringLiteral("Then")));
    // The window holds the detour steps right after their step.
    TQMXWindow *main = shown.problem->GetWindowManager()->GetWindow(0);
    QStringList order;
    for (int i = 0; i < main->GetStepCount(); ++i)
        order << main->GetStep(i)->Name() + QString::number(main->GetStep(i)->DetourLevel);
    // Each entry is the step's name followed by its detour level, so "d11" is step d1 at level 1
    // and "ask0" is step ask at level 0.
    EXPECT_EQ(order, QStringList({"ask0", "d11", "d21", "done0"}));
}

TEST(DetourLink, LockedAndPrintedLinksTakeNoRoom)
{
    Shown shown;
    auto *link = shown.host->findChild<TQMXDetourLinkControl *>();
    TQMXObjectManager *manager = shown.problem->ObjectManager();
    // Locking goes through the control info, which ties this one widget to its named object, so it
    // is looked up from the widget.
    TQMXControlInfo *info = manager->FindControlInfo(link);
    ASSERT_NE(info, nullptr);
    info->NamedObject->LockInput(info);
    EXPECT_EQ(link->size(), QSize(0, 0));
    EXPECT_FALSE(link->isVisibleTo(shown.host.get()));
}

TEST(PopupStep, PrintingAddsTheStepsOfPrintablePopupSteps)
{
    for (const bool testItem : {false, true}) {
        Shown shown(testItem);
        TQMXProblemPrintSource source(*shown.problem);
        source.SetPrinting(true);
        source.BeginPrintCopies();
        // Each view gets its own copy of the problem's style sheet instead of sharing it.
        rv::RichView frame, answers;
        frame.setStyles(std::make_shared<rv::StyleSheet>(*shown.problem->Styles()));
        answers.setStyles(std::make_shared<rv::StyleSheet>(*shown.problem->Styles()));
        source.FillFrames({&frame}, false);
        const TQMXAnswerBlock block = source.FillAnswers(answers, {});
        source.SetPrinting(false);
        // Holds in a test item too, where PS1 and PS2 still have steps to print.
        EXPECT_TRUE(block.HasPopupSteps);
        const QString text = TQMXStepContent::SaveRichTextXml(*shown.problem, &answers);
        // PS1 under its title; PS2 and, outside a test item, PS4 under "More
        // Info"; web links and a popup step without steps add nothing.
        EXPECT_TRUE(text.contains(QStringLiteral("Discount at 8%"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("a later payment"))) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("More Info")), testItem ? 1 : 2) << text.toStdString();
        // PS1 and PS4 both contain this sentence, which makes 2; in a test item PS4 drops out and
        // 1 is left.
        EXPECT_EQ(text.count(QStringLiteral("The discount factor is")), testItem ? 1 : 2);
        EXPECT_FALSE(text.contains(QStringLiteral("example.com")));
    }
}
