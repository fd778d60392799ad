// The accepted points of the point answers and the point marker: reading
// and writing "points", the marker's looks by style and focus, its drawing,
// and number-line mode at the ends of the axis.
#include "graphing/points/QMXPointList.h"
#include "graphing/xy/QMXXYPointCursor.h"

#include "expr/QMXExpression.h"
#include "graph/KXXYGraph.h"
#include "platform/xml/XmlDom.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

xml::XmlDocument parse(const QByteArray &text)
{
    return xml::XmlDocument::parse(text);
}

} // namespace

TEST(PointList, ReadsPtInAnyCaseAndSkipsTheRest)
{
    // Only the pt and PT elements count; the comment, the foreign element and the loose text
    // between them add no point.
    xml::XmlDocument doc = parse(R"(<points><pt x="1" y="2"/><!-- c --><other x="9"/><PT y="5"/>text</points>)");
    TQMXPointList list;
    list.ReadXml(doc.documentElement());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetPoint(0)->X().Text(), "1");
    EXPECT_EQ(list.GetPoint(1)->X().Text(), "");
    // The text stays empty, so a missing x can still be told from a written 0, although both
    // evaluate to 0.
    EXPECT_EQ(list.GetPoint(1)->EvaluateX(), 0); // a missing x is 0
    EXPECT_EQ(list.GetPoint(1)->EvaluateY(), 5);
    // Reading again appends: the owner empties the list first.
    list.ReadXml(doc.documentElement());
    EXPECT_EQ(list.Count(), 4);

    xml::XmlDocument empty = parse("<points/>");
    TQMXPointList none;
    none.ReadXml(empty.documentElement());
    EXPECT_TRUE(none.IsEmpty());
}

TEST(PointList, WritesBothCoordinatesAlwaysAndInsertsByIndex)
{
    TQMXPointList list;
    // An index of -1 appends, 0 inserts in front, and 99, past the end, appends too. The order
    // becomes (empty, 4), (3, empty), (last, empty).
    list.AddPoint(-1)->X().SetText(QStringLiteral("3"));
    list.AddPoint(0)->Y().SetText(QStringLiteral("4"));
    list.AddPoint(99)->X().SetText(QStringLiteral("last"));
    xml::XmlDocument doc = parse("<points/>");
    xml::XmlElement root = doc.documentElement();
    list.WriteXml(root);
    const QList<xml::XmlElement> pts = root.childElements();
    ASSERT_EQ(pts.size(), 3);
    // Asks for the attribute itself, so that an empty coordinate is shown to be written out and
    // not dropped.
    EXPECT_TRUE(pts[0].hasAttribute("x"));
    EXPECT_EQ(pts[0].attribute("x"), "");
    EXPECT_EQ(pts[0].attribute("y"), "4");
    EXPECT_EQ(pts[1].attribute("x"), "3");
    EXPECT_TRUE(pts[1].hasAttribute("y"));
    EXPECT_EQ(pts[2].attribute("x"), "last");
}

namespace {

// qRgb sets the alpha byte; masking it off leaves the same 24 bits that at() returns.
QRgb rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFFu; }

// A graph with one marker on it, made anew for each test. The marker is built on the graph and is
// not deleted here.
struct MarkerGraph : ::testing::Test
{
    TKXXYGraph g;
    // Must stay declared after g: members are initialised in order of declaration, and the
    // marker's constructor takes the graph.
    TQMXXYPointCursor *m;
    MarkerGraph() : m(new TQMXXYPointCursor(&g))
    {
        g.resize(420, 420); // -10..10, 19 pixels a unit
        g.Render();
    }
    // The colour at a pixel offset from the marker's centre, with dy counting downwards. A new
    // picture is taken on each call, so a test can change the marker and look again without
    // rendering first.
    QRgb at(int dx, int dy)
    {
        const QImage picture = g.Picture();
        return picture.pixel(m->ViewX() + dx, m->ViewY() + dy) & 0xFFFFFFu;
    }
};

} // namespace

TEST_F(MarkerGraph, LookFollowsStyleFocusAndMode)
{
    struct Row
    {
        TQMXPointCursorStyle style;
        bool focused;
        bool numberLine;
        int size;
        // Expected for both the vertical and the horizontal guide line: in these rows number-line
        // mode has neither, and a plotted marker has them only while focused.
        bool guides;
        bool tracks;
    } rows[] = {
        {pcTracking, false, false, 3, true, true},   {pcTracking, false, true, 3, false, true},
        {pcPlotted, false, false, 3, false, false},  {pcPlotted, true, false, 5, true, false},
        {pcPlotted, true, true, 5, false, false},
    };
    for (const Row &r : rows) {
        m->NumberLineMode = r.numberLine;
        m->SetStyle(r.style);
        m->SetFocused(r.focused);
        // The mode is assigned as a field, so the look is worked out again once mode, style and
        // focus are all in place.
        m->UpdateAppearance();
        const QString what = QStringLiteral("style %1 focus %2 line %3").arg(r.style).arg(r.focused).arg(r.numberLine);
        EXPECT_EQ(m->GetSize(), r.size) << what.toStdString();
        EXPECT_EQ(m->GetShowVertLine(), r.guides) << what.toStdString();
        EXPECT_EQ(m->GetShowHorzLine(), r.guides) << what.toStdString();
        EXPECT_EQ(m->GetTrackMouse(), r.tracks) << what.toStdString();
        EXPECT_TRUE(m->StickyFocus);
    }
}

