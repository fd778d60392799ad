// The XY point answer's controls: the answer box, the marker it puts on
// the graph, the keys of the graph, locking with the answer label and its
// "You answered..." popup, and the hooks of the enlarged view.
#include "graphing/points/QMXXYCursor.h"

#include "equation/frmResponseHint.h"
#include "graph/KXCustomGraph.h"
#include "graph/KXGraphLabel.h"
#include "graphing/xy/FormXYGrapher.h"
#include "graphing/points/QMXPointAnswerInput.h"
#include "graphing/points/QMXPointAnswerLabel.h"
#include "graphing/xy/QMXPointAnswerGraph.h"
#include "graphing/points/QMXXYEdit.h"
#include "problem/QMXProblem.h"

// ---- the answer box ----

QWidget *TQMXXYCursor::CreateControl(QWidget *view, const QStringList &, const QString &propPath)
{
    auto *box = new TQMXXYEdit(this, propPath);
    SetUpBox(view, box, propPath);
    // In edit mode every box shows the start point, whatever its path. The values go through
    // locals, so a start expression that throws leaves the response alone and the box falls back
    // to (0,0) instead of failing to appear.
    if (Problem() && Problem()->Modes.EditMode) {
        try {
            double x = 0, y = 0;
            EvaluateStart(x, y);
            box->ShowPoint(x, y);
        } catch (const std::exception &) {
            box->ShowPoint(0, 0);
        }
    } else if (propPath.compare(QLatin1String("output"), Qt::CaseInsensitive) == 0) {
        ShowCorrectAnswerText(box);
    } else if (propPath.compare(QLatin1String("response"), Qt::CaseInsensitive) == 0) {
        box->ShowPoint(ResponseX, ResponseY);
    }
    WarnSecondMarker(GetGraphObject() != nullptr, propPath,
                     QStringLiteral("Attempt to create to XY-Cursors at the same time."));
    return box;
}

void TQMXXYCursor::ShowCorrectAnswerText(TQMXXYEdit *box)
{
    // The custom texts replace the shown answer only; IsCorrectPoint still grades against the
    // accepted points.
    if (CustomCorrectAnswer) {
        box->ShowCustomAnswer(CustomAnswerX, CustomAnswerY);
    } else if (m_points.IsEmpty()) {
        box->ShowPoint(0, 0);
    } else {
        // Each coordinate is passed on its own, so one that cannot be evaluated reads "?" while
        // the other keeps its value, as in "(?,2)".
        box->ShowPoint(PointX(0), PointY(0));
    }
}

void TQMXXYCursor::PrepareBox(TQMXPointAnswerBox *answerBox)
{
    auto *box = qobject_cast<TQMXXYEdit *>(answerBox);
    if (!box)
        return;
    // Two cases are set up here: a locked answer box being printed, which gets the finished answer
    // drawn, and an unlocked one, which gets the live marker. A locked box on the screen is left
    // as it is.
    if (box->IsAnswerBox() && Locked && printing()) {
        IQMXPointAnswerGraph *graph = GetGraphObject();
        // The graph must be set before ShowAnswerLabel, which returns without drawing when the box
        // has none.
        if (!box->Graph() && graph)
            box->SetGraph(graph->GetPointGraphControl());
        ShowAnswerLabel(box);
        ShowLockedColor(box);
        if (Correct)
            box->ShowPoint(ResponseX, ResponseY);
        else
            ShowCorrectAnswerText(box);
    } else if (box->IsAnswerBox() && !Locked) {
        IQMXPointAnswerGraph *graph = GetGraphObject();
        // A box that already has its graph is skipped, so a repeated call neither attaches the
        // enlarge hooks again nor clears the labels again.
        if (graph && !box->Graph()) {
            box->SetGraph(graph->GetPointGraphControl());
            if (TKXCustomGraph *control = box->Graph()) {
                control->setEnabled(true);
                if (ClearLabels)
                    ClearAnswerLabels(control);
                // The graph keeps these hooks and may outlive this object, so they hold it weakly
                // and do nothing once it is gone.
                QPointer<TQMXXYCursor> self(this);
                graph->AttachPointAnswer(
                    [self](QObject *dialog) {
                        if (self)
                            self->BeforeEnlarge(dialog);
                    },
                    [self](QObject *dialog) {
                        if (self)
                            self->AfterEnlarge(dialog);
                    });
                // There is one marker per answer: a further box finds the existing one and adds no
                // second.
                if (!GetMarker())
                    makeMarker(control, box);
            }
        }
    }
}

