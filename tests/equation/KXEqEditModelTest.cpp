// The editing model driven by scripted keys, without a widget: caret
// movement through rows and fields, selection, typing, deletion, commands
// and undo.
#include "equation/KXEqEditModel.h"
#include "equation/KXEqDivide.h"
#include "equation/KXEqSqrt.h"
#include "equation/KXEqGlyphs.h"
#include "equation/KXEqScripts.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <random>

namespace {

using K = TKXEqCaretKind;

struct Editor
{
    TKXEqEditModel m;

    void keys(std::initializer_list<int> list, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        for (int k : list)
            m.KeyDown(k, mods);
    }
    void shift(int key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            m.KeyDown(key, Qt::ShiftModifier);
    }
    void ctrl(int key) { m.KeyDown(key, Qt::ControlModifier); }
    void type(const QString &s) { m.TypeText(s); }
    QString text() const { return m.GetText(); }
    TKXEqNode *child(int i) { return m.Document().GetChild(i); }
};

TKXEqDivide *fractionOf(TKXEqNode *n)
{
    return dynamic_cast<TKXEqDivide *>(n);
}

// The content and the caret: its row as child indices from the document,
// its place and the selection's anchor.
struct EditState
{
    QString text;
    QList<int> row;
    int pos = 0;
    int anchor = 0;
    bool operator==(const EditState &) const = default;
};

EditState stateOf(TKXEqEditModel &m)
{
    EditState s{m.GetText(), {}, m.CaretPos(), m.Anchor()};
    for (TKXEqNode *n = m.CaretRow(); n && n->Parent(); n = n->Parent())
        s.row.prepend(n->Parent()->IndexOf(n));
    return s;
}

std::ostream &operator<<(std::ostream &os, const EditState &s)
{
    os << '"' << s.text.toStdString() << "\" row";
    for (int i : s.row)
        os << ' ' << i;
    return os << " pos " << s.pos << " anchor " << s.anchor;
}

} // namespace

TEST(EqEditModel, TypingRunsAreOneUndoStepEachOtherCharacterItsOwn)
{
    Editor e;
    e.type(QStringLiteral("abc+d"));
    EXPECT_EQ(e.text(), QStringLiteral("abc+d"));
    EXPECT_EQ(e.m.UndoDepth(), 3);
    e.ctrl(Qt::Key_Z);
    EXPECT_EQ(e.text(), QStringLiteral("abc+"));
    e.ctrl(Qt::Key_Z);
    EXPECT_EQ(e.text(), QStringLiteral("abc"));
    e.ctrl(Qt::Key_Z);
    EXPECT_EQ(e.text(), QString());
    EXPECT_FALSE(e.m.CanUndo());
    e.ctrl(Qt::Key_Z); // nothing on an empty stack
    EXPECT_EQ(e.text(), QString());
}

TEST(EqEditModel, ShiftRightSelectsAndTypingReplacesTheSelection)
{
    Editor e;
    e.m.SetText(QStringLiteral("ab"));
    EXPECT_FALSE(e.m.CanUndo());
    e.shift(Qt::Key_Right, 2);
    EXPECT_EQ(e.m.Anchor(), 0);
    EXPECT_EQ(e.m.CaretPos(), 2);
    e.type(QStringLiteral("x"));
    EXPECT_EQ(e.text(), QStringLiteral("x"));
    e.m.Undo();
    EXPECT_EQ(e.text(), QStringLiteral("ab"));
}

TEST(EqEditModel, CaretMovesInOneRowKeepTheTypingRunAClickIntoAnotherRowEndsIt)
{
    Editor e;
    e.type(QStringLiteral("ab"));
    e.keys({Qt::Key_Home});
    e.type(QStringLiteral("x"));
    EXPECT_EQ(e.text(), QStringLiteral("xab"));
    e.m.Undo();
    EXPECT_EQ(e.text(), QString());

    Editor f;
    f.m.SetText(QStringLiteral("@DIV{1;2}"));
    f.keys({Qt::Key_End});
    f.type(QStringLiteral("a"));
    TKXEqDivide *frac = fractionOf(f.child(0));
    ASSERT_TRUE(frac);
    f.m.SetCaret(frac->GetArg(0), 1); // as a click into the numerator does
    f.type(QStringLiteral("b"));
    EXPECT_EQ(f.text(), QStringLiteral("@DIV{1b;2}a"));
    f.m.Undo();
    EXPECT_EQ(f.text(), QStringLiteral("@DIV{1;2}a"));
}

