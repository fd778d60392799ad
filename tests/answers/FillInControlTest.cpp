// The drop-down fill-in's box, displayed offscreen in a two-blank sentence
// ("Assets = [B1] + [B2]"): keys, wheel and mouse, the list window and its
// placement, the locked wrong look with its hover popup, and the baseline.
#include "common/TestSupport.h"

#include "answers/QMXFillIn.h"
#include "answers/QMXFillInControl.h"
#include "answers/QMXFillInListBox.h"
#include "equation/KXEqNode.h"
#include "equation/frmResponseHint.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/UiService.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "display/QMXProblemView.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Sentence {
    std::unique_ptr<TQMXProblem> problem = std::make_unique<TQMXProblem>();
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    TQMXProblemView *view = nullptr;
    int changes = 0;

    explicit Sentence(QPoint at = QPoint(0, 0))
    {
        problem->LoadFromFile(testsupport::fixturePath(QStringLiteral("answers/accounting_equation.qmx")));
        host->setGeometry(QRect(at, QSize(600, 200)));
        host->show();
        view = new TQMXProblemView(problem.get(), host.get());
        view->ModalThroughService = true;
        view->Display();
        QApplication::processEvents();
        for (const char *name : {"B1", "B2"})
            if (TQMXFillInControl *b = box(name)) {
                auto previous = b->OnChange;
                b->OnChange = [this, previous] {
                    ++changes;
                    if (previous)
                        previous();
                };
            }
    }
    ~Sentence()
    {
        // The boxes free their lists and popups later: let that happen.
        host.reset();
        problem.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TQMXFillIn *fillIn(const char *name) const
    {
        return qobject_cast<TQMXFillIn *>(problem->ObjectManager()->FindObject(QLatin1String(name)));
    }
    TQMXFillInControl *box(const char *name) const
    {
        for (auto *b : host->findChildren<TQMXFillInControl *>())
            if (b->FillIn && b->FillIn->Name() == QLatin1String(name))
                return b;
        return nullptr;
    }
    TQMXControlInfo *info(QWidget *control) const { return problem->ObjectManager()->FindControlInfo(control); }
};

void savePng(const QImage &image, const QString &name) { testsupport::saveShot(image, name); }

// The lowest row holding a dark pixel inside the rectangle, -1 when none.
int lowestInk(const QImage &image, const QRect &area)
{
    for (int y = area.bottom(); y >= area.top(); --y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 110)
                return y;
    return -1;
}

} // namespace

TEST(FillInBox, KeysOnAClosedBoxChangeTheAnswerAtOnce)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Sentence s;
    TQMXFillInControl *b1 = s.box("B1");
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(s.problem->PossiblePoints, 2);
    EXPECT_TRUE(b1->ArrowButton()->isVisible());
    // Blank row, then the four choices in content order.
    ASSERT_EQ(b1->ListBox()->ItemCount(), 5);
    b1->setFocus();
    QTest::keyClick(b1, Qt::Key_Down);
    EXPECT_EQ(b1->DisplayText(), "Liabilities");
    EXPECT_EQ(b1->GetSelectedChoice(), 0);
    EXPECT_FALSE(b1->ArrowButton()->isVisible());
    EXPECT_EQ(s.changes, 1);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(b1, Qt::Key_Down);
    EXPECT_EQ(b1->DisplayText(), "Expenses") << "Down stops at the last choice";
    EXPECT_EQ(s.changes, 4);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(b1, Qt::Key_Up);
    EXPECT_EQ(b1->SelectedItem(), -1) << "Up stops at the blank row, which clears the answer";
    EXPECT_EQ(b1->DisplayText(), " ");
    EXPECT_TRUE(b1->ArrowButton()->isVisible());
    // The wheel: towards the student is the next choice.
    QWheelEvent towards(QPointF(5, 5), b1->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(b1, &towards);
    QApplication::sendEvent(b1, &towards);
    EXPECT_EQ(b1->DisplayText(), "Revenue");
    QWheelEvent away(QPointF(5, 5), b1->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(b1, &away);
    EXPECT_EQ(b1->DisplayText(), "Liabilities");
    EXPECT_TRUE(s.problem->Answered);
}

int listWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<TQMXFillInListBox *>(w) != nullptr;
    return n;
}

