/*
 * Checks the path from an element's transform texts to device pixels: matrix arithmetic,
 * decomposition into angle and scales, the element's own transform, group drawing, and the
 * viewport's mapping with its flipped y axis. The matrix helpers and placed build the inputs, and
 * the group test runs the whole chain into a RecordingPainter. One further test covers how
 * elements in a group get unique names.
 */
#include "figure/RecordingPainter.h"

#include "figure/LineElement.h"
#include "figure/PartElement.h"
#include "figure/RectangleElement.h"
#include "figure/Transmat.h"
#include "figure/ViewPort.h"
#include "problem/QMXElement.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

// Points are row vectors, so the rows of the matrix are the image of the x unit (a, b), the image
// of the y unit (c, d) and the move (e, f): x' = a*x + c*y + e and y' = b*x + d*y + f. The third
// column keeps what TMatrix3x3 starts with.
TMatrix3x3 linear(double a, double b, double c, double d, double e = 0, double f = 0)
{
    TMatrix3x3 m;
    m.m[0][0] = a, m.m[0][1] = b, m.m[1][0] = c, m.m[1][1] = d, m.m[2][0] = e, m.m[2][1] = f;
    return m;
}

// A rectangle (any shape kind) with its transform set from texts.
std::unique_ptr<TRectangleElement> placed(const char *angle, const char *sx, const char *sy, double ox = 0,
                                          double oy = 0, double px = 0, double py = 0)
{
    auto r = std::make_unique<TRectangleElement>();
    r->SetRotation(angle);
    r->SetScaleX(sx);
    r->SetScaleY(sy);
    r->SetOriginX(ox);
    r->SetOriginY(oy);
    r->SetPositionX(px);
    r->SetPositionY(py);
    return r;
}

} // namespace

TEST(FigureMatrix, TransformAndMultiplyCompose)
{
    const TMatrix3x3 a = linear(2, 0, 0, 3, 5, 7);      // scale, then move
    const TMatrix3x3 b = linear(0, 1, -1, 0, 1, -1);    // quarter turn, then move
    // The left factor applies first. For (1, 0), a gives (7, 7), b turns that into (-7, 7) and
    // moves it to (-6, 6); c must give the same in one step. Both matrices move as well as turn or
    // scale, so swapped factors would show.
    const TMatrix3x3 c = MatrixMultiply(a, b);
    struct Case { double x, y; } cases[] = {{0, 0}, {1, 0}, {0, 1}, {-2.5, 4}};
    for (const Case &p : cases) {
        double ax, ay, bx, by, cx, cy;
        TransformPoint(a, p.x, p.y, ax, ay);
        TransformPoint(b, ax, ay, bx, by);
        TransformPoint(c, p.x, p.y, cx, cy);
        EXPECT_DOUBLE_EQ(cx, bx) << p.x << "," << p.y;
        EXPECT_DOUBLE_EQ(cy, by) << p.x << "," << p.y;
    }
    // Starts as a copy of c, so an entry SetIdentity failed to overwrite would spoil the product.
    TMatrix3x3 id = c;
    SetIdentity(id);
    EXPECT_EQ(MatrixMultiply(id, c), c);
}

