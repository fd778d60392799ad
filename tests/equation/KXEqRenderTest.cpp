// Real fonts, offscreen: the default equation font's metrics, and sample
// equations painted into a picture compared with its golden
// (tests/fixtures/equation/golden/equation-samples.png).
#include "common/GoldenImage.h"
#include "equation/EqTestNodes.h"
#include "equation/KXEqGlyphs.h"
#include "equation/KXEqText.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

namespace {

// Counts pixels whose grey value is below 160, so a pale background and faint antialiased edges
// add nothing. QRect's right() and bottom() are inclusive, hence the <= in both loops.
// QImage::pixel does not clip, so the caller must pass an area that lies inside the image.
int darkPixels(const QImage &img, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(img.pixel(x, y)) < 160;
    return n;
}

} // namespace

TEST(EqRender, RealFontMetricsOfTheDefaultEquationFont)
{
    TKXEqDocument doc;
    const TextMetric tm = doc.GetFontMetrics();
    EXPECT_EQ(doc.GetFont().pixelSize(), 27);
    // The internal leading is the part of ascent plus descent that exceeds the 27-pixel font size.
    EXPECT_EQ(tm.internalLeading, tm.ascent + tm.descent - 27);
    doc.SetText(QStringLiteral("ab"));
    // The document drops the leading from its ascent but keeps the full descent, so a plain row
    // comes out (ascent - leading) + descent = 27 pixels high.
    EXPECT_EQ(doc.GetAscent(), tm.ascent - tm.internalLeading);
    EXPECT_EQ(doc.GetDescent(), tm.descent);
    // Function words are bold and carry side space.
    TKXEqDocument f;
    f.SetInterpretFunctions(true);
    f.SetText(QStringLiteral("sinx"));
    f.GetMetrics();
    // Has to hold before child 0 is cast below: "sinx" must split into the function word and the
    // variable, not into four letters.
    ASSERT_EQ(f.GetCount(), 2);
    auto *sin = static_cast<TKXEqText *>(f.GetChild(0));
    // A quarter of the 22-pixel "m" of the bold font, rounded, on each
    // side of the 33 pixels of "sin".
    EXPECT_EQ(sin->SideMargin(), 6);
    // 22 / 4 = 5.5 rounds to 6, and 33 + 6 + 6 = 45.
    EXPECT_EQ(sin->GetWidth(), 45);
}

TEST(EqRender, SampleEquationsToPng)
{
    struct Sample
    {
        const char *text;
        bool interpret, symbolFont, italic;
    } samples[] = {
        {"y=3x+2", false, false, true},
        {"sinx+cosy=1", true, false, true},
        {"&alpha;&le;&beta;&ne;&gamma;&infin;", false, false, false},
        {"&alpha;&le;&beta;&ne;&gamma;&infin;", false, true, false},
        {"&cong;&plusminus;&times;&div;&approx;&precedes;&follows;&compfn;", false, false, false},
        {"&notsubset;&cap;&cup;&forall;&exists;&prime2;&partiald;", false, false, false},
        {"(a+b)&lbracket;c&rbracket;&lbrace;d&rbrace;", true, false, true},
        {"1,234.50+$12", false, false, false},
    };
    const int n = int(std::size(samples));
    // A fixed allowance of 46 pixels a sample plus 80 for the composite, 448 for eight samples.
    // The rows below advance by their real heights instead, so larger samples need a larger
    // allowance or they run off the bottom.
    Bitmap bmp(520, 46 * n + 80);
    int y = 6;
    std::vector<QRect> boxes;
    for (const Sample &s : samples) {
        TKXEqDocument doc;
        doc.SetInterpretFunctions(s.interpret);
        doc.SetUseSymbolFont(s.symbolFont);
        doc.SetItalicizeVariables(s.italic);
        doc.SetColorize(true);
        doc.AllowDollarNumbers = true;
        doc.SetText(QString::fromUtf8(s.text));
        Canvas &c = bmp.canvas();
        c.brush().style = BrushStyle::Clear;
        // The document paints from its own origin; moving the canvas puts it at (10, y), the same
        // corner that is stored in boxes for the ink check.
        c.setOrigin(QPoint(10, y));
        doc.Paint(c);
        boxes.emplace_back(10, y, doc.GetWidth(), doc.GetHeight());
        y += doc.GetHeight() + 14;
    }
    // A composite with an empty argument row and stretched brackets around
    // a tall box.
    {
        TKXEqDocument doc;
        doc.SetInterpretFunctions(true);
        doc.Add(new TKXEqParen(u'('));
        auto *comp = new TestComposite(2);
        comp->Arg(0)->Add(new TKXEqText(QStringLiteral("x")));
        doc.Add(comp);
        doc.Add(new FixedLeaf(40, 20, 12));
        doc.Add(new TKXEqParen(u')'));
        doc.Add(new TKXEqParen(u'{'));
        doc.Add(new FixedLeaf(40, 20, 6));
        doc.Add(new TKXEqParen(u'}'));
        Canvas &c = bmp.canvas();
        c.brush().style = BrushStyle::Clear;
        c.setOrigin(QPoint(10, y));
        doc.Paint(c);
        EXPECT_TRUE(static_cast<TKXEqParen *>(doc.GetChild(0))->DrawnWithLines());
        boxes.emplace_back(10, y, doc.GetWidth(), doc.GetHeight());
    }
    const QImage &img = bmp.image();
    // Clipped to the image because darkPixels reads pixels unchecked. This finds a blank row by
    // its top edge, which the golden comparison alone would not name.
    for (const QRect &box : boxes)
        EXPECT_GT(darkPixels(img, box.intersected(img.rect())), 30) << box.top();
    EXPECT_TRUE(testsupport::matchesGolden(img, QStringLiteral("equation"), QStringLiteral("equation-samples")));
}

TEST(EqRender, PaintingTwiceGivesTheSamePixels)
{
    TKXEqDocument doc;
    doc.SetInterpretFunctions(true);
    doc.SetColorize(true);
    doc.SetText(QStringLiteral("a+@DIV{x@Sup{2}+@RT{y;3};b@Sub{i}+@DIV{1;&alpha;+@SIZE{z;4}}}-sin(&theta;)"));
    // Laid out before the size is read, since the bitmap is made to fit it with a margin of two
    // pixels on every side.
    doc.UpdateLayout();
    const QSize size(doc.GetWidth() + 4, doc.GetHeight() + 4);
    // Both runs start from a new bitmap and share just the document, so a difference means that
    // painting changed the document's state.
    const auto render = [&] {
        Bitmap bmp(size.width(), size.height());
        Canvas &c = bmp.canvas();
        c.brush().style = BrushStyle::Clear;
        c.setOrigin(QPoint(2, 2));
        doc.Paint(c);
        // A deep copy, because the bitmap is destroyed when the lambda returns.
        return bmp.image().copy();
    };
    const QImage first = render();
    const QImage second = render();
    EXPECT_EQ(first, second);
    // Two blank pictures would also be equal, so some ink is required.
    EXPECT_GT(darkPixels(first, first.rect()), 100);
}
