// The number-line answer's controls: the answer box, the marker it puts on
// the number line, the keys of the view, locking with the answer label and
// its "You answered..." popup, and the enlarged number line.
#include "graphing/QMXNumberLineCursor.h"

#include "graph/KXNumberLine.h"
#include "graphing/FormNumberLineGrapher.h"
#include "graphing/QMXNumberLine.h"
#include "graphing/QMXPointAnswerInput.h"
#include "graphing/QMXPointAnswerLabel.h"
#include "platform/ui/UiService.h"
#include "problem/QMXProblem.h"
#include "problem/ViewTextFont.h"

#include <QLayout>
#include <cmath>

namespace {

// The low byte is red, the next green and the third blue, so 0x0000FF becomes QColor(255, 0, 0).
// Bits above the third byte are dropped.
QColor toQColor(QMXColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }


} // namespace

// ---- the answer box ----

TQMXNumberLineEdit::TQMXNumberLineEdit(TQMXNumberLineCursor *owner, const QString &propPath)
    : TQMXPointAnswerBox(propPath), m_owner(owner)
{
}

// The owner does the formatting, so the box follows the answer's own number format. Once the owner
// is gone the text stays as it was.
void TQMXNumberLineEdit::ShowValue(double value)
{
    if (m_owner)
        ShowBoxText(m_owner->FormatValue(value));
}

// Runs inside the marker's move hook. x is passed by reference, so the value written here is also
// the one the hook hands back to the marker.
void TQMXNumberLineEdit::MarkerMoved(TKXGraphBlob *sender, double &x, double &, TKXGraphBlobState)
{
    auto *marker = dynamic_cast<TQMXXYPointCursor *>(sender);
    TQMXNumberLineCursor *owner = m_owner.data();
    if (marker && marker->GetGraph()) {
        x = TQMXNumberLineCursor::ValueOnAxis(*marker->GetXAxis(), x);
        // Past an end the point rests at that end's infinity; on the axis it
        // steps by the increment.
        if (std::isfinite(x) && owner)
            marker->SetSnapIntervalX(owner->GetIncrement());
    }
    // The response follows the marker only while the object accepts input. The box below shows the
    // marker's place in either case.
    if (owner && owner->AcceptsInput())
        owner->Response = x;
    ShowValue(x);
}

void TQMXNumberLineEdit::BoxResized()
{
    if (m_owner)
        m_owner->ControlResized(this);
}

// An empty propPath makes the answer box that the student works with; "output" and "response" make
// display boxes for those values. Outside edit mode the answer box gets no text here. Its first
// value comes from the marker's opening move in makeMarker, or from the locked branch of
// PrepareControl when printing.
QWidget *TQMXNumberLineCursor::CreateControl(QWidget *view, const QStringList &, const QString &propPath)
{
    TQMXProblem *problem = Problem();
    const bool editMode = problem && problem->Modes.EditMode;
    auto *box = new TQMXNumberLineEdit(this, propPath);
    box->SetBoxColor(editMode ? toQColor(problem->DisplaySettings.EditOutputColor) : QColor(Qt::white));
    box->setEnabled(!editMode);
    FontValue font;
    if (ViewTextFont(view, font)) {
        if (!propPath.isEmpty())
            font.color = RGBColor(165, 165, 165);
        box->SetEqFont(font);
    }
    box->SetAutoSize(false);
    // A hidden answer box outside edit mode gets no size at all. The others start at 1 by 1 and
    // grow when PrepareControl turns automatic sizing on.
    if (Show || editMode || !propPath.isEmpty())
        box->resize(1, 1);
    else
        box->resize(0, 0);
    // Points are added for the on-screen answer box alone. Counting display boxes or printed
    // copies too would raise the possible total more than once for the same answer.
    if (propPath.isEmpty() && !printing() && problem)
        problem->AddPossiblePoints(GetMaxPoints());
    // Evaluating the start value or the correct point can throw. The box then shows 0, and the
    // control is still created.
    try {
        if (editMode)
            box->ShowValue(EvaluateStart());
        else if (propPath.compare(QLatin1String("output"), Qt::CaseInsensitive) == 0)
            box->ShowValue(firstPointX());
        else if (propPath.compare(QLatin1String("response"), Qt::CaseInsensitive) == 0)
            box->ShowValue(Response);
    } catch (const std::exception &) {
        box->ShowValue(0);
    }
    // A live m_marker means an earlier control of this object still has its marker on the number
    // line. The message only reports this; the new box is returned all the same.
    if (propPath.isEmpty() && GetNumberLine() && m_marker && !printing())
        Ui::service().messageDlg(QStringLiteral("Attempt to create two NumberLine-Cursors at the same time."),
                                 MsgKind::Error, mbOK);
    return box;
}