TEST(EqEditModel, ShiftRightAtTheEndOfANumeratorSelectsTheFraction)
{
    Editor e;
    e.m.SetText(QStringLiteral("@DIV{ab;c}"));
    e.keys({Qt::Key_Right}); // into the numerator
    TKXEqDivide *frac = fractionOf(e.child(0));
    ASSERT_TRUE(frac);
    ASSERT_EQ(e.m.CaretRow(), frac->GetArg(0));
    e.keys({Qt::Key_Right});
    e.shift(Qt::Key_Right);
    EXPECT_EQ(e.m.CaretRow(), frac->GetArg(0));
    EXPECT_EQ(e.m.Anchor(), 1);
    EXPECT_EQ(e.m.CaretPos(), 2);
    e.shift(Qt::Key_Right);
    EXPECT_EQ(e.m.CaretRow(), &e.m.Document());
    EXPECT_EQ(e.m.Anchor(), 0);
    EXPECT_EQ(e.m.CaretPos(), 1);
}

TEST(EqEditModel, LeftAfterAFractionEntersTheDenominatorShiftLeftSelectsIt)
{
    Editor e;
    e.m.SetText(QStringLiteral("@DIV{a;bc}"));
    e.keys({Qt::Key_End});
    TKXEqDivide *frac = fractionOf(e.child(0));
    ASSERT_EQ(e.m.CaretRow(), &e.m.Document());
    ASSERT_EQ(e.m.CaretPos(), 1);
    e.keys({Qt::Key_Left});
    EXPECT_EQ(e.m.CaretRow(), frac->GetArg(1));
    EXPECT_EQ(e.m.CaretPos(), 2);
    e.keys({Qt::Key_End, Qt::Key_End}); // the second End climbs out of the fraction
    EXPECT_EQ(e.m.CaretRow(), &e.m.Document());
    e.shift(Qt::Key_Left);
    EXPECT_EQ(e.m.CaretRow(), &e.m.Document());
    EXPECT_EQ(e.m.CaretPos(), 0);
    EXPECT_EQ(e.m.Anchor(), 1);
}

TEST(EqEditModel, DeletingAtAStructureSelectsItFirst)
{
    struct Case
    {
        const char *name;
        std::function<void(Editor &)> place;
        int key;
    };
    const Case cases[] = {
        {"Delete before the fraction", [](Editor &) {}, Qt::Key_Delete},
        {"Backspace at the numerator's start", [](Editor &e) { e.keys({Qt::Key_Right}); }, Qt::Key_Backspace},
        {"Backspace after the fraction", [](Editor &e) { e.keys({Qt::Key_End}); }, Qt::Key_Backspace},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        e.m.SetText(QStringLiteral("@DIV{a;b}"));
        c.place(e);
        e.keys({c.key});
        EXPECT_EQ(e.text(), QStringLiteral("@DIV{a;b}"));
        EXPECT_EQ(e.m.CaretRow(), &e.m.Document());
        EXPECT_TRUE(e.m.HasSelection());
        EXPECT_EQ(std::min(e.m.CaretPos(), e.m.Anchor()), 0);
        EXPECT_EQ(std::max(e.m.CaretPos(), e.m.Anchor()), 1);
        e.keys({c.key});
        EXPECT_EQ(e.text(), QString());
        e.m.Undo();
        EXPECT_EQ(e.text(), QStringLiteral("@DIV{a;b}"));
    }
}

TEST(EqEditModel, DeleteAndBackspaceInText)
{
    Editor e;
    e.m.SetText(QStringLiteral("abcd"));
    e.keys({Qt::Key_Right, Qt::Key_Delete});
    EXPECT_EQ(e.text(), QStringLiteral("acd"));
    e.keys({Qt::Key_End, Qt::Key_Backspace});
    EXPECT_EQ(e.text(), QStringLiteral("ac"));
    EXPECT_EQ(e.m.CaretPos(), 2);
    e.shift(Qt::Key_Left, 2);
    e.keys({Qt::Key_Backspace});
    EXPECT_EQ(e.text(), QString());
    e.keys({Qt::Key_Backspace}); // at the document's start: nothing
    EXPECT_EQ(e.m.CaretPos(), 0);
}

