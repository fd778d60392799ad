// The objects a student draws on a graph with the drawing tools, and that
// edit objects place on a graph as given or sample objects: lines, arrows,
// circles, parabolas, points, triangles, rectangles, curves, polygons and
// filled regions. Each is a graph part owned by the graph control and drawn
// in its paint pipeline; through IEditableGraphObject the graph manager,
// the tools and the drawing grapher handle any of them without knowing its
// kind.
//
// An object is defined by an ordered list of points whose coordinates are
// expression texts (TKXGraphExprPt): tools store numbers, edit objects may
// store expressions of the problem's variables. Objects that belong to the
// student carry the part tag -1, frozen ones 1, given ones 0.
//
// Drawing and hit tests never raise: a point that cannot be evaluated, or a
// wrong number of points, draws nothing and hits nothing.
#pragma once

#include "graph/KXGraphCustomPlot.h"
#include "graphing/tools/EditGeometry.h"
#include "graphing/tools/KXGraphExprPt.h"

#include <QPointer>
#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

class TGraphManager;
class TGraphObjectLabel;

// The object kinds of the built-in shapes: their places in the shape
// registry (DrawnShapeKinds.h), which the shapes folder fills in this
// order. A shape added later takes the next free place from the registry.
enum TGraphObjectKind : std::uint8_t {
    okLine = 0,
    okCircle = 1,
    okParabolaUpDown = 2,
    okParabolaLeftRight = 3,
    okPoint = 4,
    okTriangle = 5,
    okRectangle = 6,
    okCurve3 = 7,
    okCurve4 = 8,
    okArrow = 9,
    okDblArrow = 10,
    okText = 11,
    okRegion = 12,
    okPolygon = 13,
};

// The type word of a drawn kind, as an "object" element writes it ("line",
// "arrow1", both parabolas "parabola"); empty for a number of no kind.
// Read from the shape registry.
QString GraphObjectKindWord(int kind);

// Line-style values shared with the edit objects: 0 solid, 1 dashed, 2 a
// kind without a line style of its own.
inline constexpr std::uint8_t kLineStyleSolid = 0;
inline constexpr std::uint8_t kLineStyleDashed = 1;
inline constexpr std::uint8_t kNoLineStyle = 2;

// Two coordinates equal but for the last digits of their precision (clicks
// at one snapped place, degenerate shapes).
inline bool SameGraphValue(double a, double b)
{
    const double scale = std::max({1.0, a < 0 ? -a : a, b < 0 ? -b : b});
    return (a < b ? b - a : a - b) <= 1e-12 * scale;
}

// Two graph positions at one place (SameGraphValue in both coordinates).
inline bool SameGraphPoint(const EditGeometry::TKXGraphPt &a, const EditGeometry::TKXGraphPt &b)
{
    return SameGraphValue(a.X, b.X) && SameGraphValue(a.Y, b.Y);
}

// The visible axis ranges of a part's graph.
struct TGraphRanges {
    double xMin, xMax, yMin, yMax;
};
TGraphRanges GraphRangesOf(const TKXGraphPart &part);

// The length in pixels of the arrow heads of lines and of their previews.
inline constexpr int kArrowHeadSize = 15;

class IEditableGraphObject
{
public:
    using TKXGraphPtArray = EditGeometry::TKXGraphPtArray;

    virtual ~IEditableGraphObject();

