// The editor's undo and redo: which edits make one step (a run of typing;
// a paste, a deletion of a selection, an equation each a step of its own),
// what the document, the caret and the selection are after undo and redo,
// that the same control comes back, and the bounds on what the history keeps.
#include "richview/EditTestSupport.h"

#include "platform/richview/RichViewEdit.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace rv;

namespace {

using edittest::build;
using edittest::describe;

// Runs a script of edits, one word each: "t:abc" types, "p:abc" pastes
// ("|" for a line break), "enter", "bs", "del", "eq" puts a control at the
// caret, "sel:A-B" selects from A to B, "at:N" puts the caret at N,
// "bold" converts the selection to text style 1.
void run(EditModel &m, const QString &script)
{
    for (const QString &word : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString arg = word.section(QLatin1Char(':'), 1);
        if (word.startsWith(QLatin1String("t:")))
            m.typeText(arg);
        else if (word.startsWith(QLatin1String("p:")))
            m.insertText(QString(arg).replace(QLatin1Char('|'), QLatin1Char('\n')));
        else if (word == QLatin1String("enter"))
            m.newParagraph();
        else if (word == QLatin1String("bs"))
            m.backspace();
        else if (word == QLatin1String("del"))
            m.deleteForward();
        else if (word == QLatin1String("eq"))
            m.insertItem(std::make_unique<ControlItem>(new QWidget));
        else if (word.startsWith(QLatin1String("sel:"))) {
            m.setCaret(arg.section(QLatin1Char('-'), 0, 0).toInt());
            m.setCaret(arg.section(QLatin1Char('-'), 1).toInt(), true);
        } else if (word.startsWith(QLatin1String("at:")))
            m.setCaret(arg.toInt());
        else if (word == QLatin1String("bold"))
            m.convertSelectionStyles([](int) { return 1; });
        else
            ADD_FAILURE() << "unknown script word " << word.toStdString();
    }
}

struct UndoCase {
    const char *name;
    const char *start;
    const char *script;
    // The document after each undo, newest first; the last is the start.
    std::vector<const char *> undone;
};

} // namespace

TEST(EditUndo, EachStepUndoesAndRedoesAsOne)
{
    const UndoCase cases[] = {
        {"a run of typing is one step", "", "t:H t:e t:l t:l t:o", {""}},
        {"Enter ends the run and is a step", "", "t:a t:b enter t:c t:d", {"ab/", "ab", ""}},
        {"a caret move ends the run", "xy", "at:2 t:a t:b at:0 t:c", {"xyab", "xy"}},
        {"each Backspace is a step", "abc", "at:3 bs bs", {"ab", "abc"}},
        {"a paste is one step, lines and all", "ab", "at:1 p:x|y|z", {"ab"}},
        {"deleting a selected paragraph", "one/two/three", "sel:4-8 del", {"one/two/three"}},
        {"typing over a selection and on", "one/two", "sel:1-5 t:X t:Y", {"one/two"}},
        {"an equation is a step", "abcd", "at:2 t:x eq t:y", {"abx+[C]+cd", "abxcd", "abcd"}},
        {"Backspace over an equation", "ab+[C]+cd", "at:3 bs", {"ab+[C]+cd"}},
        {"deleting a selection with an equation across lines", "ab+[C]+cd/ef", "sel:1-7 del", {"ab+[C]+cd/ef"}},
        {"joining lines", "He/llo", "at:3 bs t:X", {"Hello", "He/llo"}},
        {"a style conversion is a step", "Hello world", "sel:6-11 bold at:11 t:!", {"Hello +*world*", "Hello world"}},
        {"an equation at a line start", "[C]+x/y", "at:0 t:z eq", {"z+[C]+x/y", "[C]+x/y"}},
    };
    for (const UndoCase &c : cases) {
        SCOPED_TRACE(c.name);
        RVData d;
        build(d, QString::fromUtf8(c.start));
        EditModel m(d);
        m.ensureItem();
        run(m, QString::fromUtf8(c.script));
        const QString edited = describe(d);
        QStringList seen;
        while (m.canUndo()) {
            EXPECT_TRUE(m.undo());
            seen << describe(d);
        }
        QStringList want;
        for (const char *s : c.undone)
            want << QString::fromUtf8(s);
        EXPECT_EQ(seen, want);
        EXPECT_FALSE(m.undo());
        // Redo walks the same states back to the edited document.
        QStringList redone;
        while (m.canRedo()) {
            EXPECT_TRUE(m.redo());
            redone.prepend(describe(d));
        }
        want.removeLast();
        want.prepend(edited);
        EXPECT_EQ(redone, want);
    }
}

