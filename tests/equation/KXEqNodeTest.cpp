// Layout of rows, text runs and glyphs with the fixed fake metrics: for the
// default equation font (20 pt = 27 px) a character is 13 px wide, "m" 27,
// ascent 27, descent 6, internal leading 6; so a text's ascent is 21.
#include "equation/EqTestNodes.h"
#include "equation/KXEqDivide.h"
#include "equation/KXEqGlyphs.h"
#include "equation/KXEqScripts.h"
#include "equation/KXEqText.h"
#include "equation/KXEqUtils.h"
#include "platform/graphics/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <random>

namespace {

class EqLayout : public ::testing::Test
{
protected:
    FakeTextMetrics fake;
    ScopedTextMetrics scope{fake};
    TKXEqDocument doc;

    QStringList childTexts(const TKXEqList &list)
    {
        QStringList out;
        for (TKXEqNode *c : list.GetChildren())
            out << c->GetTypeName();
        return out;
    }
};

TEST_F(EqLayout, TextRunsMergeAndSplitAgain)
{
    doc.Add(new TKXEqText(QStringLiteral("ab")));
    doc.Add(new TKXEqText(QStringLiteral("12")));
    doc.MergeTexts();
    ASSERT_EQ(doc.GetCount(), 1);
    EXPECT_EQ(static_cast<TKXEqText *>(doc.GetChild(0))->Text(), QStringLiteral("ab12"));
    doc.GetMetrics();
    EXPECT_EQ(childTexts(doc), (QStringList{QStringLiteral("TKXEqText: ab(text)"), QStringLiteral("TKXEqText: 12(integer)")}));
    EXPECT_EQ(doc.GetWidth(), 4 * 13);
    EXPECT_EQ(doc.GetAscent(), 21);
    EXPECT_EQ(doc.GetDescent(), 6); // the document keeps the font's descent
}

TEST_F(EqLayout, FunctionWordSplitsFromItsArgument)
{
    doc.SetInterpretFunctions(true);
    doc.Add(new TKXEqText(QStringLiteral("sinx")));
    doc.UpdateLayout();
    ASSERT_EQ(childTexts(doc), (QStringList{QStringLiteral("TKXEqText: sin(function)"), QStringLiteral("TKXEqText: x(text)")}));
    // Bold: 14 px a character, "m" 28, side margin round(25% of 28) = 7.
    EXPECT_EQ(doc.GetChild(0)->GetWidth(), 3 * 14 + 2 * 7);
    EXPECT_EQ(doc.GetWidth(), 56 + 13);
    EXPECT_EQ(doc.GetChild(1)->GetLeft(), 56);
    // Without function words it stays one run of text.
    doc.SetInterpretFunctions(false);
    doc.GetMetrics();
    EXPECT_EQ(childTexts(doc), QStringList{QStringLiteral("TKXEqText: sinx(text)")});
}

TEST_F(EqLayout, FunctionWordStyles)
{
    doc.SetInterpretFunctions(true);
    doc.SetItalicizeVariables(true);
    doc.Add(new TKXEqText(QStringLiteral("e")));
    auto *e = doc.GetChild(0);
    doc.GetMetrics();
    const FontValue &ef = e->GetFont();
    EXPECT_TRUE(ef.italic());
    EXPECT_FALSE(ef.bold());
    doc.Clear();
    doc.Add(new TKXEqText(QStringLiteral("exp")));
    doc.GetMetrics();
    EXPECT_TRUE(doc.GetChild(0)->GetFont().bold());
    EXPECT_FALSE(doc.GetChild(0)->GetFont().italic());
    doc.Clear();
    doc.Add(new TKXEqText(QStringLiteral("y")));
    doc.GetMetrics();
    EXPECT_TRUE(doc.GetChild(0)->GetFont().italic()); // ItalicizeVariables
}

TEST_F(EqLayout, DescentRuleOfTextRuns)
{
    struct Case
    {
        const char *text;
        int descent;
    } cases[] = {{"ab", 0}, {"ag", 6}, {"1.5", 0}, {"1,5", 6}, {"Q", 6}, {"(", 6}, {"$", 6}, {"~", 6}, {"-", 6}, {"xyz", 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TKXEqText t(QString::fromLatin1(c.text), TKXEqTextKind::Float);
        EXPECT_EQ(t.GetDescent(), c.descent);
        EXPECT_EQ(t.GetAscent(), 21);
    }
}

TEST_F(EqLayout, EmptyRowsAndBoxRows)
{
    auto *comp = new TestComposite(1);
    doc.Add(comp);
    TKXEqRow *row = comp->Arg(0);
    EXPECT_EQ(row->GetWidth(), (2 * 27) / 3);
    EXPECT_EQ(row->GetAscent(), 21);
    EXPECT_EQ(row->GetDescent(), 6);
    // A box row is 15% of an em wider, and its left margin is not hit.
    auto *box = new TKXEqRow(15);
    comp->Add(box);
    EXPECT_EQ(box->GetWidth(), 18 + 4);
    EXPECT_FALSE(box->ContainsPoint(3, 5));
    EXPECT_TRUE(box->ContainsPoint(4, 5));
    EXPECT_TRUE(row->ContainsPoint(0, 5));

    // An empty argument row draws its box; the empty document draws nothing.
    RecordingCanvas canvas;
    doc.Paint(canvas);
    EXPECT_EQ(canvas.lines(), (QStringList{QStringLiteral("rectangle 0,0-18,27"), QStringLiteral("rectangle 22,0-40,27")}));
    TKXEqDocument empty;
    EXPECT_EQ(empty.GetWidth(), 18);
    RecordingCanvas none;
    empty.Paint(none);
    EXPECT_TRUE(none.ops().isEmpty());
}

TEST_F(EqLayout, ScriptsPlacedAgainstThePreviousNode)
{
    auto *comp = new TestComposite(1);
    doc.Add(comp);
    TKXEqRow *row = comp->Arg(0);
    // x (ascent 21), then a superscript (ascent 10, descent 3), then a
    // subscript (ascent 8, descent 4).
    row->Add(new TKXEqText(QStringLiteral("x")));
    row->Add(new FixedLeaf(10, 3, 5, TKXEqScriptKind::Superscript));
    row->Add(new FixedLeaf(8, 4, 6, TKXEqScriptKind::Subscript));
    // Superscript: d = 3 <= 21 div 3 = 7, so e = 10 + 2 * 21 div 3 = 24.
    // Subscript against the superscript: e = 24 div 3 = 8, contribution 12 - 8 = 4.
    EXPECT_EQ(row->GetAscent(), 24);
    EXPECT_EQ(row->GetDescent(), 4);
    EXPECT_EQ(row->GetWidth(), 13 + 5 + 6);
    row->EnsureLayout();
    EXPECT_EQ(row->GetChild(0)->GetTop(), 24 - 21);
    EXPECT_EQ(row->GetChild(1)->GetTop(), 0);
    EXPECT_EQ(row->GetChild(2)->GetTop(), 24 - 8);
    EXPECT_EQ(row->GetChild(2)->GetLeft(), 18);

    // A deep superscript: d = 9 > 7, so e = 7 + 9 + 10 = 26.
    static_cast<FixedLeaf *>(row->GetChild(1))->d = 9;
    row->GetChild(1)->InvalidateUpward();
    EXPECT_EQ(row->GetAscent(), 26);
}

TEST_F(EqLayout, NestedRowsAreFlattened)
{
    auto *inner = new TKXEqRow;
    inner->Add(new TKXEqText(QStringLiteral("a")));
    inner->Add(new TKXEqOp(2));
    doc.Add(inner);
    doc.Add(new TKXEqRow); // an empty row stays
    doc.GetMetrics();
    EXPECT_EQ(childTexts(doc), (QStringList{QStringLiteral("TKXEqText: a(text)"), QStringLiteral("TKXEqOp"),
                                            QStringLiteral("TKXEqRow")}));
}

TEST_F(EqLayout, ChangingOneLeafRemeasuresOnlyItsAncestors)
{
    auto *left = new TestComposite(1);
    auto *right = new TestComposite(1);
    doc.Add(left);
    doc.Add(right);
    auto *a = new FixedLeaf(10, 2, 5);
    auto *b = new FixedLeaf(10, 2, 5);
    left->Arg(0)->Add(a);
    right->Arg(0)->Add(b);
    doc.EnsureLayout();
    EXPECT_EQ(a->measures, 1);
    EXPECT_EQ(left->measures, 1);
    a->w = 9;
    a->InvalidateUpward();
    EXPECT_FALSE(doc.HasMetrics());
    EXPECT_FALSE(left->HasMetrics());
    EXPECT_TRUE(right->HasMetrics());
    EXPECT_TRUE(right->Arg(0)->HasMetrics());
    doc.EnsureLayout();
    EXPECT_EQ(doc.GetWidth(), 9 + 5);
    EXPECT_EQ(a->measures, 2);
    EXPECT_EQ(left->measures, 2);
    EXPECT_EQ(b->measures, 1);
    EXPECT_EQ(right->measures, 1);
    EXPECT_EQ(right->GetLeft(), 9);
    EXPECT_EQ(b->AbsolutePoint(0, 0), QPoint(9, 0));
}

TEST_F(EqLayout, OperatorsHaveNoDescent)
{
    auto *comp = new TestComposite(1);
    doc.Add(comp);
    TKXEqRow *row = comp->Arg(0);
    row->Add(new TKXEqText(QStringLiteral("a")));
    row->Add(new TKXEqOp(6));
    row->Add(new TKXEqText(QStringLiteral("b")));
    EXPECT_EQ(row->GetDescent(), 0);
    // "=" is 13 px plus round(25% of 27) = 7 at each side.
    EXPECT_EQ(row->GetChild(1)->GetWidth(), 27);
    EXPECT_EQ(row->GetWidth(), 13 + 27 + 13);
    row->Add(new TKXEqText(QStringLiteral("g")));
    EXPECT_EQ(row->GetDescent(), 6);
}

TEST_F(EqLayout, BracketsPairAndStretch)
{
    auto *comp = new TestComposite(1);
    doc.Add(comp);
    TKXEqRow *row = comp->Arg(0);
    auto *open = new TKXEqParen(u'(');
    auto *close = new TKXEqParen(u')');
    row->Add(open);
    row->Add(new FixedLeaf(30, 10, 20));
    row->Add(close);
    row->GetMetrics();
    EXPECT_EQ(open->Partner(), close);
    EXPECT_EQ(close->Partner(), open);
    EXPECT_EQ(open->GetAscent(), 30);
    EXPECT_EQ(close->GetDescent(), 10);
    EXPECT_EQ(open->GetWidth(), 13 + 2 * 3); // round(10% of 27) = 3 each side
    // 40 > round(27 x 1.33) = 36: drawn with lines.
    EXPECT_TRUE(open->DrawnWithLines());
    RecordingCanvas canvas;
    open->Draw(canvas);
    QStringList kinds;
    for (const CanvasOp &op : canvas.ops())
        kinds << op.toString().section(u' ', 0, 0);
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("arc"), QStringLiteral("arc"), QStringLiteral("line"),
                                  QStringLiteral("line"), QStringLiteral("arc"), QStringLiteral("arc")}));
    EXPECT_EQ(canvas.ops()[2].toString(), QStringLiteral("line 3,12-3,27")); // (p, W-1)-(p, H-W)

    // An opener without partner stretches to the end of the row.
    delete row->Remove(close);
    row->Add(new FixedLeaf(12, 2, 4));
    row->GetMetrics();
    EXPECT_EQ(open->Partner(), nullptr);
    EXPECT_EQ(open->StretchAscent(), 30);
    EXPECT_TRUE(open->IsMatched()); // not interpreting: counts as matched
}