void TQMXXYCursor::makeMarker(TKXCustomGraph *graph, TQMXXYEdit *box)
{
    TQMXXYPointCursor *marker = NewMarker(graph, false);
    QPointer<TQMXXYEdit> boxRef(box);
    QPointer<TQMXXYCursor> self(this);
    // The marker's move hook pushes where it stands to the object.
    const bool onScreen = !printing();
    // The hook is installed before the MoveTo below, so the first placement already reaches the
    // Placed fields and the box. A marker made for printing updates its box but leaves the Placed
    // fields to the on-screen marker. The weak references let the hook outlive both the box and
    // this object.
    marker->OnMoved = [boxRef, self, onScreen](TKXGraphBlob *sender, double &x, double &y, TKXGraphBlobState state) {
        if (self && onScreen) {
            self->PlacedX = x;
            self->PlacedY = y;
            self->Placed = true;
        }
        if (boxRef)
            boxRef->MarkerMoved(sender, x, y, state);
    };
    IQMXPointAnswerGraph *content = GetGraphObject();
    // A missing graph or a refused spacing falls back to 1. The value is set again after a failed
    // call, so nothing depends on what that call left in it.
    double snapX = 1, snapY = 1;
    if (!content || !content->GetTickSpacingX(snapX))
        snapX = 1;
    if (!content || !content->GetTickSpacingY(snapY))
        snapY = 1;
    marker->SetSnapIntervalX(snapX);
    marker->SetSnapIntervalY(snapY);
    // The start point (or the restored one) passes the marker's clamp and
    // snap, and the response follows the place it lands on.
    marker->MoveTo(gbMouseTrack, ResponseX, ResponseY);
    graph->Model()->SetFocusedBlob(marker);
    // The keys arrive at the graph control, not at the box, so they are handed on to this object
    // from here.
    graph->OnKeyDown = [self](TKXCustomGraph *sender, int &key, Qt::KeyboardModifiers) {
        if (self)
            self->GraphKeyDown(sender, key);
    };
    // A marker made for printing must not change whether the student's answer counts as empty.
    if (!printing())
        SetEmpty(false);
}

// ---- keys and focus ----

void TQMXXYCursor::GraphKeyDown(TKXCustomGraph *, int &key) { PointAnswerKeyDown(m_marker.data(), *this, key); }

// ---- grading side ----

void TQMXXYCursor::ShowCorrectValue(TQMXPointAnswerBox *box)
{
    if (auto *xyBox = qobject_cast<TQMXXYEdit *>(box))
        ShowCorrectAnswerText(xyBox);
}

void TQMXXYCursor::ShowLockedAnswer(TQMXPointAnswerBox *box)
{
    if (auto *xyBox = qobject_cast<TQMXXYEdit *>(box))
        ShowAnswerLabel(xyBox);
}

void TQMXXYCursor::ReleaseGraph()
{
    // Undoes the AttachPointAnswer of PrepareBox, so the graph no longer calls this object's
    // enlarge hooks.
    if (IQMXPointAnswerGraph *graph = GetGraphObject())
        graph->DetachPointAnswer();
}

// ---- the answer label and its popup ----