TEST(FigureMatrix, DecompositionKeepsEveryAngle)
{
    // ScaleX is positive throughout and a mirror goes into ScaleY. For (-2, 0, 0, 3) the cosine of
    // 180 is -1, so -1 * 2 = -2 and -1 * -3 = 3 give the diagonal back.
    struct Case {
        TMatrix3x3 m;
        double angle, sx, sy;
    } cases[] = {
        {linear(2, 0, 0, 3), 0, 2, 3},
        // A mirrored matrix is a half turn with one negative scale.
        {linear(-2, 0, 0, 3), 180, 2, -3},
        {linear(0, 1, -1, 0), 90, 1, 1},
        // Rotations whose cosine is negative keep their angle and size.
        {linear(2 * std::cos(2.0944), 2 * std::sin(2.0944), -3 * std::sin(2.0944), 3 * std::cos(2.0944)), 120.0001, 2, 3},
        {linear(-1, 0, 0, -1), 180, 1, 1},
        {linear(std::cos(-0.5236), std::sin(-0.5236), -std::sin(-0.5236), std::cos(-0.5236)), -30.0001, 1, 1},
    };
    for (const Case &c : cases) {
        const TDecomposition d = DecomposeTransform(c.m);
        // Looser than the other tolerances because the expected angles are rounded: 2.0944 radians
        // is slightly more than 120 degrees.
        EXPECT_NEAR(d.Angle, c.angle, 1e-3);
        EXPECT_NEAR(d.ScaleX, c.sx, 1e-6);
        EXPECT_NEAR(d.ScaleY, c.sy, 1e-6);
        // Rotating by the angle after the scales rebuilds the matrix.
        const double r = d.Angle * M_PI / 180, cs = std::cos(r), sn = std::sin(r);
        // Uses the computed angle rather than the expected one, so the tolerance can be tight. All
        // four entries are needed, as a wrong sign in the angle changes only the two sine entries.
        EXPECT_NEAR(cs * d.ScaleX, c.m.m[0][0], 1e-9);
        EXPECT_NEAR(sn * d.ScaleX, c.m.m[0][1], 1e-9);
        EXPECT_NEAR(-sn * d.ScaleY, c.m.m[1][0], 1e-9);
        EXPECT_NEAR(cs * d.ScaleY, c.m.m[1][1], 1e-9);
    }
}

TEST(FigureMatrix, ElementTransformMovesOriginScalesTurnsAndPlaces)
{
    // Rotation texts become four-decimal cosine and sine.
    struct Rot { const char *angle, *cos, *sin; } rots[] = {
        {"30", "0.866", "0.5"}, {"90", "0", "1"}, {"180", "-1", "0"}, {"45+45", "0", "1"}};
    // The texts drop trailing zeros, so 0.8660 reads "0.866", and "45+45" is evaluated before the
    // cosine and sine are taken.
    for (const Rot &r : rots) {
        TRectangleElement e;
        e.SetRotation(r.angle);
        EXPECT_EQ(e.CosineText(), r.cos) << r.angle;
        EXPECT_EQ(e.SineText(), r.sin) << r.angle;
    }
    // The origin lands on translation + position.
    auto e = placed("90", "10", "20", 1, 2, 100, 50);
    // Translation is set as a text and position as a number, and both add up: 5 + 100 = 105 in x,
    // 0 + 50 in y.
    e->SetTranslationX("5");
    TMatrix3x3 m;
    e->ApplyTransform(m);
    double x, y;
    TransformPoint(m, 1, 2, x, y);
    EXPECT_NEAR(x, 105, 1e-9);
    EXPECT_NEAR(y, 50, 1e-9);
    // (2, 2) is one unit right of the origin: 10 world units, turned up.
    TransformPoint(m, 2, 2, x, y);
    // The offset (1, 0) is scaled by 10 to (10, 0), then turned by 90 degrees to (0, 10), giving
    // (105, 60). Turning before scaling would use the y scale of 20 and give 70.
    EXPECT_NEAR(x, 105, 1e-9);
    EXPECT_NEAR(y, 60, 1e-9);
    // A rotation that is no constant expression fails when it is set.
    TRectangleElement bad;
    EXPECT_THROW(bad.SetRotation("~x+"), std::exception);
}

TEST(FigureMatrix, GroupDrawsChildrenWithTheSameMatrixInOrder)
{
    TPartElement group;
    group.SetTranslationX("10");
    group.AddChild(placed("0", "10", "10"));
    group.AddChild(placed("0", "20", "20"));
    RecordingPainter painter;
    TViewPort vp = UnitViewPort(100, 100);
    TMatrix3x3 m;
    // The group's move of 10 reaches both children, and the first child's scale must not leak into
    // the second. The second square therefore also starts at x = 10 and ends at 10 + 20 = 30.
    // World y = 0 is device y = 100, so the squares grow towards smaller y.
    group.Draw(painter, vp, m);
    ASSERT_EQ(painter.polygons.size(), 2u);
    EXPECT_EQ(RecordingPainter::pts(painter.polygons[0]), "(10,100) (20,100) (20,90) (10,90)");
    EXPECT_EQ(RecordingPainter::pts(painter.polygons[1]), "(10,100) (30,100) (30,80) (10,80)");
}

