// The model of one geometric object as the drawing grapher's grading rules
// see it: a line, circle, parabola, point and so on, given by an ordered list
// of points whose coordinates are expression texts, with a colour, a line
// style and a label. Sample answers and saved answers are read from "object"
// elements; the student's drawing and the curves a graph shows are turned
// into these objects before grading.
//
// All tolerances are fractions of the owner's visible axis ranges ("scaled
// units"): 0.03 for distances and coordinates, 4 degrees for directions. The
// kinds override the virtual protocol below with geometry of their own.
//
// Rules ask objects questions through the property language
// (QMXEditObjectProperties.cpp); the geometric predicates live in
// QMXEditObjectPredicates.cpp.
#pragma once

#include "graphing/tools/EditGeometry.h"
#include "graphing/tools/GraphObjects.h"
#include "graphing/tools/KXGraphExprPt.h"
#include "graphing/shapes/QMXEditObjectOwner.h"
#include "platform/core/Exception.h"
#include "platform/variant/Variant.h"
#include "problem/AttrParsers.h"

#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace xml {
class XmlElement;
}
class TGraphManager;

// Errors of the property language ("@A.Foo is not a valid property").
QB_DECLARE_EXCEPTION(EQMXEditObjectError, QbException);

// The evaluated arguments of a property reference, in order.
using TQMXEditArgs = VariantArray;

// One name of the property language and the fewest arguments it takes.
struct TQMXEditProperty {
    const char *name;
    int minArgs; // -1: any count
};

class TQMXXYGraphEditObject
{
public:
    using TKXGraphPt = EditGeometry::TKXGraphPt;
    using TKXGraphPtArray = EditGeometry::TKXGraphPtArray;

    static constexpr double Tolerance = 0.03;      // scaled distance
    static constexpr double AngleTolerance = 4;    // degrees
    static constexpr QMXColor DefaultColor = RGBColor(60, 112, 224);

    explicit TQMXXYGraphEditObject(IQMXEditObjectOwner *owner);
    virtual ~TQMXXYGraphEditObject();
    TQMXXYGraphEditObject(const TQMXXYGraphEditObject &) = delete;
    TQMXXYGraphEditObject &operator=(const TQMXXYGraphEditObject &) = delete;

    QString Name;
    QString TypeName;
    IQMXEditObjectOwner *Owner = nullptr;
    QMXColor Color = DefaultColor;
    bool UseExpr = false;
    std::uint8_t Dashed = 0;
    QString Title;
    QString Label;
    double LabelOffsetX = 0;
    double LabelOffsetY = 0;
    int LabelRefPoint = 0;
    bool LabelPositionSet = false;
    bool ShowPoints = false;

    // ---- point list ----
    // Appends a point with both texts "0", evaluated through the owner when
    // there is one.
    TKXGraphExprPt *AddPoint();
    int GetPointCount() const { return int(m_points.size()); }
    TKXGraphExprPt *GetPoint(int index) const { return m_points.at(size_t(index)).get(); }
    // The evaluated points, whatever the kind.
    TKXGraphPtArray GetPointValues() const;
    // Fixes the points at their current values (UseExpr cleared).
    void ResetToValues();

    // ---- scaling (fractions of the owner's axis ranges) ----
    TQMXAxisRanges GetAxisRanges() const;
    double ScaleX(double x) const;
    double ScaleY(double y) const;
    double ScaleLengthX(double length) const;
    double ScaleLengthY(double length) const;
    TKXGraphPt ScalePt(const TKXGraphPt &p) const;
    TKXGraphPtArray ScalePoints(const TKXGraphPtArray &points) const;

    // ---- lookup ----
    // "@A" or "A" in the owner; "G:A" object A of the drawing grapher G.
    TQMXXYGraphEditObject *FindEditObject(const QString &reference) const;
    static bool IsObjectReference(const Variant &value);
    // The object a Variant names, or nullptr when it names none.
    TQMXXYGraphEditObject *FindReferenced(const Variant &value) const;

    // ---- the drawn object of this model (QMXEditObjectDrawn.cpp) ----
    // The drawn object kind that shows this model, -1 for none.
    virtual int DrawnObjectKind() const { return -1; }
    // Whether this object is of the shape the word names (any case): its
    // own shape, and the shapes it is a kind of (an arrow is a line, a
    // region marker a point).
    virtual bool IsKind(const QString &word) const;
    // Whether it can stand for an object of that shape in a drawing answer:
    // its kinds, or a shape it degenerates to (a flat parabola is a line,
    // a four-point curve without inflections a three-point one). The
    // degenerate tests may raise for degenerate geometry.
    virtual bool StandsFor(const QString &word) { return IsKind(word); }
    // A new drawn object of that kind on the manager's graph, or null.
    IEditableGraphObject *CreateDrawnObject(TGraphManager *manager);
    // Copies the points (texts, evaluated through this model's owner),
    // colour, line style, editability and point marks into a drawn object.
    virtual void AssignToDrawnObject(TGraphManager *manager, IEditableGraphObject *drawn);
    // Makes and sets up the drawn object (label and point marks by the
    // manager's kind sets, point values hidden by its setting); it carries
    // the tag -1 of a student's object unless the caller changes it.
    IEditableGraphObject *CreateGraphObject(TGraphManager *manager);
    // What a kind keeps of a drawn object beyond the points, colour, style
    // and label (a parabola its opening, a text its text).
    virtual void TakeFromDrawn(const IEditableGraphObject &drawn) {}
    // The reverse: a new edit model of the drawn object's kind with its
    // points, colour, line style and label; null for kinds without one.
    static std::unique_ptr<TQMXXYGraphEditObject> FromDrawnObject(IEditableGraphObject &drawn,
                                                                 IQMXEditObjectOwner *owner);

