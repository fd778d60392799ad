/*
 * Runs the drawing tools of a graph: the active tool, its cursor, the objects it leaves behind,
 * and their selection and dragging. Presses reach a drawing tool through CursorMoved and the
 * selection tool through GraphClicked. When a tool reports completion, FinishObject has it build
 * the object, styles that object and switches to the selection tool. Drawn objects are not stored
 * here but looked up among the control's parts on request. A replaced tool waits in m_retired
 * until a later input call, so a tool that causes the switch from one of its own methods is not
 * destroyed while running.
 */
#include "graphing/GraphManager.h"

#include "graph/GraphCursor.h"
#include "graph/KXCustomGraph.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXGraphBlob.h"
#include "graphing/GraphObjectFactory.h"
#include "graphing/GraphShapes.h"
#include "graphing/GraphTools.h"
#include "problem/AttrParsers.h"
#include "utils/KXErrors.h"
#include "utils/KXStrUtils.h"

#include <cmath>

namespace {


// The outline and vertex marks of the selected object, on a layer of their
// own: a blob that cannot be hit or moved.
class TGraphSelectionLayer : public TKXGraphBlob
{
public:
    TGraphSelectionLayer(QObject *owner, TGraphManager *manager) : TKXGraphBlob(owner), m_manager(manager)
    {
        CanMove = false;
    }
    TKXGraphBlob *HitTest(double, double) override { return nullptr; }
    // Asks the manager for its tool at each paint, so the layer never holds a pointer to a tool
    // that has been replaced.
    void Draw(Bitmap32 &bmp, bool, TColor32) override
    {
        if (auto *tool = dynamic_cast<TSelectionTool *>(m_manager->Tool()))
            tool->DrawSelection(bmp);
    }

private:
    TGraphManager *m_manager;
};

} // namespace

TGraphManager::TGraphManager(TKXCustomGraph *control, TGraphObjectFactory *factory)
    : m_control(control), m_factory(factory)
{
}

TGraphManager::~TGraphManager() = default;

TGraphCursor *TGraphManager::Cursor() const { return m_cursor.data(); }

// ---- tools ----

void TGraphManager::SelectTool(int kind)
{
    IgnoreNextPress = false;
    std::unique_ptr<TAbstractGraphTool> tool = m_factory ? m_factory->CreateTool(kind) : nullptr;
    if (m_tool)
        m_retired.push_back(std::move(m_tool));
    m_tool = std::move(tool);
    // Without a factory, or for a kind the factory makes no tool for, both the tool and its kind
    // end up empty.
    m_toolKind = m_tool ? kind : 0;
    if (m_tool)
        m_tool->SetManager(this);
    // A tool exists only if the factory made it, so m_factory needs no test of its own in this
    // branch.
    if (m_control && m_tool && m_toolKind != tkSelect && !m_cursor) {
        // The drawing cursor is made when the first drawing tool is chosen:
        // graphs that are never drawn on carry none.
        m_cursor = m_factory->CreateCursor(m_control);
        m_cursor->OnMoved = [this](TKXGraphBlob *, double &x, double &y, TKXGraphBlobState state) {
            CursorMoved(x, y, int(state));
        };
        // Looks up m_tool when called, so the one cursor serves later tools without being
        // connected again.
        m_cursor->OnDraw = [this](TKXGraphBlob *, Bitmap32 &bmp, double x, double y) {
            if (m_tool)
                m_tool->DrawPreview(bmp, x, y);
        };
        ApplySnapMode();
    }
    if (m_cursor) {
        const bool drawing = m_tool && m_toolKind != tkSelect;
        m_cursor->SetVisible(drawing);
        if (drawing) {
            m_cursor->SetHideCrossHair(m_toolKind == tkRegion);
            m_cursor->ShowCursor = false;
            m_cursor->SetFocused(true);
        }
    }
    // Has to follow the assignments above, because it decides from the new tool and kind whether
    // the selection is shown.
    updateSelectionLayer();
    if (OnToolChanged)
        OnToolChanged(this);
    SetCursorText(NAN, NAN);
    doChange();
}

// In grid mode this copies the tick spacing into the cursor, so it has to be called again after
// the spacing or the snap fields change. GetSnapX and GetSnapY read the current values instead.
void TGraphManager::ApplySnapMode()
{
    if (!m_cursor || !m_control)
        return;
    switch (SnapMode) {
    case smGrid:
        m_cursor->SnapToTicks = false;
        m_cursor->SetSnapIntervalX(m_control->AxisX()->GetTickSpacing());
        m_cursor->SetSnapIntervalY(m_control->AxisY()->GetTickSpacing());
        break;
    case smNone:
        m_cursor->SetSnapIntervalX(0);
        m_cursor->SetSnapIntervalY(0);
        m_cursor->SnapToTicks = true;
        break;
    case smCustom:
        m_cursor->SnapToTicks = false;
        m_cursor->SetSnapIntervalX(SnapX);
        m_cursor->SetSnapIntervalY(SnapY);
        break;
    default:
        break;
    }
}

