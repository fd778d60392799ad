/*
 * Lets one drawn object be picked, moved and deleted through a group of handles laid over the
 * graph. SelectObject builds the group; drags and key steps move the handles, whose callbacks lead
 * to handleMoved and labelMoved, and the object's points are written there or in EndMove. Until
 * then the outline is drawn from the handles, so handles and stored points may differ during a
 * drag. The selected part and the group are held as QPointers, so each reads as null once its
 * target is destroyed.
 */
#include "graphing/tools/GraphSelectionTool.h"

#include "graph/GraphHandle.h"
#include "graph/KXBlobGroup.h"
#include "graph/GraphModel.h"
#include "graph/KXGraphAxis.h"
#include "graphing/tools/GraphLabels.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "utils/KXMath.h"

#include <algorithm>
#include <cmath>

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

namespace {

// KeyMove takes a true result to mean that the step failed. Both coordinates must match, since an
// arrow step changes one of them and leaves the other as it was.
bool sameLocation(const TKXGraphBlob *blob, const TKXGraphPt &p)
{
    return SameValueRel(blob->GetLocationX(), p.X) && SameValueRel(blob->GetLocationY(), p.Y);
}

TKXGraphPt locationOf(const TKXGraphBlob *blob) { return {blob->GetLocationX(), blob->GetLocationY()}; }

} // namespace

TSelectionTool::~TSelectionTool()
{
    m_selected = nullptr;
    // The callbacks of the group capture this tool, so they have to be cut before it goes.
    freeHandles();
}

void TSelectionTool::Retire()
{
    m_selected = nullptr;
    freeHandles();
}

TKXBlobGroup *TSelectionTool::Handles() const { return m_handles.data(); }

TKXGraphBlob *TSelectionTool::Handle(int tag) const
{
    if (!m_handles)
        return nullptr;
    for (TKXGraphBlob *blob : m_handles->Blobs())
        if (blob->GetTag() == tag)
            return blob;
    return nullptr;
}

QList<TKXGraphBlob *> TSelectionTool::pointHandles() const
{
    // The label's handle, tagged -1, is left out. MoveBy, EndMove and KeyMove use a position in
    // this list as a point index, so Blobs() has to return the handles in the order SelectObject
    // created them.
    QList<TKXGraphBlob *> list;
    if (m_handles)
        for (TKXGraphBlob *blob : m_handles->Blobs())
            if (blob->GetTag() >= 0)
                list << blob;
    return list;
}

void TSelectionTool::freeHandles()
{
    // The member is cleared before the group is touched, so anything that runs during the teardown
    // finds no handles.
    QPointer<TKXBlobGroup> group = m_handles;
    m_handles = nullptr;
    if (!group)
        return;
    // A handle may be the one whose event is being handled: the group is
    // hidden and cut loose from this tool now, and freed afterwards.
    group->OnDraw = nullptr;
    for (TKXGraphBlob *blob : group->Blobs()) {
        blob->OnMoved = nullptr;
        blob->OnFocusGained = nullptr;
        blob->OnFocusLost = nullptr;
    }
    group->SetVisible(false);
    group->deleteLater();
}

void TSelectionTool::repaint()
{
    if (Manager && Manager->Model())
        Manager->Model()->LayersChanged();
}

// ---- selecting ----

void TSelectionTool::AddClickPoint(bool &complete, double x, double y)
{
    complete = false;
    if (!Manager)
        return;
    IEditableGraphObject *object = Manager->FindObjectAt(x, y);
    // If HandleClick destroys the object, the QPointer turns null. That tells a vanished object
    // from a click on empty space, where object itself is null.
    QPointer<TKXGraphPart> part = object ? object->GetObject() : nullptr;
    if (object)
        object->HandleClick(Manager, x, y);
    if (object && !part)
        return;
    if (object && part == m_selected)
        Manager->BeginTextEdit(object);
    else
        SelectObject(object);
}

