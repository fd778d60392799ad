// The scrolling view: hosted widgets follow re-formats, link clicks, scrolling.
#include "common/WaitLimit.h"
#include "richview/RichTestSupport.h"
#include "platform/richview/RichView.h"
#include "platform/richview/RichViewEdit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace rv;

namespace {
void showView(RichView &v, int w = 400, int h = 300)
{
    v.resize(w, h);
    v.show();
    QCoreApplication::processEvents();
    v.format();
}

// The view shown with control in it, active, so that the control can take the focus.
void showWithControl(RichView &view, const QString &before, QWidget *control)
{
    rvtest::addText(view.data(), before);
    rvtest::addControl(view.data(), control);
    showView(view, 300, 200);
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view, testsupport::kWaitLimitMs));
}

// Whether the caret of the focused control shows in the view's viewport.
bool caretInView(RichView &view, QWidget *control)
{
    QRect c = control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    c.moveTopLeft(control->mapTo(view.viewport(), c.topLeft()));
    return view.viewport()->rect().contains(c);
}
} // namespace

TEST(View, HostedLineEditFollowsReformatAfterResize)
{
    RichView view;
    rvtest::addText(view.data(), QStringLiteral("Rate "));
    auto *a = new QLineEdit;
    a->resize(100, 24);
    rvtest::addControl(view.data(), a);
    rvtest::addText(view.data(), QStringLiteral(" and "), 0, false);
    auto *b = new QLineEdit;
    b->resize(80, 24);
    rvtest::addControl(view.data(), b);
    showView(view);

    EXPECT_EQ(a->parentWidget(), view.viewport());
    EXPECT_TRUE(b->isVisible());
    const QPoint before = b->pos();
    EXPECT_EQ(a->geometry(), QRect(view.itemPosition(1) + QPoint(1, 1), QSize(100, 24)));

    a->resize(160, 40); // the control grows, as an equation editor does while typing
    QCoreApplication::processEvents();
    EXPECT_EQ(b->pos().x(), before.x() + 60);
    EXPECT_EQ(b->geometry().bottom(), a->geometry().bottom()) << "both still sit on one baseline";
    EXPECT_EQ(b->pos(), view.itemPosition(3) + QPoint(1, 1));
}

// A focused control that grows wider than the view (a long typed answer)
// scrolls the view sideways so that its caret stays in sight, also when the
// caret moves back to the start.
TEST(View, FocusedControlWiderThanTheViewKeepsItsCaretInSight)
{
    RichView view;
    auto *edit = new QLineEdit;
    edit->resize(100, 24);
    showWithControl(view, QStringLiteral("Answer "), edit);
    edit->setFocus();
    const auto caretInView = [&] { return ::caretInView(view, edit); };
    EXPECT_EQ(view.horizontalScrollBar()->value(), 0);

    QTest::keyClicks(edit, QString(60, u'9'));
    edit->resize(edit->fontMetrics().horizontalAdvance(edit->text()) + 20, 24);
    QCoreApplication::processEvents();
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(view.horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(caretInView());

    QTest::keyClick(edit, Qt::Key_Home);
    EXPECT_TRUE(caretInView());
    EXPECT_LT(view.horizontalScrollBar()->value(), view.horizontalScrollBar()->maximum());
}

// An editor taller than the view (a long essay): typing where the caret is
// out of sight, below or above, scrolls the view until the caret shows, and
// typing where it shows moves nothing.
TEST(View, TypingInAnEditorTallerThanTheViewKeepsItsCaretInSight)
{
    RichView view;
    auto *editor = new RichViewEdit;
    editor->resize(260, 900);
    showWithControl(view, QStringLiteral("Essay "), editor);
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    editor->insertText(lines.join(QLatin1Char('\n')));
    editor->setFocus();
    QCoreApplication::processEvents();
    const auto caretInView = [&] { return ::caretInView(view, editor); };
    QScrollBar *v = view.verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    ASSERT_FALSE(caretInView()) << "the caret starts at the end of the text, below the view";

    QTest::keyClick(editor, Qt::Key_A);
    EXPECT_TRUE(caretInView());
    const int scrolled = v->value();
    EXPECT_GT(scrolled, 0);
    QTest::keyClick(editor, Qt::Key_B);
    EXPECT_EQ(v->value(), scrolled) << "typing where the caret shows";

    editor->editModel().setCaret(0);
    QTest::keyClick(editor, Qt::Key_C);
    EXPECT_TRUE(caretInView());
    EXPECT_LT(v->value(), scrolled);
}

// A label that fits its caption whenever its font changes.
class FittingLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void changeEvent(QEvent *e) override
    {
        QLabel::changeEvent(e);
        if (e->type() == QEvent::FontChange)
            adjustSize();
    }
};

