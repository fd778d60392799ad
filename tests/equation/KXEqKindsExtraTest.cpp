// Layout of fences, bars, matrices, large operators and the arithmetic
// kinds with the fake metrics: the default equation font is 27 px, so its
// ascent is 27, descent 6, internal leading 6, height 33, a character 13 px
// wide and "m" (the em) 27. Argument rows hold fixed-size leaves.
#include "equation/EqTestNodes.h"
#include "equation/KXEqBar.h"
#include "equation/KXEqArith.h"
#include "equation/KXEqBigOp.h"
#include "equation/KXEqFence.h"
#include "equation/KXEqGlyphs.h"
#include "equation/KXEqKindsExtra.h"
#include "equation/KXEqMat.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqText.h"
#include "platform/graphics/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

// Checks the sizes, child positions, drawing and text of equation nodes against figures worked out
// by hand from fixed text metrics. A test builds a node, fills its argument rows with leaf or
// text, then hands it to put, which adds it to the shared document and has it measured and laid
// out; sizes are read after that. Drawing is checked through a recording canvas whose operations
// come back as lines of text. Nodes given to the document are left to it, while nodes kept out of
// it are deleted by the test or live on the stack.
class EqKinds : public ::testing::Test
{
protected:
    FakeTextMetrics fake;
    // The scope is built from the fake, so the fake has to be declared first. The document comes
    // last, so it is constructed once the scope exists and destroyed before the scope ends.
    ScopedTextMetrics scope{fake};
    TKXEqDocument doc;

    // Gives a row a content whose size is known without a font: the defaults make a leaf 20 wide
    // and 10 + 2 = 12 high. Such a leaf appears as # in equation text.
    static void leaf(TKXEqRow *row, int a = 10, int d = 2, int w = 20) { row->Add(new FixedLeaf(a, d, w)); }
    static void text(TKXEqRow *row, const char *t) { row->Add(new TKXEqText(QString::fromLatin1(t))); }
    // Fill the node's rows before this call, because it measures and lays out at once. The
    // document keeps the node from here on, so the caller must not delete it. Returning the
    // pointer with its own type lets a test create and measure in one statement.
    template <typename T> T *put(T *node)
    {
        doc.Add(node);
        doc.GetMetrics();
        doc.UpdateLayout();
        return node;
    }
    // A fresh canvas per call keeps the operations of one painting apart from those of an earlier
    // one.
    QStringList paint(TKXEqNode *node)
    {
        RecordingCanvas canvas;
        node->Paint(canvas);
        return canvas.lines();
    }
    static int count(const QStringList &ops, const char *prefix)
    {
        int n = 0;
        // The bool from startsWith adds 0 or 1, so n ends as the number of operations with that
        // prefix.
        for (const QString &s : ops)
            n += s.startsWith(QLatin1String(prefix));
        return n;
    }
};

// ---- matrices ------------------------------------------------------------------

// Pad p = 30% of 33 = 10; cells 20 x (10 + 2).
TEST_F(EqKinds, TwoByTwoMatrixSitsOnTheAxis)
{
    auto *m = new TKXEqMat(2, 2, TKXEqMat::Mat);
    for (int i = 0; i < 4; ++i)
        leaf(m->GetArg(i));
    put(m);
    EXPECT_EQ(m->GetRowCount(), 2);
    EXPECT_EQ(m->GetColCount(), 2);
    // A column is the 20 px cell with a 10 px pad on both sides, so 40 a column and 80 together.
    EXPECT_EQ(m->GetWidth(), 2 * (20 + 20));
    // Rows: (12 + 10 | 10) and (10 | 12 + 10); the axis moves 14 px (half of 27, to even).
    EXPECT_EQ(m->AxisOffset(), 14);
    // Two rows of 32 make 64. Moving the baseline by 14 only shares that out differently: 46 above
    // and 18 below.
    EXPECT_EQ(m->GetAscent(), 32 + 14);
    EXPECT_EQ(m->GetDescent(), 32 - 14);
    EXPECT_EQ(m->GetCell(0, 0)->GetLeft(), 10);
    EXPECT_EQ(m->GetCell(0, 0)->GetTop(), 10);
    // The second column starts at 40 and its cell after the pad at 50; the second row starts at
    // 32, so its cell is at 42.
    EXPECT_EQ(m->GetCell(1, 1)->GetLeft(), 50);
    EXPECT_EQ(m->GetCell(1, 1)->GetTop(), 32 + 10);
    EXPECT_TRUE(paint(m).filter(QStringLiteral("line")).isEmpty());
}

TEST_F(EqKinds, ThreeByThreeMatrixPutsItsMiddleRowOnTheBaseline)
{
    auto *m = new TKXEqMat(3, 3, TKXEqMat::Mat);
    for (int i = 0; i < 9; ++i)
        leaf(m->GetArg(i));
    put(m);
    // With three rows the middle one carries the baseline, so no axis shift is expected. That row
    // starts at 32, its cell at 42, and the cell's ascent of 10 brings the baseline to 52.
    EXPECT_EQ(m->AxisOffset(), 0);
    EXPECT_EQ(m->GetAscent(), 22 + 20 + 10);
    // The cell's descent is left out of the ascent sum: 52 + 44 = 96, which is three rows of 32.
    EXPECT_EQ(m->GetDescent(), 10 + 12 + 22);
    // The middle cell's baseline is the matrix's.
    TKXEqRow *mid = m->GetCell(1, 1);
    EXPECT_EQ(mid->GetTop() + mid->GetAscent(), m->GetAscent());
}