TEST(FigureElementNames, TakenOrDisplayNamesGetTheFirstFreeNumber)
{
    TPartElement group;
    const auto add = [&](const QString &name) {
        TAbstractElement *e = group.AddChild(std::make_unique<TLineElement>());
        // The child joins the group before it is named, because the name is checked against those
        // of its siblings.
        e->SetUniqueName(name, false);
        return e->ElementName();
    };
    EXPECT_EQ(add("a"), "a");
    // Names clash regardless of case, so "A" is taken by "a" and gives way to the display name
    // with a number.
    EXPECT_EQ(add("A"), "Line1");
    // The bare display name is never kept with this flag, even though no sibling has it; 1 is in
    // use, so it gets 2.
    EXPECT_EQ(add("Line"), "Line2");
    // An empty name is allowed and uses up no number: the next clash gets 3.
    EXPECT_EQ(add(""), "");
    EXPECT_EQ(add("line1"), "Line3");
    TAbstractElement *u = group.AddChild(std::make_unique<TLineElement>());
    u->SetUniqueName("Line", true);
    // With true the number follows an underscore, and "Line_1" is free although "Line1" is taken.
    EXPECT_EQ(u->ElementName(), "Line_1");
    TAbstractElement *bad = group.AddChild(std::make_unique<TLineElement>());
    // A name may not begin with a digit.
    EXPECT_THROW(bad->SetUniqueName("1x", false), TQMXParseException);
}

TEST(FigureViewPort, MapsWorldToDeviceAndBack)
{
    // World y runs up and device y down, so world (0, 0) lands at the window's bottom left.
    // Isotropic mode uses the smaller of the two scales: a 100 x 100 world in a 200 x 100 window
    // has scales 2 and 1, so x = 100 maps to 100, against 200 in anisotropic mode. A zero window
    // or world width gives (0, 0). Huge values are limited to a million before the window height
    // is added, hence 1000100.
    struct Case {
        int winW, winH;
        double worldW, worldH;
        TViewPortMode mode;
        double x, y;
        QPoint device;
    } cases[] = {
        {200, 100, 200, 100, TViewPortMode::Isotropic, 0, 0, {0, 100}},
        {200, 100, 200, 100, TViewPortMode::Isotropic, 200, 100, {200, 0}},
        {200, 100, 100, 100, TViewPortMode::Isotropic, 100, 100, {100, 0}},
        {200, 100, 100, 100, TViewPortMode::Anisotropic, 100, 100, {200, 0}},
        {200, 100, 0, 100, TViewPortMode::Isotropic, 50, 50, {0, 0}},
        {0, 100, 100, 100, TViewPortMode::Isotropic, 50, 50, {0, 0}},
        // Halves round to the even neighbour.
        {100, 100, 100, 100, TViewPortMode::Isotropic, 2.5, 3.5, {2, 96}},
        {100, 100, 100, 100, TViewPortMode::Isotropic, 1e300, -1e300, {1000000, 1000100}},
    };
    for (const Case &c : cases) {
        TViewPort vp;
        vp.WindowWidth = c.winW, vp.WindowHeight = c.winH, vp.WorldWidth = c.worldW, vp.WorldHeight = c.worldH;
        vp.Mode = c.mode;
        EXPECT_EQ(vp.WorldToDevice(c.x, c.y), c.device) << c.winW << "x" << c.winH << " " << c.x << "," << c.y;
    }
    TViewPort vp = UnitViewPort(200, 100);
    vp.WorldWidth = 100; // isotropic: common scale 1
    // A size has no window height added; its y only changes sign.
    EXPECT_EQ(vp.WorldSizeToDevice(30, 20), QPoint(30, -20));
    double w, h;
    vp.DeviceSizeToWorld(30, 20, w, h);
    EXPECT_DOUBLE_EQ(w, 30);
    EXPECT_DOUBLE_EQ(h, -20);
    // A world without width gives a zero size instead of a division by zero.
    vp.WorldWidth = 0;
    EXPECT_EQ(vp.WorldSizeToDevice(30, 20), QPoint(0, 0));
}
