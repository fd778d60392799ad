/*
 * Runs drawing on one graph model: it holds the current tool and the drawing cursor, turns
 * presses, drags and keys into tool calls, and reports through callbacks. With a drawing tool,
 * presses arrive through the cursor in CursorMoved, and a completed shape goes through
 * FinishObject, which returns to the select tool. With the select tool, GraphClicked,
 * GraphMouseMoved and GraphMouseUp form one drag. Drawn objects are not stored here but found
 * among the model's parts. Replaced tools stay in m_retired until a later input call frees them.
 */
#include "graphing/tools/GraphManager.h"

#include "graph/GraphCursor.h"
#include "graph/GraphModel.h"
#include "graph/KXGraphAxis.h"
#include "graphing/tools/GraphLabels.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphTools.h"
#include "problem/AttrParsers.h"
#include "utils/KXErrors.h"
#include "utils/KXStrUtils.h"

#include <cmath>

TGraphManager::TGraphManager(graph::GraphModel *model, TGraphObjectFactory *factory, IGraphDrawingView *view)
    : m_model(model), m_view(view), m_factory(factory)
{
}

TGraphManager::~TGraphManager() = default;

TGraphCursor *TGraphManager::Cursor() const { return m_cursor.data(); }

// ---- tools ----

void TGraphManager::SelectTool(int kind)
{
    IgnoreNextPress = false;
    EndTextEdit();
    std::unique_ptr<TAbstractGraphTool> tool = m_factory ? m_factory->CreateTool(kind) : nullptr;
    if (m_tool) {
        m_tool->Retire();
        // FinishObject gets here while a press is still being handled, so the old tool is parked
        // rather than destroyed. CursorMoved, GraphClicked and ToolKeyDown empty the list when
        // they start.
        m_retired.push_back(std::move(m_tool));
    }
    m_tool = std::move(tool);
    // A kind for which the factory makes no tool counts as no tool, so the kind and the pointer
    // agree.
    m_toolKind = m_tool ? kind : 0;
    if (m_tool)
        m_tool->SetManager(this);
    if (m_model && m_tool && m_toolKind != tkSelect && !m_cursor) {
        // The drawing cursor is made when the first drawing tool is chosen:
        // graphs that are never drawn on carry none.
        m_cursor = m_factory->CreateCursor(m_model);
        m_cursor->OnMoved = [this](TKXGraphBlob *, double &x, double &y, TKXGraphBlobState state) {
            CursorMoved(x, y, int(state));
        };
        m_cursor->OnDraw = [this](TKXGraphBlob *, Bitmap32 &bmp, double x, double y) {
            if (m_tool)
                m_tool->DrawPreview(bmp, x, y);
        };
        // Earlier calls to ApplySnapMode had no cursor to act on, so the current mode is applied
        // now.
        ApplySnapMode();
    }
    if (m_cursor) {
        const bool drawing = m_tool && m_toolKind != tkSelect;
        m_cursor->SetVisible(drawing);
        if (drawing) {
            const TDrawnShapeKind *shape = DrawnShapes::OfTool(m_toolKind);
            m_cursor->SetHideCrossHair(shape && shape->hideCrossHair);
            m_cursor->ShowCursor = false;
            m_cursor->SetFocused(true);
        }
    }
    if (m_model)
        m_model->LayersChanged();
    if (OnToolChanged)
        OnToolChanged(this);
    // Not-a-number coordinates clear the position text left by the previous tool, and listeners
    // are told.
    SetCursorText(NAN, NAN);
    DoChange();
}

