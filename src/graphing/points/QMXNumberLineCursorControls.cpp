// The number-line answer's controls: the answer box, the marker it puts on
// the number line, the keys of the view, locking with the answer label and
// its "You answered..." popup, and the enlarged number line.
#include "graphing/points/QMXNumberLineCursor.h"

#include "graph/KXCustomGraph.h"
#include "graph/KXNumberLine.h"
#include "graphing/points/FormNumberLineGrapher.h"
#include "graphing/numberline/QMXNumberLine.h"
#include "graphing/points/QMXPointAnswerInput.h"
#include "graphing/points/QMXPointAnswerLabel.h"
#include "platform/ui/UiService.h"
#include "problem/QMXProblem.h"

#include <QLayout>
#include <QScreen>
#include <cmath>

// ---- the answer box ----

TQMXNumberLineEdit::TQMXNumberLineEdit(TQMXNumberLineCursor *owner, const QString &propPath)
    : TQMXPointAnswerBox(propPath), m_owner(owner)
{
}

void TQMXNumberLineEdit::ShowValue(std::optional<double> value)
{
    if (m_owner)
        ShowBoxText(m_owner->ValueText(value));
}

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
    if (owner && owner->AcceptsInput())
        owner->Response = x;
    ShowValue(x);
}

void TQMXNumberLineEdit::BoxResized()
{
    if (m_owner)
        m_owner->ControlResized(this);
}

QWidget *TQMXNumberLineCursor::CreateControl(QWidget *view, const QStringList &, const QString &propPath)
{
    auto *box = new TQMXNumberLineEdit(this, propPath);
    SetUpBox(view, box, propPath);
    try {
        if (Problem() && Problem()->Modes.EditMode)
            box->ShowValue(EvaluateStart());
        else if (propPath.compare(QLatin1String("output"), Qt::CaseInsensitive) == 0)
            box->ShowValue(firstPointX());
        else if (propPath.compare(QLatin1String("response"), Qt::CaseInsensitive) == 0)
            box->ShowValue(Response);
    } catch (const std::exception &) {
        box->ShowValue(0); // a start that does not evaluate
    }
    WarnSecondMarker(GetNumberLine() != nullptr, propPath,
                     QStringLiteral("Attempt to create two NumberLine-Cursors at the same time."));
    return box;
}

void TQMXNumberLineCursor::PrepareBox(TQMXPointAnswerBox *answerBox)
{
    auto *box = qobject_cast<TQMXNumberLineEdit *>(answerBox);
    if (!box)
        return;
    TKXCustomGraph *view = GetView();
    box->SetGraph(view);
    if (view) {
        view->setEnabled(true);
        QPointer<TQMXNumberLineCursor> self(this);
        view->OnDblClick = [self](TKXCustomGraph *) {
            if (self)
                self->ShowEnlargedView();
        };
    }
    if (box->IsAnswerBox() && Locked && printing()) {
        ShowAnswerLabel();
        ShowLockedColor(box);
        box->ShowValue(Correct ? Response : firstPointX());
    } else if (box->IsAnswerBox() && !Locked && view) {
        if (ClearLabels)
            ClearPointAnswerLabels(view);
        if (!GetMarker())
            makeMarker(view, box);
        if (TQMXXYPointCursor *marker = GetMarker()) {
            view->Model()->SetFocusedBlob(marker);
            QPointer<TQMXNumberLineCursor> self(this);
            view->OnKeyDown = [self](TKXCustomGraph *, int &key, Qt::KeyboardModifiers) {
                if (self)
                    self->GraphKeyDown(key);
            };
        }
        if (!printing())
            SetEmpty(false);
    }
}

void TQMXNumberLineCursor::makeMarker(TKXCustomGraph *view, TQMXNumberLineEdit *box)
{
    TQMXXYPointCursor *marker = NewMarker(view, true);
    QPointer<TQMXNumberLineEdit> boxRef(box);
    QPointer<TQMXNumberLineCursor> self(this);
    const bool onScreen = !printing();
    // The marker's move hook turns a move past an end into that end's
    // infinity and pushes where it stands to the object.
    marker->OnMoved = [boxRef, self, onScreen](TKXGraphBlob *sender, double &x, double &y, TKXGraphBlobState state) {
        if (boxRef)
            boxRef->MarkerMoved(sender, x, y, state);
        else if (sender->GetGraph())
            x = ValueOnAxis(*sender->GetXAxis(), x);
        if (self && onScreen) {
            self->PlacedValue = x;
            self->Placed = true;
        }
    };
    marker->SetSnapIntervalX(GetIncrement());
    marker->SetSnapIntervalY(100000);
    // The start value (or the restored one) passes the marker's snap, and
    // the response follows the place it lands on; one beyond an end
    // becomes that end's infinity.
    marker->MoveTo(gbMouseTrack, Response, 0);
}

