// The format tables of this folder's kinds that the load checks and the
// authoring reference describes: the drawing grapher, the number line and
// its point answer, the pie and bar charts, and the XY graph with its axes,
// plots, labels, regions, shapes, ticks and given objects (see
// problem/QMXKindFormat.h).
#include "graphing/GraphingKinds.h"

#include "graphing/grapher/QMXSDObject.h"
#include "graphing/points/QMXPointAnswer.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYInteraction.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXTolerance.h"
#include "problem/QMXKindFormat.h"

namespace {

using T = TQMXAttrType;
using K = TQMXObjectKind;

// ---- shared parts ----

const TQMXAttrFormat kPointAttributes[] = {
    {"x", T::Expr, "x of the point: a number or an expression"},
    {"y", T::Expr, "y of the point"},
};
// The plain point, reached here only through the corners of a shape. Plots and point answers have
// "pt" elements of their own, because they read more attributes or check the values, so a change
// to this one leaves them alone.
const TQMXElementFormat kPt{"pt", "one point", kPointAttributes};
// Child lists hold addresses, so one element can stand under several parents without being copied.
// An element has to be declared above the list that names it, which is why the tables run from the
// innermost element outwards.
const TQMXElementFormat *const kPtChildren[] = {&kPt};

// One table serves the labels of number lines, bar charts and XY graphs, so an attribute added or
// removed here changes all three. For a T::Word attribute the fourth field lists the permitted
// words, split by "|". With units="intersect" the place comes from the two plots named in plotint1
// and plotint2.
const TQMXAttrFormat kLabelAttributes[] = {
    {"hide", T::Bool, "not shown"},
    {"text", T::Text, "the label's text (\"~name\" shows a value)"},
    {"x", T::Expr, "where the label stands: x"},
    {"y", T::Expr, "where the label stands: y"},
    {"units", T::Word, "what x and y count in", "plot|graph|intersect|xtick|ytick"},
    {"labelcolor", T::Color, "colour of the text"},
    {"valign", T::Word, "vertical alignment at the point", "Top|Bottom|Middle"},
    {"halign", T::Word, "horizontal alignment at the point", "Left|Right|Center"},
    {"symbols", T::Word, "a marker drawn at the point", "None|Circle|Square|Diamond|Cross|Plus|Triangle"},
    {"symbolcolor", T::Color, "marker outline colour"},
    {"symbolbg", T::Color, "marker fill colour"},
    {"fillsymbol", T::Bool, "the marker is filled"},
    {"size", T::Int, "marker size (default 2)"},
    {"formula", T::Bool, "the text is an equation"},
    {"intfuncs", T::Bool, "functions in the text are evaluated"},
    {"extendx", T::Bool, "a dashed line from the point down to the x axis"},
    {"extendy", T::Bool, "a dashed line from the point across to the y axis"},
    {"labelx", T::Bool, "the x value is written on the axis"},
    {"labely", T::Bool, "the y value is written on the axis"},
    {"labelxtext", T::Text, "text written on the x axis instead of the value"},
    {"labelytext", T::Text, "text written on the y axis instead of the value"},
    {"plotint1", T::Text, "first plot of an intersection (units=\"intersect\")"},
    {"plotint2", T::Text, "second plot of an intersection"},
    {"title", T::Text, "the label's title"},
    {"label", T::Text, "the label's name"},
};
// Shares its tag with kOfferedLabel, which reads only a value. The parent's child list decides
// which of the two a "label" element is, so they must not end up in the same list.
const TQMXElementFormat kLabel{"label", "a text or marker at a point", kLabelAttributes};

// ---- drawing grapher ----

const TQMXAttrFormat kReqObjectAttributes[] = {
    {"name", T::Text, "the name the rules use for it (\"@@S2\")", nullptr, nullptr, true},
    {.Name = "type", .Type = T::Word, .Meaning = "what the student must draw", .WordList = &SDKindWords},
    {"requirelabel", T::Bool, "the drawn object must carry the label"},
    {"label", T::Text, "the label it must carry"},
    {"dashed", T::Bool, "it must be dashed"},
    {"showpoints", T::Bool, "its points are shown"},
};
// The words of the type attribute come from SDKindWords instead of a literal list, so a new kind
// of object is added there and not here. Designated initialisers are used for that entry because
// the word list sits behind fields that keep their defaults.
const TQMXElementFormat kReqObject{"reqobject", "an object the answer must consist of", kReqObjectAttributes};

// Declared ahead because checkDrawnPoint needs it, while the definition stands with the point
// answers. It returns an empty string for a value without fault, else the reason followed by the
// text of otherwise, which says what is done instead.
QString numberValueFault(TQMXNamedObject &object, const QString &value, const char *otherwise);

// A drawn object's point is a number or an expression of the problem's
// values (or, on a graph, of its curves and drawings, "@D.YMinEndPt",
// known only as it is drawn); one that can have no value leaves the object
// out of the picture.
QString checkDrawnPoint(TQMXNamedObject &object, const QString &value)
{
    // The character is looked for anywhere in the value, so "1+@D.YMinEndPt" also passes without
    // being evaluated, while "abc" goes on to the check and is reported.
    if (value.contains(u'@'))
        return {};
    return numberValueFault(object, value, "the object cannot be drawn");
}

// The field for what happens otherwise stays null, because checkDrawnPoint puts that text into its
// own message. The check is attached to x and y separately, so each coordinate is judged by
// itself.
const TQMXAttrFormat kPointXY[] = {
    {"x", T::Expr, "x of the point", nullptr, nullptr, false, &checkDrawnPoint},
    {"y", T::Expr, "y of the point", nullptr, nullptr, false, &checkDrawnPoint},
};
// The tag is "point", unlike the "pt" of plots, shapes and point answers. The order of these
// elements carries meaning, since labelrefpoint, for one, picks a point of the object by number.
const TQMXElementFormat kEditPoint{"point", "one of the object's points, in order", kPointXY};
// Kept apart from the attributes below because the type is where the two users differ: here an
// unknown type means that the object is skipped, with the words of DrawnShapes, while objects
// given on a graph have their own word list and consequence in kDrawObjectTypeAttribute.
const TQMXAttrFormat kEditObjectTypeAttribute[] = {
    {.Name = "type",
     .Type = T::Word,
     .Meaning = "the kind of object",
     .Otherwise = "the object is skipped",
     .WordList = &DrawnShapes::Words},
};
// What a drawn object reads besides its type: the sample answer's objects
// and the objects given on an XY graph (<drawobjects>) read alike.
const TQMXAttrFormat kEditObjectAttributes[] = {
    {"label", T::Text, "its label"},
    {"color", T::Color, "its colour (points and arrows default to red)"},
    {"dashed", T::Bool, "drawn dashed"},
    {"showpoints", T::Bool, "its points are shown"},
    {"useexpr", T::Bool, "its points are expressions, fixed (the student cannot move them)"},
    {"labelpositionset", T::Bool, "the label stands where labeldx and labeldy put it"},
    {"labeldx", T::Real, "label offset x"},
    {"labeldy", T::Real, "label offset y"},
    {"labelrefpoint", T::Int, "the point the label offset counts from"},
    {"parabolatype", T::Word, "a parabola's opening", "updown|leftright"},
    {"text", T::Text, "a text object's text"},
};
// The points are listed on the shared base and not on the two object elements, so both get them
// from one place.
const TQMXElementFormat *const kEditObjectChildren[] = {&kEditPoint};
// Serves as the Base of kEditObject and kDrawObject and is not put into any child list. Its tag
// contains a space and so cannot be the name of an XML element; it is a name for readers.
const TQMXElementFormat kDrawnObject{"drawn object", "what every drawn object reads besides its type",
                                     kEditObjectAttributes, kEditObjectChildren};
// Adds only the type; the label, colour, point and other settings come through Base, so its own
// child list is empty.
const TQMXElementFormat kEditObject{"object", "a drawn object", kEditObjectTypeAttribute, {}, &kDrawnObject};
const TQMXElementFormat *const kAnswerChildren[] = {&kEditObject};
// Has no attributes of its own: the sample answer is just its objects.
const TQMXElementFormat kSampleAnswer{"answer", "the sample answer shown as the correct graph", {}, kAnswerChildren};
// Borrows the attribute and child lists of a message, because a rule that fails shows its steps as
// a message does. Only the tag and the meaning are new, so what a message can contain a rule can
// contain too.
const TQMXElementFormat kRule{"rule",
                              "a grading rule: its <expr> condition about the drawn objects (see \"The drawing "
                              "rule language\") must hold, else its steps are shown",
                              kMessageFormat.Attributes, kMessageFormat.Children};
// A single attribute in a table of its own, since an element takes a list of attributes even for
// one.
const TQMXAttrFormat kValueAttribute[] = {{"value", T::Text, "the label text"}};
// Each of these elements adds one choice for the student, whereas the label attribute of a
// reqobject states what the drawn object must carry.
const TQMXElementFormat kOfferedLabel{"label", "a label the student may give a drawn object", kValueAttribute};

// For a T::Name attribute the fourth field is the kind of object that must be named, here
// "xygraph", and the fifth says what follows when there is none. The snap intervals are plain
// numbers and count only with snap="custom": snapx="0.5" beside snap="grid" has no effect on the
// spacing.
const TQMXAttrFormat kSDGrapherAttributes[] = {
    {"graph", T::Name, "the XY graph the student draws on", "xygraph",
     "nothing can be drawn and the answer cannot be graded"},
    {"clear", T::Bool, "draws on the graph cleared of earlier graphers' objects"},
    {"sampleanswer", T::Bool, "the shown answer is one sample of several correct ones"},
    {"formulalabels", T::Bool, "labels are equations"},
    {"hidepointvalues", T::Bool, "drawn points do not show their coordinates"},
    {"snap", T::Word, "how the drawing cursor snaps", "grid|none|custom"},
    {"snapx", T::Real, "snap interval in x (snap=\"custom\")"},
    {"snapy", T::Real, "snap interval in y (snap=\"custom\")"},
};
// The four kinds of children divide the work: what must be drawn, the conditions it must meet, a
// picture of a correct answer, and the labels on offer.
const TQMXElementFormat *const kSDGrapherChildren[] = {&kReqObject, &kRule, &kSampleAnswer, &kOfferedLabel};
// Builds on kAnswerObjectFormat, as the two point answers do, so it reads what answers have in
// common. Charts, number lines and graphs only show something and build on kNamedObjectFormat.
const TQMXElementFormat kSDGrapherElement{"sdgrapher", "a drawing answer on an XY graph, graded by rules",
                                          kSDGrapherAttributes, kSDGrapherChildren, &kAnswerObjectFormat};
// Ties the kind to its readable name and its root element. The table takes effect only once
// RegisterGraphingFormats has passed it on; the other kinds below follow the same pattern.
const TQMXKindFormat kSDGrapherFormat{K::SDGrapher, "Drawing grapher", &kSDGrapherElement};

// ---- number line ----

const TQMXAttrFormat kNLAxisAttributes[] = {
    {"min", T::Expr, "left end (default 0)"},
    {"max", T::Expr, "right end (default 10); must be above min"},
    {"tickspacing", T::Expr, "distance between ticks"},
    {"labelspacing", T::Int, "a number under every n-th tick"},
};
// The limits and the tick distance are expressions, so they can follow the problem's values, but
// the label spacing is a whole number of ticks: with tickspacing="0.5" and labelspacing="2" a
// number stands every 1 unit.
const TQMXElementFormat kNLAxis{"axis", "the line's range and ticks", kNLAxisAttributes};
// A left end below the axis stands for an interval without a left end. On an axis from 0 to 10,
// min="-1", max="4" and maxinclude="1" show x <= 4: shading from the left edge up to a filled dot
// at 4. Whether an end belongs to the interval and whether its value is written are separate
// settings.
const TQMXAttrFormat kNLPlotAttributes[] = {
    {"hide", T::Bool, "not shown"},
    {"label", T::Text, "the interval's name"},
    {"title", T::Text, "its title"},
    {"linecolor", T::Color, "its colour"},
    {"shiftcolor", T::Color, "its colour when moved"},
    {"linestyle", T::Word, "its line", "Solid|Dashed|Dotted|Dashdot"},
    {"noregion", T::Bool, "not shaded"},
    {"arrowbegin", T::Bool, "an arrow at its start"},
    {"arrowend", T::Bool, "an arrow at its end"},
    {"min", T::Expr, "its left end (below the axis: open to the left)"},
    {"max", T::Expr, "its right end"},
    {"mininclude", T::Bool, "the left end belongs to it (a filled dot)"},
    {"maxinclude", T::Bool, "the right end belongs to it"},
    {"minshowlabel", T::Bool, "the left end's value is written"},
    {"maxshowlabel", T::Bool, "the right end's value is written"},
    {"intervalnotation", T::Bool, "brackets instead of dots at the ends"},
};
// Has the same tag as the plot of an XY graph but shares no attribute table with it; an attribute
// meant for both has to be added twice.
const TQMXElementFormat kNLPlot{"plot", "an interval drawn on the line", kNLPlotAttributes};
// The label is the shared element, while axis and plot are the number line's own.
const TQMXElementFormat *const kNumberLineChildren[] = {&kNLAxis, &kNLPlot, &kLabel};
// The empty attribute list is deliberate in its effect: range and ticks are read from the axis
// child, and what is left comes from the base.
const TQMXElementFormat kNumberLineElement{"numberline", "a number line with intervals and labels", {},
                                           kNumberLineChildren, &kNamedObjectFormat};
const TQMXKindFormat kNumberLineFormat{K::NumberLine, "Number line", &kNumberLineElement};

// ---- point answers ----

// An expression of a point answer that names no value of the problem has
// its value at load: one that is no number ("abc", "1%") is named now with
// what is done instead. (A name the problem lacks is named as such; an
// expression of the problem's values is named when its value is known.)
QString numberValueFault(TQMXNamedObject &object, const QString &value, const char *otherwise)
{
    // An object outside a problem has no values to evaluate with, so it counts as without fault
    // and nothing is reported.
    const QString why = object.Problem() ? PointAnswerValueFault(object.Problem()->ExprContext(), value) : QString();
    // Both texts are put in by one arg call, which fills the places in a single pass. The reason
    // may quote a value containing a percent sign, and with two chained calls a "%2" inside it
    // would be replaced as well. A reason "is no number" would give "is no number; the object
    // cannot be drawn."
    return why.isEmpty() ? why : QStringLiteral("%1; %2.").arg(why, QLatin1String(otherwise));
}

QString checkPointValue(TQMXNamedObject &object, const QString &value)
{
    // The same constant stands in the attribute entries that use this check, so the description
    // and the message at load name the same consequence.
    return numberValueFault(object, value, kPointNeverMatched);
}

QString checkTolerance(TQMXNamedObject &object, const QString &value)
{
    // A number past the range of numbers is too wide, not unreadable.
    const QString fault = CheckToleranceAttribute(object, value);
    // The second check runs only when the first finds nothing, so a value gets one message at
    // most, and the more exact one wins.
    return fault.isEmpty() ? numberValueFault(object, value, kPointNoTolerance) : fault;
}

// An increment written as a number must be above 0: with 0 the point would
// move a pixel a key, with a negative one not at all.
QString checkIncrement(TQMXNamedObject &object, const QString &value)
{
    // A plain number is judged here and goes no further: "0.5" passes, "0" and "-2" are reported.
    // Text that is not a plain number falls through to the expression check, which does not test
    // the sign.
    if (const std::optional<double> number = ParseAttrFloat(value))
        return *number > 0 ? QString() : QStringLiteral("is not above 0; %1.").arg(QLatin1String(kPointNoIncrement));
    return numberValueFault(object, value, kPointNoIncrement);
}

// Only x carries a check, because only x is graded. The y entry is still listed, so that points
// written with both coordinates are described in full.
const TQMXAttrFormat kNLPointAttributes[] = {
    {"x", T::Expr, "the accepted value: a number or an expression", nullptr, kPointNeverMatched, false,
     &checkPointValue},
    {"y", T::Expr, "not graded: a number line's points lie at 0"},
};
// Separate from kXYPt because there y is graded and checked as well.
const TQMXElementFormat kNLPt{"pt", "one accepted value", kNLPointAttributes};
const TQMXElementFormat *const kNLPtChildren[] = {&kNLPt};
// The accepted values sit one level down, as nlcursor, points, pt. Several pt elements are
// alternatives, each one an accepted answer.
const TQMXElementFormat kNLPoints{"points", "the accepted answers, as <pt> points", {}, kNLPtChildren};
// Holds the wrapper and not the points, so a pt placed directly under the nlcursor is not part of
// the format.
const TQMXElementFormat *const kNLCursorChildren[] = {&kNLPoints};

// Both coordinates carry the check, since an answer has to match in x and in y: one that has no
// value spoils the whole point.
const TQMXAttrFormat kXYPointAttributes[] = {
    {"x", T::Expr, "x of the accepted point: a number or an expression", nullptr, kPointNeverMatched, false,
     &checkPointValue},
    {"y", T::Expr, "y of the accepted point", nullptr, kPointNeverMatched, false, &checkPointValue},
};
// Has the tag of kNLPt with stricter contents; which one applies follows from the answer that
// encloses it.
const TQMXElementFormat kXYPt{"pt", "one accepted point", kXYPointAttributes};
const TQMXElementFormat *const kXYPtChildren[] = {&kXYPt};
// Looks like kNLPoints but leads to the points with two graded coordinates, so the two wrappers
// cannot be merged.
const TQMXElementFormat kXYPoints{"points", "the accepted answers, as <pt> points", {}, kXYPtChildren};
const TQMXElementFormat *const kXYCursorChildren[] = {&kXYPoints};

// The increment and the tolerance each have a check of their own, because a value can be a proper
// number and still be unusable there: an increment has to be above 0, and a tolerance can be too
// wide. Both may be left out, and the texts in brackets say what is used then.
const TQMXAttrFormat kNLCursorAttributes[] = {
    {"graph", T::Name, "the number line the point is plotted on", "numberline",
     "the answer cannot be shown or given"},
    {"format", T::Text, "number mask of the shown value"},
    {"clear", T::Bool, "earlier answers' labels are cleared from the line"},
    {"show", T::Bool, "the value is shown beside the point"},
    {"start", T::Expr, "where the point starts"},
    {"increment", T::Expr, "the step of the arrow keys, above 0 and no wider than the line (default: the line's "
                           "tick spacing)", nullptr, kPointNoIncrement, false, &checkIncrement},
    {"tolerance", T::Expr, "how far from an accepted value an answer may be (default: by the format's decimals)",
     nullptr, kPointNoTolerance, false, &checkTolerance},
};
// Takes the settings shared by answers from its base, so they are not repeated in the table above.
const TQMXElementFormat kNLCursorElement{"nlcursor", "a point the student plots on a number line",
                                         kNLCursorAttributes, kNLCursorChildren, &kAnswerObjectFormat};
const TQMXKindFormat kNLCursorFormat{K::NLCursor, "Number-line answer", &kNLCursorElement};

// Has no increment or tolerance, unlike the number line, because the point snaps to the ticks of
// the graph. The two customanswer coordinates change only the answer that is shown, and only with
// customcorrectanswer set; grading goes by the points element.
const TQMXAttrFormat kXYCursorAttributes[] = {
    {"graph", T::Name, "the XY graph the point is plotted on", "xygraph", "the answer cannot be shown or given"},
    {"format", T::Text, "number mask of the shown coordinates"},
    {"clear", T::Bool, "earlier answers' labels are cleared from the graph"},
    {"show", T::Bool, "the coordinates are shown beside the point"},
    {"startx", T::Expr, "where the point starts: x"},
    {"starty", T::Expr, "where the point starts: y"},
    {"customcorrectanswer", T::Bool, "the correct answer shown is customanswerx, customanswery"},
    {"customanswerx", T::Expr, "x of the shown correct answer"},
    {"customanswery", T::Expr, "y of the shown correct answer"},
};
// The snapping is told in the meaning text because no attribute here controls it; the tick spacing
// of the graph's axes does.
const TQMXElementFormat kXYCursorElement{"xycursor",
                                         "a point the student plots on an XY graph; it snaps to the graph's ticks",
                                         kXYCursorAttributes, kXYCursorChildren, &kAnswerObjectFormat};
const TQMXKindFormat kXYCursorFormat{K::XYCursor, "Point answer", &kXYCursorElement};

// ---- charts ----

const TQMXAttrFormat kBarAxisAttributes[] = {
    {"min", T::Expr, "lowest value"},
    {"max", T::Expr, "highest value"},
    {"tickspacing", T::Expr, "distance between ticks"},
    {"labelspacing", T::Int, "a number at every n-th tick"},
    {"title", T::Text, "axis title"},
    {"titlevertical", T::Bool, "the title reads upwards"},
};
// Shares the tag "axis" with the number line but adds a title. It describes the value axis only,
// as the bars themselves make up the other direction.
const TQMXElementFormat kBarAxis{"axis", "the value axis", kBarAxisAttributes};
// A value that cannot be used does not remove the bar: it stays with height 0, so the places and
// letters of the bars after it do not shift. Hiding a bar and leaving it out of the legend are
// separate settings.
const TQMXAttrFormat kBarAttributes[] = {
    {"value", T::Expr, "the bar's height", nullptr, "the bar shows 0"},
    {"text", T::Text, "the bar's caption"},
    {"color", T::Color, "fill colour"},
    {"linecolor", T::Color, "outline colour"},
    {"hide", T::Bool, "not shown"},
    {"hidelegend", T::Bool, "left out of the legend"},
};
const TQMXElementFormat kBar{"bar", "one bar", kBarAttributes};
// The sizes are in pixels and named for upright bars; barheight is the length of the value axis,
// not of a bar. With the defaults, four bars reach over 4 * 20 + 3 * 25 = 155 pixels from the
// first edge to the last.
const TQMXAttrFormat kBarChartAttributes[] = {
    {"title", T::Text, "the chart's title"},
    {"grid", T::Bool, "grid lines at the ticks"},
    {"legend", T::Bool, "a legend of the bars"},
    {"useletters", T::Bool, "bars are captioned A, B, C, ... and the legend names them"},
    {"zerobar", T::Bool, "bars start at 0 instead of the axis minimum"},
    {"orientation", T::Word, "bars stand up or lie", "vertical|horizontal"},
    {"barwidth", T::Int, "bar width in pixels (default 20)"},
    {"barheight", T::Int, "length of the value axis in pixels (default 400)"},
    {"bargap", T::Int, "gap between bars in pixels (default 25)"},
};
// Bars are taken from repeated children instead of an array, so each can have its own caption and
// colours.
const TQMXElementFormat *const kBarChartChildren[] = {&kBarAxis, &kBar, &kLabel};
const TQMXElementFormat kBarChartElement{"barchart", "a bar chart of the problem's values", kBarChartAttributes,
                                         kBarChartChildren, &kNamedObjectFormat};
const TQMXKindFormat kBarChartFormat{K::BarChart, "Bar chart", &kBarChartElement};

// The words of labelformat do not mean what they seem to, so go by the meaning text. For a slice
// of 1 in a total of 4, fraction writes 0.25, percent the share as 25 percent, decimal 1/4 and
// datavalues 1. The spelling "lableonly" is part of the format: correcting it here would make the
// table disagree with problems that use the word.
const TQMXAttrFormat kLegendAttributes[] = {
    {"visible", T::Bool, "the legend is shown (default 1)"},
    {"align", T::Word, "where the legend stands", "right|left|top|bottom"},
    {"labelformat", T::Word,
     "what follows each name: fraction the share as a decimal, percent the share in percent, decimal the share as "
     "a fraction, datavalues the value, lableonly nothing",
     "fraction|percent|decimal|datavalues|lableonly"},
    {"valueformat", T::Text, "number mask of the values"},
    {"labelspacing", T::Int, "space between names in pixels (default 5)"},
    {"spacing", T::Int, "space between the pie and the legend in pixels"},
};
const TQMXElementFormat kLegend{"legend", "the legend beside the pie", kLegendAttributes};
const TQMXAttrFormat kSliceAttributes[] = {
    {"value", T::Expr, "the slice's value", nullptr, "the slice shows 0"},
    {"desc", T::Text, "its name in the legend"},
    {"color", T::Color, "its colour"},
};
// The tag is "data", which under a plot or a shape wraps a list of points; under a pie chart each
// data element is a slice itself.
const TQMXElementFormat kSlice{"data", "one slice", kSliceAttributes};
// The size is one of three words and not a number, and it sets the radius, so the legend's space
// comes on top of it.
const TQMXAttrFormat kPieChartAttributes[] = {
    {"title", T::Text, "the chart's title"},
    {"size", T::Word, "radius of the pie", "small|medium|large"},
    {"outlinecolor", T::Color, "colour of the slices' outlines"},
};
// The legend is a child with settings of its own, whereas a bar chart switches its legend by a
// single attribute.
const TQMXElementFormat *const kPieChartChildren[] = {&kLegend, &kSlice};
const TQMXElementFormat kPieChartElement{"piechart", "a pie chart of the problem's values", kPieChartAttributes,
                                         kPieChartChildren, &kNamedObjectFormat};
const TQMXKindFormat kPieChartFormat{K::PieChart, "Pie chart", &kPieChartElement};

// ---- XY graph: data plots and interactions ----

const TQMXAttrFormat kParamAttributes[] = {
    {"varname", T::Name, "the variable the slider changes (without \"~\")", "var",
     "the slider is left out"},
    {"min", T::Expr, "the slider's lowest value"},
    {"max", T::Expr, "the slider's highest value; must be above min"},
    {"inc", T::Expr, "the slider's step"},
};
// The name is written without "~", unlike in texts, where "~name" stands for the value. A slider
// whose variable is missing is left out.
const TQMXElementFormat kParam{"param", "one slider", kParamAttributes};
// Every link of a "plotlinks" list must name a plot ("graph:" before it
// names another graph) and one of the four link kinds.
QString checkPlotLinks(TQMXNamedObject &object, const QString &value)
{
    // Plot links can be resolved only by the graph that holds the interaction. An object of
    // another kind yields no fault, because there is nothing to compare the links with.
    auto *graph = qobject_cast<TQMXXYGraph *>(&object);
    if (!graph)
        return {};
    // Faults are collected instead of stopping at the first, so an author sees all wrong links of
    // the list at once.
    QStringList wrong;
    // Empty entries are skipped, so a trailing comma or a doubled one is not reported.
    for (const QString &entry : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        TQMXPlotLinkInfo info;
        // Takes everything after the first dot: "D.XX" gives "XX", "D" gives an empty text, and
        // "D.a.XX" gives "a.XX", which is none of the four kinds.
        const QString kind = entry.section(QLatin1Char('.'), 1).trimmed();
        // The plot is looked up before the kind is tested, so an entry wrong in both ways gets one
        // message, about the plot. The kind is compared without regard to case, so "D.xy" is
        // accepted.
        if (!graph->ParsePlotLink(entry.trimmed(), info))
            wrong << QStringLiteral("\"%1\" names no plot").arg(entry.trimmed());
        else if (!QStringList{"XX", "YY", "XY", "YX"}.contains(kind, Qt::CaseInsensitive))
            wrong << QStringLiteral("\"%1\" ends in none of .XX, .YY, .XY, .YX").arg(entry.trimmed());
    }
    // The consequence is added once, after all the faults. For "D.XX,D.ZZ" with a plot D, only the
    // second entry is named: "D.ZZ" ends in none of the kinds; the link is left out.
    return wrong.isEmpty() ? QString() : wrong.join(QStringLiteral(", ")) + QStringLiteral("; the link is left out.");
}

const TQMXAttrFormat kInteractionAttributes[] = {
    {"xaxis", T::Bool, "the student may highlight the plot's x values"},
    {"yaxis", T::Bool, "the student may highlight the plot's y values"},
    {"plotlinks", T::Text,
     "comma-separated links to other plots that highlight with this one: the plot's label, \".\" and XX, XY, YX or "
     "YY (which value of this plot meets which of the other)",
     nullptr, nullptr, false, &checkPlotLinks},
};
const TQMXElementFormat *const kInteractionChildren[] = {&kParam};
// Joins two separate features: the param children give the sliders, while the attributes control
// highlighting, on this plot and on those it is linked to.
const TQMXElementFormat kInteraction{"interaction",
                                     "a click on the graph opens \"Graph Interactions\": a slider per <param>",
                                     kInteractionAttributes, kInteractionChildren};
// For a histogram the two coordinates are both positions on the x axis: x="10" and y="20" make a
// bar from 10 to 20, and its height comes from the plot's dataarray. The colours and the datalabel
// apply to such bars only.
const TQMXAttrFormat kPlotPointAttributes[] = {
    {"x", T::Expr, "x of the point (a histogram bar: its left end)"},
    {"y", T::Expr, "y of the point (a histogram bar: its right end)"},
    {"fillcolor", T::Color, "histogram bar: fill colour"},
    {"linecolor", T::Color, "histogram bar: outline colour"},
    {"datalabel", T::Text, "histogram bar: its label"},
};
const TQMXElementFormat kPlotPt{"pt", "one point, or one bar of a histogram", kPlotPointAttributes};
const TQMXElementFormat *const kPlotPtChildren[] = {&kPlotPt};
// Wraps the points of a data plot and the bars of a histogram alike; the type of the enclosing
// plot decides how a pt is read.
const TQMXElementFormat kData{"data", "the plot's points", {}, kPlotPtChildren};
// One table covers all the plot types, and the start of each meaning tells which type an attribute
// belongs to. In a linear plot a="2", b="1", c="4" is 2x + y = 4, through (0, 4) and (2, 0). In a
// histogram with dataset, 3 of 12 values inside a bar give the height 3, or 0.25 with relative;
// without dataset the array already holds the heights. Function and normal plots heed min and max
// only with customlimits, a parametric plot takes them as its range of t.
const TQMXAttrFormat kPlotAttributes[] = {
    {"type", T::Text, "function, parametric, linear, normal, histogram or data"},
    {"label", T::Text, "the plot's name, for labels, links and drawing rules"},
    {"title", T::Text, "its title"},
    {"hide", T::Bool, "not shown"},
    {"linecolor", T::Color, "its colour"},
    {"shiftcolor", T::Color, "the colour of the moved curve while a slider moves it"},
    {"linestyle", T::Word, "its line", "Solid|Dashed|Dotted|Dashdot"},
    {"arrowbegin", T::Bool, "an arrow at its start"},
    {"arrowend", T::Bool, "an arrow at its end"},
    {"noregion", T::Bool, "not part of shaded regions"},
    {"symbols", T::Word, "data plot: the marker at each point", "None|Circle|Square|Diamond|Cross|Plus|Triangle"},
    {"symbolcolor", T::Color, "data plot: marker outline colour"},
    {"symbolbg", T::Color, "data plot: marker fill colour"},
    {"fillsymbol", T::Bool, "data plot: markers are filled"},
    {"symbolsize", T::Int, "data plot: marker size (default 2)"},
    {"drawlines", T::Bool, "data plot: the points are joined by lines"},
    {"fx", T::Expr, "function plot: y as an expression of x (\"~a-~b*x\")"},
    {"min", T::Expr, "function and normal plot: where the curve starts (with customlimits); parametric: first t"},
    {"max", T::Expr, "function and normal plot: where the curve ends (with customlimits); parametric: last t"},
    {"customlimits", T::Bool, "function and normal plot: drawn from min to max only, not across the whole graph"},
    {"a", T::Expr, "linear plot: the line a*x + b*y = c"},
    {"b", T::Expr, "linear plot: b of a*x + b*y = c"},
    {"c", T::Expr, "linear plot: c of a*x + b*y = c"},
    {"xt", T::Expr, "parametric plot: x as an expression of t"},
    {"yt", T::Expr, "parametric plot: y as an expression of t"},
    {"mu", T::Expr, "normal plot: the mean"},
    {"sd", T::Expr, "normal plot: the standard deviation"},
    {"x1value", T::Expr, "normal plot: where the <x1marker> stands"},
    {"x2value", T::Expr, "normal plot: where the <x2marker> stands"},
    {"x1format", T::Text, "normal plot: number mask of the x1 marker's value"},
    {"x2format", T::Text, "normal plot: number mask of the x2 marker's value"},
    {"dataarray", T::Name, "histogram: the array of values", "array", "the bars have no height"},
    {"dataset", T::Bool, "histogram: each bar counts the array's values between its ends (else the array's values "
                         "are the bars' heights, in order)"},
    {"relative", T::Bool, "histogram with dataset: the counts are divided by the number of values"},
    {"showhistogram", T::Bool, "histogram: the bars are drawn"},
    {"showpolygon", T::Bool, "histogram: the frequency polygon is drawn"},
};
// Shared by the nine markers, so it has only looks and wording; where a marker stands follows from
// its tag or from the plot's attributes.
const TQMXAttrFormat kNormalMarkerAttributes[] = {
    {"linecolor", T::Color, "colour of the marker's line"},
    {"linestyle", T::Word, "its line", "Solid|Dashed|Dotted|Dashdot"},
    {"showline", T::Bool, "a line stands at the marker"},
    {"labeltick", T::Bool, "the marker's value is written at the axis"},
    {"includemu", T::Bool, "the label counts from the mean (\"mu + 1 sigma\")"},
    {"offset", T::Int, "shift of the label in pixels"},
};
// Builds a marker element from the two texts that differ. The pointers are passed on to the table,
// so callers hand in string literals, which last as long as the program. Children and base keep
// their defaults.
constexpr TQMXElementFormat normalMarker(const char *tag, const char *meaning)
{
    return TQMXElementFormat{tag, meaning, kNormalMarkerAttributes};
}
// The first of seven markers at whole standard deviations. With mu="100" and sd="15" they stand at
// 55, 70, 85, 100, 115, 130 and 145.
const TQMXElementFormat kSigNeg3Marker = normalMarker("signeg3marker", "normal plot: the marker 3 sd below the mean");
const TQMXElementFormat kSigNeg2Marker = normalMarker("signeg2marker", "normal plot: the marker 2 sd below the mean");
const TQMXElementFormat kSigNeg1Marker = normalMarker("signeg1marker", "normal plot: the marker 1 sd below the mean");
const TQMXElementFormat kMuMarker = normalMarker("mumarker", "normal plot: the marker at the mean");
const TQMXElementFormat kSig1Marker = normalMarker("sig1marker", "normal plot: the marker 1 sd above the mean");
const TQMXElementFormat kSig2Marker = normalMarker("sig2marker", "normal plot: the marker 2 sd above the mean");
const TQMXElementFormat kSig3Marker = normalMarker("sig3marker", "normal plot: the marker 3 sd above the mean");
// This marker and the next have no fixed place: it is read from x1value or x2value on the plot,
// and the number mask too is an attribute of the plot and not of the marker.
const TQMXElementFormat kX1Marker = normalMarker("x1marker", "normal plot: the marker at x1value");
const TQMXElementFormat kX2Marker = normalMarker("x2marker", "normal plot: the marker at x2value");
// A marker defined above counts as part of a plot only when it is listed here, so a new one needs
// both steps.
const TQMXElementFormat *const kPlotChildren[] = {&kInteraction,   &kData,          &kSigNeg3Marker,
                                                  &kSigNeg2Marker, &kSigNeg1Marker, &kMuMarker,
                                                  &kSig1Marker,    &kSig2Marker,    &kSig3Marker,
                                                  &kX1Marker,      &kX2Marker};
// Other elements refer to a plot by its label: labels at intersections, plot links and drawing
// rules. Changing how the label is read affects them as well.
const TQMXElementFormat kPlot{"plot", "a curve; a data plot (type=\"data\") joins its <data> points",
                              kPlotAttributes, kPlotChildren};
// The limits and the spacing are T::Real, plain numbers, where the graph's own axes take
// expressions. They apply while the data set is plotted. A series whose array is missing is not
// offered, and the others stay.
const TQMXAttrFormat kSeriesAttributes[] = {
    {"arrayname", T::Name, "the array of values", "array", "the data set is not offered"},
    {"min", T::Real, "axis minimum when plotted"},
    {"max", T::Real, "axis maximum when plotted"},
    {"inc", T::Real, "tick spacing when plotted"},
    {"format", T::Text, "number mask of the axis labels"},
};
// Reads the same table as a yseries; the tag alone gives it the part of the x axis.
const TQMXElementFormat kXSeries{"xseries", "the data set on the x axis of a time series", kSeriesAttributes};
const TQMXElementFormat kYSeries{"yseries", "a data set the student may plot", kSeriesAttributes};
const TQMXAttrFormat kDataGraphAttributes[] = {
    {"numbersets", T::Int, "how many data sets may be plotted at once (default 5)"},
};
const TQMXElementFormat *const kDataGraphChildren[] = {&kXSeries, &kYSeries};
// Another use of a click on the graph beside the sliders of an interaction; this one belongs to
// the graph itself and not to a plot.
const TQMXElementFormat kDataGraph{"datagraph",
                                   "a click on the graph opens the \"Data Grapher\": time series or a scatter "
                                   "diagram of the arrays",
                                   kDataGraphAttributes, kDataGraphChildren};
// Serves both axes, so "below" and "vertical" stand in the table of each although each matters for
// one axis only. Label spacing counts from the label origin: on an axis from 1 with ticks 1 apart
// and labelspacing="2", labelorigin="min" numbers 1, 3, 5, while the default origin of 0 numbers
// 2, 4, 6. The ...enlarged attributes give the enlarged view its own ticks when enlargedticks is
// set.
const TQMXAttrFormat kXYAxisAttributes[] = {
    {"min", T::Expr, "lowest value of the axis"},
    {"max", T::Expr, "highest value of the axis; must be above min"},
    {"tickspacing", T::Expr, "distance between ticks"},
    {"labelspacing", T::Int, "a number at every n-th tick"},
    {"title", T::Text, "axis title"},
    {"format", T::Text, "number mask of the tick numbers"},
    {"location", T::Text, "where the other axis crosses it: min, max, else 0"},
    {"labelorigin", T::Text, "the tick the numbering counts from: min, max, else 0"},
    {"enlargedticks", T::Bool, "the enlarged view has ticks of its own (the ...enlarged attributes)"},
    {"hideticksenlarged", T::Bool, "no ticks in the enlarged view"},
    {"tickspacingenlarged", T::Expr, "tick spacing in the enlarged view"},
    {"labelspacingenlarged", T::Int, "label spacing in the enlarged view"},
    {"formatenlarged", T::Text, "number mask in the enlarged view"},
    {"labeloriginenlarged", T::Text, "label origin in the enlarged view"},
    {"below", T::Bool, "x axis only: the title stands below the numbers"},
    {"vertical", T::Bool, "y axis only: the title reads upwards"},
};
const TQMXElementFormat kXAxis{"xaxis", "the x axis", kXYAxisAttributes};
const TQMXElementFormat kYAxis{"yaxis", "the y axis", kXYAxisAttributes};
// The start point is in graph values, the two shifts are in pixels. A shift therefore stays the
// same size when the axis range changes, which helps to move the start off a line that runs
// through the point.
const TQMXAttrFormat kRegionAttributes[] = {
    {"hide", T::Bool, "not shown"},
    {"label", T::Text, "the region's name"},
    {"title", T::Text, "its title"},
    {"x", T::Expr, "x of the point the shading starts from (default 0)"},
    {"y", T::Expr, "y of the point the shading starts from (default 0)"},
    {"color", T::Color, "the shading's colour (default red)"},
    {"xoff", T::Int, "shift of the start in x, in pixels"},
    {"yoff", T::Int, "shift of the start in y, in pixels"},
};
// The area is not listed anywhere but found from the curves around the point, so hiding a curve
// from it with noregion, or moving one, changes what is shaded.
const TQMXElementFormat kRegion{"region",
                                "a shaded region: the area around a point that the plots (without noregion) bound",
                                kRegionAttributes};
// Uses the plain points of kPt, since a corner needs nothing but its coordinates.
const TQMXElementFormat kShapeData{"data", "the shape's corners", {}, kPtChildren};
const TQMXElementFormat *const kShapeChildren[] = {&kShapeData};
// The conditional colours replace the normal ones only while condexpr holds; with condexpr="~a>3"
// and a at 2, linecolor and fillcolor are used.
const TQMXAttrFormat kShapeAttributes[] = {
    {"hide", T::Bool, "not shown"},
    {"label", T::Text, "the shape's name"},
    {"title", T::Text, "its title"},
    {"linecolor", T::Color, "outline colour"},
    {"fillcolor", T::Color, "fill colour"},
    {"condexpr", T::Expr, "a condition: while it holds, the cond... colours are used"},
    {"condlinecolor", T::Color, "outline colour while condexpr holds"},
    {"condfillcolor", T::Color, "fill colour while condexpr holds"},
};
const TQMXElementFormat kShape{"shape", "a filled polygon through its <data> points", kShapeAttributes,
                               kShapeChildren};
// The format matters only when no label is given, because a label replaces the written value. Such
// a tick is placed by its value and does not depend on the spacing of the axis.
const TQMXAttrFormat kTickAttributes[] = {
    {"value", T::Expr, "where the tick stands"},
    {"label", T::Text, "the text written at it (\"~name\" shows a value; default the value)"},
    {"format", T::Text, "number mask of the value when no label is given"},
    {"type", T::Word, "the tick's mark", "none|minor|major"},
    {"align", T::Word, "where the text stands at the tick", "Center|Left|Right"},
    {"hidegrid", T::Bool, "no grid line at the tick"},
};
// The axis is chosen by the tag, not by an attribute, so both elements can share one table.
const TQMXElementFormat kXTick{"xtick", "a tick of its own on the x axis", kTickAttributes};
const TQMXElementFormat kYTick{"ytick", "a tick of its own on the y axis", kTickAttributes};
// Differs from kEditObjectTypeAttribute in its words, which the graph itself supplies, and in the
// consequence of a wrong type. A kind of object added to one list is not thereby added to the
// other.
const TQMXAttrFormat kDrawObjectTypeAttribute[] = {
    {.Name = "type",
     .Type = T::Word,
     .Meaning = "the kind of object",
     .Otherwise = "the object is not shown",
     .WordList = &TQMXXYGraph::DrawObjectTypeWords},
};
// Takes the rest from kDrawnObject, so a given object and an object of a sample answer can be
// written the same way apart from the type.
const TQMXElementFormat kDrawObject{"object", "a given object, drawn on the graph before the student draws",
                                    kDrawObjectTypeAttribute, {}, &kDrawnObject};
const TQMXElementFormat *const kDrawObjectsChildren[] = {&kDrawObject};
// Groups the given objects under one element, which keeps them apart from the plots and shapes
// that stand directly under the graph.
const TQMXElementFormat kDrawObjects{"drawobjects", "objects given on the graph: <object> elements as in a drawing "
                                     "grapher's answer",
                                     {}, kDrawObjectsChildren};
// Several attributes depend on another: width and height count only with size="custom", and a plot
// link can name a plot of another graph only when graphlinks lists that graph. Hiding an axis and
// hiding its ticks are separate, so an axis line can be shown without ticks.
const TQMXAttrFormat kXYGraphAttributes[] = {
    {"title", T::Text, "the graph's title"},
    {"titlepos", T::Text, "top: the title stands above the graph, else below"},
    {"size", T::Word, "the graph's size", "small|medium|large|xlarge|custom"},
    {"width", T::Int, "width in pixels when size=\"custom\" (default 230)"},
    {"height", T::Int, "height in pixels when size=\"custom\" (default 230)"},
    {"grid", T::Bool, "grid lines at the ticks"},
    {"style", T::Word, "the look: normal, or ti82 (a calculator's screen)", "normal|ti82"},
    {"anisotropic", T::Bool, "the axes are scaled apart (else one unit is as long on both)"},
    {"squaregraph", T::Bool, "the plot area is square"},
    {"zoombtn", T::Word, "corner of the button that opens the enlarged view",
     "North-East|None|North-West|South-East|South-West"},
    {"graphlinks", T::Text, "comma-separated names of XY graphs whose plots links may name"},
    {"xminarrow", T::Bool, "an arrow at the x axis's low end"},
    {"xmaxarrow", T::Bool, "an arrow at the x axis's high end"},
    {"yminarrow", T::Bool, "an arrow at the y axis's low end"},
    {"ymaxarrow", T::Bool, "an arrow at the y axis's high end"},
    {"hidexaxis", T::Bool, "the x axis is not drawn"},
    {"hideyaxis", T::Bool, "the y axis is not drawn"},
    {"hidexticks", T::Bool, "the x axis has no ticks"},
    {"hideyticks", T::Bool, "the y axis has no ticks"},
};
// The full list of what can stand directly under the graph. An interaction is missing because it
// belongs under a plot.
const TQMXElementFormat *const kXYGraphChildren[] = {&kXAxis,  &kYAxis, &kPlot,  &kDataGraph,  &kLabel,
                                                     &kRegion, &kShape, &kXTick, &kYTick, &kDrawObjects};
// The field names are written out here, but the order is that of the shorter forms above: tag,
// meaning, attributes, children, base.
const TQMXElementFormat kXYGraphElement{.Tag = "xygraph",
                                        .Meaning = "a graph of the problem's variables",
                                        .Attributes = kXYGraphAttributes,
                                        .Children = kXYGraphChildren,
                                        .Base = &kNamedObjectFormat};
const TQMXKindFormat kXYGraphFormat{K::XYGraph, "XY graph", &kXYGraphElement};

} // namespace

// The tables are local to this file, so this function is their only way out. A new kind needs its
// element, its format and a line here; without the line it compiles but stays unknown to the load
// checks and the authoring reference. Call it before either of them is used.
void RegisterGraphingFormats()
{
    RegisterKindFormat(kXYGraphFormat);
    RegisterKindFormat(kSDGrapherFormat);
    RegisterKindFormat(kNumberLineFormat);
    RegisterKindFormat(kBarChartFormat);
    RegisterKindFormat(kPieChartFormat);
    RegisterKindFormat(kNLCursorFormat);
    RegisterKindFormat(kXYCursorFormat);
}