TEST(EqEditModel, LessThenEqualsGivesLessOrEqual)
{
    Editor e;
    e.type(QStringLiteral("a<=b"));
    ASSERT_EQ(e.m.Document().GetCount(), 3);
    auto *op = dynamic_cast<TKXEqOp *>(e.child(1));
    ASSERT_TRUE(op);
    EXPECT_EQ(op->OpCode(), 10);
    e.type(QStringLiteral(">="));
    EXPECT_EQ(static_cast<TKXEqOp *>(e.child(3))->OpCode(), 11);

    Editor f;
    f.type(QStringLiteral("a=="));
    ASSERT_EQ(f.m.Document().GetCount(), 3);
    EXPECT_EQ(static_cast<TKXEqOp *>(f.child(1))->OpCode(), 6);
    EXPECT_EQ(static_cast<TKXEqOp *>(f.child(2))->OpCode(), 6);
}

TEST(EqEditModel, PairFieldsTabAndTypingIntoABox)
{
    Editor e;
    e.m.InsertPair();
    ASSERT_EQ(e.m.Document().GetCount(), 5);
    auto *first = static_cast<TKXEqRow *>(e.child(1));
    auto *second = static_cast<TKXEqRow *>(e.child(3));
    EXPECT_EQ(e.m.CaretRow(), first);
    e.keys({Qt::Key_Tab});
    EXPECT_EQ(e.m.CaretRow(), second);
    e.keys({Qt::Key_Backtab});
    EXPECT_EQ(e.m.CaretRow(), first);
    // A digit typed into an empty box lands in the box and the caret after
    // it in the enclosing row; the box dissolves at the next measure.
    e.type(QStringLiteral("3"));
    EXPECT_EQ(e.m.CaretRow(), &e.m.Document());
    EXPECT_EQ(e.m.CaretPos(), 2);
    e.keys({Qt::Key_Tab});
    EXPECT_EQ(e.m.CaretRow(), second);
    e.type(QStringLiteral("4"));
    EXPECT_EQ(e.text(), QStringLiteral("(3,4)"));
    e.keys({Qt::Key_Tab}); // nowhere further: the caret stays
    EXPECT_EQ(e.m.CaretRow(), &e.m.Document());
}

TEST(EqEditModel, DeleteInsideABoxRowSelectsTheBoxThenRemovesIt)
{
    Editor e;
    e.m.InsertMixedNumber();
    ASSERT_TRUE(e.m.CaretRow()->BoxMargin() > 0);
    e.keys({Qt::Key_Delete});
    EXPECT_EQ(e.m.CaretRow(), &e.m.Document());
    EXPECT_TRUE(e.m.HasSelection());
    e.keys({Qt::Key_Delete});
    ASSERT_EQ(e.m.Document().GetCount(), 1);
    EXPECT_TRUE(fractionOf(e.child(0)));
}

TEST(EqEditModel, MixedNumberWithASelectionPutsItInTheBoxAndTheCaretInTheNumerator)
{
    Editor e;
    e.type(QStringLiteral("3"));
    e.shift(Qt::Key_Left);
    e.m.InsertMixedNumber();
    ASSERT_EQ(e.m.Document().GetCount(), 2);
    TKXEqDivide *frac = fractionOf(e.child(1));
    ASSERT_TRUE(frac);
    EXPECT_EQ(e.m.CaretRow(), frac->GetArg(0));
    e.type(QStringLiteral("1"));
    e.keys({Qt::Key_Tab});
    EXPECT_EQ(e.m.CaretRow(), frac->GetArg(1));
    e.type(QStringLiteral("2"));
    EXPECT_EQ(e.text(), QStringLiteral("@MNUM{3;1;2}"));
}