TEST_F(MarkerGraph, FocusGrowsAPlottedMarkerAndSameStyleDoesNotRepaint)
{
    m->SetStyle(pcPlotted);
    int changes = 0;
    // One counter serves both events, so gaining and then losing the focus must bring it to 2.
    m->OnFocusGained = m->OnFocusLost = [&](TKXGraphBlob *) { ++changes; };
    g.Model()->SetFocusedBlob(m);
    EXPECT_EQ(m->GetSize(), 5);
    EXPECT_TRUE(m->GetShowVertLine());
    g.Model()->SetFocusedBlob(nullptr);
    EXPECT_EQ(m->GetSize(), 3);
    EXPECT_FALSE(m->GetShowHorzLine());
    EXPECT_EQ(changes, 2);

    // Rendering clears the dirty mark, so whatever shows up afterwards comes from SetStyle alone.
    g.Render();
    ASSERT_FALSE(g.IsDirty());
    m->SetStyle(pcPlotted);
    EXPECT_FALSE(g.IsDirty());
    m->SetStyle(pcTracking);
    EXPECT_TRUE(g.IsDirty());
}

TEST_F(MarkerGraph, DrawsGreyBlackOrRingedDot)
{
    // With whole-unit snapping the marker stays at (2, 3), a point of the grid.
    m->SetSnapIntervalX(1);
    m->SetSnapIntervalY(1);
    m->MoveTo(gbMouseTrack, 2, 3);
    // Grey is the tracking look, which the marker has before any style is set.
    EXPECT_EQ(at(0, 0), rgb(153, 153, 153));
    m->SetStyle(pcPlotted);
    EXPECT_EQ(at(0, 0), rgb(0, 0, 0));
    EXPECT_EQ(at(4, 0), rgb(255, 255, 255)); // radius 3 only
    g.Model()->SetFocusedBlob(m);
    EXPECT_EQ(at(0, 0), rgb(0, 0, 0));
    // Focus enlarges the marker from 3 to 5, so the pixel at 4, white a moment ago, now lies in
    // the ring.
    EXPECT_EQ(at(4, 0), rgb(255, 203, 90)); // the amber ring around the black dot
    // With the centre between pixels, columns -5 and 4 are equally far from it, 4.5 pixels each,
    // which is why the left side is probed one further out.
    EXPECT_EQ(at(-5, 0), rgb(255, 203, 90)); // the centre is the corner of the view pixel
}

TEST_F(MarkerGraph, NumberLineModeRunsTenPixelsPastTheEnds)
{
    m->NumberLineMode = true;
    m->SetSnapIntervalX(1);
    // Ten pixels in axis units at 19 pixels a unit, about 0.526.
    const double d = 10.0 / 19.0;
    m->MoveTo(gbMouseDrag, -50, 7);
    EXPECT_NEAR(m->GetLocationX(), -10 - d, 1e-12);
    EXPECT_EQ(m->GetLocationY(), 0);
    // 10.5 is less than d past the end, yet the marker goes the full distance, to about 10.526:
    // beyond an end there is one resting place, and the snap interval of 1 does not apply to it.
    m->MoveTo(gbMouseDrag, 10.5, 7);
    EXPECT_NEAR(m->GetLocationX(), 10 + d, 1e-12);
    EXPECT_EQ(m->GetLocationY(), 0);
    // On the end within 1e-8: kept on the axis and snapped as usual.
    m->MoveTo(gbMouseDrag, -10 - 1e-9, 4);
    EXPECT_EQ(m->GetLocationX(), -10);
    EXPECT_EQ(m->GetLocationY(), 0);
    m->MoveTo(gbMouseDrag, 3.4, 4);
    EXPECT_EQ(m->GetLocationX(), 3);
    // ylo and yhi start away from 0, so the zeros expected below must have been written by the
    // call.
    double lo = 0, hi = 0, ylo = -1, yhi = 1;
    m->GetSnapLimits(lo, hi, ylo, yhi);
    EXPECT_NEAR(lo, -10 - d, 1e-12);
    EXPECT_NEAR(hi, 10 + d, 1e-12);
    EXPECT_EQ(ylo, 0);
    EXPECT_EQ(yhi, 0);

    // Outside number-line mode the axis clamps.
    m->NumberLineMode = false;
    // The same move as the first one, now stopped at the end of the axis and keeping its y of 7.
    m->MoveTo(gbMouseDrag, -50, 7);
    EXPECT_EQ(m->GetLocationX(), -10);
    EXPECT_EQ(m->GetLocationY(), 7);
}