double TGraphManager::GetSnapX() const
{
    switch (SnapMode) {
    case smGrid:
        return m_control ? m_control->AxisX()->GetTickSpacing() : 0;
    case smCustom:
        return SnapX;
    default:
        return 0;
    }
}

double TGraphManager::GetSnapY() const
{
    switch (SnapMode) {
    case smGrid:
        return m_control ? m_control->AxisY()->GetTickSpacing() : 0;
    case smCustom:
        return SnapY;
    default:
        return 0;
    }
}

// ---- drawn objects ----

QList<IEditableGraphObject *> TGraphManager::drawnObjects() const
{
    QList<IEditableGraphObject *> list;
    if (!m_control)
        return list;
    for (int i = 0; i < m_control->GetPartCount(); ++i) {
        TKXGraphPart *part = m_control->GetPart(i);
        // A negative tag marks a part as drawn; editable parts with other tags are left out.
        // Indexes follow the order of the control's parts, so they can shift when an object is
        // deleted.
        if (part && part->GetTag() < 0)
            if (auto *object = dynamic_cast<IEditableGraphObject *>(part))
                list.append(object);
    }
    return list;
}

int TGraphManager::GetDrawnObjectCount() const { return int(drawnObjects().size()); }

// An index out of range gives null.
IEditableGraphObject *TGraphManager::GetDrawnObject(int index) const { return drawnObjects().value(index); }

int TGraphManager::IndexOfDrawnObject(const IEditableGraphObject *object) const
{
    return int(drawnObjects().indexOf(const_cast<IEditableGraphObject *>(object)));
}

void TGraphManager::ClearDrawnObjects()
{
    // Dropping the tool first means no current selection refers to an object while it is being
    // deleted.
    SelectTool(tkNone);
    const QList<IEditableGraphObject *> objects = drawnObjects();
    for (IEditableGraphObject *object : objects)
        delete object->GetObject();
    doObjectsChanged();
}

// The nearest selectable object within PickRadius wins, and the earlier one on a tie. A one-point
// object in reach beats longer ones whatever their distance: with a line at 2 and a point at 5,
// the point is found. Setting best to 0 keeps later lines from replacing it, though a later
// one-point object still does.
IEditableGraphObject *TGraphManager::FindObjectAt(double x, double y) const
{
    IEditableGraphObject *found = nullptr;
    int best = 30000;
    for (IEditableGraphObject *object : drawnObjects()) {
        if (!object->CanSelect())
            continue;
        const int d = object->HitDistance(x, y);
        if (d < 0 || d > PickRadius)
            continue;
        if (object->GetPointCount() == 1) {
            found = object;
            best = 0;
        } else if (d < best) {
            found = object;
            best = d;
        }
    }
    return found;
}

IEditableGraphObject *TGraphManager::GetSelectedObject() const
{
    return m_tool ? m_tool->GetSelectedObject() : nullptr;
}

// The selection lives in the tool, so the selection tool must be in place before the object is
// handed to it.
void TGraphManager::SelectDrawnObject(IEditableGraphObject *object)
{
    SelectTool(tkSelect);
    if (m_tool)
        m_tool->SelectObject(object);
    doChange();
}

void TGraphManager::DeleteSelected()
{
    if (m_tool)
        m_tool->DeleteSelected();
}

void TGraphManager::CreateObjectLabel(IEditableGraphObject *object)
{
    // Fills in the first choice only when the object has no label text yet.
    if (object && object->GetLabelText().isEmpty() && !LabelChoices.isEmpty())
        object->SetLabelText(LabelChoices.first());
}

void TGraphManager::FinishObject()
{
    IEditableGraphObject *object = m_tool ? m_tool->CreateObject() : nullptr;
    // If the tool yields no object, it stays active and no change is reported.
    if (!object)
        return;
    object->SetColor(TGraphObjectFactory::GetObjectColor(*object));
    object->SetLineStyle(kLineStyleSolid);
    const std::uint8_t kind = object->GetKind();
    // The size is compared first so that test is asked only about bits the set holds.
    if (kind < ShowPointsKinds.size() && ShowPointsKinds.test(kind))
        object->SetShowPoints(true);
    if (auto *point = dynamic_cast<TGraphPointObject *>(object); point && HidePointValues)
        point->DrawValues = false;
    if (kind < LabelKinds.size() && LabelKinds.test(kind))
        CreateObjectLabel(object);
    // Comes after the styling, since it replaces the tool that built the object and shows the
    // object as selected.
    SelectDrawnObject(object);
    doObjectsChanged();
}

void TGraphManager::SelectionChanged()
{
    updateSelectionLayer();
    doObjectsChanged();
}

void TGraphManager::updateSelectionLayer()
{
    if (!m_control)
        return;
    // The layer is created at the first selection and afterwards only hidden or shown.
    const bool show = m_toolKind == tkSelect && GetSelectedObject();
    if (show && !m_selectionLayer)
        m_selectionLayer = new TGraphSelectionLayer(m_control, this);
    if (m_selectionLayer) {
        m_selectionLayer->SetVisible(show);
        m_selectionLayer->RedrawLayer();
    }
    m_control->update();
}