TEST(EqEditModel, UpAndDownFindTheNearestScript)
{
    Editor e;
    e.m.SetText(QStringLiteral("a@Sup{2}bc@Sub{k}"));
    auto *sup = dynamic_cast<TKXEqSuperScript *>(e.child(1));
    ASSERT_TRUE(sup);
    e.keys({Qt::Key_End, Qt::Key_Up});
    // The only superscript lies left of the caret.
    EXPECT_EQ(e.m.CaretRow(), sup->GetArg(0));
    e.keys({Qt::Key_Down}); // back to the row holding the script
    EXPECT_EQ(e.m.CaretRow(), &e.m.Document());
    e.keys({Qt::Key_Home, Qt::Key_Down});
    auto *sub = dynamic_cast<TKXEqSubScript *>(e.m.Document().LastChild());
    ASSERT_TRUE(sub);
    EXPECT_EQ(e.m.CaretRow(), sub->GetArg(0));

    // Two superscripts at equal distance: the first in the row wins; one
    // overlapping the caret is never taken.
    Editor f;
    f.m.SetText(QStringLiteral("x@Sup{1}y@Sup{1}"));
    f.m.SetCaret(&f.m.Document(), 2); // between the first script and y
    f.keys({Qt::Key_Up});
    EXPECT_EQ(f.m.CaretRow(), static_cast<TKXEqSuperScript *>(f.child(1))->GetArg(0));
}

TEST(EqEditModel, UpInAFractionMovesBetweenDenominatorAndNumerator)
{
    Editor e;
    e.m.SetText(QStringLiteral("@DIV{a;b}"));
    TKXEqDivide *frac = fractionOf(e.child(0));
    e.m.SetCaret(frac->GetArg(1), 1);
    e.keys({Qt::Key_Up});
    EXPECT_EQ(e.m.CaretRow(), frac->GetArg(0));
    e.keys({Qt::Key_Down});
    EXPECT_EQ(e.m.CaretRow(), frac->GetArg(1));
    e.keys({Qt::Key_Down}); // nothing below: the caret stays
    EXPECT_EQ(e.m.CaretRow(), frac->GetArg(1));
}

TEST(EqEditModel, ScriptCommandsDoNotNestEmptyScriptsUnlessAuthoring)
{
    Editor e;
    e.type(QStringLiteral("x^"));
    auto *sup = dynamic_cast<TKXEqSuperScript *>(e.child(1));
    ASSERT_TRUE(sup);
    EXPECT_EQ(e.m.CaretRow(), sup->GetArg(0));
    const int depth = e.m.UndoDepth();
    e.type(QStringLiteral("^"));
    EXPECT_EQ(sup->GetArg(0)->GetCount(), 0);
    EXPECT_EQ(e.m.UndoDepth(), depth);
    e.m.Document().Authoring = true;
    e.shift(Qt::Key_Up);
    EXPECT_EQ(sup->GetArg(0)->GetCount(), 1);
}

TEST(EqEditModel, CtrlKeysInsertSymbolsAndTheCurrency)
{
    Editor e;
    e.m.Document().CurrencyType = TKXCurrency::Pound;
    e.ctrl(Qt::Key_4);
    EXPECT_EQ(e.text(), QStringLiteral("£"));
    e.ctrl(Qt::Key_P);
    auto *pi = dynamic_cast<TKXEqSymbolW *>(e.m.Document().LastChild());
    ASSERT_TRUE(pi);
    EXPECT_EQ(pi->SymbolIndex(), 16);
    EXPECT_FALSE(e.m.KeyDown(Qt::Key_Q, Qt::ControlModifier));
}

TEST(EqEditModel, CommandsWithASelectionMoveItIntoTheStructure)
{
    Editor e;
    e.type(QStringLiteral("ab"));
    e.shift(Qt::Key_Left, 2);
    e.m.InsertFraction();
    EXPECT_EQ(e.text(), QStringLiteral("@DIV{ab;}"));
    TKXEqDivide *frac = fractionOf(e.child(0));
    EXPECT_EQ(e.m.CaretRow(), frac->GetArg(1)); // the first empty row
    e.m.Undo();
    e.m.SetCaret(&e.m.Document(), 0, 2);
    e.m.InsertSqrt();
    EXPECT_EQ(e.text(), QStringLiteral("@RT{ab}"));
}