// Ties the box to its number line once both exist. Edit mode changes only the look of the box.
// Otherwise a locked answer being printed gets its label, and an unlocked one gets a marker and
// the key handling.
void TQMXNumberLineCursor::PrepareControl(QWidget *, QWidget *control, int &verticalShift)
{
    auto *box = qobject_cast<TQMXNumberLineEdit *>(control);
    if (!box)
        return;
    TQMXProblem *problem = Problem();
    const bool editMode = problem && problem->Modes.EditMode;
    if (editMode) {
        if (box->IsAnswerBox()) {
            FontValue font = box->EqFont();
            // In edit mode an answer box that students will not see is told apart by italic text,
            // since it is displayed there regardless of Show.
            font.style = Show ? (font.style & ~unsigned(fsItalic)) : (font.style | fsItalic);
            box->SetEqFont(font);
        }
    } else {
        TKXNumberLine *view = GetView();
        box->SetGraph(view);
        if (view) {
            view->setEnabled(true);
            // The view may outlive this object, so its hooks hold a guarded pointer and do nothing
            // once the object is gone.
            QPointer<TQMXNumberLineCursor> self(this);
            view->OnDblClick = [self](TKXNumberLine *) {
                if (self)
                    self->ShowEnlargedView();
            };
        }
        if (box->IsAnswerBox() && Locked && printing()) {
            ShowAnswerLabel();
            box->SetBoxColor(toQColor(problem->DisplaySettings.LockedInputColor));
            try {
                // A correct answer prints what the student gave; a wrong one prints the first
                // correct point, the same choice ShowAnswerLabel makes for the label's place.
                box->ShowValue(Correct ? Response : firstPointX());
            } catch (const std::exception &) {
                box->ShowValue(0);
            }
        } else if (box->IsAnswerBox() && !Locked && view) {
            if (ClearLabels)
                ClearPointAnswerLabels(view);
            // A marker that is already there is kept, so preparing the control again does not put
            // a second one on the line.
            if (!GetMarker())
                makeMarker(view, box);
            if (TQMXXYPointCursor *marker = GetMarker()) {
                view->SetFocusedBlob(marker);
                QPointer<TQMXNumberLineCursor> self(this);
                view->OnKeyDown = [self](TKXCustomGraph *, int &key, Qt::KeyboardModifiers) {
                    if (self)
                        self->GraphKeyDown(key);
                };
            }
            // The marker stands at some value from the start, so on screen the answer counts as
            // given before the student moves anything.
            if (!printing())
                SetEmpty(false);
        }
    }
    // This leaves out just the hidden answer box outside edit mode, which must keep its zero size.
    // The shift depends on the bevel: with a width of 2 it is 1 - 2 = -1.
    if ((box->IsAnswerBox() && Show) || editMode || !box->IsAnswerBox()) {
        box->SetAutoSize(true);
        verticalShift = 1 - box->BevelWidth();
    }
}