void TQMXXYCursor::ShowAnswerLabel(TQMXXYEdit *box)
{
    TKXCustomGraph *graph = box ? box->Graph() : nullptr;
    if (!graph)
        return;
    // A correct answer gets the label at the student's own point, which may differ slightly from
    // the accepted one. A wrong answer gets it at the first accepted point, and a ring marks where
    // the student put the point.
    TKXGraphLabel *label = AnswerLabelOn(graph);
    bool placed = true;
    if (Correct) {
        label->SetLocationX(ResponseX);
        label->SetLocationY(ResponseY);
    } else if (!m_points.IsEmpty()) {
        // A correct point that cannot be evaluated has no place on the graph.
        const std::optional<double> x = PointX(0), y = PointY(0);
        placed = x && y;
        if (placed) {
            label->SetLocationX(*x);
            label->SetLocationY(*y);
        }
    }
    label->SetVisible(placed);
    if (!Correct) {
        // Screen and print each keep their own ring, so printing does not move the one on the
        // screen. An existing ring is reused; one deleted along with its graph reads as null and
        // is made anew.
        QPointer<TKXGraphLabel> &ring = printing() ? m_printResponseLabel : m_responseLabel;
        if (!ring)
            ring = NewResponseLabel(graph);
        ring->SetLocationX(ResponseX);
        ring->SetLocationY(ResponseY);
        ring->SetVisible(true);
    }
}

void TQMXXYCursor::ClearAnswerLabels(TKXCustomGraph *graph) { ClearPointAnswerLabels(graph); }

// ---- the enlarged view ----

void TQMXXYCursor::BeforeEnlarge(QObject *dialog)
{
    auto *form = qobject_cast<TFrmXYGrapher *>(dialog);
    if (!form)
        return;
    // The number format is handed over before the marker check, so the enlarged view has it even
    // when the answer has no marker.
    form->Format = GetFormat();
    if (!m_marker)
        return;
    // The form's marker is asked for only after the form has been told to have one.
    form->SetHasMarker(true);
    TQMXXYPointCursor *copy = form->Marker();
    if (!copy)
        return;
    // The dialog works on a copy of the marker. It takes over the same snap intervals, so a point
    // chosen there follows the same spacing as on the small graph.
    copy->SetSnapIntervalX(m_marker->GetSnapIntervalX());
    copy->SetSnapIntervalY(m_marker->GetSnapIntervalY());
    copy->SetLocationX(m_marker->GetLocationX());
    copy->SetLocationY(m_marker->GetLocationY());
    copy->SetStyle(m_marker->GetStyle());
    copy->SetFocused(m_marker->GetFocused());
    form->SetShowPosition(Show);
    // Called after style and focus are set, so that the copy is shown with both.
    copy->UpdateAppearance();
    copy->SetVisible(true);
}

void TQMXXYCursor::AfterEnlarge(QObject *dialog)
{
    auto *form = qobject_cast<TFrmXYGrapher *>(dialog);
    TQMXXYPointCursor *copy = form ? form->Marker() : nullptr;
    if (!copy || !m_marker)
        return;
    m_marker->SetLocationX(copy->GetLocationX());
    m_marker->SetLocationY(copy->GetLocationY());
    // Setting the location tells nobody; the response and the answer box
    // follow the point the student confirmed.
    if (m_marker->OnMoved) {
        double x = m_marker->GetLocationX(), y = m_marker->GetLocationY();
        m_marker->OnMoved(m_marker.data(), x, y, gbMouseTrack);
        // The hook runs code of the box and the answer object, and the marker may be gone when it
        // returns; the QPointer then reads null.
        if (!m_marker)
            return;
    }
    m_marker->SetStyle(copy->GetStyle());
    m_marker->SetFocused(copy->GetFocused());
    m_marker->UpdateAppearance();
    if (TKXCustomGraph *graph = TKXCustomGraph::ViewOf(m_marker->GetGraph()))
        graph->setFocus(Qt::OtherFocusReason);
    m_marker->RedrawLayer();
    // Only a plotted marker counts as an answer; one still tracking when the dialog closes leaves
    // the answer empty.
    SetEmpty(m_marker->GetStyle() != pcPlotted);
}