TEST(EqEditModel, TypingAtTheStartOfANestedRowInsertsFirst)
{
    Editor e;
    e.m.Document().Add(new TKXEqRow); // a plain nested row opening the row
    e.m.SetCaret(&e.m.Document(), 0);
    e.type(QStringLiteral("x"));
    ASSERT_EQ(e.m.Document().GetCount(), 2);
    EXPECT_EQ(e.child(0)->GetText(), QStringLiteral("x"));
    EXPECT_TRUE(e.child(1)->IsRow());
}

TEST(EqEditModel, AFailedSetTextPutsTheCaretAtTheDocumentStart)
{
    Editor e;
    e.m.SetText(QStringLiteral("@DIV{a;b}"));
    e.keys({Qt::Key_Right, Qt::Key_Right});
    ASSERT_NE(e.m.CaretRow(), &e.m.Document());
    EXPECT_THROW(e.m.SetText(QStringLiteral("@DIV{a;")), EKXEqError);
    EXPECT_EQ(e.m.CaretRow(), &e.m.Document());
    EXPECT_EQ(e.m.CaretPos(), 0);
    e.type(QStringLiteral("z")); // the model stays usable
    EXPECT_TRUE(e.text().startsWith(u'z'));
}

TEST(EqEditModel, UndoKeepsTheOwnersSettingsAndHooks)
{
    Editor e;
    TKXEqDocument &doc = e.m.Document();
    doc.Numbers.SIComma = true;
    doc.Numbers.SICommaChar = u' ';
    doc.CurrencyType = TKXCurrency::Euro;
    doc.AllowDollarNumbers = true;
    int hookCalls = 0;
    doc.OnGetVarText = [&hookCalls](TKXEqDocument *, const QString &, QString &) { ++hookCalls; };
    e.type(QStringLiteral("1 000"));
    const QString before = e.text();
    e.type(QStringLiteral("+"));
    e.m.Undo();
    EXPECT_EQ(&e.m.Document(), &doc);
    EXPECT_EQ(e.text(), before);
    EXPECT_TRUE(doc.Numbers.SIComma);
    EXPECT_EQ(doc.CurrencyType, TKXCurrency::Euro);
    EXPECT_TRUE(doc.AllowDollarNumbers);
    EXPECT_TRUE(bool(doc.OnGetVarText));
    EXPECT_TRUE(doc.Editable);
}

TEST(EqEditModel, UndoRestoresTheCaretInANestedRow)
{
    Editor e;
    e.m.InsertFraction();
    e.type(QStringLiteral("12"));
    TKXEqRow *numerator = e.m.CaretRow();
    ASSERT_NE(numerator, &e.m.Document());
    e.type(QStringLiteral("+"));
    e.m.Undo();
    TKXEqDivide *frac = fractionOf(e.child(0));
    ASSERT_TRUE(frac);
    EXPECT_EQ(e.m.CaretRow(), frac->GetArg(0));
    EXPECT_EQ(e.m.CaretPos(), 2);
}

TEST(EqEditModel, ClickAndDragSelectInOneRow)
{
    Editor e;
    e.m.SetText(QStringLiteral("abcdef"));
    const int h = e.m.Document().GetHeight() / 2;
    e.m.ClickAt(0, h);
    EXPECT_EQ(e.m.CaretPos(), 0);
    e.m.DragTo(e.m.Document().GetWidth() + 10, h);
    EXPECT_EQ(e.m.Anchor(), 0);
    EXPECT_EQ(e.m.CaretPos(), 6);
    const QRect sel = e.m.SelectionRect();
    EXPECT_GE(sel.width(), e.m.Document().GetWidth() - 2);
}

// At the limit an input is refused whole; what a change listener reads (an
// answer field storing the typing) is always what the editor then holds.
TEST(EqEditModel, InputPastTheLongestTextIsRefusedAndLeavesNoTrace)
{
    Editor e;
    const int limit = TKXEqEditModel::kMaxTextLength;
    e.m.SetText(QString(limit - 1, u'x'));
    e.keys({Qt::Key_End});
    QStringList heard;
    e.m.OnChanged = [&] { heard << e.text(); };
    EXPECT_TRUE(e.m.KeyPress(u'y')); // exactly at the limit
    ASSERT_EQ(e.text().size(), limit);
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.last(), e.text());
    const int depth = e.m.UndoDepth();

    heard.clear();
    EXPECT_FALSE(e.m.KeyPress(u'z'));
    e.m.InsertFraction();
    e.ctrl(Qt::Key_A); // a symbol from the keyboard
    EXPECT_EQ(e.text().size(), limit);
    EXPECT_TRUE(e.text().endsWith(u'y'));
    EXPECT_EQ(e.m.UndoDepth(), depth) << "a refused input leaves no undo step";
    for (const QString &text : heard)
        EXPECT_EQ(text, e.text()) << "a listener read " << text.size() << " characters";

    e.keys({Qt::Key_Backspace}); // deleting still works, and makes room
    EXPECT_TRUE(e.m.KeyPress(u'+'));
    EXPECT_EQ(e.text().size(), limit);
    EXPECT_TRUE(e.text().endsWith(u'+'));
    EXPECT_EQ(heard.last(), e.text());
}