TEST_F(EqKinds, KindsAddRulesAndShiftCells)
{
    struct Case
    {
        int kind;
        // Differences from the plain matrix, so a row of the table reads as the pixels that the
        // kind's rules add.
        int dWidth, dAscent, dDescent;
        int lastColumnShift;
    };
    // 2 x 2 of 20 x 12 cells; the MAT figures are width 80, ascent 46, descent 18.
    const Case cases[] = {
        {TKXEqMat::Mat, 0, 0, 0, 0},
        {TKXEqMat::AugmentR, 1, 0, 0, 1},
        {TKXEqMat::Row, 1, 0, 1, 1},
        {TKXEqMat::ColumnL, 1, 1, 0, 1},
        {TKXEqMat::Tab, 2, 2, 2 + 1, 2},
        {TKXEqMat::TableR, 1, 1, 0, 1},
    };
    // Filled by the Mat case, which must stay first in the table, because the other kinds compare
    // their column distance with these two values.
    int mat00 = 0, mat01 = 0;
    for (const Case &c : cases) {
        auto *m = new TKXEqMat(2, 2, c.kind);
        for (int i = 0; i < 4; ++i)
            leaf(m->GetArg(i));
        put(m);
        SCOPED_TRACE(m->GetCommandName().toStdString());
        EXPECT_EQ(m->GetWidth(), 80 + c.dWidth);
        EXPECT_EQ(m->GetAscent(), 46 + c.dAscent);
        EXPECT_EQ(m->GetDescent(), 18 + c.dDescent);
        if (c.kind == TKXEqMat::Mat) {
            mat00 = m->GetCell(0, 0)->GetLeft();
            mat01 = m->GetCell(0, 1)->GetLeft();
        } else {
            // Left and right alignments move cells by the pad; compare the
            // shift between the columns instead.
            const int d = m->GetCell(0, 1)->GetLeft() - m->GetCell(0, 0)->GetLeft();
            // The plain distance is 50 - 10 = 40, and the other kinds here give 41. Tab's shift of
            // 2 includes 1 px by which its first column moves as well, so that pixel is taken off
            // before comparing.
            EXPECT_EQ(d - (mat01 - mat00), c.lastColumnShift - (c.kind == TKXEqMat::Tab ? 1 : 0));
        }
        const QStringList ops = paint(m);
        if (c.kind == TKXEqMat::AugmentR) {
            // The rule stands at x 40, where the second column begins, and runs down to 63, the
            // last pixel of a matrix that is 46 + 18 = 64 high.
            EXPECT_TRUE(ops.contains(QStringLiteral("line 40,0-40,63"))) << ops.join(u'\n').toStdString();
        }
        if (c.kind == TKXEqMat::Tab) {
            EXPECT_GE(count(ops, "line"), 4 + 1 + 1);
        }
        if (c.kind == TKXEqMat::TableR) {
            EXPECT_EQ(count(ops, "line"), 2);
        }
        // Emptying the document lets the next kind be measured alone. The saved positions are
        // plain numbers, so they outlive the matrix they came from.
        doc.Clear();
    }
}

TEST_F(EqKinds, RaggedMatrixKeepsItsCellsAndFindsNoCellBelow)
{
    // The matrix starts without cells. AddCell(true) opens a new row and AddCell(false) extends
    // the current one; the count is 0 just for the first letter, so a, b and c share a row.
    auto *m = new TKXEqMat(0, 0, TKXEqMat::Mat);
    for (const char *t : {"a", "b", "c"})
        text(m->AddCell(m->GetCount() == 0), t);
    text(m->AddCell(true), "d");
    text(m->AddCell(false), "e");
    put(m);
    EXPECT_EQ(m->GetColCount(), 3);
    // The second row stops after two cells, so its third place has no row object and gives null,
    // although GetText writes an empty cell there. Code that walks the grid has to check for this.
    EXPECT_EQ(m->GetCell(1, 2), nullptr);
    EXPECT_EQ(m->GetText(), QStringLiteral("@MAT{{a;b;c};{d;e;}}"));
    // These indices run through the cells in order, a to e being 0 to 4. Nothing lies below c (2)
    // because the second row is shorter, while b (1) and e (4) face each other.
    EXPECT_EQ(m->GetRowBelow(2), nullptr);
    EXPECT_EQ(m->GetRowBelow(1), m->GetCell(1, 1));
    EXPECT_EQ(m->GetRowAbove(4), m->GetCell(0, 1));
    EXPECT_EQ(m->GetRowAbove(0), nullptr);
    // Cells taken away behind the matrix's back leave it measurable.
    delete m->RemoveAt(4);
    // Going from the highest index down keeps the next index valid: taking cell 3 first would have
    // moved e from 4 to 3. RemoveAt hands the cell over, so the caller deletes it.
    delete m->RemoveAt(3);
    doc.GetMetrics();
    EXPECT_EQ(m->GetColCount(), 3);
    // The second row has lost both its cells but still counts as a row, written as three empty
    // places to match the first.
    EXPECT_EQ(m->GetText(), QStringLiteral("@MAT{{a;b;c};{;;}}"));
    RecordingCanvas canvas;
    doc.Paint(canvas);
}