void TGraphManager::ApplySnapMode()
{
    if (!m_cursor || !m_model)
        return;
    switch (SnapMode) {
    case smGrid:
        m_cursor->SnapToTicks = false;
        // The tick spacing is copied at this moment. If it changes later, the cursor keeps the old
        // interval until this method runs again.
        m_cursor->SetSnapIntervalX(m_model->AxisX()->GetTickSpacing());
        m_cursor->SetSnapIntervalY(m_model->AxisY()->GetTickSpacing());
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
    // Worked out from the mode and the axis rather than read back from the cursor, so it also
    // answers before a cursor exists.
    switch (SnapMode) {
    case smGrid:
        return m_model ? m_model->AxisX()->GetTickSpacing() : 0;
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
        return m_model ? m_model->AxisY()->GetTickSpacing() : 0;
    case smCustom:
        return SnapY;
    default:
        return 0;
    }
}

// ---- drawn objects ----

namespace {

// The part as a student-drawn object (tagged below zero), or null.
IEditableGraphObject *drawnObjectOf(TKXGraphPart *part)
{
    return part && part->GetTag() < 0 ? dynamic_cast<IEditableGraphObject *>(part) : nullptr;
}

} // namespace

QList<IEditableGraphObject *> TGraphManager::DrawnObjects() const
{
    QList<IEditableGraphObject *> list;
    if (!m_model)
        return list;
    // Counts the full walks over the parts. The list is built anew on each call, in part order, so
    // an index holds only until the parts change.
    ++m_drawnWalks;
    for (int i = 0; i < m_model->GetPartCount(); ++i)
        if (IEditableGraphObject *object = drawnObjectOf(m_model->GetPart(i)))
            list.append(object);
    return list;
}

bool TGraphManager::HasDrawnObjects() const
{
    // Stops at the first match and builds no list, which makes it cheaper than asking for the
    // count.
    for (int i = 0; m_model && i < m_model->GetPartCount(); ++i)
        if (drawnObjectOf(m_model->GetPart(i)))
            return true;
    return false;
}

int TGraphManager::GetDrawnObjectCount() const { return int(DrawnObjects().size()); }

// An index out of range gives null.
IEditableGraphObject *TGraphManager::GetDrawnObject(int index) const { return DrawnObjects().value(index); }

int TGraphManager::IndexOfDrawnObject(const IEditableGraphObject *object) const
{
    return int(DrawnObjects().indexOf(const_cast<IEditableGraphObject *>(object)));
}

void TGraphManager::ClearDrawnObjects()
{
    EndTextEdit();
    // The tool goes before the objects, so no selection is left pointing at a deleted one.
    SelectTool(tkNone);
    // A label goes with its object: every part is held by a guarded pointer.
    QList<QPointer<TKXGraphPart>> parts;
    for (IEditableGraphObject *object : DrawnObjects())
        parts << object->GetObject();
    // Deleting one object may already have deleted its label further down the list. That entry is
    // then null, and deleting null does nothing.
    for (const QPointer<TKXGraphPart> &part : parts)
        delete part.data();
    DoObjectsChanged();
}

IEditableGraphObject *TGraphManager::FindObjectAt(double x, double y) const
{
    IEditableGraphObject *found = nullptr;
    int best = 30000;
    for (IEditableGraphObject *object : DrawnObjects()) {
        const int d = object->HitDistance(x, y);
        if (d < 0 || d > PickRadius)
            continue;
        // An object with one point, such as a text, wins over lines and curves within the radius
        // even when they are nearer. Setting best to 0 shuts out later ones: a line at 2, a text
        // at 3 and a line at 0 give the text. Among several such objects the last wins; among the
        // others the nearest does, the first on a tie.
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

void TGraphManager::SelectDrawnObject(IEditableGraphObject *object)
{
    SelectTool(tkSelect);
    if (m_tool)
        m_tool->SelectObject(object);
    DoChange();
}

void TGraphManager::DeleteSelected()
{
    EndTextEdit();
    if (m_tool)
        m_tool->DeleteSelected();
}

void TGraphManager::CreateObjectLabel(IEditableGraphObject *object)
{
    if (object)
        object->CreateLabel(this);
}

void TGraphManager::BeginTextEdit(IEditableGraphObject *object)
{
    if (!object)
        return;
    EndTextEdit();
    QPointer<TKXGraphPart> part = object->GetObject();
    // Selecting switches the tool, which ends any editing, so it has to come before the new
    // editing starts. Labels cannot be selected and skip this step. The callbacks on the way may
    // delete the object, hence the check of the guarded pointer that follows.
    if (object->CanSelect() && GetSelectedObject() != object)
        SelectDrawnObject(object);
    if (!part)
        return;
    auto *label = dynamic_cast<TGraphObjectLabel *>(object);
    // A label answers false to BeginTextEdit and is typed into through BeginTyping instead.
    if (label ? label->BeginTyping(this) : object->BeginTextEdit(this))
        m_editing = part;
}

void TGraphManager::EndTextEdit()
{
    QPointer<TKXGraphPart> part = m_editing;
    // Cleared before the object is called, so a nested call caused by the editor losing focus
    // finds nothing to end.
    m_editing = nullptr;
    auto *object = dynamic_cast<IEditableGraphObject *>(part.data());
    if (!object)
        return;
    try {
        object->EndTextEdit();
    } catch (const std::exception &) {
        // The editing is over even when the text could not be kept.
    }
    if (dynamic_cast<TGraphObjectLabel *>(object))
        LabelChanged();
    else
        DoObjectsChanged();
}

void TGraphManager::LabelChanged()
{
    DoChange();
    DoObjectsChanged();
}

void TGraphManager::FinishObject()
{
    IEditableGraphObject *object = m_tool ? m_tool->CreateObject() : nullptr;
    if (!object)
        return;
    object->SetColor(TGraphObjectFactory::GetObjectColor(*object));
    object->SetLineStyle(kLineStyleSolid);
    const std::uint8_t kind = object->GetKind();
    // The kind is compared with the size of the set first; a kind beyond it simply counts as not
    // chosen.
    if (kind < ShowPointsKinds.size() && ShowPointsKinds.test(kind))
        object->SetShowPoints(true);
    if (HidePointValues)
        object->HidePointValues();
    if (kind < LabelKinds.size() && LabelKinds.test(kind))
        CreateObjectLabel(object);
    // Switches to the select tool, so each finished object ends its drawing tool and is left
    // selected.
    SelectDrawnObject(object);
    DoObjectsChanged();
    // A new text is typed at once.
    if (kind == okText)
        BeginTextEdit(object);
}

// ---- what the tools use ----

TColor32 TGraphManager::GetPreviewColor() const
{
    if (m_toolKind != tkSelect)
        return TGraphObjectFactory::GetToolColor(m_toolKind);
    IEditableGraphObject *selected = GetSelectedObject();
    return TGraphObjectFactory::GetSelectedColor(selected ? selected->GetKind() : -1);
}

QString TGraphManager::GetPrompt() const
{
    return m_tool ? m_tool->GetPrompt() : TGraphObjectFactory::NoToolPrompt();
}

void TGraphManager::SetCursorText(double x, double y)
{
    if (std::isnan(x) || std::isnan(y))
        m_cursorText.clear();
    else
        m_cursorText = QStringLiteral("(%1,%2)").arg(FormatSignificant(3, x), FormatSignificant(3, y));
    if (OnCursorMoved)
        OnCursorMoved(this);
}

double TGraphManager::EvaluatePoint(const QString &text)
{
    const std::optional<double> value = ParseAttrFloat(text);
    // The return below counts on RaiseInvalidFloat throwing, since the value is empty in that
    // case.
    if (!value)
        RaiseInvalidFloat(text);
    return *value;
}

// ---- input ----

void TGraphManager::CursorMoved(double &x, double &y, int state)
{
    m_retired.clear();
    if (state == gbMouseDown) {
        if (IgnoreNextPress) {
            IgnoreNextPress = false;
        } else if (m_tool) {
            // A second press on the last point, as in a double click, adds nothing. Only the last
            // point is compared: (2,3), (4,5), (2,3) gives three clicks, while (2,3), (2,3) gives
            // one.
            const bool repeated = m_tool->ClickCount() > 0 && SameGraphValue(m_tool->Clicks.back().X, x) &&
                                  SameGraphValue(m_tool->Clicks.back().Y, y);
            if (!repeated) {
                bool complete = false;
                m_tool->AddClickPoint(complete, x, y);
                if (complete)
                    FinishObject();
                DoChange();
            }
        }
    }
    // Finishing an object hides the cursor and clears the position text; the test keeps this press
    // from writing it again.
    if (m_cursor && m_cursor->GetVisible())
        SetCursorText(x, y);
}

void TGraphManager::GraphClicked(double x, double y)
{
    m_retired.clear();
    m_clickX = x;
    m_clickY = y;
    if (m_model)
        m_lastPixel = QPoint(m_model->AxisX()->ValueToPixel(x), m_model->AxisY()->ValueToPixel(y));
    EndTextEdit();
    // Drawing tools get their presses through the cursor, so only the select tool is given the
    // point here. Otherwise one press could count twice.
    if (m_toolKind == tkSelect && m_tool) {
        bool complete = false;
        m_tool->AddClickPoint(complete, x, y);
        DoChange();
    }
    // Read after the click has been handled, so a drag moves what this press selected and not the
    // previous selection.
    IEditableGraphObject *grabbed = GetSelectedObject();
    m_grabbed = grabbed ? grabbed->GetObject() : nullptr;
}

void TGraphManager::GraphMouseMoved(Qt::KeyboardModifiers, double x, double y)
{
    if (!m_tool || !m_model || !m_grabbed || TextEditing())
        return;
    IEditableGraphObject *selected = GetSelectedObject();
    if (!selected || selected->GetObject() != m_grabbed.data() || !selected->GetEditable())
        return;
    const QPoint p(m_model->AxisX()->ValueToPixel(x), m_model->AxisY()->ValueToPixel(y));
    // Movement within one pixel is not a drag, so a plain click leaves m_dragging false and
    // reports no move on release.
    if (p == m_lastPixel)
        return;
    m_dragging = true;
    m_lastPixel = p;
    // The offset runs from the press and not from the previous move: after a press at x = 2, moves
    // to 3 and 5 pass 1 and then 3.
    m_tool->MoveBy(x - m_clickX, y - m_clickY);
}

void TGraphManager::GraphMouseUp()
{
    m_grabbed = nullptr;
    if (m_tool && m_dragging) {
        // Reached only after a real drag, so OnObjectMoved fires once per drag and not for each
        // step.
        m_tool->EndMove();
        DoObjectMoved();
    }
    m_dragging = false;
}

// The key is passed by reference, so the tool can change it for the caller.
void TGraphManager::ToolKeyDown(int &key)
{
    m_retired.clear();
    if (m_tool)
        m_tool->KeyDown(key);
}

void TGraphManager::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TGraphManager::DoObjectsChanged()
{
    if (OnObjectsChanged)
        OnObjectsChanged(this);
}

void TGraphManager::DoObjectMoved()
{
    if (OnObjectMoved)
        OnObjectMoved(this);
}