// ---- keys and focus ----

void TQMXNumberLineCursor::GraphKeyDown(int &key) { PointAnswerKeyDown(m_marker.data(), *this, key); }

// ---- grading side ----

void TQMXNumberLineCursor::ShowCorrectValue(TQMXPointAnswerBox *box)
{
    auto *lineBox = qobject_cast<TQMXNumberLineEdit *>(box);
    if (lineBox && !m_points.IsEmpty())
        lineBox->ShowValue(firstPointX());
}

// ---- the answer label and its popup ----

void TQMXNumberLineCursor::ShowAnswerLabel()
{
    TKXCustomGraph *view = GetView();
    if (!view)
        return;
    TKXGraphLabel *label = AnswerLabelOn(view);
    const std::optional<double> shown = Correct ? std::optional<double>(Response) : firstPointX();
    // A correct value that cannot be evaluated has no place on the line.
    label->SetVisible(shown.has_value());
    if (!shown)
        return;
    double x = *shown;
    // An infinity is shown ten pixels beyond its end of the axis.
    if (std::isinf(x)) {
        TKXGraphAxis *axis = view->Model()->AxisX();
        const double d = std::fabs(axis->PixelSpanToValue(10));
        x = x < 0 ? axis->GetMinimum() - d : axis->GetMaximum() + d;
    }
    label->SetLocationX(x);
    label->SetLocationY(0);
}

// ---- the enlarged number line ----

void TQMXNumberLineCursor::copyMarker(const TQMXXYPointCursor &from, TQMXXYPointCursor &to) const
{
    to.SetSnapIntervalX(from.GetSnapIntervalX());
    to.SetSnapIntervalY(from.GetSnapIntervalY());
    to.SetStyle(from.GetStyle());
    to.SetFocused(from.GetFocused());
    to.UpdateAppearance();
}

namespace {

// What a window manager's frame round the dialog may take of the screen's
// width.
constexpr int kWindowFrameAllowance = 40;

// Sizes the dialog for a line `wide` pixels long, or as long as the screen
// leaves beside the dialog's margins, frame and buttons: the whole window,
// and so the whole line with both its ends and the point, stays in sight.
// (The dialog is sized from its layout: a window's own adjustSize holds it
// to two thirds of the screen, which would cut a longer line.)
void fitEnlargedLine(TFrmNumberLineGrapher &dialog, int wide, const QScreen *screen)
{
    QWidget *line = dialog.View();
    QLayout *layout = dialog.layout();
    // The window is not shown yet: the panels round the line learn of its
    // new width only when told.
    const auto setLineWidth = [&](int width) {
        line->setMinimumWidth(width);
        for (QWidget *w = line->parentWidget(); w && w != &dialog; w = w->parentWidget())
            w->updateGeometry();
        layout->invalidate();
    };
    setLineWidth(std::max(line->minimumWidth(), wide));
    if (screen) {
        const int room = screen->availableGeometry().width() - kWindowFrameAllowance;
        const int over = layout->totalSizeHint().width() - room;
        if (over > 0)
            setLineWidth(std::max(0, line->minimumWidth() - over));
    }
    dialog.resize(layout->totalSizeHint().expandedTo(layout->totalMinimumSize()));
}

} // namespace

void TQMXNumberLineCursor::ShowEnlargedView()
{
    TQMXNumberLine *line = GetNumberLine();
    TKXCustomGraph *view = GetView();
    if (!line || !view || !m_marker || Locked)
        return;
    view->EndDrag();
    TFrmNumberLineGrapher dialog(view->window());
    dialog.Format = GetFormat();
    line->SetupGraph(dialog.View());
    fitEnlargedLine(dialog, view->width() + view->width() / 4, view->screen());
    // Laid out now, so a point past an end lands ten of its pixels beyond.
    dialog.layout()->activate();
    dialog.View()->Render();
    TQMXXYPointCursor *copy = dialog.Marker();
    copy->MoveTo(gbMouseTrack, m_marker->GetLocationX(), 0);
    copyMarker(*m_marker, *copy);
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