// Hooks and snap intervals have to be in place before the closing MoveTo, because that move is
// what first fills the box, the response and PlacedValue.
void TQMXNumberLineCursor::makeMarker(TKXNumberLine *view, TQMXNumberLineEdit *box)
{
    auto *marker = new TQMXXYPointCursor(view);
    (printing() ? m_printMarker : m_marker) = marker;
    marker->NumberLineMode = true;
    marker->SetStyle(pcPlotted);
    QPointer<TQMXNumberLineEdit> boxRef(box);
    QPointer<TQMXNumberLineCursor> self(this);
    // Taken once at creation, so a marker made for print does not write PlacedValue even if it
    // moves after printing has ended.
    const bool onScreen = !printing();
    // The marker's move hook turns a move past an end into that end's
    // infinity and pushes where it stands to the object.
    marker->OnMoved = [boxRef, self, onScreen](TKXGraphBlob *sender, double &x, double &y, TKXGraphBlobState state) {
        // With the box gone, the value must still be mapped onto the axis, or a move past an end
        // would keep its raw coordinate.
        if (boxRef)
            boxRef->MarkerMoved(sender, x, y, state);
        else if (sender->GetGraph())
            x = ValueOnAxis(*sender->GetXAxis(), x);
        if (self && onScreen) {
            self->PlacedValue = x;
            self->Placed = true;
        }
    };
    marker->OnFocusGained = marker->OnFocusLost = [self](TKXGraphBlob *sender) {
        if (self)
            self->MarkerFocusChanged(sender);
    };
    marker->SetVisible(true);
    marker->SetSnapIntervalX(GetIncrement());
    marker->SetSnapIntervalY(100000);
    // The start value (or the restored one) passes the marker's snap, and
    // the response follows the place it lands on; one beyond an end
    // becomes that end's infinity.
    marker->MoveTo(gbMouseTrack, Response, 0);
}

void TQMXNumberLineCursor::ControlResized(TQMXNumberLineEdit *box) { UpdateControlSize(box); }

QWidget *TQMXNumberLineCursor::GetFocusControl(TQMXControlInfo *)
{
    return m_marker ? TKXCustomGraph::ViewOf(m_marker->GetGraph()) : nullptr;
}

// ---- keys and focus ----

void TQMXNumberLineCursor::GraphKeyDown(int &key) { PointAnswerKeyDown(m_marker.data(), *this, key); }

void TQMXNumberLineCursor::MarkerFocusChanged(TKXGraphBlob *sender)
{
    // Focus changes of the print marker are ignored; those of the screen marker are passed on as a
    // change of the problem.
    if (sender == m_marker.data() && Problem())
        Problem()->DoChange();
}

// ---- grading side ----

void TQMXNumberLineCursor::ShowCorrectAnswer(TQMXControlInfo *info)
{
    TQMXInputObject::ShowCorrectAnswer(info);
    if (Problem())
        Problem()->AnswersShown = true;
    auto *box = info ? info->ControlAs<TQMXNumberLineEdit>() : nullptr;
    if (box && !m_points.IsEmpty())
        box->ShowValue(firstPointX());
    // The box now shows the correct value, so the student's own is kept beside it as the missed
    // response.
    if (box && box->IsAnswerBox())
        box->SetMissedResponse(FormatValue(Response));
}

void TQMXNumberLineCursor::ClearInput(TQMXControlInfo *info)
{
    TQMXInputObject::ClearInput(info);
    if (auto *box = info ? info->ControlAs<TQMXNumberLineEdit>() : nullptr)
        box->SetMissedResponse(QString());
    // Moving the marker through its hook brings the box, and the response while input is accepted,
    // back to the start value together.
    if (TQMXXYPointCursor *marker = GetMarker())
        marker->MoveTo(gbMouseTrack, EvaluateStart(), 0);
}

void TQMXNumberLineCursor::LockInput(TQMXControlInfo *info)
{
    TQMXInputObject::LockInput(info);
    ShowAnswerLabel();
    Placed = false;
    if (m_marker) {
        // The view is reached through the marker, so it must be fetched before the delete. The key
        // hook goes too, as there is no marker left to steer.
        TKXCustomGraph *view = TKXCustomGraph::ViewOf(m_marker->GetGraph());
        delete m_marker.data();
        if (view)
            view->OnKeyDown = nullptr;
    }
    auto *box = info ? info->ControlAs<TQMXNumberLineEdit>() : nullptr;
    if (box && Problem())
        box->SetBoxColor(toQColor(Problem()->DisplaySettings.LockedInputColor));
}

// ---- the answer label and its popup ----