TEST_F(EqKinds, MatrixCloneAndXml)
{
    auto *m = new TKXEqMat(2, 4, TKXEqMat::TableR);
    // Just the last cell is filled, so a clone that mixed up rows and columns would show z in
    // another place.
    text(m->GetCell(1, 3), "z");
    put(m);
    auto clone = m->Clone();
    auto *c = dynamic_cast<TKXEqMat *>(clone.get());
    // Stops the test here if the clone has another type, since the lines below use the pointer.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Kind(), TKXEqMat::TableR);
    EXPECT_EQ(c->GetRowCount(), 2);
    EXPECT_EQ(c->GetColCount(), 4);
    EXPECT_EQ(c->GetText(), QStringLiteral("@TABLER{{;;;};{;;;z}}"));
    QStringList xml;
    m->WriteXml(xml, 2);
    // The depth of 2 indents the closing tag by two spaces, while the opening tag is expected
    // without indentation.
    EXPECT_EQ(xml.first(), QStringLiteral("<TableR>"));
    EXPECT_EQ(xml.last(), QStringLiteral("  </TableR>"));
    // Two lines for the matrix's own tags, an opening and a closing line for each of the 8 cells,
    // and one for z make 19.
    EXPECT_EQ(xml.size(), 2 + 8 * 2 + 1); // the cell holding z adds its text line
}

// ---- large operators ---------------------------------------------------------------

TEST_F(EqKinds, IntegralEntityIsTwiceTheSymbolAscent)
{
    // The flag selects the entity form, which has no argument rows and is written as an entity
    // instead of a command with braces.
    auto *n = put(new TKXEqIntegral(true));
    EXPECT_EQ(n->GetCount(), 0);
    EXPECT_EQ(n->GetText(), QStringLiteral("&integral;"));
    EXPECT_EQ(n->GetHeight(), 2 * 27);
    // The division is on integers, 27 / 4 = 6, so 33 of the 54 px lie above the baseline and 21
    // below.
    EXPECT_EQ(n->GetAscent(), 27 + 27 / 4);
    EXPECT_EQ(n->GetWidth(), 13);
    const QStringList ops = paint(n);
    // The sign is put together from two halves, hence two text operations for one integral.
    EXPECT_EQ(count(ops, "text"), 2);
    EXPECT_EQ(count(ops, "ellipse"), 0);
}

TEST_F(EqKinds, ContourIntegralAddsACircle)
{
    auto *n = put(new TKXEqIntegral(true, true));
    EXPECT_EQ(n->GetText(), QStringLiteral("&contourintegral;"));
    const QStringList ops = paint(n);
    // The two halves are still drawn as text; the circle comes on top of that count. Its box ends
    // one pixel past the radius: 6 - 3 = 3 and 24 - 3 = 21, but 6 + 3 + 1 = 10 and 24 + 3 + 1 =
    // 28.
    EXPECT_EQ(count(ops, "text"), 2);
    // r = 30% of the 13 px glyph = 3, centred on the join of the halves
    // (x 6, y 54 - 33 + 6 / 2 = 24).
    EXPECT_EQ(ops.filter(QStringLiteral("ellipse")), QStringList{QStringLiteral("ellipse 3,21-10,28")});
}

TEST_F(EqKinds, IntegralLimitsShrinkAndStack)
{
    auto *n = new TKXEqIntegral;
    // The command form is built without rows, so they have to be added before GetArg is used. Row
    // 0 is the lower limit and row 1 the upper.
    n->AddEmptyArgs(2);
    leaf(n->GetArg(0));
    leaf(n->GetArg(1), 5, 1, 30);
    put(n);
    EXPECT_EQ(n->GetArg(0)->GetFont().size, 13);
    // The lower limit (12), the upper limit (6) and the sign (54) stack to 72. Half of that plus 6
    // puts the baseline at 42.
    EXPECT_EQ(n->GetHeight(), 12 + 6 + 54);
    EXPECT_EQ(n->GetAscent(), 72 / 2 + 6);
    EXPECT_EQ(n->GetWidth(), 30);
    EXPECT_EQ(n->GetArg(1)->GetTop(), 0);
    EXPECT_EQ(n->GetArg(0)->GetTop(), 72 - 12);
    // The 20 px lower limit is centred in the width set by the 30 px upper one: (30 - 20) / 2 = 5.
    EXPECT_EQ(n->GetArg(0)->GetLeft(), 5);
    EXPECT_EQ(n->GetText(), QStringLiteral("@INTEGRAL{#;#}"));
    // Empty limits are dropped; the text keeps the command form.
    auto *e = new TKXEqIntegral;
    e->AddEmptyArgs(2);
    e->DropEmptyLimits();
    EXPECT_EQ(e->GetCount(), 0);
    EXPECT_EQ(e->GetText(), QStringLiteral("@INTEGRAL{;}"));
    // This node was not added to the document, so the test has to delete it.
    delete e;
}

