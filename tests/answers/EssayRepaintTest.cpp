// What the window shows while the student types a long essay (what the
// paints of each key left in the window) is what a fresh paint of the whole
// window shows: the keys that start a line grow the essay and scroll the page,
// the keys that take one away shrink it, and each repaints only what moved or
// changed.
#include "answers/EssayShown.h"
#include "common/GoldenImage.h"
#include "problem/QMXNamedObject.h"

#include <QClipboard>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QPaintEvent>
#include <QScrollBar>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What the screen shows of the host window against a fresh paint of it: the
// pixels that differ, the essay's caret left out (it blinks on a timer).
int staleAfterPaints(const ShownEssay &s)
{
    QApplication::processEvents();
    rv::RichViewEdit *editor = s.editor();
    const QRect caret = editor->caretRect().adjusted(-1, -1, 1, 1);
    return testsupport::stalePixels(*s.host, QRect(editor->viewport()->mapTo(s.host.get(), caret.topLeft()), caret.size()));
}

QString words(int n)
{
    QString text;
    for (int i = 0; text.size() < n; ++i)
        text += QStringLiteral("cash %1 flows ").arg(i % 97);
    text.truncate(n);
    return text;
}

} // namespace

TEST(EssayRepaint, KeysThatGrowOrShrinkTheEssayLeaveThePictureOfAFreshPaint)
{
    ShownEssay s;
    rv::RichViewEdit *editor = s.editor();
    TQMXEssayControl *control = s.control();
    ASSERT_NE(control, nullptr);
    editor->setFocus();

    // Keys one by one, each followed by the paint the student waits for;
    // the picture is compared after each key that changed the essay's height
    // and every 40 keys. Answers how many changed it.
    const auto keys = [&](int count, const char *cycle, const char *what) {
        int changes = 0;
        for (int i = 0; i < count; ++i) {
            const int height = control->height();
            QTest::keyClick(editor, cycle[size_t(i) % strlen(cycle)]);
            QApplication::processEvents();
            if (control->height() == height && i % 40 != 0)
                continue;
            changes += control->height() != height;
            const int stale = staleAfterPaints(s);
            EXPECT_EQ(stale, 0) << what << " key " << i << ", essay " << height << " -> " << control->height();
            if (stale != 0)
                return changes;
        }
        return changes;
    };
    // An essay that the page shows whole grows and shrinks.
    ASSERT_EQ(staleAfterPaints(s), 0) << "before any key";
    EXPECT_GT(keys(14, "\r", "new line in view"), 3);
    EXPECT_GT(keys(5, "\b", "deleting in view"), 3);

    // More than a page of text in one paragraph; the page scrolls with each
    // line the keys add.
    editor->insertText(words(8000));
    ASSERT_EQ(staleAfterPaints(s), 0) << "after a long insertion";
    auto *page = qobject_cast<rv::RichView *>(TQMXNamedObject::FindRichView(control));
    ASSERT_NE(page, nullptr);
    const int scrolledFrom = page->verticalScrollBar()->value();
    EXPECT_GT(keys(250, "npv rule ", "typing"), 1) << "the essay grew line by line";
    EXPECT_GT(page->verticalScrollBar()->value(), scrolledFrom) << "the page scrolled";
    EXPECT_GT(keys(150, "\b", "deleting"), 0) << "the essay shrank line by line";
    // A new paragraph in the middle moves all the lines below it.
    editor->editModel().setCaret(2000);
    EXPECT_GE(keys(3, "\r", "new paragraph"), 1);
}

