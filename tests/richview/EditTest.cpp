// The editor: edits on the item list (typing, Enter, Backspace, Delete,
// selection, controls at the caret) checked as item structure and caret,
// then the widget driven by keys, mouse and clipboard.
#include "richview/EditTestSupport.h"

#include "platform/richview/RichViewEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace rv;

namespace {

using edittest::build;
using edittest::describe;

struct EditCase {
    const char *name;
    const char *start;
    int anchor, caret;
    std::function<bool(EditModel &)> edit;
    const char *result;
    int caretAfter;
};

std::unique_ptr<Item> control() { return std::make_unique<ControlItem>(new QWidget); }

} // namespace

TEST(EditModel, EditsGiveTheItemsAndCaretAStudentExpects)
{
    const auto type = [](const char *t) { return [t](EditModel &m) { return m.insertText(QString::fromUtf8(t)); }; };
    const auto enter = [](EditModel &m) { return m.newParagraph(); };
    const auto back = [](EditModel &m) { return m.backspace(); };
    const auto del = [](EditModel &m) { return m.deleteForward(); };
    const auto put = [](EditModel &m) { return m.insertItem(control()); };
    const EditCase cases[] = {
        {"typing into an empty essay", "", 0, 0, type("Hello"), "Hello", 5},
        {"Enter splits the paragraph", "Hello", 2, 2, enter, "He/llo", 3},
        {"Enter at the end makes empty lines", "Hi", 2, 2, [](EditModel &m) { return m.newParagraph() && m.newParagraph(); }, "Hi//", 4},
        {"Backspace at a line start joins, one item", "He/llo", 3, 3, back, "Hello", 2},
        {"Delete at a line end joins", "He/llo", 2, 2, del, "Hello", 2},
        {"Backspace after a control removes it", "ab+[C]+cd", 3, 3, back, "abcd", 2},
        {"Delete of a control alone keeps its line", "ab/[C]/cd", 3, 3, del, "ab//cd", 3},
        {"Backspace into an empty line", "ab//cd", 4, 4, back, "ab/cd", 3},
        {"a control goes into the text at the caret", "abcd", 2, 2, put, "ab+[C]+cd", 3},
        {"a control takes an empty line's place", "", 0, 0, put, "[C]", 1},
        {"typing after a control continues its line", "[C]", 1, 1, type("x"), "[C]+x", 2},
        {"typing before a control at a line start", "[C]+x", 0, 0, type("y"), "y+[C]+x", 1},
        {"Enter before a control at a line start", "[C]+x", 0, 0, enter, "/[C]+x", 1},
        {"typing replaces a selection across lines", "Hello/World", 3, 8, type("p"), "Helprld", 4},
        {"pasted lines become paragraphs", "ab", 1, 1, type("x\r\ny"), "ax/yb", 4},
        {"Backspace takes a whole surrogate pair", "a\xF0\x9F\x98\x80", 3, 3, back, "a", 1},
        {"Delete of a selection with a control", "ab+[C]+cd/ef", 1, 7, del, "af", 1},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        RVData d;
        build(d, QString::fromUtf8(c.start));
        EditModel m(d);
        m.ensureItem();
        m.setCaret(c.anchor);
        m.setCaret(c.caret, true);
        const std::uint64_t before = d.changeStamp();
        EXPECT_TRUE(c.edit(m));
        EXPECT_EQ(describe(d), QString::fromUtf8(c.result));
        EXPECT_EQ(m.caret(), c.caretAfter);
        EXPECT_FALSE(m.hasSelection());
        EXPECT_NE(d.changeStamp(), before) << "views must see the change";
    }
}

TEST(EditModel, NothingToDeleteAtTheEdgesAndPlainTextSkipsControls)
{
    RVData d;
    build(d, QStringLiteral("ab+[C]+cd/ef"));
    EditModel m(d);
    m.setCaret(0);
    EXPECT_FALSE(m.backspace());
    m.setCaret(m.length());
    EXPECT_FALSE(m.deleteForward());
    EXPECT_EQ(describe(d), QStringLiteral("ab+[C]+cd/ef"));
    m.selectAll();
    EXPECT_EQ(m.selectedText(), QStringLiteral("abcd\nef"));

    // Joining lines gives the joined line the paragraph style of the first.
    RVData p;
    rvtest::addText(p, QStringLiteral("one"), 0, true, 2);
    rvtest::addText(p, QStringLiteral("two"), 1, true, 5);
    EditModel pm(p);
    pm.setCaret(4);
    ASSERT_TRUE(pm.backspace());
    ASSERT_EQ(p.count(), 2) << "different text styles stay apart";
    EXPECT_EQ(p.item(1)->paraNo, 2);
    EXPECT_TRUE(p.item(1)->sameAsPrev);
}

TEST(RichViewEdit, KeysMouseAndClipboardEditTheText)
{
    RichViewEdit edit;
    edit.resize(300, 200);
    edit.show();
    edit.setFocus();
    QSignalSpy changes(&edit, &RichViewEdit::changed);

    QTest::keyClicks(&edit, QStringLiteral("Hello"));
    const QRect firstLine = edit.caretRect();
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, QStringLiteral("World"));
    EXPECT_EQ(edit.editModel().plainText(), QStringLiteral("Hello\nWorld"));
    EXPECT_EQ(changes.count(), 11);
    EXPECT_GT(edit.caretRect().top(), firstLine.bottom() - 2) << "the caret went down a line";

    // Up goes to the line above near the same x; Home and End to its edges.
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.editModel().caret(), 5);
    QTest::keyClick(&edit, Qt::Key_Home);
    EXPECT_EQ(edit.editModel().caret(), 0);

    // A click past the end of the first line puts the caret there.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(250, firstLine.center().y()));
    EXPECT_EQ(edit.editModel().caret(), 5);

    // Select "World", copy, paste at the end of the first line.
    QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(edit.editModel().selectedText(), QStringLiteral("World"));
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("World"));
    edit.editModel().setCaret(5);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.editModel().plainText(), QStringLiteral("HelloWorld\nWorld"));

    // Read-only: no typing, no deleting; copying still works.
    edit.setReadOnly(true);
    const int before = changes.count();
    QTest::keyClicks(&edit, QStringLiteral("xyz"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.editModel().plainText(), QStringLiteral("HelloWorld\nWorld"));
    EXPECT_EQ(changes.count(), before);
    QWidget refused; // a refused control stays its owner's
    EXPECT_EQ(edit.insertControl(&refused, QStringLiteral("$EQ")), nullptr);
}