TEST_F(EqKinds, SumSignIsOneAndAHalfTimesTheFont)
{
    auto *n = put(new TKXEqSum(true));
    // Symbol at 30 pt = 40 px: ascent 40, descent 10, leading 10.
    EXPECT_EQ(n->SignFont().size, 30);
    // The height is the 10 px leading less than ascent plus descent: 40 + 10 - 10 = 40.
    EXPECT_EQ(n->GetHeight(), 40);
    EXPECT_EQ(n->GetAscent(), 20 + 6);
    EXPECT_EQ(n->GetWidth(), 20);
    EXPECT_EQ(n->GetText(), QStringLiteral("&sum;"));
    const QStringList ops = paint(n);
    ASSERT_EQ(count(ops, "text"), 1);
    // The text starts 10 px above the node's top, so the leading falls outside the 40 px box.
    EXPECT_TRUE(ops.filter(QStringLiteral("text")).first().startsWith(QStringLiteral("text 0,-10")));
    // Limits add their heights only.
    auto *s = new TKXEqSum;
    s->AddEmptyArgs(2);
    leaf(s->GetArg(0));
    leaf(s->GetArg(1));
    put(s);
    // Two limits of 12 px each are added to the sign's 40, with no gap between them: 64.
    EXPECT_EQ(s->GetHeight(), 40 + 24);
    EXPECT_EQ(s->GetText(), QStringLiteral("@SUM{#;#}"));
}

TEST_F(EqKinds, OverUnderKinds)
{
    auto *over = new TKXEqOverUnder(TKXEqOverUnder::Over);
    leaf(over->Base());
    leaf(over->OverRow(), 5, 1, 30);
    put(over);
    // 10% of 33 = 3 on both sides, even without an under row.
    EXPECT_EQ(over->GetAscent(), 3 + 10 + 6);
    EXPECT_EQ(over->GetDescent(), 3 + 2);
    EXPECT_EQ(over->GetWidth(), 30);
    // The 20 px base is centred below the 30 px row, which sets the width.
    EXPECT_EQ(over->Base()->GetLeft(), 5);
    EXPECT_EQ(over->GetText(), QStringLiteral("@OVER{#;#}"));

    // Kept out of the document and deleted below; the clone has its own owner.
    auto *under = new TKXEqOverUnder(TKXEqOverUnder::Under);
    text(under->Base(), "lim");
    text(under->UnderRow(), "x");
    auto clone = under->Clone();
    auto *c = dynamic_cast<TKXEqOverUnder *>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Kind(), TKXEqOverUnder::Under);
    // A node with one limit has no row for the other, so the accessor gives null and callers have
    // to check it.
    EXPECT_EQ(c->OverRow(), nullptr);
    EXPECT_EQ(c->GetText(), QStringLiteral("@UNDER{lim;x}"));
    delete under;
    QStringList xml;
    over->WriteXml(xml, 1);
    EXPECT_EQ(xml.first(), QStringLiteral("<over>"));
    EXPECT_EQ(xml.last(), QStringLiteral(" </over>"));
}

// ---- fences ------------------------------------------------------------------------

TEST_F(EqKinds, BarsReachTheFullAscentBracketsStartBelowTheLeading)
{
    auto *abs = new TKXEqABS(TKXEqABS::Abs);
    leaf(abs->GetArg(0), 21, 6, 13);
    auto *brace = new TKXEqCBrace(TKXEqCBrace::CBrace);
    leaf(brace->GetArg(0), 21, 6, 13);
    put(abs);
    put(brace);
    // Both rows have an ascent of 21, yet the bars report the font's full 27. The difference of 6
    // is the internal leading, which the brace leaves out.
    EXPECT_EQ(abs->GetAscent(), 27);
    EXPECT_EQ(brace->GetAscent(), 21);
    // r = 20% of 27 = 5.
    EXPECT_EQ(abs->GetWidth(), 13 + 2 * 5 + 2);
    // One bar of 1 px and the gap of 5 come before the row.
    EXPECT_EQ(abs->GetArg(0)->GetLeft(), 6);
    // b = 27 div 3 = 9.
    EXPECT_EQ(brace->MarkWidth(), 9);
    EXPECT_EQ(brace->GetWidth(), 13 + 2 * 5 + 2 * 9);
    // The mark of 9 and the gap of 5 come before the row, and the same again follows it: 14 + 13 +
    // 14 = 41.
    EXPECT_EQ(brace->GetArg(0)->GetLeft(), 14);
}

TEST_F(EqKinds, NormRightHasTwoBarsAtTheRight)
{
    auto *n = put(new TKXEqABS(TKXEqABS::NormR));
    const int w = n->GetWidth();
    const int h = n->GetHeight();
    // With no mark on the left, the row starts after the gap alone.
    EXPECT_EQ(n->GetArg(0)->GetLeft(), 5);
    const QStringList ops = paint(n);
    EXPECT_EQ(count(ops, "line"), 2);
    EXPECT_TRUE(ops.contains(QStringLiteral("line %1,0-%1,%2").arg(w - 1).arg(h)));
    // The bars stand at w - 1 and w - 3, which leaves one clear pixel between them.
    EXPECT_TRUE(ops.contains(QStringLiteral("line %1,0-%1,%2").arg(w - 3).arg(h)));
}

