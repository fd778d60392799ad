// A bar chart, a pie chart with its legend and a number line as a problem
// shows them, each made from its element and placed as the problem text
// places it, compared with the golden pictures under
// tests/fixtures/graphing/golden (QB_UPDATE_GOLDEN=1 writes them instead).
#include "common/GoldenImage.h"

#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Placed {
    std::unique_ptr<QWidget> view; // outlives the problem, as its host does
    TQMXProblem problem;

    // The object's view made and placed; `width` > 0 sets the width the
    // text gives it.
    QImage Picture(TQMXObjectKind kind, const QByteArray &xml, int width = 0)
    {
        TQMXNamedObject *object = problem.ObjectManager()->AddObject(kind, QStringLiteral("C1"));
        EXPECT_TRUE(object);
        if (!object)
            return {};
        object->LoadFromBytes(xml);
        view.reset(object->CreateControl(nullptr, {}, {}));
        EXPECT_TRUE(view);
        if (!view)
            return {};
        object->PlaceControlItem(nullptr, view.get());
        if (width > 0)
            view->resize(width, view->height());
        EXPECT_TRUE(problem.Log().isEmpty()) << problem.Log().join("\n").toStdString();
        return view->grab().toImage();
    }
};

} // namespace

TEST(ChartGolden, BarChartPieChartWithLegendAndNumberLine)
{
    const struct {
        TQMXObjectKind kind;
        const char *golden;
        const char *xml;
        int width;
    } cases[] = {
        {TQMXObjectKind::BarChart, "bar-chart",
         R"(<BarChart name="C1" grid="1" legend="1" title="Monthly spending" barwidth="30" bargap="50">
            <axis title="Dollars" min="0" max="1500" tickspacing="250" labelspacing="2"/>
            <bar color="clRed" value="1200" text="Rent"/>
            <bar color="clBlue" value="450" text="Food"/>
            <bar color="clGreen" value="300" text="Travel"/></BarChart>)",
         0},
        {TQMXObjectKind::PieChart, "pie-chart",
         R"(<piechart name="C1" size="medium" title="Monthly budget">
            <legend labelformat="percent" align="right"/>
            <data desc="Rent" color="clBlue" value="1200"/>
            <data desc="Food" color="clRed" value="450"/>
            <data desc="Travel" color="clGreen" value="300"/>
            <data desc="Savings" color="clYellow" value="50"/></piechart>)",
         0},
        {TQMXObjectKind::NumberLine, "number-line",
         R"(<NumberLine><axis min="0" max="20" tickspacing="2" labelspacing="2"/>
            <plot linecolor="clRed" min="3" max="12" mininclude="1" minshowlabel="1" maxshowlabel="1"/>
            <plot linecolor="clBlue" min="15"/></NumberLine>)",
         300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        Placed p;
        const QImage picture = p.Picture(c.kind, c.xml, c.width);
        EXPECT_TRUE(testsupport::matchesGolden(picture, QStringLiteral("graphing"), QLatin1String(c.golden)));
    }
}