TEST_F(EqLayout, UnmatchedBracketColourOnlyWhileInterpreting)
{
    doc.SetColorize(true);
    doc.Add(new TKXEqParen(u'('));
    doc.Add(new TKXEqText(QStringLiteral("a")));
    RecordingCanvas canvas;
    doc.Paint(canvas);
    EXPECT_EQ(canvas.texts().first().font.color, Colors::clBlack);
    EXPECT_TRUE(doc.IsMatched());
    doc.SetInterpretFunctions(true);
    canvas.clear();
    doc.Paint(canvas);
    EXPECT_EQ(canvas.texts().first().font.color, doc.UnMatchedParenColor);
    EXPECT_FALSE(doc.IsMatched());
}

TEST_F(EqLayout, PaintShiftsOriginPerChild)
{
    doc.Add(new TKXEqText(QStringLiteral("ab")));
    doc.Add(new TKXEqOp(2));
    doc.Add(new TKXEqText(QStringLiteral("c")));
    RecordingCanvas canvas;
    canvas.setOrigin(QPoint(100, 50));
    doc.Paint(canvas);
    // Each glyph's top sits the internal leading above the node's box.
    EXPECT_EQ(canvas.lines(), (QStringList{QStringLiteral("text 100,44 \"ab\""), QStringLiteral("text 133,44 \"+\""),
                                           QStringLiteral("text 153,44 \"c\"")}) );
    EXPECT_EQ(canvas.origin(), QPoint(100, 50));
}