TEST_F(EqKinds, MarkWidthsAtASmallFont)
{
    // The font has to be set before put, because put measures the nodes with it.
    doc.SetFont(FontValue(QStringLiteral("Times New Roman"), 8)); // 11 px, em 11
    auto *grint = put(new TKXEqCBrace(TKXEqCBrace::GrInt));
    auto *paren = put(new TKXEqCBrace(TKXEqCBrace::Paren));
    EXPECT_EQ(grint->MarkWidth(), 6);
    // A plain 11 div 3 would give 3, so the third of the em used for the brace at 27 px does not
    // explain this width.
    EXPECT_EQ(paren->MarkWidth(), 4);
}

TEST_F(EqKinds, HorizontalBracketsKeepTheRowWidth)
{
    auto *both = new TKXEqCBrace(TKXEqCBrace::HBrace);
    auto *top = new TKXEqCBrace(TKXEqCBrace::HBraceT);
    leaf(both->GetArg(0));
    leaf(top->GetArg(0));
    put(both);
    put(top);
    EXPECT_EQ(both->GetWidth(), 20);
    // Max(21, 10) + r + b above; below max(6, 2) + r + b.
    EXPECT_EQ(both->GetAscent(), 21 + 14);
    // The leaf is just 10 + 2 high, so the font's own 21 and 6 decide; r = 5 and b = 9 add the 14
    // on either side.
    EXPECT_EQ(both->GetDescent(), 6 + 14);
    EXPECT_EQ(top->GetAscent(), 21 + 14);
    // The kind with a mark on top gets no extra room below, so its descent stays at 6.
    EXPECT_EQ(top->GetDescent(), 6);
    EXPECT_EQ(both->GetArg(0)->GetLeft(), 0);
}

TEST_F(EqKinds, ParenStrokesThickenAtFourteenPoints)
{
    for (int size : {13, 14}) {
        doc.SetFont(FontValue(QStringLiteral("Times New Roman"), size));
        auto *p = put(new TKXEqCBrace(TKXEqCBrace::Paren));
        const QStringList ops = paint(p);
        // The arc count doubles between 13 and 14 points, which pins the size at which the thicker
        // stroke sets in.
        EXPECT_EQ(count(ops, "arc"), size >= 14 ? 8 : 4) << size;
        doc.Clear();
    }
}

TEST_F(EqKinds, FenceTextCloneAndXml)
{
    auto *v = new TKXEqCBrace(TKXEqCBrace::Vector);
    text(v->GetArg(0), "x");
    EXPECT_EQ(v->GetText(), QStringLiteral("@VECTOR{x}"));
    for (int kind : {int(TKXEqCBrace::HBraceB), int(TKXEqCBrace::DBraceL)}) {
        TKXEqCBrace b(kind);
        auto c = b.Clone();
        EXPECT_EQ(static_cast<TKXEqCBrace *>(c.get())->Kind(), kind);
    }
    TKXEqABS norm(TKXEqABS::Norm);
    // Clone returns an owning pointer, and the temporary lasts until the end of the statement,
    // long enough to read the kind.
    EXPECT_EQ(static_cast<TKXEqABS *>(norm.Clone().get())->Kind(), TKXEqABS::Norm);
    QStringList xml;
    TKXEqABS(TKXEqABS::Abs).WriteXml(xml, 0);
    TKXEqABS(TKXEqABS::NormL).WriteXml(xml, 0);
    // Indentation is stripped, so the comparison covers the tags and their order alone.
    for (QString &line : xml)
        line = line.trimmed();
    EXPECT_EQ(xml.join(u' '),
              QStringLiteral("<mabc> <mrow> </mrow> </mabc> <mnorml> <mrow> </mrow> </mnorml>"));
    delete v;
}

// ---- bars and accents --------------------------------------------------------------

// em 27: s6 = 2, k = 7 (hk 3, lk 10), j = 5 (hj 2, t 7), w2 = 1.
TEST_F(EqKinds, ArrowsWidenAndSitUnderRaysOver)
{
    auto *arrow = new TKXEqBAR(TKXEqBAR::ArrowR);
    auto *ray = new TKXEqBAR(TKXEqBAR::RayR);
    leaf(arrow->GetArg(0), 10, 2, 13);
    leaf(ray->GetArg(0), 10, 2, 13);
    put(arrow);
    put(ray);
    EXPECT_EQ(arrow->GetWidth(), 3 * 7 + 3);
    // The arrow needs 24 px but the row just 13, so the row is centred: 11 / 2 = 5.
    EXPECT_EQ(arrow->GetArg(0)->GetLeft(), (24 - 13) / 2);
    EXPECT_EQ(arrow->GetAscent(), 10);
    // The space for the arrow goes below the row, 2 + 2 + 7 + 2 = 13, and the ascent stays the
    // row's. The ray does the reverse and adds to the ascent.
    EXPECT_EQ(arrow->GetDescent(), 2 + 2 + 7 + 2);
    EXPECT_EQ(ray->GetAscent(), 10 + 2 + 7);
    EXPECT_EQ(ray->GetDescent(), 2);
    const QStringList ops = paint(arrow);
    // The shaft ends short of the head by the pen width; the head points right.
    const int y = arrow->GetHeight() - 3 - 1;
    // The node is 10 + 13 = 23 high, so y is 19 and the shaft runs from 1 to 22 along it.
    EXPECT_TRUE(ops.contains(QStringLiteral("line 1,%1-22,%1").arg(y))) << ops.join(u'\n').toStdString();
    EXPECT_TRUE(ops.contains(QStringLiteral("line 23,%1-23,%2").arg(y).arg(y + 1)));
}