IEditableGraphObject *TSelectionTool::GetSelectedObject() const
{
    return dynamic_cast<IEditableGraphObject *>(m_selected.data());
}

// Null clears the selection, a new object gets fresh handles, and the object already selected
// keeps the handles it has. To have them rebuilt for the same object, a caller must clear
// m_selected first, as KeyDown does.
void TSelectionTool::SelectObject(IEditableGraphObject *object)
{
    if (!object) {
        m_selected = nullptr;
        KeyMoving = false;
        freeHandles();
        if (Manager)
            Manager->SetCursorText(NAN, NAN);
    } else if (object->GetObject() != m_selected.data()) {
        graph::GraphModel *model = Manager ? Manager->Model() : nullptr;
        TGraphObjectFactory *factory = Manager ? Manager->Factory() : nullptr;
        if (object->CanSelect() && model && factory) {
            m_selected = object->GetObject();
            KeyMoving = false;
            freeHandles();
            auto *group = new TKXBlobGroup(model);
            m_handles = group;
            group->OnDraw = [this](TKXBlobGroup *, Bitmap32 &bmp) { drawOutline(bmp); };
            const TKXGraphPtArray points = object->GetPointValues();
            TKXGraphBlob *single = nullptr;
            for (int i = 0; i < int(points.size()); ++i) {
                TGraphHandle *h = factory->CreateHandle(group, object->GetKind());
                h->OnFocusGained = [this](TKXGraphBlob *sender) { handleFocusChanged(sender); };
                h->OnFocusLost = h->OnFocusGained;
                h->SetLocationX(points[size_t(i)].X);
                h->SetLocationY(points[size_t(i)].Y);
                // Attached after the location is set, so placing the handle cannot run
                // handleMoved.
                h->OnMoved = [this](TKXGraphBlob *sender, double &x, double &y, TKXGraphBlobState state) {
                    handleMoved(sender, x, y, state);
                };
                h->SetVisible(true);
                h->SetTag(i);
                // Set after the location: a point off the grid shows its
                // handle on the nearest grid place.
                h->SetSnapIntervalX(Manager->GetSnapX());
                h->SetSnapIntervalY(Manager->GetSnapY());
                h->SnapToTicks = true;
                h->CanMove = object->GetEditable();
                single = h;
            }
            // An object with one point gets its handle focused at once, so KeyDown leaves the
            // arrow keys to the graph. With several points, single is merely the last handle and
            // is not used.
            if (points.size() == 1) {
                single->SetFocused(true);
                Manager->SetCursorText(single->GetLocationX(), single->GetLocationY());
            } else {
                Manager->SetCursorText(NAN, NAN);
            }
            // The label can be dragged even when the object is not editable. Its tag of -1 keeps
            // it out of pointHandles.
            if (TGraphObjectLabel *label = object->GetLabel()) {
                const TKXGraphPtArray at = label->GetPointValues();
                TGraphLabelBlob *h = factory->CreateLabelBlob(group, label);
                if (!at.empty()) {
                    h->SetLocationX(at[0].X);
                    h->SetLocationY(at[0].Y);
                }
                h->OnMoved = [this](TKXGraphBlob *, double &x, double &y, TKXGraphBlobState state) {
                    labelMoved(x, y, state);
                };
                h->SetVisible(true);
                h->SetTag(-1);
                h->SnapToTicks = false;
                h->CanMove = true;
            }
            group->RedrawLayer();
        } else {
            // A label cannot be selected: nothing is.
            m_selected = nullptr;
            if (Manager)
                Manager->SetCursorText(NAN, NAN);
            freeHandles();
        }
    }
    repaint();
    if (Manager)
        Manager->DoObjectsChanged();
}

QString TSelectionTool::GetPrompt() const
{
    IEditableGraphObject *object = GetSelectedObject();
    if (!object)
        return TGraphObjectFactory::SelectPrompt();
    if (object->GetKind() == okText)
        return QStringLiteral("Click on the current text, enter new text, and press ENTER.");
    return QStringLiteral(
        "An object is selected.  Delete it, change style, or move it with keyboard arrow keys or by dragging.");
}

