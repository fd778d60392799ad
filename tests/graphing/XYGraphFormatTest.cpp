// An XY graph against its format table: every part a graph reads (axes,
// plots of each type with their markers and points, labels, regions,
// shapes, ticks of its own, given objects, the data grapher) loads silent
// when spelt right, and a misspelt attribute or element of each is named.
#include "graphing/tools/DrawnShapeKinds.h"
#include "problem/QMXProblem.h"

#include <gtest/gtest.h>

namespace {

// Puts the parts after the two axes of graph g, in a problem that also has the variable k and the
// array scores. Parts can therefore refer to ~k and scores, while ~kk or scors name nothing. The
// parts are inserted as raw XML, so they must be escaped already.
QByteArray withGraph(const char *parts)
{
    return QByteArrayLiteral(R"(<qmx version="4.1"><objects><var name="k" type="real"/>
      <array name="scores"><data expr="1"/><data expr="12"/></array>
      <xygraph name="g"><xaxis min="0" max="20"/><yaxis min="0" max="20"/>)") +
           parts + QByteArrayLiteral("</xygraph></objects></qmx>");
}

// Checks both directions: one graph using the parts correctly must leave no message at all, and
// each faulty part must produce its exact message. Other messages beside the expected one do not
// fail a case.
TEST(XYGraphFormat, EveryPartIsCheckedAgainstItsTable)
{
    TQMXProblem clean;
    // A warning for any correct spelling fails here, so an attribute missing from the table shows
    // up as soon as it is used in this graph. The triangle with a single point is also accepted
    // without a message.
    clean.LoadFromBytes(withGraph(R"(
      <plot type="function" label="d" fx="20-x" min="0" max="20" customlimits="1"/>
      <plot type="normal" mu="10" sd="2" x1value="12" x2value="14" x1format="#.#" x2format="#.#">
        <sig1marker linecolor="clRed" linestyle="Dotted" showline="1" labeltick="1" includemu="1" offset="3"/>
        <x1marker showline="1"/></plot>
      <plot type="histogram" dataset="1" relative="1" showhistogram="1" showpolygon="1" dataarray="scores">
        <data><pt x="0" y="10" fillcolor="clTeal" linecolor="clBlack" datalabel="low"/></data></plot>
      <region x="1" y="~k" color="clLime" xoff="3" yoff="1" hide="0" label="r" title="R"/>
      <shape linecolor="clNone" fillcolor="clRed" condexpr="~k&gt;0" condlinecolor="clBlue" condfillcolor="clBlue">
        <data><pt x="0" y="0"/><pt x="1" y="0"/><pt x="1" y="1"/></data></shape>
      <xtick value="5" label="five" type="major" align="left" hidegrid="1"/>
      <ytick value="~k" format="#.#" type="minor"/>
      <drawobjects>
        <object type="line" label="L" color="clGreen" useexpr="1"><point x="0" y="0"/><point x="1" y="~k"/></object>
        <object type="triangle"><point x="0" y="0"/></object>
      </drawobjects>)"));
    EXPECT_TRUE(clean.Messages().isEmpty()) << clean.Messages().join('\n').toStdString();

    // message is the full text of one entry. The mark {added} in it stands for shape words known
    // only at run time and is filled in before comparing; messages without it are unchanged.
    struct Case {
        const char *parts;
        const char *message;
    };
    // Covers unknown attributes and elements, words outside a fixed list, and names that match no
    // object. Each message gives the path to the fault, such as <sig1marker> in <plot>, and what
    // happens instead: the item is ignored, "none" is used, the bars have no height or the object
    // is not shown.
    const Case cases[] = {
        {R"(<region x="1" y="1" colour="clRed"/>)",
         R"([Warning] XY graph <g>: unknown attribute "colour" of <region> is ignored (did you mean "color"?).)"},
        {R"(<region x="~kk" y="1"/>)",
         R"([Warning] XY graph <g>: x="~kk" of <region> names <kk>, which is not an object of the problem.)"},
        {R"(<shape fillcolour="clRed"/>)",
         R"([Warning] XY graph <g>: unknown attribute "fillcolour" of <shape> is ignored (did you mean "fillcolor"?).)"},
        {R"(<shape><data><tp x="0" y="0"/></data></shape>)",
         R"([Warning] XY graph <g>: the element <tp> in <data> in <shape> is not read here and is ignored (did you mean <pt>?).)"},
        {R"(<xtick value="5" hidgrid="1"/>)",
         R"([Warning] XY graph <g>: unknown attribute "hidgrid" of <xtick> is ignored (did you mean "hidegrid"?).)"},
        {R"(<ytick value="5" type="majr"/>)",
         R"([Warning] XY graph <g>: type="majr" of <ytick> is not one of none, minor, major (did you mean "major"?); "none" is used.)"},
        // An element the graph does not read is named once, as every other part is.
        {R"(<regoin x="1" y="1"/>)",
         "[Warning] XY graph <g>: the element <regoin> is not read here and is ignored (did you mean <region>?)."},
        {R"(<drawobjects><object type="lnie"/></drawobjects>)",
         "[Warning] XY graph <g>: type=\"lnie\" of <object> in <drawobjects> is not one of line, circle, parabola, "
         "point, triangle, rectangle, curve3, curve4, arrow1, arrow2, text, region, polygon{added} (did you mean \"line\"?); "
         "the object is not shown."},
        {R"(<drawobjects><object type="line" dahsed="1"/></drawobjects>)",
         R"([Warning] XY graph <g>: unknown attribute "dahsed" of <object> in <drawobjects> is ignored (did you mean "dashed"?).)"},
        {R"(<plot type="normal" mu="0" sd="1"><sig1marker showlin="1"/></plot>)",
         R"([Warning] XY graph <g>: unknown attribute "showlin" of <sig1marker> in <plot> is ignored (did you mean "showline"?).)"},
        {R"(<plot type="normal" mu="0" sd="1"><sigmarker/></plot>)",
         R"([Warning] XY graph <g>: the element <sigmarker> in <plot> is not read here and is ignored (did you mean <sig1marker>?).)"},
        {R"(<plot type="histogram" dataarray="scors"/>)",
         R"([Warning] XY graph <g>: dataarray="scors" of <plot> names no array of the problem; the bars have no height.)"},
        {R"(<plot type="function" fx="x" customlimit="1"/>)",
         R"([Warning] XY graph <g>: unknown attribute "customlimit" of <plot> is ignored (did you mean "customlimits"?).)"},
    };
    // The words of shapes added after the built-in ones end the list of
    // shape words.
    QString added;
    // Starts at the first kind after the built-in ones and skips numbers that have no shape. Each
    // word brings its own leading comma, so a word "star" would turn "polygon{added}" into
    // "polygon, star", and with no added shapes the list simply ends at polygon.
    for (int kind = DrawnShapes::kBuiltInKinds; kind < DrawnShapes::Count(); ++kind)
        if (const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(kind))
            added += QStringLiteral(", ") + QLatin1String(shape->word);
    for (const Case &c : cases) {
        // Names the case in a failure, which otherwise would show the same line for all of them.
        SCOPED_TRACE(c.message);
        // A new problem for each case keeps the messages of one from satisfying the next.
        TQMXProblem problem;
        problem.LoadFromBytes(withGraph(c.parts));
        // contains on the list compares whole entries, so a message that differs in one word or in
        // its suggestion does not count.
        EXPECT_TRUE(problem.Messages().contains(QString::fromUtf8(c.message).replace(QStringLiteral("{added}"), added)))
            << problem.Messages().join('\n').toStdString();
    }
}

} // namespace