TEST_F(EqKinds, BarSpacesAndWidths)
{
    struct Case
    {
        int kind;
        // The first two are added to the leaf's ascent of 10 and descent of 2: OverBar gives 13
        // and 2, UndDbBar 10 and 8. The width is the whole node's, and RayDb widens the 20 px leaf
        // to 27.
        int above, below, width;
    };
    const Case cases[] = {
        {TKXEqBAR::OverBar, 3, 0, 20}, {TKXEqBAR::UndDbBar, 0, 6, 20}, {TKXEqBAR::OverBrc, 12, 0, 20},
        {TKXEqBAR::Slash, 0, 0, 20},   {TKXEqBAR::Hat, 7, 0, 20},      {TKXEqBAR::Tilde, 33, 0, 20},
        {TKXEqBAR::Umlaut, 4, 0, 20},  {TKXEqBAR::RayDb, 9, 0, 27},
    };
    for (const Case &c : cases) {
        auto *b = new TKXEqBAR(c.kind);
        leaf(b->GetArg(0));
        put(b);
        SCOPED_TRACE(b->GetCommandName().toStdString());
        EXPECT_EQ(b->GetAscent(), 10 + c.above);
        EXPECT_EQ(b->GetDescent(), 2 + c.below);
        EXPECT_EQ(b->GetWidth(), c.width);
        doc.Clear();
    }
}

TEST_F(EqKinds, RepeatingDecimalDrawsLikeOverbar)
{
    auto *rep = new TKXEqBAR(TKXEqBAR::Rep);
    auto *bar = new TKXEqBAR(TKXEqBAR::OverBar);
    leaf(rep->GetArg(0));
    leaf(bar->GetArg(0));
    put(rep);
    put(bar);
    RecordingCanvas a, b;
    // Draw works in the node's own coordinates, so the two lists can be equal although the nodes
    // stand at different places in the document.
    rep->Draw(a);
    bar->Draw(b);
    EXPECT_EQ(a.lines(), b.lines());
    EXPECT_EQ(rep->GetText(), QStringLiteral("@REP{#}"));
    EXPECT_EQ(a.lines(), QStringList{QStringLiteral("line 0,0-20,0")});
}

TEST_F(EqKinds, AccentTextCloneAndXml)
{
    TKXEqBAR ray(TKXEqBAR::RayR);
    text(ray.GetArg(0), "AB");
    EXPECT_EQ(ray.GetText(), QStringLiteral("@RAYR{AB}"));
    TKXEqBAR umlaut(TKXEqBAR::Umlaut);
    EXPECT_EQ(static_cast<TKXEqBAR *>(umlaut.Clone().get())->Kind(), TKXEqBAR::Umlaut);
    QStringList xml;
    umlaut.WriteXml(xml, 1);
    // An empty argument still writes its pair of row tags, one level deeper than the accent.
    EXPECT_EQ(xml, (QStringList{QStringLiteral(" <mumlaut>"), QStringLiteral("  <mrow>"), QStringLiteral("  </mrow>"),
                                QStringLiteral(" </mumlaut>")}));
}

// ---- arithmetic ----------------------------------------------------------------------

TEST_F(EqKinds, LongDivisionMakesRoomForAWideQuotient)
{
    auto *d = new TKXEqLDiv(true);
    leaf(d->GetArg(0), 10, 2, 20);
    leaf(d->GetArg(1), 10, 2, 15);
    leaf(d->GetArg(2), 10, 2, 40);
    put(d);
    EXPECT_EQ(d->GetCommandName(), QStringLiteral("LDivQ"));
    // P(15, 27) = 4, P(10, 27) = 3, P(20, 27) = 5.
    EXPECT_EQ(d->GetWidth(), 40 + 15 + 8 + 9 + 5);
    // The quotient's height of 12 goes on top of the dividend's ascent of 10, and 6 + 1 more make
    // 29.
    EXPECT_EQ(d->GetAscent(), 10 + 12 + 6 + 1);
    // Row 0 is the dividend, row 1 the divisor and row 2 the quotient. The 40 px quotient is wider
    // than the 20 px dividend, so it sets the column width and both start at the same x: 77 - 4 -
    // 3 - 40 = 30.
    EXPECT_EQ(d->GetArg(0)->GetLeft(), d->GetArg(2)->GetLeft());
    EXPECT_EQ(d->GetArg(2)->GetLeft(), d->GetWidth() - 4 - 3 - 40);
    const QStringList ops = paint(d);
    EXPECT_EQ(count(ops, "arc"), 1);
    EXPECT_EQ(d->GetText(), QStringLiteral("@LDivQ{#;#;#}"));
    EXPECT_EQ(dynamic_cast<TKXEqLDiv *>(d->Clone().get())->HasQuotient(), true);
}