    // ---- virtual protocol ----
    virtual bool IsLinear();
    // A circle or a parabola: a point's side tests are asked of it, mirrored.
    virtual bool IsConic() const { return false; }
    // The shape reaches past its points to the plot's edges (a parabola),
    // so side tests against it extend its ends.
    virtual bool ExtendsToPlotEdges() const { return false; }
    virtual bool IsConcave() { return false; }
    virtual bool IsConvex() { return false; }
    virtual void CheckProperty(const QString &name, int argCount);
    virtual void EvaluateProperty(const QString &name, const Variant &args, Variant &result);
    virtual void WriteXml(xml::XmlElement &element) const;
    virtual void ReadXml(const xml::XmlElement &element);
    virtual TKXGraphPtArray GetDefiningPoints();
    virtual TKXGraphPtArray GetVertices() { return GetDefiningPoints(); }
    virtual TKXGraphPtArray GetShapePoints() { return GetDefiningPoints(); }
    // Side: 0 this object is right of Other, 1 left of, 2 above, 3 below.
    virtual bool IsOnSide(int side, const Variant &other);
    virtual bool PassesThrough(double x, double y);
    // Kind: 0 zero slope, 1 positive, 2 negative, 3 vertical, 4 `slope`.
    virtual bool HasSlopeKind(int kind, double slope = 0);
    virtual bool IsTangentTo(const TQMXEditArgs &args);
    virtual bool HasNoInflections();
    virtual bool IsSlopeIncreasingDecreasing();
    virtual bool IsSlopeDecreasingIncreasing();
    // NaN when the shape does not reach the value.
    virtual double GetXAtY(double y);
    virtual double GetYAtX(double x);
    // An ordered pair, or empty for an object without points.
    virtual Variant GetMidPoint();
    virtual double GetXIntercept() { return GetXAtY(0); }
    virtual double GetYIntercept() { return GetYAtX(0); }

    // ---- predicates that the kinds share ----
    bool HasPoint(double x, double y);
    bool HasVertices(const TQMXEditArgs &args);
    bool Intersects(const TQMXEditArgs &args);
    Variant IntPt(const TQMXEditArgs &args);
    bool XEquals(const Variant &p, const Variant &q) const;
    bool YEquals(const Variant &p, const Variant &q) const;
    bool PointsEqual(const Variant &p, const Variant &q) const;
    bool PointOnSegment(const Variant &p, const Variant &a, const Variant &b) const;
    // Two points within the distance tolerance of each other, scaled.
    bool PointsMatch(const TKXGraphPt &p, const TKXGraphPt &q) const;

    // ---- property-language errors ----
    [[noreturn]] void RaiseInvalidProperty(const QString &property) const;
    [[noreturn]] void RaiseTooFewArguments(const QString &property, int count) const;

    // ---- property-language names (matched without regard to case) ----
    static bool SameName(const QString &a, const char *b)
    {
        return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
    }
    // Whether `table` lists `name`; a listed name asked with too few
    // arguments raises.
    bool CheckNameIn(std::span<const TQMXEditProperty> table, const QString &name, int argCount) const;
    // A test of `name`, asked with `argCount` arguments: true when a word is
    // that name, raising (naming `reported`) when the word takes more.
    auto NameMatcher(const QString &name, int argCount, const QString &reported) const
    {
        return [this, &name, &reported, argCount](const char *word, int minArgs = 0) {
            if (!SameName(name, word))
                return false;
            if (argCount < minArgs)
                RaiseTooFewArguments(reported, minArgs);
            return true;
        };
    }
    auto NameMatcher(const QString &name, int argCount) const { return NameMatcher(name, argCount, name); }
    // The base answer first; a name it leaves empty goes to the kind's own
    // names (`own`), and a name neither answers raises.
    void EvaluateAfterBase(const QString &name, const Variant &args, Variant &result,
                           const std::function<bool(const TQMXEditArgs &, Variant &)> &own);

    // Numbers out of arguments: an ordered pair's first (second) item, else
    // the value itself.
    static double PointValueX(const Variant &value);
    static double PointValueY(const Variant &value);
    static TQMXEditArgs ArgumentList(const Variant &args);
    static Variant PointVariant(const TKXGraphPt &p);

    // The parallel test of the segment P0P1 against two point arguments or
    // one object argument (whose stored points are compared side by side).
    // Any other count raises the "needs at least 1 argument" error.
    bool IsParallelTo(const TKXGraphPt &p0, const TKXGraphPt &p1, const QString &name,
                      const TQMXEditArgs &args) const;
    // Whether both points lie on y = m x + b: within 0.03 of the y range in
    // y, and for a sloped line within 0.003 of the x range in x.
    bool IsLine(const TKXGraphPt &p0, const TKXGraphPt &p1, double m, double b) const;

protected:
    // The slope-shape walk of the defining points: +1 for a rise of the
    // scaled slope, -1 for a fall, in order (changes below 0.003 ignored).
    std::vector<int> SlopeChanges();

private:
    // The base property evaluation after the name was split at its first
    // "."; sets `isPoint` for the point-valued names.
    void EvaluateBaseName(const QString &fullName, const QString &base, const TQMXEditArgs &args, Variant &result,
                          bool &isPoint);
    bool IsOnSideOfObject(int side, TQMXXYGraphEditObject *other);
    bool IsOnSideOfPoint(int side, double x, double y);

    std::vector<std::unique_ptr<TKXGraphExprPt>> m_points;
};