// A box makes its list window only when it is first dropped down: until
// then the keys work on the box's own choices, and the window, once made,
// starts from what the keys chose and shows the same rows.
TEST(FillInBox, TheListWindowIsMadeWhenFirstDroppedDownAndStartsFromTheKeyedChoice)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    const int windowsBefore = listWindows();
    Sentence s;
    TQMXFillInControl *b1 = s.box("B1");
    ASSERT_NE(b1, nullptr);
    ASSERT_EQ(b1->Choices().Count(), 5);
    b1->setFocus();
    QTest::keyClick(b1, Qt::Key_Down);
    QTest::keyClick(b1, Qt::Key_Down);
    EXPECT_EQ(b1->SelectedItem(), 2);
    EXPECT_EQ(b1->DisplayText(), "Revenue");
    EXPECT_EQ(b1->GetSelectedChoice(), 1);
    EXPECT_EQ(listWindows(), windowsBefore) << "no box has dropped down";

    QTest::keyClick(b1, Qt::Key_F4);
    ASSERT_TRUE(b1->DroppedDown());
    TQMXFillInListBox *list = b1->ListBox();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->Highlighted(), 2);
    ASSERT_EQ(list->count(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(list->item(row)->text(), b1->Choices().ItemText(row)) << row;
    // Looked at, then dropped: the highlight goes back to the answer, and
    // the closed box steps on from there.
    QTest::keyClick(b1, Qt::Key_Down);
    EXPECT_EQ(list->Highlighted(), 3);
    QTest::keyClick(b1, Qt::Key_Escape);
    EXPECT_EQ(list->Highlighted(), 2);
    QTest::keyClick(b1, Qt::Key_Down);
    EXPECT_EQ(b1->DisplayText(), "Non-current assets");
    EXPECT_EQ(b1->ListBox(), list) << "one window for the box";
}

TEST(FillInBox, TheOpenListTakesOneStepPerKeyAndEnterAcceptsAndMovesOn)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Sentence s;
    TQMXFillInControl *b1 = s.box("B1"), *b2 = s.box("B2");
    ASSERT_NE(b2, nullptr);
    int submits = 0;
    s.problem->Hooks.OnSubmit = [&](TQMXProblem *) { ++submits; };
    b1->setFocus();
    QTest::keyClick(b1, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(b1->DroppedDown());
    EXPECT_TRUE(b1->ListBox()->isVisible());
    EXPECT_EQ(b1->ListBox()->Highlighted(), 0);
    // Press and release: one step each, and nothing is chosen yet.
    QTest::keyClick(b1, Qt::Key_Down);
    QTest::keyClick(b1, Qt::Key_Down);
    EXPECT_EQ(b1->ListBox()->Highlighted(), 2);
    EXPECT_EQ(b1->SelectedItem(), -1);
    // Escape drops what was looked at.
    QTest::keyClick(b1, Qt::Key_Escape);
    EXPECT_FALSE(b1->DroppedDown());
    EXPECT_FALSE(b1->ListBox()->isVisible());
    EXPECT_EQ(b1->SelectedItem(), -1);
    EXPECT_EQ(b1->GetSelectedChoice(), -1);
    EXPECT_EQ(s.changes, 0);
    // F4 opens, Enter accepts and, with B2 still empty, moves on to it.
    QTest::keyClick(b1, Qt::Key_F4);
    QTest::keyClick(b1, Qt::Key_Down);
    QTest::keyClick(b1, Qt::Key_Down);
    QTest::keyClick(b1, Qt::Key_Return);
    EXPECT_FALSE(b1->DroppedDown());
    EXPECT_EQ(b1->DisplayText(), "Revenue");
    EXPECT_EQ(s.changes, 1);
    EXPECT_EQ(submits, 0);
    EXPECT_TRUE(b2->hasFocus() || QApplication::focusWidget() == b2);
    // With every box answered, Enter submits.
    QTest::keyClick(b2, Qt::Key_Down);
    QTest::keyClick(b2, Qt::Key_Return);
    EXPECT_EQ(submits, 1);
}

TEST(FillInBox, MouseOpensPicksAndClosesWithoutReopening)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Sentence s;
    TQMXFillInControl *b2 = s.box("B2");
    ASSERT_NE(b2, nullptr);
    QTest::mouseClick(b2, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(b2->DroppedDown());
    TQMXFillInListBox *list = b2->ListBox();
    EXPECT_EQ(list->width(), b2->width());
    EXPECT_EQ(list->geometry().top(), b2->mapToGlobal(QPoint(0, b2->height() - 2)).y());
    EXPECT_EQ(list->height(), list->ContentHeight() + 2);
    // A press on the box while open closes it without a change, and that
    // same press does not open it again.
    QTest::mousePress(b2, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(b2->DroppedDown());
    EXPECT_TRUE(b2->JustClosed());
    QTest::mouseRelease(b2, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(s.changes, 0);
    // The arrow opens it again; a press on the last row picks that choice.
    QTest::mouseClick(b2->ArrowButton(), Qt::LeftButton);
    ASSERT_TRUE(b2->DroppedDown());
    const QRect last = list->visualRect(list->model()->index(5, 0));
    QTest::mouseMove(list->viewport(), last.center());
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, last.center());
    EXPECT_FALSE(b2->DroppedDown());
    EXPECT_EQ(b2->DisplayText(), "Owner's equity");
    EXPECT_EQ(b2->GetSelectedChoice(), 4);
    EXPECT_EQ(s.changes, 1);
}

TEST(FillInBox, TheListOpensAboveTheBoxNearTheScreenBottom)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Sentence s(QPoint(0, screen.bottom() - 60));
    TQMXFillInControl *b1 = s.box("B1");
    ASSERT_NE(b1, nullptr);
    ASSERT_GT(b1->mapToGlobal(QPoint(0, b1->height())).y() + 60, screen.bottom()) << "the box is near the bottom";
    b1->DropDown();
    ASSERT_TRUE(b1->DroppedDown());
    const QRect list = b1->ListBox()->geometry();
    EXPECT_EQ(list.bottom() + 1, b1->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_LE(list.bottom(), screen.bottom());
    b1->CloseUp(false);
}

TEST(FillInBox, LockedWrongBoxShowsTheCorrectChoiceTheMarkAndTheStudentsAnswer)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Sentence s;
    TQMXFillInControl *b1 = s.box("B1");
    TQMXFillIn *f = s.fillIn("B1");
    ASSERT_NE(b1, nullptr);
    const QImage open = b1->grab().toImage();
    EXPECT_EQ(QColor(open.pixel(open.width() / 2, 0)), QColor(51, 102, 204));
    EXPECT_EQ(QColor(open.pixel(1, open.height() / 2)), QColor(Qt::white));

    b1->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(b1, Qt::Key_Down);
    ASSERT_EQ(b1->DisplayText(), "Non-current assets");
    TQMXControlInfo *info = s.info(b1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(f->Grade(info), gcIncorrect);
    f->LockInput(info);
    int shift = 0;
    f->PrepareControl(info->View, b1, shift);
    EXPECT_EQ(b1->DisplayText(), "Liabilities");
    EXPECT_TRUE(b1->ShowsMarker());
    const QImage locked = b1->grab().toImage();
    savePng(locked, QStringLiteral("fillin-locked-wrong"));
    EXPECT_EQ(QColor(locked.pixel(1, locked.height() / 2)), QColor(217, 226, 241));
    EXPECT_EQ(QColor(locked.pixel(locked.width() - 3, 2)), QColor(191, 35, 36));
    // Locked: keys, wheel and clicks change nothing.
    QTest::keyClick(b1, Qt::Key_Down);
    QTest::mouseClick(b1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(b1->DroppedDown());
    EXPECT_EQ(b1->DisplayText(), "Liabilities");

    // Hover: the student's choice, its "-" a hyphen rather than a minus.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), b1->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(b1, &enter);
    ASSERT_NE(f->Rollover(), nullptr);
    EXPECT_TRUE(f->Rollover()->isVisible());
    EXPECT_EQ(f->Rollover()->LastResponse(), "Non&hyphen;current assets");
    EXPECT_TRUE(ui.requests().isEmpty()) << "the response parsed";
    EXPECT_EQ(f->Rollover()->pos(), b1->mapToGlobal(QPoint(5, b1->height() + 5)));
    savePng(f->Rollover()->grab().toImage(), QStringLiteral("fillin-answered"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b1, &leave);
    EXPECT_FALSE(f->Rollover()->isVisible());

    // Unlocking gives the open look back.
    f->UnlockInput(info);
    EXPECT_FALSE(b1->ShowsMarker());
    EXPECT_EQ(b1->Background(), QColor(Qt::white));
}

TEST(FillInBox, TheBoxTextSitsOnTheSentenceBaseline)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Sentence s;
    TQMXFillInControl *b1 = s.box("B1");
    ASSERT_NE(b1, nullptr);
    b1->setFocus();
    QTest::keyClick(b1, Qt::Key_Down); // "Liabilities": no descender, like "Assets"
    QApplication::processEvents();
    int descent = 0;
    ASSERT_TRUE(b1->baselineDescent(descent));
    EXPECT_EQ(descent, TextMetrics::metrics(b1->BoxFont()).descent + 3);

    QWidget *page = b1->parentWidget();
    const QImage image = page->grab().toImage();
    savePng(image, QStringLiteral("fillin-sentence"));
    const QRect box = b1->geometry();
    // "Assets =" lies left of the box on the same line; the box's own text
    // lies inside its frame.
    const int textBottom = lowestInk(image, QRect(std::max(0, box.left() - 60), box.top(), 45, box.height()));
    const int boxBottom = lowestInk(image, box.adjusted(4, 4, -4, -4));
    ASSERT_GE(textBottom, 0);
    EXPECT_EQ(boxBottom, textBottom);
}

// A list of equations: every row is as high as its equation, the rows follow
// one another without overlapping, and the list is wide enough for the
// widest of them.
TQMXFillInChoices::TItemLook equationLook()
{
    TQMXFillInChoices::TItemLook look;
    look.Font = TKXEqNode::DefaultEquationFont();
    look.UseFormulas = true;
    return look;
}

TEST(FillInList, EquationRowsKeepTheirOwnHeights)
{
    TQMXFillInListBox list;
    const TQMXFillInListBox::TItemLook look = equationLook();
    list.SetItemLook(look);
    const QStringList choices{QString(), QStringLiteral("(1+r)^{n}"), QStringLiteral("@DIV{1;(1+r)^{n}}"),
                              QStringLiteral("@DIV{(1+r)^{n}-1;r}"), QStringLiteral("@DIV{r;1-(1+r)^{-n}}")};
    for (int i = 0; i < choices.size(); ++i)
        list.AddItem(choices[i], i - 1);
    EXPECT_GT(list.ItemSize(3).height(), 2 * list.ItemSize(1).height() - 4) << "a fraction is two lines high";
    list.setGeometry(0, 0, list.PreferredWidth(), list.ContentHeight() + 2);
    list.show();
    QApplication::processEvents();
    ASSERT_EQ(list.count(), choices.size());
    int top = list.visualItemRect(list.item(0)).top();
    for (int row = 0; row < list.count(); ++row) {
        const QRect r = list.visualItemRect(list.item(row));
        EXPECT_EQ(r.top(), top) << row;
        EXPECT_EQ(r.height(), list.ItemSize(row).height()) << row;
        EXPECT_GE(list.viewport()->width(), list.ItemSize(row).width() + look.TextOffset) << row;
        top = r.bottom() + 1;
    }
}

// A highlighted equation row is drawn in the highlight's text colour, laid
// out with the look its item was added under even when the look changed
// since.
TEST(FillInList, AHighlightedEquationRowKeepsTheLookItWasAddedUnder)
{
    TQMXFillInChoices choices;
    const TQMXFillInChoices::TItemLook look = equationLook();
    choices.SetItemLook(look);
    choices.Add(QString(), -1);
    choices.Add(QStringLiteral("(1+r)^{n}"), 0);
    const QSize size = choices.ItemSize(1);
    TQMXFillInChoices::TItemLook larger = look;
    larger.Font.size = 4 * look.Font.size;
    choices.SetItemLook(larger);

    QImage image(size.width() + 20, 3 * size.height(), QImage::Format_RGB32);
    const QColor background = Colors::toQColor(Colors::clHighlight);
    const QColor ink = Colors::toQColor(Colors::clHighlightText);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        choices.DrawItem(painter, QRect(QPoint(0, 0), image.size()), 1, true);
    }
    int inkPixels = 0, lowest = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != background) {
                lowest = y;
                inkPixels += QColor(image.pixel(x, y)) == ink;
            }
    EXPECT_GT(inkPixels, 0) << "drawn in the highlight's text colour";
    EXPECT_LT(lowest, size.height() + 2) << "drawn at the size it was measured at";
}

// The focused box shows a dotted frame inside its edge; the other box, and
// the box once the focus has gone, show none.
TEST(FillInBox, TheFocusedBoxShowsAFrame)
{
    Sentence s;
    TQMXFillInControl *b1 = s.box("B1");
    TQMXFillInControl *b2 = s.box("B2");
    ASSERT_TRUE(b1 && b2);
    QApplication::setActiveWindow(s.host.get());
    // Dark pixels along the top band, one pixel inside the edge, left of the arrow.
    auto framed = [](TQMXFillInControl *b) {
        const QImage image = b->grab().toImage();
        int dark = 0;
        for (int x = 2; x < b->width() / 2; ++x)
            dark += qGray(image.pixel(x, 1)) < 110 ? 1 : 0;
        return dark > 0;
    };
    b2->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(b2->hasFocus());
    EXPECT_TRUE(framed(b2));
    EXPECT_FALSE(framed(b1));
    b1->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(framed(b1));
    EXPECT_FALSE(framed(b2));
}