// In a long row of many children, near the limit and far from it: an input
// is kept exactly when the text it leaves fits (a key, a run of keys that
// stops at the limit, a fraction), a refused one leaves the row and the undo
// stack as they were, and Undo after a kept one gives the row back.
TEST(EqEditModel, InputsAroundTheLimitAreKeptExactlyWhenTheyFit)
{
    const int limit = TKXEqEditModel::kMaxTextLength;
    auto flatRow = [](int n) {
        QString text;
        for (int i = 1; text.size() < n; ++i)
            text += QString::number(i % 10) + QLatin1Char('+');
        text.truncate(n);
        return text;
    };
    // What a fraction adds to the text at the end of a row.
    int fraction = 0;
    {
        Editor e;
        e.m.SetText(QStringLiteral("1+2"));
        e.keys({Qt::Key_End});
        e.m.InsertFraction();
        fraction = int(e.text().size()) - 3;
        ASSERT_GT(fraction, 1);
    }
    enum Input { Key, Run, Fraction };
    // Far from the limit, either side of where each input starts to be
    // tried against it, and at it.
    const int starts[] = {limit - 1024, limit - 1023, limit - fraction, limit - fraction + 1, limit - 3, limit - 1, limit};
    for (const int start : starts) {
        Editor e;
        const QString row = flatRow(start);
        e.m.SetText(row);
        e.keys({Qt::Key_End});
        const int depth = e.m.UndoDepth();
        for (const Input input : {Key, Run, Fraction}) {
            SCOPED_TRACE(testing::Message() << "start " << start << ", input " << int(input));
            QString heard;
            e.m.OnChanged = [&] { heard = e.text(); };
            // What the input adds when it is kept whole, and what it adds here.
            const int whole = input == Key ? 1 : input == Run ? 5 : fraction;
            const int grows = input == Run ? std::clamp(limit - start, 0, whole) : start + whole <= limit ? whole : 0;
            const bool fits = grows > 0;
            switch (input) {
            case Key: e.m.KeyPress(u'+'); break;
            case Run: e.type(QStringLiteral("7+8+9")); break; // a paste: as much of it as fits
            case Fraction: e.m.InsertFraction(); break;
            }
            ASSERT_EQ(e.text().size(), start + grows) << e.text().right(12).toStdString();
            EXPECT_TRUE(e.text().startsWith(row));
            EXPECT_EQ(e.m.RefusedForLength(), grows < whole);
            if (!fits) {
                EXPECT_EQ(e.m.UndoDepth(), depth) << "a refused input leaves no undo step";
                EXPECT_TRUE(heard.isEmpty()) << "a refused input is not heard";
                continue;
            }
            EXPECT_EQ(heard, e.text());
            while (e.m.UndoDepth() > depth)
                e.m.Undo();
            ASSERT_EQ(e.text(), row);
        }
    }
}

// A saved text a little past the limit (written back longer than it was
// typed) is read whole; it takes no input that makes it longer, and it may
// shrink.
TEST(EqEditModel, SavedTextPastTheLimitComesBackWholeAndOnlyShrinks)
{
    Editor e;
    const int limit = TKXEqEditModel::kMaxTextLength;
    const QString saved = QString(limit + 1, u'x');
    ASSERT_NO_THROW(e.m.SetText(saved));
    EXPECT_EQ(e.text(), saved);
    e.keys({Qt::Key_End});
    EXPECT_FALSE(e.m.KeyPress(u'y'));
    EXPECT_TRUE(e.m.RefusedForLength());
    EXPECT_EQ(e.text(), saved);
    e.keys({Qt::Key_Backspace});
    EXPECT_EQ(e.text().size(), limit);
}

