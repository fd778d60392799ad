/*
 * Loads figures from VKL, a text form with one comma-separated element or setting per line,
 * through TQMXFigure::LoadFromText. The tests compare the resulting children with expected
 * placements, colours and names, using the placement helper to put the geometry into one string.
 * Loading works line by line and adds children as it goes. A fill pattern it does not support
 * raises a message through the UI service and loading goes on, while malformed content throws
 * TQMXParseException and leaves the earlier children in place.
 */
#include "figure/ArcElement.h"
#include "figure/EllipseElement.h"
#include "figure/LineElement.h"
#include "figure/PolyElement.h"
#include "figure/QMXFigure.h"
#include "figure/RectangleElement.h"
#include "figure/TextElement.h"
#include "platform/ui/UiService.h"
#include "problem/QMXElement.h"

#include <gtest/gtest.h>

namespace {

// The element's placement as one line: position, scales, angle, origin.
QString placement(const TAbstractElement &e)
{
    return QStringLiteral("pos %1,%2 size %3x%4 angle %5 insert %6,%7")
        .arg(e.GetPositionX())
        .arg(e.GetPositionY())
        .arg(e.ScaleX(), e.ScaleY(), e.Rotation())
        .arg(e.GetOriginX())
        .arg(e.GetOriginY());
}

} // namespace

TEST(FigureVKL, ElementLinesInA100Figure)
{
    struct Case {
        const char *line;
        QString expected;
    } cases[] = {
        {"LINE,0,0,100,0,SOLID,1", "pos 0,100 size 100x0 angle 0 insert 0,0"},
        {"LINE,10,10,10,50,DASHED,2", "pos 10,92 size 31x0 angle -90 insert 0,0"},
        {"LINE,10,50,10,10,DOTTED,1", "pos 10,61 size 31x0 angle 90 insert 0,0"},
        {"LINE,0,,0,10,10,SOLID,1", "pos 0,100 size 12.8062x0 angle 321.3402 insert 0,0"},
        {"RECT,0,0,10,10,FSOLID", "pos 0,93 size 10x7 angle 0 insert 0,0"},
        {"ELLIPSE,50,50,10,20,FUNFILLED", "pos 50,61 size 20x31 angle 0 insert 0.5,0.5"},
        {"ARC,10,10,30,30,0", "pos 10,92 size 20x-15 angle 0 insert 0,0"},
        {"ARC,10,10,30,30,90", "pos 30,92 size -20x-15 angle 0 insert 0,0"},
        {"ARC,10,10,30,30,180", "pos 30,77 size -20x15 angle 0 insert 0,0"},
        {"ARC,10,10,30,30,360", "pos 10,92 size 20x-15 angle 0 insert 0,0"},
        {"POLY,3,0,0,20,0,10,40,FSOLID", "pos 0,68.75 size 20x31.25 angle 0 insert 0,0"},
        {"POLY,2,5,0,5,40,FUNFILLED", "pos 5,68.75 size 0x31.25 angle 0 insert 0,0"},
        {"POLY,0,FSOLID", "pos 0,0 size 0x0 angle 0 insert 0,0"},
        {"TEXT,10,20,\"Price\"", "pos 10,83 size 1.0x1.0 angle 0 insert 0,0"},
    };
    // In this figure of 100 by 100, x is kept while y is flipped and scaled by 0.78125: in the
    // first POLY, y 40 becomes 31.25, so the bottom lies at 100 - 31.25 = 68.75. Lines work with
    // rounded ends: "LINE,0,,0,10,10" skips the empty field and runs from (0,100) to (10,92), so
    // its length is the root of 164, 12.8062. An arc angle selects the corner used as the
    // position, and the signs of the sizes point from there into the box.
    for (const Case &c : cases) {
        TQMXFigure figure;
        figure.LoadFromText(c.line);
        ASSERT_EQ(figure.Children().size(), 1u) << c.line;
        EXPECT_EQ(placement(*figure.Children()[0]), c.expected) << c.line;
    }
}