// ---- the outline ----

void TSelectionTool::drawOutline(Bitmap32 &bmp)
{
    IEditableGraphObject *object = GetSelectedObject();
    graph::GraphModel *model = Manager ? Manager->Model() : nullptr;
    if (!object || !m_handles || !model)
        return;
    TKXGraphPtArray points;
    for (TKXGraphBlob *h : pointHandles())
        points.push_back(locationOf(h));
    Bitmap32 scratch(bmp.width(), bmp.height(), clTransparentWhite32);
    object->DrawObject(scratch, points, Manager->GetPreviewColor());
    scratch.setDrawMode(TDrawMode::dmOpaque);
    // Points and texts may leave the plot; other outlines stay inside it.
    auto *plot = dynamic_cast<TKXGraphCustomPlot *>(object->GetObject());
    if (plot && plot->GetNoClip()) {
        scratch.drawTo(bmp);
        return;
    }
    const TKXRect &r = model->GetPlotRect();
    // Right and Bottom count as part of the plot, hence the + 1: from 10 to 109 is 100 pixels. The
    // same corner serves as source and target, so the outline is not shifted.
    const QRect clip(r.Left, r.Top, r.Right - r.Left + 1, r.Bottom - r.Top + 1);
    scratch.drawTo(bmp, clip.topLeft(), clip);
}

// ---- moving ----

void TSelectionTool::MoveBy(double offsetX, double offsetY)
{
    // The offset counts from the press and is added to the stored points, which stay put until
    // EndMove. Repeated calls during one drag therefore replace each other instead of adding up.
    IEditableGraphObject *object = GetSelectedObject();
    graph::GraphModel *model = Manager ? Manager->Model() : nullptr;
    const QList<TKXGraphBlob *> handles = pointHandles();
    if (!object || !model || !m_handles || handles.size() < object->GetPointCount())
        return;
    const TKXGraphPtArray stored = object->GetPointValues();
    if (stored.empty())
        return;
    // The offset is first kept within what every point can travel inside
    // the axis ranges, so a drag far outside the plot stops the object at
    // its edge as a whole, whatever the size of the jump.
    const auto range = [](const TKXGraphAxis *axis, double &lo, double &hi) {
        lo = std::min(axis->GetMinimum(), axis->GetMaximum());
        hi = std::max(axis->GetMinimum(), axis->GetMaximum());
    };
    double xLo, xHi, yLo, yHi;
    range(model->AxisX(), xLo, xHi);
    range(model->AxisY(), yLo, yHi);
    double loX = -INFINITY, hiX = INFINITY, loY = -INFINITY, hiY = INFINITY;
    // Each point narrows the bounds. With an axis from 0 to 10 and points at X 2 and 5, loX
    // becomes -2 and hiX 5, so an offset of 9 is cut to 5 and the second point stops at 10.
    for (const TKXGraphPt &p : stored) {
        loX = std::max(loX, xLo - p.X);
        hiX = std::min(hiX, xHi - p.X);
        loY = std::max(loY, yLo - p.Y);
        hiY = std::min(hiY, yHi - p.Y);
    }
    // A point already outside its axis can push a bound past zero: at 12 on an axis from 0 to 10,
    // hiX is -2. Widening the bounds to include 0 keeps the low one at or below the high one, as
    // std::clamp requires.
    const double dx = std::clamp(offsetX, std::min(loX, 0.0), std::max(hiX, 0.0));
    const double dy = std::clamp(offsetY, std::min(loY, 0.0), std::max(hiY, 0.0));

    m_handles->DisableRedraw = true;
    QList<TKXGraphPt> saved;
    for (TKXGraphBlob *h : handles)
        saved << locationOf(h);
    // One pass per coordinate: the handles move together or not at all.
    const auto pass = [&](bool horizontal) {
        for (int i = 0; i < object->GetPointCount(); ++i) {
            TKXGraphBlob *h = handles[i];
            if (horizontal)
                h->MoveTo(gbMouseTrack, stored[size_t(i)].X + dx, h->GetLocationY());
            else
                h->MoveTo(gbMouseTrack, h->GetLocationX(), stored[size_t(i)].Y + dy);
        }
        // One handle whose coordinate did not change is enough to fail the pass. That includes a
        // zero offset and a handle already at its target.
        bool stuck = false;
        for (int i = 0; i < handles.size(); ++i) {
            const double now = horizontal ? handles[i]->GetLocationX() : handles[i]->GetLocationY();
            stuck = stuck || SameValueRel(now, horizontal ? saved[i].X : saved[i].Y);
        }
        if (!stuck)
            return true;
        for (int i = 0; i < handles.size(); ++i) {
            TKXGraphBlob *h = handles[i];
            if (horizontal)
                h->MoveTo(gbMouseTrack, saved[i].X, h->GetLocationY());
            else
                h->MoveTo(gbMouseTrack, h->GetLocationX(), saved[i].Y);
        }
        return false;
    };
    // X and Y are tried separately, so an object blocked in one direction can still slide along
    // the other.
    const bool movedX = pass(true);
    const bool movedY = pass(false);
    if (!m_handles)
        return;
    m_handles->DisableRedraw = false;
    if (movedX || movedY) {
        m_handles->RedrawLayer();
        repaint();
    }
}