// Whatever the student typed, the written answer reads back under the same
// number options to the same content and writes the same text again: a
// half-typed currency amount in negative parentheses, a currency sign after
// a decimal comma, and decimal commas that are no thousands separators.
TEST(EqEditModel, TypedNumbersReadBackAsShown)
{
    struct Case {
        const char *typed;
        bool dollar, negParens, siComma, decimalComma;
        const char *written;
    };
    const Case cases[] = {
        {"$(8", true, true, false, false, "$(8"},
        {"$(8)", true, true, false, false, "@CURR{(8)}"},
        {"$(1,000)", true, true, false, false, "@CNUM{$(1000)}"},
        {"8,$", true, false, false, true, "8,$"},
        {"8,5", false, false, false, true, "8,5"},
        {"$8,5", true, false, false, true, "@CURR{8.5}"},
        {"(8,5)", false, true, false, true, "@NEGP{8.5}"},
        {"1 234,5", false, false, true, true, "@CNUM{1234.5}"},
        {"01,000", false, false, false, false, "01,000"},
        {"8$5", true, false, false, false, "8$5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto options = [&c](TKXEqDocument &d) {
            d.AllowDollarNumbers = c.dollar;
            d.AllowNegParens = c.negParens;
            d.Numbers.SIComma = c.siComma;
            d.Numbers.SICommaDecimal = c.decimalComma;
        };
        Editor e;
        options(e.m.Document());
        e.type(QString::fromUtf8(c.typed));
        e.m.Document().UpdateLayout();
        const QString written = e.text();
        EXPECT_EQ(written, QString::fromUtf8(c.written));
        TKXEqDocument again;
        options(again);
        ASSERT_NO_THROW(again.SetText(written)) << written.toStdString();
        again.UpdateLayout();
        EXPECT_EQ(again.GetText(), written);
    }
}

// Saved work of an earlier build wrote a half-typed currency amount in
// negative parentheses ("$(8" in a field formatted "$#,##0;($#,##0)") as an
// unclosed "@CURR{(": it reads back as what was typed, and is written as
// the editor now writes that typing.
TEST(EqEditModel, OldHalfTypedCurrencyFormReadsBackAsTyped)
{
    struct Case {
        const char *saved;
        const char *typed;
    };
    const Case cases[] = {{"@CURR{(8}", "$(8"}, {"@CURR{(8.5}", "$(8.5"}, {"@CURR{(1,000}", "$(1,000"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saved);
        auto options = [](TKXEqDocument &d) {
            d.AllowDollarNumbers = true;
            d.AllowNegParens = true;
        };
        Editor typed;
        options(typed.m.Document());
        typed.type(QString::fromUtf8(c.typed));
        typed.m.Document().UpdateLayout();
        Editor e;
        options(e.m.Document());
        ASSERT_NO_THROW(e.m.SetText(QString::fromUtf8(c.saved)));
        e.m.Document().UpdateLayout();
        EXPECT_EQ(e.text(), typed.text());
    }
    // A closing parenthesis is still required after a minus sign.
    TKXEqDocument d;
    d.AllowDollarNumbers = true;
    EXPECT_THROW(d.SetText(QStringLiteral("@CURR{-(8}")), EKXEqError);
}

// The limit holds however the text comes in: a text set by the host (an
// essay's saved equation, a page) is refused whole and leaves the content
// alone, and a long typed run (a paste) stops at the limit instead of
// trying each remaining character.
TEST(EqEditModel, TextPastTheLongestIsRefusedHoweverItComesIn)
{
    Editor e;
    const int limit = TKXEqEditModel::kMaxTextLength;
    e.m.SetText(QStringLiteral("a+b"));
    EXPECT_THROW(e.m.SetText(QString(TKXEqEditModel::kMaxLoadedLength + 1, u'x')), EKXEqError);
    EXPECT_EQ(e.text(), QStringLiteral("a+b"));
    EXPECT_NO_THROW(e.m.SetText(QString(TKXEqEditModel::kMaxLoadedLength, u'x')));

    e.m.SetText(QString(limit - 3, u'x'));
    e.keys({Qt::Key_End});
    int changes = 0;
    e.m.OnChanged = [&changes] { ++changes; };
    e.type(QString(4 * limit, u'y'));
    EXPECT_EQ(e.text(), QString(limit - 3, u'x') + QStringLiteral("yyy"));
    EXPECT_LT(changes, 20) << "the run stops at the first character refused for the limit";
}