TEST_F(EqLayout, StyleIsPassedDownAsAValue)
{
    // x^{s} beside a leaf b: the script row is measured in two thirds of
    // the document's 20 points, without a font of its own.
    auto *scripts = new TKXEqSupSub;
    doc.Add(scripts);
    auto *base = new FixedLeaf(10, 2, 5);
    auto *script = new FixedLeaf(10, 2, 5);
    auto *beside = new FixedLeaf(10, 2, 5);
    scripts->GetArg(0)->Add(base);
    scripts->GetArg(1)->Add(script);
    doc.Add(beside);
    doc.UpdateLayout();
    EXPECT_EQ(base->GetFont().size, 20);
    EXPECT_EQ(scripts->GetArg(1)->GetFont().size, 13);
    EXPECT_EQ(script->GetFont().size, 13);
    EXPECT_FALSE(scripts->GetArg(1)->HasOwnFont());

    // An edit measures its ancestors again, which pass the same styles
    // down: the other subtrees keep their sizes.
    base->InvalidateUpward();
    beside->InvalidateUpward();
    doc.UpdateLayout();
    EXPECT_EQ(base->measures, 2);
    EXPECT_EQ(beside->measures, 2);
    EXPECT_EQ(script->measures, 1);

    // A new document font is a new style all the way down; scripts stop
    // shrinking at 8 points.
    doc.SetFont(FontValue(QStringLiteral("Times New Roman"), 10));
    doc.UpdateLayout();
    EXPECT_EQ(script->GetFont().size, 8);
    EXPECT_EQ(script->measures, 2);
    EXPECT_EQ(EqScriptStyle(FontValue(QStringLiteral("Arial"), 30)).size, 20);
    EXPECT_EQ(TKXEqNode::Percent(50, 5), 2); // halves to even
    EXPECT_EQ(TKXEqNode::Percent(50, 7), 4);
}