TEST_F(EqKinds, CisSlantsSyntheticDivisionStandsUpright)
{
    for (int kind : {int(TKXEqCIS::Cis), int(TKXEqCIS::SynDiv)}) {
        auto *n = new TKXEqCIS(kind);
        leaf(n->GetArg(0), 10, 2, 20);
        leaf(n->GetArg(1), 10, 2, 30);
        put(n);
        const RecordingCanvas *unused = nullptr;
        (void)unused;
        RecordingCanvas canvas;
        n->Draw(canvas);
        ASSERT_FALSE(canvas.ops().isEmpty());
        // The checks rely on the dividing stroke being drawn first, before the other operations of
        // the node.
        const CanvasOp &first = canvas.ops().first();
        if (kind == TKXEqCIS::Cis) {
            // Left part is the first row (20 wide): x = 20 + 5, d = 5.
            EXPECT_EQ(first.p1, QPoint(30, 0));
            EXPECT_EQ(first.p2.x(), 25);
            // The slant takes 5 px, so the stroke leans from 30 at the top to 25, and the width is
            // 65.
            EXPECT_EQ(n->GetWidth(), 30 + 10 + 20 + 5);
        } else {
            // Left part is the second row (30 wide): an upright stroke.
            EXPECT_EQ(first.p1, QPoint(35, 0));
            EXPECT_EQ(first.p2.x(), 35);
            EXPECT_EQ(n->GetWidth(), 20 + 10 + 30 + 1);
            // The layout puts the second row on the left, but the text keeps the order of the
            // arguments.
            EXPECT_EQ(n->GetText(), QStringLiteral("@SYNDIV{#;#}"));
        }
        EXPECT_EQ(n->GetDescent(), 3 + 2);
        doc.Clear();
    }
}

TEST_F(EqKinds, CheckPutsTheEqualsSignOverTheRule)
{
    auto *c = new TKXEqCheck;
    leaf(c->Header(), 10, 2, 20);
    c->Header()->Add(new TKXEqOp(6));
    leaf(c->Header(), 10, 2, 40);
    // A pair is one left and one right cell. They start out empty, and two of the four stay so.
    c->AddPair();
    c->AddPair();
    leaf(c->GetLeftCell(0), 10, 2, 50);
    leaf(c->GetRightCell(1), 10, 2, 10);
    put(c);
    const int g = 7; // 20% of 33
    TKXEqNode *eq = c->Header()->GetChild(1);
    const int eqCentre = c->Header()->GetLeft() + 20 + eq->GetWidth() / 2;
    // The rule stands at 2 * 7 + 50 = 64, and the header is shifted until the middle of its sign
    // meets that x. The 50 comes from the first left cell, which is wider than the 20 px before
    // the sign.
    EXPECT_EQ(eqCentre, 2 * g + c->LeftWidth());
    EXPECT_EQ(c->LeftWidth(), 50);
    EXPECT_EQ(c->GetWidth(), c->LeftWidth() + c->RightWidth() + 4 * g);
    const QStringList ops = paint(c);
    // The rule starts below the header, after the top gap of 7, and runs to the bottom of the
    // node.
    EXPECT_TRUE(ops.contains(QStringLiteral("line %1,%2-%1,%3").arg(2 * g + 50).arg(g + c->Header()->GetHeight()).arg(c->GetHeight())))
        << ops.join(u'\n').toStdString();
    // Right column right-aligned.
    EXPECT_EQ(c->GetRightCell(1)->GetLeft() + 10, c->GetWidth() - g);
}

TEST_F(EqKinds, CheckHeaderWithoutEqualsIsAllLeft)
{
    auto *c = new TKXEqCheck;
    leaf(c->Header(), 10, 2, 60);
    c->AddPair();
    put(c);
    const int g = 7;
    // With no sign to split it, the whole 60 px header counts as left part, less one gap: 53.
    EXPECT_EQ(c->LeftWidth(), 60 - g);
    EXPECT_EQ(c->HeaderOffset(), 0);
}

TEST_F(EqKinds, CheckColumnsOfUnequalLengthArePadded)
{
    TKXEqCheck c;
    text(c.Header(), "h");
    auto *l1 = new TKXEqRow, *l2 = new TKXEqRow, *r1 = new TKXEqRow;
    text(l1, "a");
    text(l2, "b");
    text(r1, "c");
    // The check takes over the rows passed in, so the test does not delete them. The shorter
    // column is filled up with an empty cell, which makes two pairs.
    c.AddColumns({l1, l2}, {r1});
    EXPECT_EQ(c.PairCount(), 2);
    EXPECT_EQ(c.GetText(), QStringLiteral("@CHECK{h;{a;b};{c;}}"));
    auto *r2 = new TKXEqRow, *r3 = new TKXEqRow;
    text(r3, "e");
    // New pairs go behind the existing ones and do not fill the earlier gap: the left column gets
    // two empty cells, and the right one gets the empty r2 and then e.
    c.AddColumns({}, {r2, r3});
    EXPECT_EQ(c.GetText(), QStringLiteral("@CHECK{h;{a;b;;};{c;;;e}}"));
    EXPECT_EQ(c.Clone()->GetText(), c.GetText());
}

