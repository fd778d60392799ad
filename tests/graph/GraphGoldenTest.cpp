// A realistic graph (titles, arrows, grid, two curves closing a shaded
// region, a shape, labels with guides and axis values, a label on the X
// axis) rendered and compared with the golden picture under
// tests/fixtures/graph/golden. With QB_UPDATE_GOLDEN=1 the golden picture
// is written instead.
#include "graph/KXGraphLabel.h"
#include "graph/KXGraphRegion.h"
#include "graph/KXGraphShape.h"
#include "graph/KXXYGraph.h"

#include "common/GoldenImage.h"
#include "graph/GraphFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using graphtest::TestPlot;

void buildSupplyDemand(TKXXYGraph &g)
{
    g.resize(420, 340);
    g.Model()->SetIsotropic(false);
    g.Model()->SetShowGrid(true);
    g.Model()->SetGridColor(Colors::rgb(220, 220, 220));
    g.Model()->SetTitle(QStringLiteral("Market for widgets"));
    g.Model()->SetTitleFont(FontValue(QStringLiteral("Arial"), 11, fsBold));
    TKXGraphAxis *x = g.Model()->AxisX();
    x->SetRange(0, 10);
    x->SetTickSpacing(1);
    x->SetShowMaxArrow(true);
    x->SetTitle(QStringLiteral("Quantity"));
    x->SetAltTitlePos(true);
    TKXGraphAxis *y = g.Model()->AxisY();
    y->SetRange(0, 12);
    y->SetTickSpacing(1);
    y->SetShowMaxArrow(true);
    y->SetTitle(QStringLiteral("Price"));

    auto *demand = new TestPlot(&g, {{0, 11}, {10, 1}});
    demand->SetColor(Colors::rgb(0, 70, 200));
    auto *supply = new TestPlot(&g, {{0, 1}, {10, 11}});
    supply->SetColor(Colors::rgb(200, 30, 30));
    auto *price = new TestPlot(&g, {{0, 6}, {5, 6}});
    price->SetColor(Colors::clGray);
    price->SetLineStyle(grDashed);
    price->SetNoRegion(true);

    // The wedge left of where demand and supply cross; the dashed price
    // line does not bound it.
    auto *surplus = new TKXGraphRegion(&g);
    surplus->SetLocationX(0.5);
    surplus->SetLocationY(6);
    surplus->SetColor(Colors::rgb(150, 200, 255));
    surplus->DrawMarker = true;

    auto *box = new TKXGraphShape(&g);
    for (const TKXGraphPt &p : {TKXGraphPt{7, 9}, TKXGraphPt{9, 9}, TKXGraphPt{9, 11}, TKXGraphPt{7, 11}})
        box->AddPoint(p);
    box->SetFilled(true);
    box->SetFillColor(Color32(255, 200, 0, 140));
    box->SetOutlined(true);
    box->SetLineColor(Color32(160, 110, 0));

    auto *eq = new TKXGraphLabel(&g);
    eq->SetLocationX(5);
    eq->SetLocationY(6);
    eq->SetText(QStringLiteral("E"));
    eq->SetExtendToXAxis(true);
    eq->SetLabelXAxis(true);
    eq->SetLabelYAxis(true);
    eq->SetSymbolColor(Colors::rgb(0, 110, 0));
    eq->SetSymbolSize(4);

    auto *onAxis = new TKXGraphLabel(&g);
    onAxis->SetLocationUnits(XAxis);
    onAxis->SetLocationX(8.5);
    onAxis->SetSymbol(grNone);
    onAxis->SetHAlignment(taCenter);
    onAxis->SetText(QStringLiteral("Q*"));

    auto *note = new TKXGraphLabel(&g);
    note->SetLocationUnits(GraphPercent);
    note->SetLocationX(97);
    note->SetLocationY(97);
    note->SetSymbol(grNone);
    note->SetHAlignment(taRightJustify);
    note->SetVAlignment(taTop);
    note->SetText(QStringLiteral("Q1 2024"));
    note->SetOnTop(true);
}

TEST(GraphGolden, SupplyAndDemand)
{
    TKXXYGraph g;
    buildSupplyDemand(g);
    EXPECT_TRUE(testsupport::matchesGolden(g.Picture(), QStringLiteral("graph"), QStringLiteral("supply-demand")));
}

} // namespace