TEST(View, ControlResizedByItsTextStyleKeepsItsSizeAndTheTextFollows)
{
    RichView view;
    view.styles().textStyles.front().size = 24;
    auto *label = new FittingLabel(QStringLiteral("a caption in the text style"));
    QFont small = label->font();
    small.setPixelSize(8);
    label->setFont(small); // measured small, before the view gives it its style
    rvtest::addControl(view.data(), label);
    rvtest::addText(view.data(), QStringLiteral(" after"), 0, false);
    showView(view, 800, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(label->parentWidget(), view.viewport());
    EXPECT_EQ(label->size(), label->sizeHint()) << "the view kept the size measured with the old font";
    EXPECT_GE(view.itemPosition(1).x(), label->geometry().right()) << "the text after it moved along";
}

TEST(View, PercentWidthControlFollowsTheViewWidth)
{
    RichView view;
    auto *edit = new QLineEdit;
    ControlItem *c = rvtest::addControl(view.data(), edit, true, 0);
    c->percentWidth = 50;
    showView(view, 400, 200);
    const int first = edit->width();
    view.resize(600, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->width() - first, 100);
    EXPECT_NEAR(edit->width(), view.textWidth() / 2, 1);
}

TEST(View, LinkClickReportsHintAndText)
{
    RichView view;
    TextStyle link;
    link.jump = true;
    link.color = clBlue;
    link.hoverColor = clRed;
    view.styles().textStyles.push_back(link);
    rvtest::addText(view.data(), QStringLiteral("See the "));
    TextItem *t = rvtest::addText(view.data(), QStringLiteral("glossary entry"), 1, false);
    t->hint = QStringLiteral("popup:npv");
    rvtest::addText(view.data(), QStringLiteral(" for details."), 0, false);
    showView(view);

    QSignalSpy spy(&view, &RichView::linkClicked);
    const QPoint onLink = view.itemPosition(1) + QPoint(10, 5);
    const QPoint onText = view.itemPosition(0) + QPoint(5, 5);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onText);
    EXPECT_EQ(spy.count(), 0) << "plain text is no link";
    QTest::mouseMove(view.viewport(), onLink);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onLink);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("popup:npv"));
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("glossary entry"));
}

TEST(View, ScrollToItemStepsAndDeletion)
{
    RichView view;
    for (int i = 0; i < 60; ++i)
        rvtest::addText(view.data(), QStringLiteral("Paragraph %1").arg(i));
    auto *edit = new QLineEdit;
    rvtest::addControl(view.data(), edit, true);
    showView(view, 300, 200);
    EXPECT_GT(view.documentHeight(), 200);
    view.scrollToItem(30);
    EXPECT_EQ(view.verticalScrollBar()->value(), int(itemTop(view.formatted(), 30)));
    EXPECT_EQ(view.itemPosition(30).y(), view.document().options.topMargin);
    view.setVerticalStep(1);
    EXPECT_EQ(view.verticalScrollBar()->singleStep(), 1);
    view.setVerticalStep(10);
    EXPECT_EQ(view.verticalScrollBar()->singleStep(), 10);

    QPointer<QLineEdit> gone(edit);
    view.deleteItemsFrom(40);
    EXPECT_EQ(view.itemCount(), 40);
    view.format();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    view.clear();
    view.format();
    EXPECT_EQ(view.itemCount(), 0);
}

TEST(View, ChangedDataIsNeverPaintedOrHitFromStaleBoxes)
{
    RichView view;
    TextStyle link;
    link.jump = true;
    view.styles().textStyles.push_back(link);
    rvtest::addText(view.data(), QStringLiteral("link text"), 1);
    rvtest::addText(view.data(), QStringLiteral("more"));
    showView(view);
    const QPoint onLink = view.itemPosition(0) + QPoint(5, 5);

    view.data().remove(0, 1); // changed behind the view's back
    QSignalSpy spy(&view, &RichView::linkClicked);
    view.viewport()->repaint();
    QTest::mouseMove(view.viewport(), onLink);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onLink);
    EXPECT_EQ(spy.count(), 0);
    QCoreApplication::processEvents(); // the queued format runs
    EXPECT_EQ(view.itemPosition(0), QPoint(view.document().options.leftMargin, view.document().options.topMargin));

    view.data().continueParagraph(1);
    rvtest::addText(view.data(), QStringLiteral(" joined"));
    view.data().continueParagraph(1);
    EXPECT_TRUE(view.data().item(1)->sameAsPrev);
    view.format();
    EXPECT_EQ(view.formatted().lines.size(), 1u);
}