void TSelectionTool::EndMove()
{
    IEditableGraphObject *object = GetSelectedObject();
    const QList<TKXGraphBlob *> handles = pointHandles();
    if (!object || handles.size() < object->GetPointCount())
        return;
    // The places the handles actually reached are stored, not the old points plus the offset.
    for (int i = 0; i < object->GetPointCount(); ++i)
        object->SetPoint(i, handles[i]->GetLocationX(), handles[i]->GetLocationY());
    repaint();
}

// x and y are the proposed position and can be changed here, while the sender's own location is
// still the old one. The label step below relies on that difference.
void TSelectionTool::handleMoved(TKXGraphBlob *sender, double &x, double &y, TKXGraphBlobState state)
{
    if (KeyMoving && state != gbKeyMove)
        KeyMoving = false;
    IEditableGraphObject *object = GetSelectedObject();
    if (!object || !Manager)
        return;
    const int index = sender->GetTag();
    object->PointMoving(index, x, y);
    // Dragging the anchor (a circle's centre) moves the whole object by
    // exactly what its other point can move, so the radius stays. Steps of
    // the arrow keys move every handle already.
    if (index >= 0 && index == object->GetAnchorPointIndex() && !KeyMoving) {
        // Both points are read before the rim moves. On release the rim's own callback can store
        // point 1, and the shift below must be measured from its old value.
        const TKXGraphPtArray stored = object->GetPointValues();
        TKXGraphBlob *rim = Handle(1);
        if (rim && stored.size() > 1 && index == 0) {
            const TKXGraphPt p0 = stored[0], p1 = stored[1];
            rim->MoveTo(state, x + (p1.X - p0.X), y + (p1.Y - p0.Y));
            // The centre takes the shift the rim really made. With centre (2, 3) and rim (5, 3),
            // dragging the centre to (4, 4) asks the rim for (7, 4); if it stops at (6, 4), the
            // centre becomes (3, 4) and the radius is still 3.
            x = p0.X + (rim->GetLocationX() - p1.X);
            y = p0.Y + (rim->GetLocationY() - p1.Y);
        }
    }
    if ((state == gbMouseUp || state == gbKeyMove) && index >= 0 && object->GetEditable()) {
        // DoObjectMoved may end in another selection or in the object's destruction. The QPointer
        // is tested first, because object must not be used once its part is gone.
        QPointer<TKXGraphPart> alive = object->GetObject();
        object->SetPoint(index, x, y);
        repaint();
        Manager->DoObjectMoved();
        if (!alive || GetSelectedObject() != object)
            return;
    }
    // The label travels with its reference point.
    TGraphObjectLabel *label = object->GetLabel();
    // KeyMove places the label itself, so it is skipped here while KeyMoving is set. A key step
    // without that flag comes from one focused vertex and does take the label along.
    if (label && !KeyMoving && index == label->RefPoint &&
        (state == gbMouseDrag || state == gbMouseTrack || state == gbKeyMove)) {
        // Sent as gbMouseTrack whatever the real state is: labelMoved then just places the label
        // and does not choose a new RefPoint, as it would for gbMouseDrag.
        if (TKXGraphBlob *lh = Handle(-1))
            lh->MoveTo(gbMouseTrack, lh->GetLocationX() + (x - sender->GetLocationX()),
                       lh->GetLocationY() + (y - sender->GetLocationY()));
    }
    if (sender->GetFocused())
        Manager->SetCursorText(x, y);
}

