// The drawing tools: each turns the student's clicks on a graph into one
// drawn object. The graph manager holds one tool at a time; it hands the
// tool every press of the drawing cursor, asks it for a rubber-band preview
// whenever the cursor is drawn, and for the finished object once the tool
// says enough points were clicked. A tool also gives the prompt the host
// shows in its status line.
//
// The selection tool (GraphSelectionTool.h) edits instead of drawing.
#pragma once

#include "graph/Bitmap32.h"
#include "graphing/tools/EditGeometry.h"
#include "graphing/tools/GraphObjects.h"

#include <QPointer>
#include <QString>

class TGraphManager;

class TAbstractGraphTool
{
public:
    using TKXGraphPt = EditGeometry::TKXGraphPt;
    using TKXGraphPtArray = EditGeometry::TKXGraphPtArray;

    virtual ~TAbstractGraphTool() = default;

    virtual void SetManager(TGraphManager *manager) { Manager = manager; }
    // Adds a click; `complete` says the object can be made now.
    virtual void AddClickPoint(bool &complete, double x, double y) { complete = false; }
    // The preview for the cursor at (x, y), drawn on the cursor's layer.
    virtual void DrawPreview(Bitmap32 &bmp, double x, double y) {}
    // The finished object, or null while clicks are missing.
    virtual IEditableGraphObject *CreateObject() { return nullptr; }
    virtual void SelectObject(IEditableGraphObject *object) {}
    virtual QString GetPrompt() const { return {}; }
    virtual void MoveBy(double offsetX, double offsetY) {}
    virtual void EndMove() {}
    virtual IEditableGraphObject *GetSelectedObject() const { return nullptr; }
    virtual void DeleteSelected() {}
    // May set key to 0 when it used the key.
    virtual void KeyDown(int &key) {}
    // The manager replaced the tool: what it shows on the graph goes now,
    // though the tool itself is freed only after the input it may still be
    // handling.
    virtual void Retire() {}

    void AddClick(const TKXGraphPt &p) { Clicks.push_back(p); }
    int ClickCount() const { return int(Clicks.size()); }
    TKXGraphPt GetClick(int index) const { return Clicks.at(size_t(index)); }

    TGraphManager *Manager = nullptr;
    TKXGraphPtArray Clicks;

protected:
    // Draws `draw` on a copy of the layer and copies only the plot
    // rectangle back, so the preview never leaves the plot; then square
    // handles at the clicks, directly on the layer.
    template <class F> void ClippedPreview(Bitmap32 &bmp, F &&draw);
    void DrawClickHandles(Bitmap32 &bmp);
    TArrayOfFixedPoint ToFixed(const TKXGraphPtArray &points) const;
    // The preview's line: the manager's preview colour, 1.2 pixels, solid.
    void PreviewLine(Bitmap32 &bmp, const TKXGraphPtArray &points) const;
    TColor32 PreviewColor() const;
};

// Tools that finish after a fixed number of clicks with one object kind.
class TFixedClicksTool : public TAbstractGraphTool
{
public:
    TFixedClicksTool(int clicks, std::uint8_t objectKind, std::vector<int> prompts)
        : m_clicks(clicks), m_objectKind(objectKind), m_prompts(std::move(prompts))
    {
    }
    void AddClickPoint(bool &complete, double x, double y) override;
    IEditableGraphObject *CreateObject() override;
    QString GetPrompt() const override;

protected:
    int m_clicks;
    std::uint8_t m_objectKind;
    std::vector<int> m_prompts;
};

// Lines, arrows and double arrows; also the shape of the first clicks of
// the triangle and curve tools.
class TLineGraphTool : public TFixedClicksTool
{
public:
    TLineGraphTool(bool startArrow = false, bool endArrow = false);
    bool StartArrow, EndArrow;
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;

protected:
    TLineGraphTool(int clicks, std::uint8_t kind, std::vector<int> prompts)
        : TFixedClicksTool(clicks, kind, std::move(prompts)), StartArrow(false), EndArrow(false)
    {
    }
    void DrawLinePreview(Bitmap32 &bmp, double x, double y);
};

class TCircleGraphTool : public TLineGraphTool
{
public:
    TCircleGraphTool() : TLineGraphTool(2, okCircle, {105, 106}) {}
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
};

class TParabolaGraphTool : public TFixedClicksTool
{
public:
    explicit TParabolaGraphTool(EditGeometry::TParabolaType type);
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
    EditGeometry::TParabolaType ParabolaType;
};

class TPointGraphTool : public TFixedClicksTool
{
public:
    TPointGraphTool() : TFixedClicksTool(1, okPoint, {107}) {}
};

class TTriangleGraphTool : public TLineGraphTool
{
public:
    TTriangleGraphTool() : TLineGraphTool(3, okTriangle, {109, 110, 111}) {}
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
};

class TRectangleGraphTool : public TLineGraphTool
{
public:
    TRectangleGraphTool() : TLineGraphTool(2, okRectangle, {112, 113}) {}
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
};

class TCurve3GraphTool : public TLineGraphTool
{
public:
    TCurve3GraphTool() : TLineGraphTool(3, okCurve3, {114, 115, 116}) {}
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
};

class TCurve4GraphTool : public TLineGraphTool
{
public:
    TCurve4GraphTool() : TLineGraphTool(4, okCurve4, {117, 118, 119, 120}) {}
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
};

class TRegionGraphTool : public TFixedClicksTool
{
public:
    TRegionGraphTool() : TFixedClicksTool(1, okRegion, {122}) {}
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
};

// Three clicks or more; a click within 7 pixels of the first, or Esc,
// closes the polygon.
class TPolygonGraphTool : public TLineGraphTool
{
public:
    TPolygonGraphTool() : TLineGraphTool(0, okPolygon, {123, 124, 125, 126}) {}
    static constexpr int CloseDistance = 8; // pixels; closer closes
    void AddClickPoint(bool &complete, double x, double y) override;
    IEditableGraphObject *CreateObject() override;
    QString GetPrompt() const override;
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
    void KeyDown(int &key) override;
};