// An edit refused after it was made (an answer grown past its limit) is
// taken back: the document and caret as before it, the steps before it
// undoable one by one, the redo steps it dropped back. An undo or redo
// refused so is taken back too: the history as it was before it.
TEST(EditUndo, ATakenBackEditKeepsTheStepsBeforeIt)
{
    struct Case {
        const char *name;
        const char *before; // run first
        const char *edit;   // the edit taken back
        bool taken;
        const char *after;  // the document then
        int caret;
        const char *then;   // run after the take-back
        const char *last;   // the document after that
    };
    const Case cases[] = {
        {"a paste after typed paragraphs", "t:first t:words enter t:second", "p:long|text", true, "firstwords/second",
         17, "bs", "firstwords/secon"},
        {"an equation", "t:ab", "eq", true, "ab", 2, "t:c", "abc"},
        {"a deletion across paragraphs", "t:abc enter t:def sel:1-6", "del", true, "abc/def", 6, "", "abc/def"},
        {"typing that went on in a run", "t:ab enter t:cd", "t:e", true, "ab/cd", 5, "", "ab/cd"},
        {"a paste over a selection", "t:abc enter t:def sel:1-5", "p:X", true, "abc/def", 5, "", "abc/def"},
        {"the redo steps come back", "t:ab enter t:cd undo", "p:x", true, "ab/", 3, "redo", "ab/cd"},
        {"an undo, the step back in the history", "t:ab enter t:cd", "undo", true, "ab/cd", 5, "undo", "ab/"},
        {"a redo, the step back among the redos", "t:ab enter t:cd undo", "redo", true, "ab/", 3, "redo", "ab/cd"},
        {"an undo of a typing run, which goes on after", "t:ab t:cd", "undo", true, "abcd", 4, "t:e undo", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RVData d;
        EditModel m(d);
        m.ensureItem();
        // "undo" and "redo" as script words.
        const auto play = [&](const QString &words) {
            for (const QString &w : words.split(u' ', Qt::SkipEmptyParts)) {
                if (w == QLatin1String("undo"))
                    m.undo();
                else if (w == QLatin1String("redo"))
                    m.redo();
                else
                    run(m, w);
            }
        };
        play(QString::fromUtf8(c.before));
        const QString start = describe(d);
        play(QString::fromUtf8(c.edit));
        EXPECT_EQ(m.takeBackLastEdit(), c.taken);
        EXPECT_EQ(describe(d), QString::fromUtf8(c.after));
        EXPECT_EQ(m.caret(), c.caret);
        if (c.taken) {
            EXPECT_EQ(describe(d), start);
        }
        play(QString::fromUtf8(c.then));
        EXPECT_EQ(describe(d), QString::fromUtf8(c.last));
    }

    // Undo after a take-back goes back through the typed paragraphs.
    RVData d;
    EditModel m(d);
    m.ensureItem();
    run(m, QStringLiteral("t:first t:words enter t:second p:long|text"));
    ASSERT_TRUE(m.takeBackLastEdit());
    QStringList undone;
    while (m.undo())
        undone << describe(d);
    EXPECT_EQ(undone, QStringList({"firstwords/", "firstwords", ""}));
}

// With the history full, the edit's step pushes the oldest out; taking the
// edit back brings that one back too: every step before it can be undone.
TEST(EditUndo, ATakenBackEditInAFullHistoryKeepsItsOldestStep)
{
    RVData d;
    EditModel m(d);
    m.ensureItem();
    for (int i = 0; i < EditModel::kMaxUndoDepth; ++i)
        m.insertText(QStringLiteral("%1 ").arg(i));
    ASSERT_EQ(m.undoDepth(), EditModel::kMaxUndoDepth);
    const QString full = m.plainText();
    m.insertText(QStringLiteral("refused"));
    ASSERT_TRUE(m.takeBackLastEdit());
    EXPECT_EQ(m.plainText().toStdString(), full.toStdString());
    EXPECT_EQ(m.undoDepth(), EditModel::kMaxUndoDepth);
    while (m.undo()) {
    }
    EXPECT_EQ(m.plainText().toStdString(), "") << "the first step is undone too";
}

TEST(EditUndo, CaretAndSelectionComeBackWithTheText)
{
    RVData d;
    build(d, QStringLiteral("one/two/three"));
    EditModel m(d);
    run(m, QStringLiteral("sel:4-8 del"));
    EXPECT_EQ(m.caret(), 4);
    ASSERT_TRUE(m.undo());
    // The deleted paragraph comes back selected, as it was.
    EXPECT_EQ(m.selectedText(), QStringLiteral("two\n"));
    ASSERT_TRUE(m.redo());
    EXPECT_FALSE(m.hasSelection());
    EXPECT_EQ(m.caret(), 4);
    EXPECT_EQ(m.plainText(), QStringLiteral("one\nthree"));

    // After undoing typing the caret stands where the typing began; a new
    // edit drops what could be redone.
    run(m, QStringLiteral("at:9 t:s t:!"));
    ASSERT_TRUE(m.undo());
    EXPECT_EQ(m.caret(), 9);
    run(m, QStringLiteral("t:?"));
    EXPECT_FALSE(m.canRedo());
    EXPECT_EQ(m.plainText(), QStringLiteral("one\nthree?"));
}

TEST(EditUndo, TheSameEquationComesBackAndGoesWithTheHistory)
{
    QApplication::processEvents();
    RVData d;
    build(d, QStringLiteral("ab+[C]+cd"));
    auto *control = static_cast<ControlItem *>(d.item(1));
    QPointer<QWidget> widget = control->control();
    EditModel m(d);
    run(m, QStringLiteral("at:3 bs"));
    ASSERT_EQ(describe(d), QStringLiteral("abcd"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(widget.isNull()) << "the step keeps the deleted equation";
    ASSERT_TRUE(m.undo());
    ASSERT_EQ(describe(d), QStringLiteral("ab+[C]+cd"));
    EXPECT_EQ(static_cast<ControlItem *>(d.item(1))->control(), widget.data());
    EXPECT_EQ(m.caret(), 3);

    // Once nothing can bring it back, the equation goes.
    ASSERT_TRUE(m.redo());
    m.clearUndo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
}

TEST(EditUndo, HistoryIsBoundedAndEndsWhereTheItemsChangedOutsideIt)
{
    RVData d;
    EditModel m(d);
    m.ensureItem();
    for (int i = 0; i < EditModel::kMaxUndoDepth + 20; ++i)
        m.newParagraph();
    EXPECT_EQ(m.undoDepth(), EditModel::kMaxUndoDepth);
    while (m.undo()) {
    }
    EXPECT_EQ(m.length(), 20) << "the oldest steps were forgotten";

    // A long paragraph: each Backspace keeps its text, and the history
    // keeps no more text than its bound (the newest step always).
    RVData big;
    EditModel bm(big);
    bm.ensureItem();
    const qsizetype size = EditModel::kMaxUndoText * 2 / 5;
    bm.insertText(QString(size, QLatin1Char('x')));
    for (int i = 0; i < 4; ++i)
        bm.backspace();
    EXPECT_EQ(bm.undoDepth(), 2);

    // A document loaded or cleared under the model: no step goes back past it.
    RVData l;
    EditModel lm(l);
    lm.ensureItem();
    lm.typeText(QStringLiteral("typed"));
    l.clear();
    rvtest::addText(l, QStringLiteral("loaded"));
    EXPECT_FALSE(lm.canUndo());
    EXPECT_FALSE(lm.undo());
    EXPECT_FALSE(lm.takeBackLastEdit()) << "the load is not the model's to take back";
    EXPECT_EQ(describe(l), QStringLiteral("loaded"));
}

TEST(EditUndo, WordAndPageKeysMoveTheCaret)
{
    struct Step {
        int from;
        bool forward;
        int to;
    };
    struct Doc {
        const char *spec;
        std::vector<Step> steps;
    };
    const Doc docs[] = {
        // Index:              0123456789012345 6789012345
        // Positions: "One, two  three\nfour\uFFFCfive"
        {"One, two  three/four+[C]+five",
         {{0, true, 3}, {3, true, 5}, {5, true, 10}, {10, true, 15}, {15, true, 16}, {16, true, 20},
          {20, true, 21}, {21, true, 25}, {25, true, 25}, {25, false, 21}, {21, false, 20}, {20, false, 16},
          {16, false, 15}, {15, false, 10}, {10, false, 5}, {4, false, 3}, {3, false, 0}, {0, false, 0}}},
        // Indented lines: from inside or after a line's leading spaces
        // Ctrl+Left goes to the line's start, from its start to the end of
        // the line before; a line of spaces alone is crossed the same way.
        // Index:      012 345678 9012
        // Positions: "ab\n   cd\n  \nx"
        {"ab/   cd/  /x",
         {{4, false, 3}, {6, false, 3}, {5, false, 3}, {3, false, 2}, {3, true, 6}, {4, true, 6}, {2, true, 3},
          {11, false, 9}, {10, false, 9}, {12, false, 11}, {9, true, 11}, {8, true, 9}, {13, false, 12}}},
    };
    for (const Doc &doc : docs) {
        RVData d;
        build(d, QString::fromLatin1(doc.spec));
        EditModel m(d);
        for (const Step &s : doc.steps)
            EXPECT_EQ(m.wordStep(s.from, s.forward), s.to)
                << doc.spec << ": " << s.from << (s.forward ? " forward" : " back");
    }

    // Through the widget: Ctrl+Right and Ctrl+Shift+Left, PageDown and PageUp.
    RichViewEdit edit;
    edit.resize(300, 120);
    edit.show();
    edit.setFocus();
    QString lines;
    for (int i = 0; i < 40; ++i)
        lines += QStringLiteral("line %1\n").arg(i);
    edit.insertText(lines + QStringLiteral("last words"));
    edit.editModel().setCaret(0);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(edit.editModel().caret(), 5);
    QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.editModel().selectedText(), QStringLiteral("words"));
    edit.editModel().setCaret(0);
    QTest::keyClick(&edit, Qt::Key_PageDown);
    const QString down = edit.editModel().text(0, edit.editModel().caret());
    const int linesDown = int(down.count(QLatin1Char('\n')));
    // A page of a 120-pixel view holds a handful of lines, not one and not all.
    EXPECT_GT(linesDown, 2);
    EXPECT_LT(linesDown, 12);
    QTest::keyClick(&edit, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_GT(edit.editModel().selectedText().count(QLatin1Char('\n')), 2);
    QTest::keyClick(&edit, Qt::Key_PageUp);
    QTest::keyClick(&edit, Qt::Key_PageUp);
    EXPECT_EQ(edit.editModel().caret(), 0);
}

TEST(EditUndo, KeysUndoAndRedoInTheEditor)
{
    RichViewEdit edit;
    edit.resize(300, 200);
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("First"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, QStringLiteral("Second"));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.editModel().plainText(), QStringLiteral("First\n"));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.editModel().plainText(), QStringLiteral("First"));
    QTest::keyClick(&edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(edit.editModel().plainText(), QStringLiteral("First\n"));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.editModel().plainText(), QStringLiteral("First\nSecond"));

    // An equation undone leaves the view; redone, the same one shows again.
    auto *eq = new QWidget;
    eq->resize(30, 20);
    ASSERT_NE(edit.insertControl(eq, QStringLiteral("$EQ")), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(eq->isVisible());
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(eq->isVisible());
    QTest::keyClick(&edit, Qt::Key_Y, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(eq->isVisible());

    // Read-only, the keys change nothing.
    edit.setReadOnly(true);
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.editModel().plainText(), QStringLiteral("First\nSecond"));
}