void TSelectionTool::labelMoved(double x, double y, TKXGraphBlobState state)
{
    IEditableGraphObject *object = GetSelectedObject();
    TGraphObjectLabel *label = object ? object->GetLabel() : nullptr;
    if (!label)
        return;
    label->SetPoint(0, x, y);
    if (state != gbMouseDrag)
        return;
    // The label belongs to the vertex nearest to its frame's centre now.
    const TKXRect f = (label->CurrentTextRect(), label->GetFrameRect());
    // The comma above runs CurrentTextRect first and drops its result, then reads the frame. The
    // centre goes back to graph units because PixelPointDistance takes graph points.
    const TKXGraphPt centre{label->PixelToX((f.Left + f.Right) / 2), label->PixelToY((f.Top + f.Bottom) / 2)};
    label->CenterX = centre.X;
    label->CenterY = centre.Y;
    const TKXGraphPtArray points = object->GetPointValues();
    int best = -1, bestDistance = 0;
    for (int i = 0; i < int(points.size()); ++i) {
        const int d = PixelPointDistance(*label, points[size_t(i)], centre);
        // Negative distances are skipped. The strict comparison gives a tie to the lower index:
        // distances 12, 7 and 7 choose point 1.
        if (d >= 0 && (best < 0 || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    if (best >= 0) {
        label->RefPoint = best;
        // The offset leads from the reference point to the label's own point, not to the frame's
        // centre used in the search.
        label->OffsetX = x - points[size_t(best)].X;
        label->OffsetY = y - points[size_t(best)].Y;
    }
    label->PositionSet = true;
    repaint();
}

void TSelectionTool::handleFocusChanged(TKXGraphBlob *sender)
{
    if (!Manager)
        return;
    if (sender->GetFocused())
        Manager->SetCursorText(sender->GetLocationX(), sender->GetLocationY());
    else
        Manager->SetCursorText(NAN, NAN);
}

// ---- keys ----

void TSelectionTool::KeyMove(int stepX, int stepY)
{
    IEditableGraphObject *object = GetSelectedObject();
    const QList<TKXGraphBlob *> handles = pointHandles();
    if (!object || !m_handles || !object->GetEditable() || handles.isEmpty())
        return;
    // Set before the first step, so that handleMoved neither drags the rim along with the anchor
    // nor moves the label, which would shift them twice.
    KeyMoving = true;
    QList<TKXGraphPt> saved;
    for (TKXGraphBlob *h : handles)
        saved << locationOf(h);
    TKXGraphBlob *labelHandle = Handle(-1);
    const TKXGraphPt labelSaved = labelHandle ? locationOf(labelHandle) : TKXGraphPt{};
    for (TKXGraphBlob *h : handles)
        h->StepBy(stepX, stepY);
    bool stuck = false;
    for (int i = 0; i < handles.size(); ++i)
        stuck = stuck || sameLocation(handles[i], saved[i]);
    // The way back uses gbKeyMove as well, because handleMoved stores points in that state: the
    // old places must overwrite the steps that succeeded.
    if (stuck) {
        // A step that some vertex cannot make is undone for all of them.
        for (int i = 0; i < handles.size(); ++i)
            handles[i]->MoveTo(gbKeyMove, saved[i].X, saved[i].Y);
    } else if (labelHandle && Handle(-1) == labelHandle) {
        // The label keeps its place beside the object: it moves by the
        // step its reference point made (a label has no snap grid of its
        // own, so a step of its own would be a pixel).
        TGraphObjectLabel *label = object->GetLabel();
        const int ref = label ? std::clamp(label->RefPoint, 0, int(handles.size()) - 1) : 0;
        // If the reference point went from (2, 3) to (3, 3), a label at (2.5, 4) goes to (3.5, 4).
        labelHandle->MoveTo(gbKeyMove, labelSaved.X + handles[ref]->GetLocationX() - saved[ref].X,
                            labelSaved.Y + handles[ref]->GetLocationY() - saved[ref].Y);
    }
    repaint();
}

void TSelectionTool::KeyDown(int &key)
{
    if (!Manager || !Manager->Model())
        return;
    // Tested before the focus, so Delete removes the whole object even while one vertex is
    // focused. Setting key to 0 marks it as used.
    if (key == Qt::Key_Delete && GetSelectedObject()) {
        key = 0;
        Manager->DeleteSelected();
        return;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!Manager->Model()->GetFocusedBlob()) {
        if (enter) {
            if (!Manager->HostHandlesEnter)
                SelectObject(nullptr);
            return;
        }
        IEditableGraphObject *object = GetSelectedObject();
        if (!object || !m_handles || !object->GetEditable())
            return;
        // Up is +1 because steps follow the direction of the graph's Y axis, not screen rows.
        // Other keys return with their value intact.
        switch (key) {
        case Qt::Key_Left: KeyMove(-1, 0); break;
        case Qt::Key_Up: KeyMove(0, 1); break;
        case Qt::Key_Right: KeyMove(1, 0); break;
        case Qt::Key_Down: KeyMove(0, -1); break;
        default: return;
        }
        key = 0;
        return;
    }
    // A vertex has the focus: the graph moves it with the arrow keys; Enter
    // selects the whole object again.
    if (enter && GetSelectedObject() && !Manager->HostHandlesEnter) {
        IEditableGraphObject *object = GetSelectedObject();
        // Cleared so that SelectObject takes the object for a new one and rebuilds the handles,
        // unfocused unless there is a single point.
        m_selected = nullptr;
        SelectObject(object);
    }
}

// ---- deleting ----

void TSelectionTool::DeleteSelected()
{
    IEditableGraphObject *object = GetSelectedObject();
    if (!object || !m_handles || !Manager)
        return;
    TGraphManager *manager = Manager;
    freeHandles();
    int index = manager->IndexOfDrawnObject(object);
    m_selected = nullptr;
    // Deleting is asked by a key or a menu of the graph, never by a handler
    // of the object itself; its label goes with it.
    delete object->GetObject();
    // The object that followed now has the freed index. Of three objects, deleting index 0 selects
    // the former second one, and deleting index 2 gives min(2, 1) = 1, the last. With none left
    // the result is -1.
    index = std::min(index, manager->GetDrawnObjectCount() - 1);
    if (index >= 0)
        SelectObject(manager->GetDrawnObject(index));
    manager->DoChange();
    // SelectObject reports the change itself; this covers the case where nothing ended up
    // selected.
    if (!GetSelectedObject())
        manager->DoObjectsChanged();
    // With nothing left to select the tool ends; the manager frees it once
    // this call is over.
    if (manager->GetDrawnObjectCount() == 0 && manager->ToolKind() == tkSelect)
        manager->SelectTool(tkNone);
}