TEST_F(EqLayout, KeystrokeInNestedFractionsMeasuresOnlyTheChainAbove)
{
    // Fractions nested ten deep, a leaf in each numerator: an edit of the
    // innermost leaf measures no other leaf, however deep the smaller
    // styles go.
    QList<FixedLeaf *> leaves;
    TKXEqRow *row = &doc;
    for (int i = 0; i < 10; ++i) {
        auto *leaf = new FixedLeaf(10, 2, 5);
        leaves << leaf;
        row->Add(leaf);
        auto *fraction = new TKXEqDivide(i % 2 == 1);
        row->Add(fraction);
        row = fraction->GetArg(0);
    }
    auto *innermost = new FixedLeaf(10, 2, 5);
    row->Add(innermost);
    doc.UpdateLayout();
    innermost->w = 9;
    innermost->InvalidateUpward();
    doc.UpdateLayout();
    EXPECT_EQ(innermost->measures, 2);
    for (const FixedLeaf *leaf : leaves)
        EXPECT_EQ(leaf->measures, 1);
    EXPECT_EQ(innermost->GetFont().size, 8); // small fractions shrank it
}

TEST_F(EqLayout, CompletenessFollowsEditsAfterMeasuring)
{
    // Fractions three deep, every row filled. Rows keep what measuring
    // found of their children's completeness: emptying the innermost
    // denominator after a layout pass must still make the whole equation
    // incomplete, before the next pass and after it, and filling it again
    // complete.
    TKXEqRow *row = &doc;
    TKXEqRow *innermostDen = nullptr;
    for (int i = 0; i < 3; ++i) {
        row->Add(new FixedLeaf(10, 2, 5));
        auto *fraction = new TKXEqDivide(false);
        row->Add(fraction);
        innermostDen = fraction->GetArg(1);
        innermostDen->Add(new FixedLeaf(10, 2, 5));
        row = fraction->GetArg(0);
    }
    row->Add(new FixedLeaf(10, 2, 5));
    doc.UpdateLayout();
    const int shownWidth = doc.GetWidth();
    EXPECT_TRUE(doc.IsComplete());

    innermostDen->Clear();
    EXPECT_FALSE(doc.IsComplete());
    doc.UpdateLayout();
    EXPECT_FALSE(doc.IsComplete());
    EXPECT_LT(doc.GetWidth(), shownWidth); // an incomplete fraction is not shown

    innermostDen->Add(new FixedLeaf(10, 2, 5));
    doc.UpdateLayout();
    EXPECT_TRUE(doc.IsComplete());
    EXPECT_EQ(doc.GetWidth(), shownWidth);
}