void TQMXNumberLineCursor::ShowAnswerLabel()
{
    TKXNumberLine *view = GetView();
    if (!view)
        return;
    TKXGraphLabel *label = GetAnswerLabel();
    if (!label) {
        // The label is built once and then reused and repositioned. Correct is passed in at that
        // moment, so it must be settled before the first call.
        label = NewPointAnswerLabel(view, Correct);
        (printing() ? m_printAnswerLabel : m_answerLabel) = label;
        QPointer<TQMXNumberLineCursor> self(this);
        label->OnEnter = [self](TKXCustomGraph *sender, TKXGraphLabel *hovered, bool &) {
            if (self)
                self->AnswerLabelEnter(sender, hovered);
        };
        label->OnLeave = [self](TKXCustomGraph *, TKXGraphLabel *, bool &) {
            if (self)
                self->AnswerLabelLeave();
        };
    }
    double x = 0;
    try {
        x = Correct ? Response : firstPointX();
    } catch (const std::exception &) {
        // A correct value that does not evaluate is shown at 0.
    }
    // An infinity is shown ten pixels beyond its end of the axis.
    if (std::isinf(x)) {
        TKXGraphAxis *axis = view->Axis();
        // If 200 pixels cover an axis from 0 to 10, ten pixels are worth 0.5: positive infinity is
        // drawn at 10.5 and negative infinity at -0.5.
        const double d = std::fabs(axis->PixelSpanToValue(10));
        x = x < 0 ? axis->GetMinimum() - d : axis->GetMaximum() + d;
    }
    label->SetLocationX(x);
    label->SetLocationY(0);
    label->SetVisible(true);
}

void TQMXNumberLineCursor::AnswerLabelEnter(TKXCustomGraph *graph, TKXGraphLabel *label)
{
    // Any popup still open is closed first. A new one opens only on the screen label of a locked,
    // wrong answer, where the label shows the correct point and the popup tells what the student
    // gave.
    AnswerLabelLeave();
    if (!Locked || Correct || !label || label != m_answerLabel.data() || !graph)
        return;
    OpenResponseHint(m_hint, graph, label, FormatValue(Response));
}

void TQMXNumberLineCursor::AnswerLabelLeave() { CloseResponseHint(m_hint); }

// ---- the enlarged number line ----

void TQMXNumberLineCursor::copyMarker(const TQMXXYPointCursor &from, TQMXXYPointCursor &to) const
{
    // The location is left out on purpose: ShowEnlargedView moves the marker itself before each
    // copy, so that the move passes the hook.
    to.SetSnapIntervalX(from.GetSnapIntervalX());
    to.SetSnapIntervalY(from.GetSnapIntervalY());
    to.SetStyle(from.GetStyle());
    to.SetFocused(from.GetFocused());
    to.UpdateAppearance();
}

void TQMXNumberLineCursor::ShowEnlargedView()
{
    TQMXNumberLine *line = GetNumberLine();
    TKXNumberLine *view = GetView();
    if (!line || !view || !m_marker || Locked)
        return;
    // A double click can leave a drag under way on the small view; it has to end before the modal
    // dialog takes over the mouse.
    view->EndDrag();
    TFrmNumberLineGrapher dialog(view->window());
    dialog.Format = GetFormat();
    line->SetupGraph(dialog.View());
    // Laid out now, so a point past an end lands ten of its pixels beyond.
    dialog.layout()->activate();
    dialog.View()->Render();
    TQMXXYPointCursor *copy = dialog.Marker();
    copy->MoveTo(gbMouseTrack, m_marker->GetLocationX(), 0);
    copyMarker(*m_marker, *copy);
    // Events run while the dialog is open and may delete the marker, so the guarded pointer is
    // tested again. Any result but OK leaves the answer unchanged.
    if (Ui::service().execModal(&dialog) != mrOk || !m_marker)
        return;
    // The point the student confirmed passes the marker's move hook: the
    // response and the box follow it.
    m_marker->MoveTo(gbMouseTrack, copy->GetLocationX(), 0);
    if (!m_marker)
        return;
    copyMarker(*copy, *m_marker);
    view->setFocus(Qt::OtherFocusReason);
    m_marker->RedrawLayer();
    SetEmpty(m_marker->GetStyle() != pcPlotted);
}
