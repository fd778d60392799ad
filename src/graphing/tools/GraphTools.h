// The drawing tools: each turns the student's clicks on a graph into one
// drawn object. The graph manager holds one tool at a time; it hands the
// tool every press of the drawing cursor, asks it for a rubber-band preview
// whenever the cursor is drawn, and for the finished object once the tool
// says enough points were clicked. A tool also gives the prompt the host
// shows in its status line.
//
// The selection tool (GraphSelectionTool.h) edits instead of drawing; each
// shape's own tool lives in its folder under graphing/shapes/.
#pragma once

#include "graph/Bitmap32.h"
#include "graphing/tools/EditGeometry.h"
#include "graphing/tools/GraphObjects.h"

#include <QPointer>
#include <QString>
#include <functional>

class TGraphManager;

// The width in pixels of the previews' lines.
inline constexpr float kPreviewLineWidth = 1.2f;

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
    // The object kind the tool draws; the factory sets it from the tool's
    // shape row.
    int ObjectKind = -1;

protected:
    // Draws `draw` on a copy of the layer and copies only the plot
    // rectangle back, so the preview never leaves the plot; then square
    // handles at the clicks, directly on the layer.
    void ClippedPreview(Bitmap32 &bmp, const std::function<void(Bitmap32 &)> &draw);
    void DrawClickHandles(Bitmap32 &bmp);
    TArrayOfFixedPoint ToFixed(const TKXGraphPtArray &points) const;
    // The preview's line: the manager's preview colour, 1.2 pixels, solid.
    void PreviewLine(Bitmap32 &bmp, const TKXGraphPtArray &points) const;
    TColor32 PreviewColor() const;
};

// Tools that finish after a fixed number of clicks (any number, three at
// least, with 0) with one object of the tool's kind; the prompts are the
// shape row's.
class TFixedClicksTool : public TAbstractGraphTool
{
public:
    explicit TFixedClicksTool(int clicks) : m_clicks(clicks) {}
    void AddClickPoint(bool &complete, double x, double y) override;
    IEditableGraphObject *CreateObject() override;
    QString GetPrompt() const override;

protected:
    // The rubber band from the first click to the cursor while one click
    // is down, with arrow heads at either end.
    void DrawLinePreview(Bitmap32 &bmp, double x, double y, bool startArrow = false, bool endArrow = false);

    int m_clicks;
};