TEST_F(EqLayout, ListOperationsKeepParentsRight)
{
    auto *a = new TKXEqText(QStringLiteral("a"));
    doc.Add(a);
    EXPECT_EQ(a->Parent(), &doc);
    EXPECT_THROW(doc.InsertAtChecked(new TKXEqOp(2), 5), EKXEqError);
    try {
        doc.InsertAtChecked(new TKXEqOp(2), 5);
    } catch (const EKXEqError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Could not add child to list at this position."));
    }
    auto *comp = new TestComposite(1);
    doc.Add(comp);
    comp->Arg(0)->Add(a); // moves
    EXPECT_EQ(doc.GetCount(), 1);
    EXPECT_EQ(a->Parent(), comp->Arg(0));
    delete a; // detaches itself
    EXPECT_EQ(comp->Arg(0)->GetCount(), 0);
    std::unique_ptr<TKXEqNode> removed(doc.Remove(comp));
    EXPECT_EQ(removed->Parent(), nullptr);
    EXPECT_EQ(doc.GetCount(), 0);
}

// Whatever keeps something per child asks the list where the first change
// since it last looked is. Every reader must learn of every change after it
// read the clock (the first child it is told of is at or before the first
// one that differs from what it saw), however many changes came since; the
// reader just before a change is told that child itself; and each child's
// index stays right through insertions and removals anywhere.
TEST_F(EqLayout, ChangeLogTellsEveryReaderOfEveryChangeSince)
{
    TKXEqRow row;
    for (int i = 0; i < 40; ++i)
        row.Add(new FixedLeaf(5, 2, 3));
    row.UpdateLayout();
    struct Reader
    {
        quint64 clock;
        std::vector<std::pair<const TKXEqNode *, quint64>> seen;
    };
    std::vector<Reader> readers;
    std::vector<std::unique_ptr<TKXEqNode>> removed; // kept, so no address comes back
    std::mt19937 rng(7);
    for (int step = 0; step < 400; ++step) {
        Reader reader{TKXEqList::ChangeClock(), {}};
        for (TKXEqNode *c : row.GetChildren())
            reader.seen.emplace_back(c, c->EditStamp());
        readers.push_back(std::move(reader));
        const int n = row.GetCount();
        const int i = std::uniform_int_distribution<int>(0, n - 1)(rng);
        int first = i;
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
        case 0: // a change inside a child
            row.GetChild(i)->InvalidateUpward();
            break;
        case 1:
            row.Insert(new FixedLeaf(5, 2, 3), i);
            break;
        case 2: // the leaves on either side of the gap are measured again
            if (n < 10)
                continue;
            removed.emplace_back(row.RemoveAt(i));
            first = std::max(i - 1, 0);
            break;
        case 3: // a run of changes from i on, longer than the log keeps apart
            for (int k = i; k < std::min(n, i + 30); ++k)
                row.GetChild(k)->InvalidateUpward();
            first = -1;
            break;
        }
        if (first >= 0)
            EXPECT_EQ(row.FirstChangeSince(readers.back().clock), first) << "step " << step;
        else
            EXPECT_LE(row.FirstChangeSince(readers.back().clock), i) << "step " << step;
        if (step % 7 == 0)
            row.UpdateLayout();
    }
    EXPECT_GT(row.FirstChangeSince(TKXEqList::ChangeClock()), row.GetCount());
    for (size_t r = 0; r < readers.size(); ++r) {
        const auto &seen = readers[r].seen;
        int differs = 0;
        while (differs < std::min(int(seen.size()), row.GetCount())
               && seen[size_t(differs)] == std::pair<const TKXEqNode *, quint64>(row.GetChild(differs),
                                                                             row.GetChild(differs)->EditStamp()))
            ++differs;
        if (differs < std::max(int(seen.size()), row.GetCount())) {
            EXPECT_LE(row.FirstChangeSince(readers[r].clock), differs) << "reader " << r;
        }
    }
    for (int k = 0; k < row.GetCount(); ++k)
        ASSERT_EQ(row.IndexOf(row.GetChild(k)), k);
}