// A key sends one character; one outside the basic plane (an emoji, a
// mathematical letter, a rare ideograph) comes as two code units and is
// typed whole. Half of one types nothing.
TEST(RichViewEdit, AKeysCharacterOutsideTheBasicPlaneIsTypedWhole)
{
    const struct {
        const char *name;
        QString key;
        QString typed;
    } cases[] = {
        {"emoji", QString::fromUtf8("\U0001F600"), QString::fromUtf8("a\U0001F600")},
        {"mathematical italic x", QString::fromUtf8("\U0001D465"), QString::fromUtf8("a\U0001D465")},
        {"ideograph", QString::fromUtf8("\U00020000"), QString::fromUtf8("a\U00020000")},
        {"a lone high surrogate", QString(QChar(0xD83D)), QStringLiteral("a")},
        {"a lone low surrogate", QString(QChar(0xDE00)), QStringLiteral("a")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RichViewEdit edit;
        edit.resize(300, 200);
        edit.show();
        edit.setFocus();
        QTest::keyClicks(&edit, QStringLiteral("a"));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.key);
        QCoreApplication::sendEvent(&edit, &press);
        EXPECT_EQ(edit.editModel().plainText(), c.typed);
    }
}

// The caret steps over such a character whole: Left and Right, a selection
// grown by Shift, Backspace and Delete never leave half of it.
TEST(RichViewEdit, TheCaretStepsOverACharacterOutsideTheBasicPlaneWhole)
{
    const QString smile = QString::fromUtf8("\U0001F600");
    RichViewEdit edit;
    edit.resize(300, 200);
    edit.show();
    edit.setFocus();
    edit.typeText(QStringLiteral("a") + smile + smile + QStringLiteral("b"));
    const auto keys = [&](std::initializer_list<Qt::Key> list, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (Qt::Key k : list)
            QTest::keyClick(&edit, k, modifiers);
    };
    keys({Qt::Key_Left, Qt::Key_Left});
    EXPECT_EQ(edit.editModel().caret(), 3);
    edit.typeText(QStringLiteral("X"));
    EXPECT_EQ(edit.editModel().plainText(), QStringLiteral("a") + smile + QStringLiteral("X") + smile + QStringLiteral("b"));
    keys({Qt::Key_Right});
    EXPECT_EQ(edit.editModel().caret(), 6);
    keys({Qt::Key_Left}, Qt::ShiftModifier);
    EXPECT_EQ(edit.editModel().selectedText(), smile);
    keys({Qt::Key_Home});
    keys({Qt::Key_Right, Qt::Key_Delete});
    EXPECT_EQ(edit.editModel().plainText(), QStringLiteral("aX") + smile + QStringLiteral("b"));
    keys({Qt::Key_End, Qt::Key_Left, Qt::Key_Backspace});
    EXPECT_EQ(edit.editModel().plainText(), QStringLiteral("aXb"));
    // An index inside a character is taken for its start.
    edit.typeText(smile);
    EXPECT_EQ(edit.editModel().characterStart(3), 2);
    EXPECT_EQ(edit.editModel().characterStart(2), 2);
    EXPECT_EQ(edit.editModel().characterStart(4), 4);
}

// A key that a control placed in the text does not take comes up to the
// editor from it; the editor leaves it alone, as it is not the text's key:
// neither typed, pasted nor deleted beside the control whose caret the
// student is looking at, nor moving the text's own caret.
TEST(RichViewEdit, KeysAHostedControlDoesNotTakeLeaveTheText)
{
    RichViewEdit edit;
    edit.resize(300, 200);
    edit.show();
    edit.insertText(QStringLiteral("Rate "));
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    auto *inner = new QWidget; // takes the focus, ignores every key
    inner->setFocusPolicy(Qt::StrongFocus);
    inner->resize(40, 20);
    ASSERT_NE(edit.insertControl(inner, QStringLiteral("$EQ")), nullptr);
    QApplication::setActiveWindow(&edit);
    inner->setFocus();
    ASSERT_TRUE(inner->hasFocus());
    const QString before = edit.editModel().plainText();
    const int caret = edit.editModel().caret();
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
    };
    const Key keys[] = {{Qt::Key_unknown, {}, "\xc3\xa9"}, {Qt::Key_V, Qt::ControlModifier, ""},
                        {Qt::Key_Backspace, {}, ""},       {Qt::Key_Return, {}, ""},
                        {Qt::Key_Left, {}, ""},            {Qt::Key_A, Qt::ControlModifier, ""}};
    for (const Key &k : keys) {
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, QString::fromUtf8(k.text));
        QCoreApplication::sendEvent(inner, &press);
        EXPECT_EQ(edit.editModel().plainText(), before) << QKeySequence(k.key | k.modifiers).toString().toStdString();
        EXPECT_EQ(edit.editModel().caret(), caret);
        EXPECT_FALSE(edit.editModel().hasSelection());
    }
    EXPECT_TRUE(inner->hasFocus());
}
