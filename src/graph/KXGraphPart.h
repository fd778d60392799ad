// Everything drawn inside a graph is a part: an object owned by the graph or
// by another part, filed by the graph into the list of its kind as long as
// it belongs there. A part converts its coordinates through the graph's
// axes (the alternate Y axis when it asks for it), draws itself through
// Draw, and may tell how far a pixel lies from it for hovering and picking.
//
// A part knows its graph while it belongs to one; it leaves the graph's
// lists (and every reference the graph keeps to it) when it is freed or
// moved elsewhere, so the graph never holds a freed part.
#pragma once

#include "graph/Bitmap32.h"
#include "graph/GraphModel.h"

#include <QObject>
#include <QString>
#include <memory>

struct BitmapLayer;

class TKXGraphPart : public QObject
{
    Q_OBJECT
public:
    // `owner` is the graph (a model or the control hosting one), another
    // part or null; the part joins the owner's graph at once.
    TKXGraphPart(QObject *owner, TKXGraphPartKind kind);
    ~TKXGraphPart() override;

    TKXGraphPartKind Kind() const { return m_kind; }
    // The graph this part belongs to (through its owner), or null.
    graph::GraphModel *GetGraph() const { return m_graph; }
    // Moves the part (with the parts it owns) to a new owner.
    void SetOwner(QObject *owner);
    // The graph's Changed, when there is a graph.
    void Changed();

    int GetTag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    bool GetVisible() const { return m_visible; }
    virtual void SetVisible(bool value);
    bool GetUseAltYAxis() const { return m_useAltYAxis; }
    void SetUseAltYAxis(bool value);
    QString Hint;

    // Draws the part. With maskOnly only the outline is drawn, solid, in
    // maskColor (the region pass asks plots for their outlines so); for
    // regions maskColor is the colour of the surface to fill.
    virtual void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) = 0;
    // Distance in pixels of a pixel from the part, or -1 when it cannot be hit.
    virtual double DistanceTo(int x, int y) { return -1; }
    // A copy of the part without owner, or null when the kind cannot be copied.
    virtual std::unique_ptr<TKXGraphPart> Clone() const { return nullptr; }
    // Draggable points keep the layer the graph made for them; other kinds
    // have none.
    virtual void SetLayer(BitmapLayer *) {}

    // ---- coordinates (only while the part belongs to a graph) ----
    TKXGraphAxis *GetXAxis() const;
    TKXGraphAxis *GetYAxis() const;
    int XToPixel(double x) const { return GetXAxis()->ValueToPixel(x); }
    TFixed XToFixed(double x) const { return GetXAxis()->ValueToFixed(x); }
    int YToPixel(double y) const { return GetYAxis()->ValueToPixel(y); }
    TFixed YToFixed(double y) const { return GetYAxis()->ValueToFixed(y); }
    double PixelToX(int p) const { return GetXAxis()->PixelToValue(p); }
    double PixelSpanToX(int p) const { return GetXAxis()->PixelSpanToValue(p); }
    double PixelToY(int p) const { return GetYAxis()->PixelToValue(p); }
    double PixelSpanToY(int p) const { return GetYAxis()->PixelSpanToValue(p); }

protected:
    // Copies the base fields into a clone.
    void AssignBase(TKXGraphPart &to) const;

private:
    friend class graph::GraphModel;
    void attach();
    void detach();

    TKXGraphPartKind m_kind;
    graph::GraphModel *m_graph = nullptr;
    int m_tag = 0;
    bool m_visible = true;
    bool m_useAltYAxis = false;
};

// Sets a field and repaints the owner when the value changed.
template <typename T>
void SetAndChange(TKXGraphPart &part, T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    part.Changed();
}

// The colours and size of the symbol a part draws at its points (a label's
// anchor, a scatter plot's data points); the part (Part, which derives from
// this) repaints when one changes.
template <class Part>
class TKXSymbolLook
{
public:
    TColor GetSymbolColor() const { return m_symbolColor; }
    void SetSymbolColor(TColor value) { SetAndChange(part(), m_symbolColor, value); }
    TColor GetSymbolBackground() const { return m_symbolBackground; }
    void SetSymbolBackground(TColor value) { SetAndChange(part(), m_symbolBackground, value); }
    int GetSymbolSize() const { return m_symbolSize; }
    void SetSymbolSize(int value) { SetAndChange(part(), m_symbolSize, value); }

protected:
    TColor m_symbolColor = Colors::clBlack;
    TColor m_symbolBackground = Colors::clWhite;
    int m_symbolSize = 3;

private:
    TKXGraphPart &part() { return static_cast<Part &>(*this); }
};