TEST(EssayRepaint, LettersTypedOrPastedOverOthersOfTheirWidthShowOnEveryLine)
{
    // A paragraph of two lines: a selection on its first line replaced by
    // letters that take the same room leaves every line's breaks and widths
    // as they were; the window must still show the new letters.
    ShownEssay s;
    rv::RichViewEdit *editor = s.editor();
    s.type(QStringLiteral("The machine costs 3,500 dollars in 2019 and sells 40 units a day; at 12% its NPV is the "
                          "wealth it adds, so we rank the two projects by NPV rather than by IRR, as the text says."));
    ASSERT_EQ(staleAfterPaints(s), 0) << "before any edit";
    // The pastes go through the clipboard, left as it was for later tests.
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString kept = clipboard->text();
    const auto restore = qScopeGuard([&] { kept.isEmpty() ? clipboard->clear() : clipboard->setText(kept); });
    struct Case {
        const char *what, *was, *by;
        bool paste;
    };
    const Case cases[] = {
        {"a digit typed over a digit", "3,500", "3,600", false},
        {"a year pasted over a year", "2019", "2018", true},
        {"a word pasted over a word", "units", "bnits", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString was = QString::fromLatin1(c.was), by = QString::fromLatin1(c.by);
        rv::EditModel &model = editor->editModel();
        const int at = int(model.plainText().indexOf(was));
        ASSERT_GE(at, 0);
        // Only what differs is selected, as the student would select it.
        int from = 0;
        while (was[from] == by[from])
            ++from;
        int to = int(was.size());
        while (was[to - 1] == by[to - 1])
            --to;
        // The edit is on the paragraph's first line, not its last.
        const rv::FormattedData &fd = editor->formatted();
        const auto onLine = [&](int index) {
            const rv::EditPos pos = model.posAt(index);
            for (const rv::Box &b : fd.boxes)
                if (b.kind == rv::BoxKind::Text && b.itemNo == pos.item && pos.offset >= b.start() &&
                    pos.offset < b.start() + b.length + b.spaces)
                    return b.lineNo;
            return -1;
        };
        ASSERT_LT(onLine(at), fd.boxes.back().lineNo);
        // Selected and replaced before the window paints again: the editor
        // repaints only the band its layout reports (a painted selection
        // would have it repaint all it shows).
        model.setCaret(at + from);
        model.setCaret(at + to, true);
        const QString replacement = by.mid(from, to - from);
        if (c.paste) {
            clipboard->setText(replacement);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(editor, replacement);
        }
        ASSERT_TRUE(model.plainText().contains(by));
        EXPECT_EQ(staleAfterPaints(s), 0) << "the window against a fresh paint";
    }
}

namespace {

// Adds up the pixels the widgets it watches are asked to paint: a pixel
// painted by two widgets, or twice by one, counts twice.
class PaintedArea : public QObject
{
public:
    explicit PaintedArea(QWidget *window)
    {
        window->installEventFilter(this);
        for (QWidget *w : window->findChildren<QWidget *>())
            w->installEventFilter(this);
    }
    qint64 area = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                area += qint64(r.width()) * r.height();
        return false;
    }
};

} // namespace

// A key that adds a line to a long essay scrolls the page by a line: the
// shown pixels move, and what is painted is the new line, the essay's new
// foot and the strip that scrolls into view, far less than the window.
TEST(EssayRepaint, AKeyThatGrowsALongEssayPaintsAStripNotTheWindow)
{
    ShownEssay s;
    rv::RichViewEdit *editor = s.editor();
    editor->setFocus();
    editor->insertText(words(8000));
    QApplication::processEvents();
    auto *page = qobject_cast<rv::RichView *>(TQMXNamedObject::FindRichView(s.control()));
    ASSERT_NE(page, nullptr);
    PaintedArea painted(s.host.get());
    const qint64 window = qint64(s.host->width()) * s.host->height();
    for (int i = 0; i < 4; ++i) {
        const int scrolledFrom = page->verticalScrollBar()->value();
        painted.area = 0;
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_GT(page->verticalScrollBar()->value(), scrolledFrom) << "the page follows the caret";
        EXPECT_LT(painted.area, window / 4) << "key " << i;
    }
    EXPECT_EQ(staleAfterPaints(s), 0);
}