// A view's boxes go stale only when its own document changes: opening another
// view (a feedback popup) must not blank this one or make its hit tests miss.
TEST(View, OtherDocumentsChangesLeaveAViewFormatted)
{
    RichView problem;
    TextStyle link;
    link.jump = true;
    problem.styles().textStyles.push_back(link);
    rvtest::addText(problem.data(), QStringLiteral("What is the present value?"), 1);
    auto table = std::make_unique<TableItem>(1, 1);
    TableItem *t = table.get();
    rvtest::addText(t->cell(0, 0)->data, QStringLiteral("cell"));
    problem.data().append(std::move(table));
    showView(problem);
    const QPoint onLink = problem.itemPosition(0) + QPoint(5, 5);

    RichView popup;
    rvtest::addText(popup.data(), QStringLiteral("Correct answer: 42"));
    popup.resize(200, 60);
    popup.format();
    rvtest::addText(popup.data(), QStringLiteral("more feedback"));

    EXPECT_FALSE(problem.isStale());
    ASSERT_NE(problem.itemAt(onLink), nullptr);
    const QImage shot = problem.viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20) << "the problem text is painted";

    // A change inside one of its own table cells does make it stale, and so
    // does reshaping that table.
    rvtest::addText(t->cell(0, 0)->data, QStringLiteral("grown"));
    EXPECT_TRUE(problem.isStale());
    problem.format();
    EXPECT_FALSE(problem.isStale());
    t->resize(2, 2);
    EXPECT_TRUE(problem.isStale());
    problem.format();
    problem.data().remove(1);
    EXPECT_TRUE(problem.isStale()) << "removing the table is a change too";
}

namespace {
// Sixty one-line paragraphs with a line edit in its own paragraph before
// paragraph `at`, shown 300 x 200.
QLineEdit *longDocumentWithField(RichView &view, int at)
{
    QLineEdit *edit = nullptr;
    for (int i = 0; i < 60; ++i) {
        if (i == at) {
            edit = new QLineEdit;
            edit->resize(80, 24);
            rvtest::addControl(view.data(), edit, true);
        }
        rvtest::addText(view.data(), QStringLiteral("Paragraph %1").arg(i));
    }
    showView(view, 300, 200);
    return edit;
}

bool wholeInView(const RichView &view, const QWidget *w)
{
    return view.viewport()->rect().contains(QRect(w->mapTo(view.viewport(), QPoint(0, 0)), w->size()));
}

} // namespace

// Revealing a control scrolls the least that shows it whole. A reveal that
// keeps the reading start stops where the start's line reaches the top,
// even when the control then stays below the view.
TEST(View, RevealControlScrollsTheLeastAndKeepsTheReadingStart)
{
    enum Ends { Still, AtBottomEdge, AtTopEdge, AtReadingStart };
    struct Case {
        const char *name;
        int fieldAt, readingStart, scrolledTo;
        bool keepStart;
        Ends ends;
    };
    // Paragraphs before fieldAt keep their item number.
    const Case cases[] = {
        {"fits with the start", 14, 6, 0, true, AtBottomEdge},
        {"too far below the start", 45, 6, 0, true, AtReadingStart},
        {"the student's own move", 45, 6, 0, false, AtBottomEdge},
        {"above the view", 10, 0, 9999, true, AtTopEdge},
        {"already in view", 3, 0, 0, true, Still},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichView view;
        QLineEdit *edit = longDocumentWithField(view, c.fieldAt);
        view.setReadingStart(c.readingStart);
        QScrollBar *bar = view.verticalScrollBar();
        bar->setValue(c.scrolledTo);
        const int before = bar->value();
        view.revealControl(edit, c.keepStart);
        const int top = edit->mapTo(view.viewport(), QPoint(0, 0)).y();
        switch (c.ends) {
        case Still: EXPECT_EQ(bar->value(), before); break;
        case AtBottomEdge: EXPECT_EQ(top + edit->height(), view.viewport()->height()); break;
        case AtTopEdge: EXPECT_EQ(top, 0); break;
        case AtReadingStart:
            EXPECT_EQ(bar->value(), int(itemTop(view.formatted(), c.readingStart)));
            EXPECT_FALSE(wholeInView(view, edit));
            break;
        }
        if (c.ends != AtReadingStart) {
            EXPECT_TRUE(wholeInView(view, edit));
        }
        // Never further down than the reading start, unless the view was there already.
        if (c.keepStart) {
            EXPECT_LE(bar->value(), std::max(before, int(itemTop(view.formatted(), c.readingStart))));
        }
    }
}