TEST(FigureVKL, ColoursNamesAndKinds)
{
    TQMXFigure figure;
    // The input mixes both kinds of line break and has a blank line, and the ID, BOUNDS, brace and
    // COLOR lines add no child. COLOR applies to the elements after it, so the first line stays
    // black and the rectangle takes both colours.
    figure.LoadFromText("ID,7\r\nBOUNDS,0,0\n{\nLINE,0,0,1,1,SOLID,1\nCOLOR,RED,YELLOW\nRECT,0,0,10,10,FUNFILLED\n"
                        "LINE,0,0,1,1,NOLINE,1\n\nLINE,0,0,1,1,SOLID,1\nTEXT,1,2,\"a b\"\nPOLY,1,1,1,FSOLID\n}");
    const auto &c = figure.Children();
    ASSERT_EQ(c.size(), 6u);
    QStringList names;
    for (const auto &e : c)
        names << e->ElementName();
    // Names are numbered per kind, so the rectangle between the lines does not use up a line
    // number.
    EXPECT_EQ(names, QStringList({"Line1", "Rect1", "Line2", "Line3", "Text1", "Polygon1"}));
    EXPECT_EQ(c[0]->ForeColor, RGBColor(0, 0, 0));
    EXPECT_EQ(c[1]->ForeColor, RGBColor(128, 0, 0));
    EXPECT_EQ(c[1]->BackColor, RGBColor(128, 128, 0));
    EXPECT_EQ(static_cast<TTextElement &>(*c[4]).Text, "a b");
    EXPECT_EQ(c[4]->ElementProblem(), nullptr);
    EXPECT_EQ(VKLColor("gray"), RGBColor(255, 255, 255));
    EXPECT_EQ(VKLColor("White"), RGBColor(192, 192, 192));
    EXPECT_EQ(VKLColor("PURPLE"), RGBColor(255, 255, 255));
}

TEST(FigureVKL, UnsupportedFillWarnsThroughTheUiServiceAndFillsSolid)
{
    ScriptedUiService ui;
    // The scripted service takes the place of the real one while this scope lives, so the warning
    // is recorded as a request to check.
    ScopedUiService scope(&ui);
    TQMXFigure figure;
    figure.LoadFromText("RECT,0,0,10,10,HATCH");
    ASSERT_EQ(ui.requests().size(), 1);
    EXPECT_EQ(ui.requests()[0].text,
              "Unsupported fill pattern: [HATCH] found.  It will be set to solid.  Please set a fill color instead.");
    EXPECT_EQ(figure.Children()[0]->FillStyle, fSolid);
}

TEST(FigureVKL, BadContentIsAnErrorAndKeepsWhatWasRead)
{
    struct Case {
        const char *line;
        const char *message;
    } cases[] = {
        {"CIRCLE,1,2", "Unexpected element in Figure VKL <CIRCLE>"},
        {"LINE,0,0,1,1,WAVY,1", "Unexpected line style in Figure VKL <WAVY>"},
        {"ARC,0,0,1,1,45", "Unexpected arc angle in Figure VKL <45>"},
        {"LINE,0,0,1,1,SOLID", "Missing field 7"},
        {"LINE,0", "Missing field"},
        {"RECT,a,0,1,1,FSOLID", "'a' is not a valid integer value"},
        {"LINE,99999999999,0,1,1,SOLID,1", "is not a valid integer value"},
        {"TEXT,1,2,\"", "without its quotes"},
        {"TEXT,1,2", "Missing field 4"},
        {"POLY,5,1,1,2,2,FSOLID", "Point count 5 beyond the line"},
        {"POLY,-1,FSOLID", "Point count -1 beyond the line"},
        {"POLY,1,x,1,FSOLID", "'x' is not a valid floating point value"},
    };
    // Each bad line stands between two good ones. One child afterwards shows both halves of the
    // rule: the line before the error is kept, and loading does not go on to the line after it.
    // Fields are counted from 1 with the element word first, so a LINE that ends at its style
    // lacks field 7, the thickness.
    for (const Case &c : cases) {
        TQMXFigure figure;
        try {
            figure.LoadFromText(QStringLiteral("LINE,0,0,1,1,SOLID,1\n%1\nLINE,0,0,1,1,SOLID,1").arg(c.line));
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const TQMXParseException &e) {
            EXPECT_TRUE(e.message().contains(c.message)) << c.line << ": " << e.message().toStdString();
        }
        EXPECT_EQ(figure.Children().size(), 1u) << c.line;
    }
}
