// Turns a graph model into a drawing surface. It holds the current tool,
// the drawing cursor, the snap and label settings; it takes the presses of
// the cursor and the clicks, drags and keys of the control, turns the
// clicks a tool collects into a finished drawn object, selects it, and
// tells its hosts what changed.
//
// The drawn objects, for the manager, are the parts of its graph that are
// IEditableGraphObject and carry a negative tag (the student's); given
// objects (tag 0) and frozen ones (1) are shown but never listed, found,
// selected or cleared.
#pragma once

#include "graph/Color32.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphObjects.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <bitset>
#include <functional>
#include <memory>
#include <vector>

class IGraphDrawingView;
namespace graph {
class GraphModel;
}
class TKXGraphBlob;
class TGraphCursor;
class TGraphObjectFactory;
class TAbstractGraphTool;

class TGraphManager : public QObject
{
    Q_OBJECT
public:
    // Snap modes: 0 the axis grid, 1 none, 2 the custom intervals.
    enum { smGrid = 0, smNone = 1, smCustom = 2 };
    using TKindSet = std::bitset<DrawnShapes::kMaxKinds>;

    // Draws on the model; the view (which may be null) shows it and holds
    // in-place editors and menus. The model must outlive the manager.
    TGraphManager(graph::GraphModel *model, TGraphObjectFactory *factory, IGraphDrawingView *view = nullptr);
    ~TGraphManager() override;

    graph::GraphModel *Model() const { return m_model; }
    IGraphDrawingView *View() const { return m_view; }
    TGraphObjectFactory *Factory() const { return m_factory; }
    TGraphCursor *Cursor() const;
    TAbstractGraphTool *Tool() const { return m_tool.get(); }

    // The kind of the current tool, 0 for none.
    int ToolKind() const { return m_toolKind; }
    // Makes a new tool of the kind current (none for a kind the factory
    // cannot make); the old tool is freed once its own handling is over.
    void SelectTool(int kind);

    int SnapMode = smGrid;
    double SnapX = 0;
    double SnapY = 0;
    // Applies the snap settings to the drawing cursor.
    void ApplySnapMode();
    // The snap interval of new handles: the tick spacing on the grid, the
    // custom interval, or 0.
    double GetSnapX() const;
    double GetSnapY() const;

    int PickRadius = 5;
    bool HostHandlesEnter = false;
    bool HidePointValues = false;
    bool FormulaLabels = false;
    // Kinds that get a label, and kinds whose points are marked, when made.
    TKindSet LabelKinds;
    TKindSet ShowPointsKinds;
    QStringList LabelChoices;
    void SetLabelChoices(const QStringList &list) { LabelChoices = list; }
    // The next press of the cursor is only reported, not used.
    bool IgnoreNextPress = false;

    // ---- drawn objects ----
    // Frees every student-drawn object.
    void ClearDrawnObjects();
    // Every student-drawn object, in the graph's order, gathered in one walk
    // over the graph's parts. The count and the object by index each walk
    // the parts too: a caller that visits every object takes this list once.
    QList<IEditableGraphObject *> DrawnObjects() const;
    // How often the drawn objects were gathered from the parts (each time
    // costs a walk over all of them).
    int DrawnObjectWalks() const { return m_drawnWalks; }
    // Whether any student-drawn object is on the graph (stops at the first).
    bool HasDrawnObjects() const;
    int GetDrawnObjectCount() const;
    IEditableGraphObject *GetDrawnObject(int index) const;
    int IndexOfDrawnObject(const IEditableGraphObject *object) const;
    // The student-drawn object under a graph position within PickRadius:
    // an object of one point wins over others, then the nearest, the first
    // of equals.
    IEditableGraphObject *FindObjectAt(double x, double y) const;
    IEditableGraphObject *GetSelectedObject() const;
    // The selection tool with the object selected.
    void SelectDrawnObject(IEditableGraphObject *object);
    void DeleteSelected();
    // Gives the object its label (empty until the student picks a text).
    void CreateObjectLabel(IEditableGraphObject *object);

    // ---- in-place text editing ----
    // Selects the object when it can be selected and starts editing its
    // text in place (a text object, or a label being typed).
    void BeginTextEdit(IEditableGraphObject *object);
    // Ends the editing, keeping the typed text; nothing without one.
    void EndTextEdit();
    bool TextEditing() const { return m_editing != nullptr; }
    // A label's text was chosen or typed.
    void LabelChanged();

    // ---- what the tools use ----
    TColor32 GetPreviewColor() const;
    QString GetPrompt() const;
    QString GetCursorText() const { return m_cursorText; }
    void SetCursorText(double x, double y);
    // A point text read as a number (the points that tools make).
    static double EvaluatePoint(const QString &text);
    // Makes the current tool's object, sets it up and selects it.
    void FinishObject();
    void DoChange();
    void DoObjectsChanged();
    void DoObjectMoved();

    // ---- input of the control and the cursor ----
    void CursorMoved(double &x, double &y, int state);
    void GraphClicked(double x, double y);
    void GraphMouseMoved(Qt::KeyboardModifiers shift, double x, double y);
    void GraphMouseUp();
    void ToolKeyDown(int &key);

    std::function<void(TGraphManager *)> OnToolChanged;
    std::function<void(TGraphManager *)> OnChange;
    std::function<void(TGraphManager *)> OnCursorMoved;
    std::function<void(TGraphManager *)> OnObjectsChanged;
    std::function<void(TGraphManager *)> OnObjectMoved;

private:
    graph::GraphModel *m_model;
    IGraphDrawingView *m_view;
    mutable int m_drawnWalks = 0;
    TGraphObjectFactory *m_factory;
    std::unique_ptr<TAbstractGraphTool> m_tool;
    // Tools replaced while their own handling ran; freed at the next input.
    std::vector<std::unique_ptr<TAbstractGraphTool>> m_retired;
    int m_toolKind = 0;
    QPointer<TGraphCursor> m_cursor;
    QPointer<TKXGraphPart> m_editing;
    QString m_cursorText;
    double m_clickX = 0, m_clickY = 0;
    QPoint m_lastPixel;
    bool m_dragging = false;
    QPointer<TKXGraphPart> m_grabbed;
};