TEST(EqEditModel, UndoAfterTypingInANestedFractionRestoresTheTextAndTheCaret)
{
    Editor e;
    e.m.SetText(QStringLiteral("a+@DIV{b+@DIV{x;2};c}"));
    TKXEqDivide *outer = fractionOf(e.child(2));
    ASSERT_TRUE(outer);
    TKXEqDivide *inner = fractionOf(outer->GetArg(0)->GetChild(2));
    ASSERT_TRUE(inner);
    e.m.SetCaret(inner->GetArg(0), 1);
    const EditState before = stateOf(e.m);
    e.type(QStringLiteral("7y"));
    e.keys({Qt::Key_Backspace});
    EXPECT_EQ(e.text(), QStringLiteral("a+@DIV{b+@DIV{x7;2};c}"));
    // A change listener (an answer field keeping the typing) hears each
    // undo with the text it gave back.
    QStringList heard;
    e.m.OnChanged = [&] { heard << e.text(); };
    e.m.Undo();
    EXPECT_EQ(e.text(), QStringLiteral("a+@DIV{b+@DIV{x7y;2};c}"));
    EXPECT_EQ(heard, QStringList({e.text()}));
    e.m.Undo();
    EXPECT_EQ(stateOf(e.m), before);
    EXPECT_FALSE(e.m.CanUndo());
    EXPECT_EQ(heard.value(1), before.text);
}

// A long walk of keys and commands through nested structures: undoing each
// step gives back the content and the caret as they were before it, however
// far the step reached (boxes dissolving into their rows, structures
// deleted whole, the top row).
TEST(EqEditModel, UndoingEachStepOfALongEditGivesBackTheStateBeforeIt)
{
    const QList<std::function<void(Editor &)>> actions = {
        [](Editor &e) { e.type(QStringLiteral("a")); },
        [](Editor &e) { e.type(QStringLiteral("2")); },
        [](Editor &e) { e.type(QStringLiteral("+")); },
        [](Editor &e) { e.type(QStringLiteral("(")); },
        [](Editor &e) { e.type(QStringLiteral(")")); },
        [](Editor &e) { e.keys({Qt::Key_Backspace}); },
        [](Editor &e) { e.keys({Qt::Key_Backspace}); },
        [](Editor &e) { e.keys({Qt::Key_Delete}); },
        [](Editor &e) { e.keys({Qt::Key_Left}); },
        [](Editor &e) { e.keys({Qt::Key_Right}); },
        [](Editor &e) { e.keys({Qt::Key_Up}); },
        [](Editor &e) { e.keys({Qt::Key_Down}); },
        [](Editor &e) { e.keys({Qt::Key_Tab}); },
        [](Editor &e) { e.shift(Qt::Key_Left); },
        [](Editor &e) { e.m.InsertFraction(); },
        [](Editor &e) { e.m.InsertSqrt(); },
        [](Editor &e) { e.m.InsertSuperscript(); },
        [](Editor &e) { e.m.InsertPair(); },
        [](Editor &e) { e.m.InsertMixedNumber(); },
    };
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Editor e;
        e.m.SetText(QStringLiteral("1+@DIV{a+@DIV{x;y+1};@RT{z;3}}-b@Sup{2}"));
        std::mt19937 rng(seed);
        QList<EditState> before;
        // Fewer steps than the stack keeps, so every one can be undone.
        for (int i = 0; i < 90; ++i) {
            const EditState s = stateOf(e.m);
            const int depth = e.m.UndoDepth();
            actions[int(rng() % actions.size())](e);
            if (e.m.UndoDepth() > depth)
                before.append(s);
        }
        ASSERT_EQ(e.m.UndoDepth(), before.size());
        while (e.m.CanUndo()) {
            e.m.Undo();
            ASSERT_EQ(stateOf(e.m), before.takeLast()) << "undo step " << before.size();
        }
    }
}