// Keys in the middle of one long paragraph lay out only the lines they
// touch: the window must still show what a fresh paint shows after each of
// them, those that leave every line's breaks and widths as they were
// included (a digit typed over a digit, a selection from one line into the
// next pasted over with its first letter widened and its last replaced by
// one of its width), and after Enter, the Backspace joining the halves
// again, and their undo.
TEST(EssayRepaint, KeysInTheMiddleOfALongParagraphLeaveThePictureOfAFreshPaint)
{
    ShownEssay s;
    rv::RichViewEdit *editor = s.editor();
    editor->setFocus();
    editor->insertText(words(40000));
    rv::EditModel &model = editor->editModel();
    // The caret to the middle and into view (a key there scrolls to it).
    model.setCaret(20001);
    QTest::keyClick(editor, Qt::Key_Left);
    QApplication::processEvents();
    ASSERT_EQ(staleAfterPaints(s), 0) << "before any key";
    const rv::StyleSheet &sheet = editor->document().styles();
    const QFontMetricsF fm(sheet.text(0).font(96));
    // Another letter or digit of the character's width.
    const auto sameWidth = [&](QChar c) {
        for (QChar by : QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz"))
            if (by != c && c.isLetterOrNumber() && fm.horizontalAdvance(by) == fm.horizontalAdvance(c))
                return by;
        return QChar();
    };
    // The index where the n-th line after the caret's starts.
    const auto lineStartAfter = [&](int n) {
        const rv::FormattedData &fd = editor->formatted();
        const rv::EditPos at = model.caretPos();
        for (const rv::Box &b : fd.boxes)
            if (b.itemNo == at.item && b.kind == rv::BoxKind::Text && b.start() > at.offset &&
                fd.lines[size_t(b.lineNo)].firstBox == int(&b - fd.boxes.data()) && --n == 0)
                return model.indexOf({b.itemNo, b.start()});
        return -1;
    };
    struct Step {
        const char *what;
        std::function<void()> keys;
    };
    const Step steps[] = {
        {"letters typed", [&] { QTest::keyClicks(editor, QStringLiteral("npv")); }},
        {"Backspace", [&] { QTest::keyClick(editor, Qt::Key_Backspace); }},
        {"a digit typed over one of its width",
         [&] {
             const QString all = model.plainText();
             const int at = int(all.indexOf(QRegularExpression(QStringLiteral("[0-9]")), model.caret()));
             ASSERT_GE(at, 0);
             model.setCaret(at);
             model.setCaret(at + 1, true);
             QTest::keyClicks(editor, QString(sameWidth(all[at])));
         }},
        {"a selection over two lines pasted over, its first letter widened",
         [&] {
             // From the start of a word to a letter or digit on the line
             // after the next, pasted over as the editor's paste does it
             // (without the key, which may scroll the page to the essay).
             const QString all = model.plainText();
             int from = model.caret() + 1;
             while (from < all.size() && !(all[from].isLetter() && all[from - 1] == QLatin1Char(' ')))
                 ++from;
             model.setCaret(from);
             int to = lineStartAfter(2) + 1;
             while (to > from && to < all.size() && sameWidth(all[to - 1]).isNull())
                 ++to;
             ASSERT_GT(to, from + 3);
             const QString was = model.text(from, to);
             const QChar last = sameWidth(was.back());
             model.setCaret(to, true);
             editor->insertText(QLatin1Char('W') + was.mid(1, was.size() - 2) + last);
         }},
        {"Enter", [&] { QTest::keyClick(editor, Qt::Key_Return); }},
        {"Backspace joining the halves", [&] { QTest::keyClick(editor, Qt::Key_Backspace); }},
        {"the join undone", [&] { QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier); }},
        {"Enter undone", [&] { QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.keys();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(staleAfterPaints(s), 0) << "the window against a fresh paint";
    }
    EXPECT_EQ(model.length(), 40000 + 3 - 1);
}