// ---- what the tools use ----

TColor32 TGraphManager::GetPreviewColor() const
{
    // A drawing tool previews in its own colour. With the selection tool the colour follows the
    // kind of the selected object, and kinds other than points and arrows share the fixed colour
    // at the end.
    if (m_toolKind != tkSelect)
        return TGraphObjectFactory::GetToolColor(m_toolKind);
    IEditableGraphObject *selected = GetSelectedObject();
    const int kind = selected ? selected->GetKind() : -1;
    if (kind == okPoint)
        return TGraphObjectFactory::GetToolColor(tkPoint);
    if (kind == okArrow || kind == okDblArrow)
        return TGraphObjectFactory::GetToolColor(tkArrow);
    return Color32(255, 185, 40);
}

QString TGraphManager::GetPrompt() const
{
    return m_tool ? m_tool->GetPrompt() : TGraphObjectFactory::GetPrompt(100);
}

void TGraphManager::SetCursorText(double x, double y)
{
    // A NaN in either coordinate clears the text, which SelectTool uses on a tool change;
    // listeners are told in both cases.
    if (std::isnan(x) || std::isnan(y))
        m_cursorText.clear();
    else
        m_cursorText = QStringLiteral("(%1,%2)").arg(FormatSignificant(3, x), FormatSignificant(3, y));
    if (OnCursorMoved)
        OnCursorMoved(this);
}

double TGraphManager::EvaluatePoint(const QString &text)
{
    // RaiseInvalidFloat has to leave by an exception, because the value is dereferenced right
    // after it.
    const std::optional<double> value = ParseAttrFloat(text);
    if (!value)
        RaiseInvalidFloat(text);
    return *value;
}

// ---- input ----

void TGraphManager::CursorMoved(double &x, double &y, int state)
{
    m_retired.clear();
    if (state == gbMouseDown) {
        // Swallows exactly one press; choosing a tool also resets the flag.
        if (IgnoreNextPress) {
            IgnoreNextPress = false;
        } else if (m_tool) {
            // A press at the same place as the last click is dropped, so a double click adds one
            // point, not two. The count is tested first because back() needs a non-empty list.
            const bool repeated = m_tool->ClickCount() > 0 && SameGraphValue(m_tool->Clicks.back().X, x) &&
                                  SameGraphValue(m_tool->Clicks.back().Y, y);
            if (!repeated) {
                bool complete = false;
                m_tool->AddClickPoint(complete, x, y);
                // This can replace m_tool, so the old tool must not be used after it.
                if (complete)
                    FinishObject();
                doChange();
            }
        }
    }
    if (m_cursor && m_cursor->GetVisible())
        SetCursorText(x, y);
}

void TGraphManager::GraphClicked(double x, double y)
{
    m_retired.clear();
    // The press point is kept in graph values for measuring the drag, and in pixels for telling
    // whether the mouse has moved.
    m_clickX = x;
    m_clickY = y;
    if (m_control)
        m_lastPixel = QPoint(m_control->AxisX()->ValueToPixel(x), m_control->AxisY()->ValueToPixel(y));
    if (m_toolKind == tkSelect && m_tool) {
        bool complete = false;
        m_tool->AddClickPoint(complete, x, y);
        doChange();
    }
    // Read after the tool has handled the click, so an object selected by this press can be
    // dragged at once.
    IEditableGraphObject *grabbed = GetSelectedObject();
    m_grabbed = grabbed ? grabbed->GetObject() : nullptr;
}

void TGraphManager::GraphMouseMoved(Qt::KeyboardModifiers, double x, double y)
{
    if (!m_tool || !m_control || !m_grabbed)
        return;
    IEditableGraphObject *selected = GetSelectedObject();
    // The drag goes on only while the grabbed object is still the selected one and is editable.
    if (!selected || selected->GetObject() != m_grabbed.data() || !selected->GetEditable())
        return;
    const QPoint p(m_control->AxisX()->ValueToPixel(x), m_control->AxisY()->ValueToPixel(y));
    // Movement within one pixel is ignored, so a plain click does not set m_dragging and is not
    // reported as a move.
    if (p == m_lastPixel)
        return;
    m_dragging = true;
    m_lastPixel = p;
    // The offset is counted from the press, not from the previous move: pressing at x = 2 and
    // moving to 3 and then 5 passes 1 and then 3.
    m_tool->MoveBy(x - m_clickX, y - m_clickY);
}

void TGraphManager::GraphMouseUp()
{
    // Letting go of the object makes later mouse moves do nothing until the next press.
    m_grabbed = nullptr;
    if (m_tool && m_dragging) {
        m_tool->EndMove();
        if (OnObjectMoved)
            OnObjectMoved(this);
    }
    m_dragging = false;
}

void TGraphManager::ToolKeyDown(int &key)
{
    m_retired.clear();
    if (m_tool)
        m_tool->KeyDown(key);
}

void TGraphManager::doChange()
{
    if (OnChange)
        OnChange(this);
}

void TGraphManager::doObjectsChanged()
{
    if (OnObjectsChanged)
        OnObjectsChanged(this);
}