// A key typed into a hosted control that is out of sight brings it in.
TEST(View, TypingIntoAControlOutOfSightRevealsIt)
{
    RichView view;
    QLineEdit *edit = longDocumentWithField(view, 45);
    edit->setFocus();
    ASSERT_FALSE(wholeInView(view, edit));
    QTest::keyClick(edit, Qt::Key_4);
    EXPECT_TRUE(wholeInView(view, edit));
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
}

namespace {
// A field that keeps itself in sight when it gains the focus, as the
// player's answer fields do.
class RevealingEdit : public QLineEdit
{
public:
    explicit RevealingEdit(RichView &view) : m_view(view) {}
    int focusIns = 0;

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        QLineEdit::focusInEvent(e);
        ++focusIns;
        m_view.revealControl(this, false);
    }

private:
    RichView &m_view;
};
} // namespace

// Deleting items whose focused control hides would pass the focus on to the
// next field while the items are being freed; that field's reveal must not
// read them. The focus leaves the deleted controls first.
TEST(View, DeletingTheFocusedFieldsItemsPassesNoFocusToTheNextOne)
{
    RichView view;
    rvtest::addText(view.data(), QStringLiteral("Kept"));
    QList<RevealingEdit *> fields;
    for (int i = 0; i < 4; ++i) {
        auto *edit = new RevealingEdit(view);
        edit->resize(80, 24);
        rvtest::addControl(view.data(), edit, true);
        fields << edit;
    }
    showView(view);
    view.activateWindow();
    QApplication::setActiveWindow(&view);
    fields[0]->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(fields[0]->hasFocus());
    const int before = fields[1]->focusIns + fields[2]->focusIns + fields[3]->focusIns;
    view.deleteItemsFrom(1);
    EXPECT_EQ(fields[1]->focusIns + fields[2]->focusIns + fields[3]->focusIns, before);
    EXPECT_EQ(view.data().count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Controls scrolled out of the viewport take no repaint requests (a page of
// thousands of them changed at once would otherwise cost the square of their
// number at the next paint); scrolling brings each one into view ready to
// repaint, and the ones it takes out of view go quiet.
TEST(View, ControlsOutOfViewTakeNoRepaintRequestsUntilScrolledIn)
{
    RichView view;
    QList<QLineEdit *> edits;
    for (int i = 0; i < 60; ++i) {
        rvtest::addText(view.data(), QStringLiteral("Item %1 ").arg(i), 0, true);
        auto *e = new QLineEdit;
        e->resize(80, 24);
        rvtest::addControl(view.data(), e);
        edits << e;
    }
    showView(view, 300, 200);
    const auto inView = [&](QLineEdit *e) { return e->geometry().intersects(view.viewport()->rect()); };
    ASSERT_TRUE(inView(edits.first()));
    ASSERT_FALSE(inView(edits.last()));
    for (QLineEdit *e : edits)
        EXPECT_EQ(e->updatesEnabled(), inView(e)) << e->geometry().y();

    edits.last()->setText(QStringLiteral("42"));
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    ASSERT_TRUE(inView(edits.last()));
    EXPECT_TRUE(edits.last()->updatesEnabled());
    EXPECT_FALSE(edits.first()->updatesEnabled());
    EXPECT_TRUE(edits.last()->isVisible());
    EXPECT_EQ(edits.last()->text(), QStringLiteral("42"));
}

// Scrolling by the bar, the wheel, an item or a reveal moves the hosted
// controls with the text, whether the background moves with it (the shown
// pixels move) or stays put (all is painted again).
TEST(View, HostedControlsKeepTheirPlaceInTheTextWhenTheViewScrolls)
{
    for (const bool fixedBackground : {false, true}) {
        SCOPED_TRACE(fixedBackground ? "fixed background" : "background moves with the text");
        RichView view;
        if (fixedBackground) {
            QImage tile(8, 8, QImage::Format_ARGB32);
            tile.fill(Qt::yellow);
            view.document().options.backgroundBitmap = tile;
            view.document().options.backgroundStyle = ViewBackgroundStyle::Tiled;
        }
        QList<QLineEdit *> edits;
        for (int i = 0; i < 40; ++i) {
            rvtest::addText(view.data(), QStringLiteral("Amount %1 ").arg(i), 0, true);
            auto *e = new QLineEdit;
            e->resize(80, 24);
            rvtest::addControl(view.data(), e);
            edits << e;
        }
        showView(view, 300, 200);
        QScrollBar *bar = view.verticalScrollBar();
        // Where each control stands unscrolled, as laid out: scrolled, it
        // stands as far above as the view scrolled down.
        QList<QPoint> laidOut;
        for (QLineEdit *e : edits)
            laidOut << e->pos();
        const auto misplaced = [&] {
            int n = 0;
            for (int i = 0; i < edits.size(); ++i)
                n += edits[i]->pos() != laidOut[i] - QPoint(0, bar->value());
            return n;
        };
        const struct {
            const char *what;
            std::function<void()> step;
        } steps[] = {
            {"the bar", [&] { bar->setValue(37); }},
            {"the wheel", [&] {
                 const QPointF at(50, 50);
                 QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                                   Qt::NoModifier, Qt::NoScrollPhase, false);
                 QApplication::sendEvent(view.viewport(), &wheel);
             }},
            {"an item", [&] { view.scrollToItem(61); }},
            {"a reveal", [&] { view.revealControl(edits[3], false); }},
        };
        for (const auto &s : steps) {
            const int before = bar->value();
            s.step();
            QApplication::processEvents();
            EXPECT_NE(bar->value(), before) << s.what;
            EXPECT_EQ(misplaced(), 0) << s.what;
        }
    }
}

// A person's press on the view's scroll bar (its groove, its thumb, its
// arrow) scrolls and leaves the keyboard focus in the hosted field the
// student types in, as a web page's scroll bar does: whether the view takes
// the focus by Tab (the page) or not at all (a panel of choices), inside a
// panel that a click would focus. A press on the page's text leaves the
// focus in the field too, in a panel that takes no focus from a press.
// The presses come through the window system, as a person's do: only for
// those Qt moves the focus, walking up from the widget pressed.
TEST(View, APressOnTheScrollBarLeavesTheFocusInTheHostedField)
{
    for (const bool asBuilt : {true, false}) {
        SCOPED_TRACE(asBuilt ? "a view focused by Tab" : "a view that takes no focus");
        QWidget panel;
        panel.setFocusPolicy(Qt::StrongFocus);
        auto *view = new RichView(&panel);
        if (!asBuilt)
            view->setFocusPolicy(Qt::NoFocus);
        auto *field = new QLineEdit;
        field->resize(80, 24);
        rvtest::addText(view->data(), QStringLiteral("Amount "));
        rvtest::addControl(view->data(), field);
        for (int i = 0; i < 40; ++i)
            rvtest::addText(view->data(), QStringLiteral("Line %1 of the page").arg(i), 0, true);
        panel.resize(300, 200);
        view->resize(300, 200);
        panel.show();
        panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel, testsupport::kWaitLimitMs));
        view->format();
        QScrollBar *bar = view->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        QWindow *window = panel.windowHandle();
        // Points of the bar in the window: the arrows are as high as the bar is wide.
        const auto onBar = [&](int y) { return bar->mapTo(&panel, QPoint(bar->width() / 2, y)); };
        const int arrow = bar->width();
        const struct {
            const char *what;
            std::function<void()> press;
        } presses[] = {
            {"a click in the groove below the thumb",
             [&] { QTest::mouseClick(window, Qt::LeftButton, {}, onBar(bar->height() - arrow - 4)); }},
            {"a drag of the thumb", [&] {
                 QTest::mousePress(window, Qt::LeftButton, {}, onBar(arrow + 4));
                 QTest::mouseMove(window, onBar(arrow + 30));
                 QTest::mouseRelease(window, Qt::LeftButton, {}, onBar(arrow + 30));
             }},
            {"a click on the down arrow", [&] { QTest::mouseClick(window, Qt::LeftButton, {}, onBar(bar->height() - 4)); }},
        };
        for (const auto &p : presses) {
            bar->setValue(0);
            field->setFocus();
            ASSERT_TRUE(field->hasFocus());
            p.press();
            EXPECT_GT(bar->value(), 0) << p.what << " scrolls";
            const QWidget *focus = QApplication::focusWidget();
            EXPECT_TRUE(field->hasFocus()) << p.what << " leaves the focus in the field, not in "
                                           << (focus ? focus->metaObject()->className() : "nothing");
        }
        panel.setFocusPolicy(Qt::TabFocus);
        field->setFocus();
        QTest::mouseClick(window, Qt::LeftButton, {}, view->viewport()->mapTo(&panel, QPoint(150, 100)));
        EXPECT_TRUE(field->hasFocus()) << "a press on the text leaves the focus in the field";
    }
}