TEST_F(EqLayout, TextNodeCaretAndEditing)
{
    auto *t = new TKXEqText(QStringLiteral("abc"));
    doc.Add(t);
    doc.EnsureLayout();
    EXPECT_EQ(t->GetCaretRect(0), QRect(-1, 0, 1, 21));
    EXPECT_EQ(t->GetCaretRect(2), QRect(25, 0, 1, 21));
    EXPECT_EQ(t->CaretPosAt(20, 5), 2); // nearer 26 than 13
    EXPECT_EQ(t->CaretPosAt(19, 5), 1); // |19 - 13| = 6 < |26 - 19| = 7
    EXPECT_EQ(t->CaretPosAt(-4, 5), 0);
    EXPECT_EQ(t->CaretPosAt(100, 5), 3);

    TKXEqCaretEvent atEnd{3, 3};
    t->DeleteSelection(atEnd);
    EXPECT_FALSE(atEnd.changed);
    EXPECT_EQ(t->Text(), QStringLiteral("abc"));
    TKXEqCaretEvent last{2, 2};
    t->DeleteSelection(last);
    EXPECT_TRUE(last.changed);
    EXPECT_EQ(t->Text(), QStringLiteral("ab"));

    t->SetText(QStringLiteral("abc"));
    t->InsertSiblings({new TKXEqOp(2)}, 1);
    EXPECT_EQ(childTexts(doc), (QStringList{QStringLiteral("TKXEqText: a(text)"), QStringLiteral("TKXEqOp"),
                                            QStringLiteral("TKXEqText: bc(text)")}));
    delete doc.Remove(doc.GetChild(1));
    doc.GetMetrics(); // the next measure joins them
    EXPECT_EQ(childTexts(doc), QStringList{QStringLiteral("TKXEqText: abc(text)")});
    EXPECT_EQ(doc.GetCaretLength(), 3);
    EXPECT_EQ(doc.CaretPositions(), (QVector<int>{0, 3}));
}

TEST_F(EqLayout, GlyphsDrawFromSymbolFontOrUnicode)
{
    doc.Add(new TKXEqOp(10));  // &le;
    doc.Add(new TKXEqOp(17));  // &cong;
    doc.Add(new TKXEqOp(20));  // &precedes;
    doc.Add(new TKXEqSymbolW(1)); // alpha
    RecordingCanvas canvas;
    doc.Paint(canvas);
    auto texts = canvas.texts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0].text, QString(QChar(0x2264)));
    EXPECT_EQ(texts[0].font.name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(texts[1].text, QString(QChar(0x40)));
    EXPECT_EQ(texts[1].font.name, QStringLiteral("Symbol"));
    EXPECT_EQ(texts[1].font.size, 21);
    EXPECT_EQ(texts[2].font.name, QStringLiteral("Lucida Sans Unicode"));
    EXPECT_EQ(texts[2].font.size, 19);
    EXPECT_EQ(texts[3].text, QString(QChar(0x03B1)));

    doc.SetUseSymbolFont(true);
    canvas.clear();
    doc.Paint(canvas);
    texts = canvas.texts();
    EXPECT_EQ(texts[0].text, QString(QChar(0xA3)));
    EXPECT_EQ(texts[0].font.name, QStringLiteral("Symbol"));
    EXPECT_EQ(texts[0].font.size, 21);
    EXPECT_EQ(texts[2].font.name, QStringLiteral("Lucida Sans Unicode")); // never Symbol
    EXPECT_EQ(texts[3].text, QString(QChar(0x61)));
    // Symbol font of 21 pt is 28 px: 14 + 2 x 7.
    EXPECT_EQ(doc.GetChild(0)->GetWidth(), 28);
}

TEST_F(EqLayout, BarIsTallerByTheInternalLeading)
{
    TKXEqChar bar(u'|');
    TKXEqChar x(u'x');
    EXPECT_EQ(bar.GetAscent(), x.GetAscent() + 6);
    EXPECT_EQ(x.GetDescent(), 6);
}

// A leaf whose drawing reads the width of another node, as a parent's Draw
// reads its children.
struct PeekingLeaf : FixedLeaf
{
    explicit PeekingLeaf(TKXEqNode *other) : FixedLeaf(10, 2, 8), other(other) {}
    void Draw(Canvas &c) override { seen = other->GetWidth(); }
    TKXEqNode *other;
    int seen = -1;
};

