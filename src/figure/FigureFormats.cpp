// The format table of the figure and its shapes (see
// problem/QMXKindFormat.h): the load checks a figure's element against it
// (colours, numbers, unknown shapes) and the authoring reference prints it.
#include "figure/FigureKinds.h"

#include "problem/QMXKindFormat.h"

namespace {

using T = TQMXAttrType;
using K = TQMXObjectKind;

// Every shape's name and place. The numbers of a place that are no numbers
// read as 0.
#define QB_FIGURE_PLACEMENT                                                                                        \
    {"name", T::Text, "the shape's name"},                                                                         \
        {"originx", T::Real, "x of the shape's place in the figure, in pixels", nullptr, "0 is used"},             \
        {"originy", T::Real, "y of the shape's place", nullptr, "0 is used"},                                      \
        {"insertx", T::Real, "x of the shape's own point that stands at its place", nullptr, "0 is used"},         \
        {"inserty", T::Real, "y of that point", nullptr, "0 is used"},                                             \
        {"shiftx", T::Text, "a further shift in x: a number or an expression"},                                    \
        {"shifty", T::Text, "a further shift in y"}

// These are the words of LineStyleWords and FillStyleWords in the same order, joined by bars.
// Neither is derived from the other, so a style added there has to be added here as well.
const char *const kLineStyles = "Solid|Dashed|Dotted";
const char *const kFillStyles = "fUnfilled|fSolid";

// An entry gives name, type and description, then the permitted words, then what replaces a bad
// value. Length and angle are T::Text because they may hold an expression. Defaults such as 10 are
// only prose here, so they have to be kept in step with the element classes.
const TQMXAttrFormat kLineAttributes[] = {
    QB_FIGURE_PLACEMENT,
    {"length", T::Text, "length in pixels: a number or an expression (default 10)"},
    {"angle", T::Text, "angle in degrees: a number or an expression"},
    {"thickness", T::Int, "line width in pixels (default 1)"},
    {"style", T::Word, "the line", kLineStyles},
    {"color", T::Color, "its colour (default black)"},
    {"arrows", T::Word, "arrow heads: none, at the start, at the end, at both ends", "arNone|arTail|arHead|arBoth"},
    {"arrowsize", T::Int, "arrow head size in pixels (default 11)"},
};
const TQMXElementFormat kLine{"line", "a line from its place", kLineAttributes};

// A filled shape in a box: its size, turn, outline and fill.
#define QB_FIGURE_FILLED_BOX                                                                                       \
    {"width", T::Text, "width in pixels: a number or an expression"},                                              \
        {"height", T::Text, "height in pixels: a number or an expression"},                                        \
        {"angle", T::Text, "angle in degrees"}, {"color", T::Color, "outline colour (default black)"},             \
        {"backcolor", T::Color, "fill colour (default white)"}, {"fill", T::Word, "unfilled or filled", kFillStyles}

// Neither macro ends in a comma, so each use supplies its own. The rectangle adds an outline style
// to the set it shares with the ellipse.
const TQMXAttrFormat kRectangleAttributes[] = {
    QB_FIGURE_PLACEMENT,
    QB_FIGURE_FILLED_BOX,
    {"style", T::Word, "the outline", kLineStyles},
};
const TQMXElementFormat kRectangle{"rectangle", "a rectangle", kRectangleAttributes};

const TQMXAttrFormat kEllipseAttributes[] = {
    QB_FIGURE_PLACEMENT,
    QB_FIGURE_FILLED_BOX,
};
// The tag has to equal the one TEllipseElement::WriteXml appends, or a written figure would not
// match its own table.
const TQMXElementFormat kEllipse{"ellipse", "an ellipse in its box", kEllipseAttributes};

// The box entries are spelled out, since the shared set would also bring in backcolor and fill.
// TArcElement likewise passes false to ReadBoxAttributes where the ellipse passes true.
const TQMXAttrFormat kArcAttributes[] = {
    QB_FIGURE_PLACEMENT,
    {"width", T::Text, "width of its box in pixels: a number or an expression"},
    {"height", T::Text, "height of its box in pixels"},
    {"angle", T::Text, "angle in degrees"},
    {"color", T::Color, "its colour (default black)"},
};
const TQMXElementFormat kArc{"arc", "a quarter of an ellipse", kArcAttributes};

// The nullptr holds the place of the word list, so that the fallback text lands in the fifth
// member.
const TQMXAttrFormat kPointAttributes[] = {
    {"x", T::Real, "x of the point", nullptr, "0 is used"},
    {"y", T::Real, "y of the point", nullptr, "0 is used"},
};
const TQMXElementFormat kPoint{"point", "one corner, in order", kPointAttributes};
// The list holds pointers, so kPoint has to be defined above it. Polyline and polygon share it,
// and a change affects both.
const TQMXElementFormat *const kPolyChildren[] = {&kPoint};
// Width and height are scales here, not sizes: a corner at x = 0.25 with width 40 lies 10 from the
// shape's own zero.
const TQMXAttrFormat kPolylineAttributes[] = {
    QB_FIGURE_PLACEMENT,
    {"width", T::Text, "horizontal scale: a number or an expression"},
    {"height", T::Text, "vertical scale"},
    {"color", T::Color, "its colour (default black)"},
    {"style", T::Word, "the line", kLineStyles},
};
const TQMXElementFormat kPolyline{"polyline", "lines joining its <point> corners", kPolylineAttributes,
                                  kPolyChildren};
// The polyline's entries plus backcolor and fill. QB_FIGURE_FILLED_BOX does not fit, as it would
// bring in an angle too.
const TQMXAttrFormat kPolygonAttributes[] = {
    QB_FIGURE_PLACEMENT,
    {"width", T::Text, "horizontal scale: a number or an expression"},
    {"height", T::Text, "vertical scale"},
    {"color", T::Color, "outline colour (default black)"},
    {"backcolor", T::Color, "fill colour (default white)"},
    {"fill", T::Word, "unfilled or filled", kFillStyles},
    {"style", T::Word, "the outline", kLineStyles},
};
const TQMXElementFormat kPolygon{"polygon", "a closed shape of its <point> corners", kPolygonAttributes,
                                 kPolyChildren};

const TQMXAttrFormat kTextAttributes[] = {
    QB_FIGURE_PLACEMENT,
    {"value", T::Text, "the text (\"~name\" shows a value)"},
    {"fontname", T::Text, "the font (default Arial)"},
    {"fontsize", T::Int, "size in points (default 10)"},
    {"bold", T::Bool, "bold"},
    {"italic", T::Bool, "italic"},
    {"underline", T::Bool, "underlined"},
    {"strikeout", T::Bool, "struck out"},
    {"color", T::Color, "its colour (default black)"},
    {"formula", T::Bool, "the text is an equation"},
    {"intfuncs", T::Bool, "functions in the equation are evaluated"},
    {"mathimage", T::Bool, "the text is rendered by the math server"},
    {"isplot", T::Bool, "math server: drawn as a plot"},
    {"meval", T::Bool, "math server: evaluated"},
    {"plotwidth", T::Int, "math server: plot width in pixels"},
    {"plotheight", T::Int, "math server: plot height in pixels"},
};
const TQMXElementFormat kText{"text", "a text or an equation", kTextAttributes};

// The image is no attribute but the element's text, in lines as EncodeStreamToLines makes them, so
// only placement and size are listed.
const TQMXAttrFormat kPictureAttributes[] = {
    QB_FIGURE_PLACEMENT,
    {"width", T::Text, "width in pixels: a number or an expression (default 10)"},
    {"height", T::Text, "height in pixels (default 10)"},
};
const TQMXElementFormat kPicture{"picture", "a picture: its PNG image as base-64 lines in the element's text",
                                 kPictureAttributes};

// The empty lists and the nullptr fill the places of attributes, children and base format, so that
// the flag lands in the sixth member.
const TQMXElementFormat kDevSettings{"devsettings", "settings of the drawing tool; not read", {}, {}, nullptr, true};

#undef QB_FIGURE_PLACEMENT

// The figure's size is T::Int, so unlike a shape's width it takes no expression. The limit of 4096
// repeats TFigureControl::kMaxSide in prose; if that constant changes, both descriptions have to
// follow.
const TQMXAttrFormat kFigureAttributes[] = {
    {"width", T::Int, "width in pixels, from 1 to 4096 (default 100)", nullptr, "100 is used"},
    {"height", T::Int, "height in pixels, from 1 to 4096 (default 100)", nullptr, "100 is used"},
    {"aashapes", T::Bool, "shapes have smooth edges (default 1)"},
    {"aatext", T::Bool, "text has smooth edges (default 1)"},
    {"version", T::Text, "the drawing tool's version"},
};
// A new shape needs an entry here besides its own table, or the load would treat its tag as
// unknown.
const TQMXElementFormat *const kFigureChildren[] = {&kLine,    &kRectangle, &kEllipse, &kArc,        &kPolyline,
                                                    &kPolygon, &kText,      &kPicture, &kDevSettings};
// The fifth member points at kNamedObjectFormat; the figure's own list has no name entry, whereas
// each shape gets one from the placement set.
const TQMXElementFormat kFigureElement{"figure",
                                       "a vector drawing of shapes, each placed by originx and originy; a shape's "
                                       "text naming a variable the problem lacks is named by the load",
                                       kFigureAttributes, kFigureChildren, &kNamedObjectFormat};
const TQMXKindFormat kFigureFormat{K::Figure, "Figure", &kFigureElement};

} // namespace

// The tables sit at namespace scope, so pointers and references to them stay valid for the whole
// run.
void RegisterFigureFormats() { RegisterKindFormat(kFigureFormat); }