TEST_F(EqKinds, MixedNumberHidesInALabelUntilComplete)
{
    auto *m = new TKXEqMnum;
    leaf(m->GetArg(0));
    leaf(m->GetArg(2));
    put(m);
    // Row 1 is still empty, so outside editing and authoring the node takes no width and paints
    // nothing.
    EXPECT_EQ(m->GetWidth(), 0);
    EXPECT_TRUE(paint(m).isEmpty());
    doc.Editable = true;
    // Changing the flag alone leaves the measured width of 0 in place; the document has to be
    // invalidated and measured again.
    doc.Invalidate();
    doc.GetMetrics();
    // 20 + 2 * P(8, 33) + 2 * P(12, 33) + whole 20.
    EXPECT_EQ(m->GetWidth(), 20 + 2 * 3 + 2 * 4 + 20);
    EXPECT_FALSE(paint(m).isEmpty());
}

TEST_F(EqKinds, MixedNumberLayoutAndAuthoringBackground)
{
    auto *m = new TKXEqMnum;
    leaf(m->GetArg(0), 21, 6, 13);
    leaf(m->GetArg(1));
    leaf(m->GetArg(2));
    // Set before put, so that the first measuring already sees it.
    doc.Authoring = true;
    put(m);
    // above = max(P(35, 33) = 12, 2 + 3) + 10; bar 14; below = max(33, 13) + 2.
    EXPECT_EQ(m->GetAscent(), 12 + 10 + 14);
    // Ascent 36 and descent 21 make a height of 57, so the last row, 12 high, starts at 45 and
    // ends at the bottom.
    EXPECT_EQ(m->GetDescent(), 35 - 14);
    EXPECT_EQ(m->GetArg(1)->GetTop(), 0);
    EXPECT_EQ(m->GetArg(2)->GetTop(), m->GetHeight() - 12);
    RecordingCanvas canvas;
    m->Paint(canvas);
    // The background has to be the first operation, or it would cover the number.
    ASSERT_FALSE(canvas.ops().isEmpty());
    const CanvasOp &bg = canvas.ops().first();
    EXPECT_EQ(bg.kind, CanvasOp::FillRect);
    EXPECT_EQ(bg.rect.size(), QSize(m->GetWidth() + 1, m->GetHeight() + 1));
    EXPECT_EQ(bg.brush.color, TColor(0xE1E1E1));
    EXPECT_EQ(m->GetText(), QStringLiteral("@MNUM{#;#;#}"));
}

TEST_F(EqKinds, PrimesFollowTheExpression)
{
    auto *p = new TKXEqPrime(2);
    leaf(p->GetArg(0), 10, 2, 13);
    put(p);
    // The constructor value is one less than the number of primes: 2 gives three, each 13 px wide,
    // after the 13 px row.
    EXPECT_EQ(p->GetWidth(), 13 + 3 * 13);
    EXPECT_EQ(p->GetText(), QStringLiteral("@PRIME3{#}"));
    const QVector<CanvasOp> texts = [&] {
        RecordingCanvas c;
        p->Paint(c);
        return c.texts();
    }();
    // The primes are drawn as one string of three characters, starting at x 13 where the row ends.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].text, QString(3, QChar(0xA2)));
    EXPECT_EQ(texts[0].font.name, QStringLiteral("Symbol"));
    EXPECT_EQ(texts[0].p1, QPoint(13, -6));
    TKXEqPrime two(1);
    EXPECT_EQ(static_cast<TKXEqPrime *>(two.Clone().get())->Kind(), 1);
    QStringList xml;
    two.WriteXml(xml, 0);
    EXPECT_EQ(xml.first(), QStringLiteral("<mprime2>"));
}

// ---- registration -----------------------------------------------------------------

TEST(EqKindsRegistry, RegistrationIsIdempotentAndMakesEachKind)
{
    TKXEqRegistry &r = TKXEqRegistry::Instance();
    RegisterEqFenceKinds();
    RegisterEqAccentKinds();
    RegisterEqMatrixKinds();
    RegisterEqBigOpKinds();
    RegisterEqArithKinds();
    // The registry is shared, so it may hold entries before this test starts. The count is
    // therefore taken after the first round, and the second round must not change it.
    const std::size_t n = r.Entries().size();
    RegisterEqFenceKinds();
    RegisterEqAccentKinds();
    RegisterEqMatrixKinds();
    RegisterEqBigOpKinds();
    RegisterEqArithKinds();
    EXPECT_EQ(r.Entries().size(), n);
    // Commands are found in small or capital letters, while the written name has one fixed
    // spelling. The separators show how many empty rows a new node has: two for syndiv, three for
    // ldivq.
    const struct
    {
        const char *command;
        const char *text;
    } cases[] = {
        {"hbraceb", "@HBRACEB{}"}, {"NORMR", "@NORMR{}"}, {"sidot", "@SIDOT{}"}, {"tabler", "@TABLER{}"},
        {"overundr", "@OVERUNDER{;;}"}, {"ldivq", "@LDivQ{;;}"}, {"prime2", "@PRIME2{}"}, {"integral", "@INTEGRAL{;}"},
        {"check", "@CHECK{;{};{}}"}, {"syndiv", "@SYNDIV{;}"},
    };
    for (const auto &c : cases) {
        const TKXEqKindEntry *e = r.FindCommand(QString::fromLatin1(c.command));
        ASSERT_NE(e, nullptr) << c.command;
        EXPECT_EQ(e->create()->GetText(), QString::fromLatin1(c.text)) << c.command;
    }
}

} // namespace
