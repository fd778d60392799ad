// A graph drawn on a painter that is not a bitmap (a printed page) stays a
// drawing: its words reach the device as text, its lines and symbols as
// paths, and only the shaded regions as a picture; a figure's text too.
#include "graph/GraphModel.h"
#include "graph/GraphRenderer.h"
#include "graph/KXGRUtils.h"
#include "graph/KXGraphLabel.h"
#include "graph/KXGraphRegion.h"

#include "graph/GraphFixture.h"

#include <QPaintEngine>
#include <QPainter>
#include <gtest/gtest.h>

using graphtest::TestPlot;

namespace {

// A device of a 600-dot-per-inch page that notes what reaches it.
class RecordingEngine : public QPaintEngine
{
public:
    // With all features claimed, QPainter passes the work on as it comes instead of emulating
    // missing features, which could turn drawings into images.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QStringList Texts;
    int Images = 0;
    // Paths and polygons count together. Lines, rectangles and ellipses have no override here and
    // arrive as one or the other through the base class.
    int Shapes = 0;
    // QPainter becomes active only if this returns true.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Pens, brushes and transforms are dropped, since the tests look only at the kind of call and
    // its text.
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++Images; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { ++Images; }
    void drawTextItem(const QPointF &, const QTextItem &item) override { Texts << item.text(); }
    void drawPath(const QPainterPath &) override { ++Shapes; }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { ++Shapes; }
    Type type() const override { return QPaintEngine::User; }
};

class RecordingPage : public QPaintDevice
{
public:
    // Mutable because paintEngine() is const but has to return a pointer to a non-const engine.
    mutable RecordingEngine Engine;
    QPaintEngine *paintEngine() const override { return &Engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        // The metrics must agree with each other: 5100 dots at 600 an inch are 8.5 inches, or 216
        // millimetres, and 6600 dots are 11 inches, or 279.
        case PdmWidth: return 5100;
        case PdmHeight: return 6600;
        case PdmWidthMM: return 216;
        case PdmHeightMM: return 279;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 600;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // Qt expects this ratio as an integer multiplied by its own scale, so the scale itself
        // stands for a ratio of 1.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
};

void buildMarket(graph::GraphModel &m, bool withRegion)
{
    // The ranges differ, 10 by 12, and need not share one scale.
    m.SetIsotropic(false);
    m.SetShowGrid(true);
    m.SetTitle(QStringLiteral("Market for widgets"));
    m.SetTitleFont(FontValue(QStringLiteral("Arial"), 11, fsBold));
    TKXGraphAxis *x = m.AxisX();
    x->SetRange(0, 10);
    x->SetTickSpacing(1);
    x->SetTitle(QStringLiteral("Quantity"));
    TKXGraphAxis *y = m.AxisY();
    y->SetRange(0, 12);
    y->SetTickSpacing(1);
    y->SetTitle(QStringLiteral("Price"));
    (new TestPlot(&m, {{0, 11}, {10, 1}}))->SetColor(Colors::rgb(0, 70, 200));
    (new TestPlot(&m, {{0, 1}, {10, 11}}))->SetColor(Colors::rgb(200, 30, 30));
    if (withRegion) {
        auto *surplus = new TKXGraphRegion(&m);
        // At x = 0.5 the two lines are at 10.5 and 1.5, so this point lies between them, left of
        // their crossing.
        surplus->SetLocationX(0.5);
        surplus->SetLocationY(6);
        surplus->SetColor(Colors::rgb(150, 200, 255));
    }
    auto *eq = new TKXGraphLabel(&m);
    eq->SetLocationX(5);
    eq->SetLocationY(6);
    eq->SetText(QStringLiteral("Equilibrium"));
    eq->SetSymbol(grCircle);
}

} // namespace

TEST(GraphDrawing, WordsAreTextAndOnlyRegionsArePixels)
{
    for (const bool withRegion : {false, true}) {
        SCOPED_TRACE(withRegion ? "with a region" : "without regions");
        graph::GraphModel model;
        buildMarket(model, withRegion);
        RecordingPage page;
        {
            // The painter lives in its own block, so it has ended before the record is read and
            // before the page is destroyed.
            QPainter p(&page);
            // 400 x 300 screen pixels at 600 dots per inch.
            graph::Render(model, p, QRectF(300, 300, 2500, 1875), QSize(400, 300));
        }
        // Joining with spaces lets a phrase match even if its words arrive in separate calls.
        const QString all = page.Engine.Texts.join(QLatin1Char(' '));
        for (const char *word : {"Market for widgets", "Quantity", "Price", "Equilibrium", "10", "12"})
            EXPECT_TRUE(all.contains(QLatin1String(word))) << word << " not in: " << all.toStdString();
        // Exactly one image with a region and none without: anything else drawn as pixels would
        // raise the count.
        EXPECT_EQ(page.Engine.Images, withRegion ? 1 : 0);
        EXPECT_GT(page.Engine.Shapes, 10);
        // The model is laid out as the screen lays it out.
        EXPECT_EQ(model.LayoutSize(), QSize(400, 300));
    }
}

// A turned axis title stays one text, not the outlines of its letters.
TEST(GraphDrawing, TurnedTextStaysText)
{
    RecordingPage page;
    {
        QPainter p(&page);
        // This Bitmap32 draws through the painter and must not outlive it; declared later in the
        // block, it is destroyed first.
        Bitmap32 drawing(p, QSize(200, 200));
        TKXMatrix upward;
        // These four values make a quarter turn with determinant 0 * 0 - (-1) * 1 = 1, so the
        // letters are neither scaled nor mirrored.
        upward.m[0][0] = 0;
        upward.m[0][1] = -1;
        upward.m[1][0] = 1;
        upward.m[1][1] = 0;
        DrawGlyphText(drawing, FontValue(QStringLiteral("Arial"), 10), Fixed(20), Fixed(150),
                      QStringLiteral("Price ($)"), clBlack32, DrawFlags::FillAA, upward);
        QRect box(10, 10, 120, 40);
        drawing.setFont(FontValue(QStringLiteral("Arial"), 10));
        DrawTextAA(drawing, QStringLiteral("Two words"), 2, clBlack32, box, TextFlags::DT_CENTER);
    }
    // The separator shows where each call ends: both strings must arrive whole and in drawing
    // order, and a split at a space would add another bar.
    EXPECT_EQ(page.Engine.Texts.join(QLatin1Char('|')), QStringLiteral("Price ($)|Two words"));
    EXPECT_EQ(page.Engine.Images, 0);
}