    // Pixel distance of a graph position from the object, -1 when it
    // cannot be hit there.
    virtual int HitDistance(double x, double y) = 0;
    int GetPointCount() const { return int(m_points.size()); }
    TKXGraphExprPt *GetPoint(int index) const { return m_points.at(size_t(index)).get(); }
    // Outside the points nothing happens.
    void SetPoint(int index, double x, double y);
    // Appends a point (texts "0", no evaluation hook) and returns it.
    TKXGraphExprPt *AddPoint();
    void ClearPoints();
    // The evaluated points; empty when any cannot be evaluated.
    TKXGraphPtArray GetPointValues() const;
    // The kind's shape through the given points in the colour: previews of
    // the tools and the outline of a selected object.
    virtual void DrawObject(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color) = 0;
    virtual TKXGraphPart *GetObject() = 0;
    virtual void SetColor(TColor color) = 0;
    virtual TColor GetColor() const = 0;
    bool GetEditable() const { return m_editable; }
    void SetEditable(bool value) { m_editable = value; }
    virtual std::uint8_t GetLineStyle() const { return kNoLineStyle; }
    virtual void SetLineStyle(std::uint8_t) {}
    // The object kind: the factory sets it when it makes the object; kinds
    // whose number follows their state (a line's arrows, a parabola's
    // opening) answer it themselves.
    virtual std::uint8_t GetKind() const { return m_objectKind; }
    void SetKind(std::uint8_t kind) { m_objectKind = kind; }
    // ---- the label: a part of its own (TGraphObjectLabel), made on demand,
    // freed with the object ----
    TGraphObjectLabel *GetLabel() const;
    // The label's text, empty without a label.
    virtual QString GetLabelText() const;
    // Makes the label when there is none (placed at once).
    void CreateLabel(TGraphManager *manager);
    // Makes the label when needed, sets its text and places it.
    void SetLabelText(TGraphManager *manager, const QString &text);
    // Re-places the label after the points changed: the first placement is
    // automatic (beside the rightmost point) and then stays.
    virtual void PlaceLabel();
    virtual bool CanSelect() const { return true; }
    // The point that moves the whole object when dragged, or -1.
    virtual int GetAnchorPointIndex() const { return -1; }
    // A vertex is being moved to (x, y); a kind may change the place.
    virtual void PointMoving(int, double &, double &) {}
    // A click on the object with the selection tool (a label shows its
    // choice menu).
    virtual void HandleClick(TGraphManager *, double, double) {}
    // In-place text editing; kinds without text refuse.
    virtual bool BeginTextEdit(TGraphManager *) { return false; }
    virtual bool EndTextEdit() { return false; }
    bool GetShowPoints() const { return m_showPoints; }
    void SetShowPoints(bool value);
    // The graph hides the coordinates a kind writes beside itself (a
    // point's values at the plot's edges).
    virtual void HidePointValues() {}
    // Whether a label placed by the student keeps its place when the object
    // is stored and shown again (a region's label follows its point).
    virtual bool KeepsLabelPlace() const { return true; }
    // Whether this is the label of another object rather than an object.
    virtual bool IsLabel() const { return false; }

protected:
    // The owner part's repaint.
    void changed();
    // Frees the label; the kinds' destructors call it while they are whole.
    void freeLabel();
    // Whether the label leads to this object (a region's does not).
    virtual bool LabelHasOwner() const { return true; }

    std::vector<std::unique_ptr<TKXGraphExprPt>> m_points;
    bool m_editable = true;
    bool m_showPoints = false;
    std::uint8_t m_objectKind = 0xFF;
    QPointer<TKXGraphPart> m_label; // a TGraphObjectLabel
};

// Distance in whole pixels between two graph positions, or -1 without a
// graph.
int PixelPointDistance(const TKXGraphPart &part, const EditGeometry::TKXGraphPt &a, const EditGeometry::TKXGraphPt &b);
// Distance in whole pixels from P to the segment AB (its infinite line with
// asLine), all three taken to whole pixels first; -1 without a graph.
int PixelSegmentDistance(const TKXGraphPart &part, const EditGeometry::TKXGraphPt &a,
                         const EditGeometry::TKXGraphPt &b, bool asLine, const EditGeometry::TKXGraphPt &p);
// The smallest distance from P to the polyline through the points, -1 when
// there is none.
int PixelPolylineDistance(const TKXGraphPart &part, const EditGeometry::TKXGraphPtArray &points,
                          const EditGeometry::TKXGraphPt &p);

// How a kind's shape is painted: colour, pen width and line style, and
// whether it is the region pass's outline mask.
struct TShapePen {
    TColor32 color;
    float width;
    TKXGRLineStyle style;
    bool mask;
};

// The base of every drawn kind but the region: a plot part with the points.
class TAbstractGraphObject : public TKXGraphCustomPlot, public IEditableGraphObject
{
public:
    // `requiredPoints`: how many points the kind needs; 0 for any number.
    TAbstractGraphObject(QObject *owner, int requiredPoints);
    ~TAbstractGraphObject() override;

    TKXGraphPart *GetObject() override { return this; }
    void SetColor(TColor color) override { TKXGraphCustomPlot::SetColor(color); }
    TColor GetColor() const override { return TKXGraphCustomPlot::GetColor(); }
    std::uint8_t GetLineStyle() const override;
    void SetLineStyle(std::uint8_t value) override;
    bool CanChangeStyle = true;

    // The kind's shape (Paint), then the point marks and the label.
    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override;
    std::unique_ptr<TKXGraphPart> Clone() const override;

protected:
    int RequiredPoints() const { return m_requiredPoints; }
    // Draws the shape through graph points with the pen.
    virtual void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen) = 0;
    // A new object of the same class (for copies between graphs).
    virtual std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const = 0;
    // Graph positions to 16.16 pixels.
    TArrayOfFixedPoint ToFixed(const TKXGraphPtArray &points) const;

public:
    // DrawObject: Paint in the colour, width 1.5, the object's own style.
    void DrawObject(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color) override;

private:
    int m_requiredPoints;
};