TEST_F(EqLayout, PaintOnlyReadsTheLayoutPass)
{
    auto *a = new FixedLeaf(10, 2, 8);
    auto *b = new FixedLeaf(10, 2, 9);
    doc.Add(a);
    doc.Add(b);
    RecordingCanvas canvas;
    doc.Paint(canvas);
    EXPECT_EQ(canvas.lines(), (QStringList{QStringLiteral("rectangle 0,0-8,12"), QStringLiteral("rectangle 8,0-17,12")}));
    // Painting again measures nothing; after an edit of one leaf only that
    // leaf is measured again, before the paint.
    doc.Paint(canvas);
    EXPECT_EQ(a->measures, 1);
    b->InvalidateUpward();
    doc.Paint(canvas);
    EXPECT_EQ(a->measures, 1);
    EXPECT_EQ(b->measures, 2);

    // A node that reads, while painting, the size of a node the layout pass
    // never reached gets no size rather than measuring it.
    FixedLeaf outside(10, 2, 7);
    auto *peek = new PeekingLeaf(&outside);
    doc.Add(peek);
    doc.Paint(canvas);
    EXPECT_EQ(peek->seen, 0);
    EXPECT_EQ(outside.measures, 0);
    EXPECT_EQ(outside.GetWidth(), 7); // measured on demand outside painting
}

// Reading where a node sits answers the last layout pass: after an edit it
// lays out neither the node's parent nor the edited node; the next pass
// moves it.
TEST_F(EqLayout, ReadingAPlaceLaysNothingOut)
{
    auto *box = new TestComposite(1);
    doc.Add(box);
    auto *a = new FixedLeaf(10, 2, 8);
    auto *b = new FixedLeaf(10, 2, 9);
    box->Arg(0)->Add(a);
    box->Arg(0)->Add(b);
    doc.UpdateLayout();
    ASSERT_EQ(b->GetLeft(), 8);
    const QPoint before = b->GetAbsolutePos();
    const int boxMeasures = box->measures;

    a->w = 20;
    a->InvalidateUpward();
    EXPECT_EQ(b->GetLeft(), 8);
    EXPECT_EQ(b->GetTop(), 0);
    EXPECT_EQ(b->GetAbsolutePos(), before);
    EXPECT_EQ(box->Arg(0)->GetLeft(), 0);
    EXPECT_EQ(a->measures, 1);
    EXPECT_EQ(box->measures, boxMeasures);

    doc.UpdateLayout();
    EXPECT_EQ(b->GetLeft(), 20);
    EXPECT_EQ(a->measures, 2);
}

// Every node's size, place and font, in tree order.
void layoutValues(TKXEqNode *node, QStringList &out)
{
    const TKXEqMetrics *m = node->HasMetrics() ? node->GetMetrics() : nullptr;
    const FontValue &f = node->GetFont();
    out << QStringLiteral("%1 %2,%3 %4/%5/%6 %7 %8 %9")
               .arg(node->ClassName())
               .arg(node->GetLeft())
               .arg(node->GetTop())
               .arg(m ? m->width : -1)
               .arg(m ? m->ascent : -1)
               .arg(m ? m->descent : -1)
               .arg(f.name)
               .arg(f.size)
               .arg(f.style);
    if (node->IsList()) {
        for (TKXEqNode *c : static_cast<TKXEqList *>(node)->GetChildren())
            layoutValues(c, out);
    }
}

TEST_F(EqLayout, LayoutDrawsNothingAndPaintChangesNoLayoutValue)
{
    doc.SetInterpretFunctions(true);
    doc.SetText(QStringLiteral("sin(x)@Sup{2}+@DIV{a&alpha;;b@Sub{i}}-@RT{y;3}&times;@SIZE{z;4}+@INTEGRAL{0;1}"));
    auto *leaf = new FixedLeaf(10, 2, 5);
    doc.Add(leaf);
    doc.UpdateLayout();
    EXPECT_EQ(leaf->draws, 0);
    QStringList laidOut;
    layoutValues(&doc, laidOut);

    RecordingCanvas first;
    doc.Paint(first);
    RecordingCanvas second;
    doc.Paint(second);
    EXPECT_EQ(leaf->draws, 2);
    EXPECT_EQ(leaf->measures, 1);
    QStringList painted;
    layoutValues(&doc, painted);
    EXPECT_EQ(painted, laidOut);
    EXPECT_EQ(second.lines(), first.lines());
    EXPECT_GT(first.texts().size(), 8);
}

} // namespace
