/*
 * Runs the common life of an answer that the student gives by moving a marker over a graph,
 * leaving the kind of value to virtual hooks. Calculate takes the response from the start value,
 * PrepareControl lets the derived class put the marker on its graph, SaveResponse takes over the
 * place the marker reported, Judge grades it, and LockInput swaps the marker for a label. The
 * screen and the printout keep separate marker and label pointers, chosen by printing(). Values
 * the author wrote are expressions evaluated on demand; ValueOf turns one without a number into an
 * empty optional and a logged warning.
 */
#include "graphing/points/QMXPointAnswer.h"

#include "expr/QMXExpression.h"
#include "graph/KXCustomGraph.h"
#include "graphing/points/QMXPointAnswerBox.h"
#include "graphing/points/QMXPointAnswerInput.h"
#include "graphing/points/QMXPointAnswerLabel.h"
#include "platform/ui/UiService.h"
#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"
#include "problem/QMXKindFormat.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXTolerance.h"
#include "problem/ViewTextFont.h"
#include "utils/KXMath.h"
#include "utils/KXStrUtils.h"

#include <cmath>

namespace {

IQMXExprContext *contextOf(TQMXProblem *problem) { return problem ? problem->ExprContext() : nullptr; }

// The lowest byte is red, then green, then blue: 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor toQColor(QMXColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Where an accepted point's coordinates stand.
const char *const kOfPoint = " of <pt> in <points>";

} // namespace

std::optional<double> PointAnswerNumber(const Variant &value) { return NumberOfValue(value); }

// An empty result means no fault, or none that can be told yet: a blank text, a missing context
// and an expression that takes outside values all pass. A text that throws while it is parsed or
// evaluated falls through to the message, as does one whose value is not a number.
QString PointAnswerValueFault(IQMXExprContext *context, const QString &text)
{
    if (!context || text.trimmed().isEmpty())
        return {};
    try {
        const auto expression = TQMXExpression::CreateWithText(context, text);
        expression->Parse();
        // A value of the problem's is known only once the values are made.
        if (qmxTakesOutsideValues(expression->Tree()) || PointAnswerNumber(expression->Evaluate()))
            return {};
    } catch (const std::exception &) {
    }
    return QStringLiteral("is neither a number nor an expression with a number value");
}

TQMXPointAnswer::TQMXPointAnswer(TQMXObjectHolder *holder) : TQMXInputObject(holder) {}

TQMXPointAnswer::~TQMXPointAnswer()
{
    // The popup is the object's own; the marker and the labels belong to
    // their graphs, which free them.
    delete m_hint.data();
}

bool TQMXPointAnswer::printing() const { return Problem() && Problem()->Modes.Printing; }

// The returned pointer is owned by m_settings and stays valid as more settings are added, since
// the list holds pointers to the expressions. Derived constructors can therefore keep it in a
// plain member. The expression has no context until SetProblem runs.
TQMXExpression *TQMXPointAnswer::AddSetting()
{
    auto expression = std::make_unique<TQMXExpression>(nullptr);
    expression->EmptyAsZero = true;
    m_settings.push_back(std::move(expression));
    return m_settings.back().get();
}

void TQMXPointAnswer::SetProblem(TQMXProblem *problem)
{
    TQMXInputObject::SetProblem(problem);
    for (const auto &setting : m_settings) {
        // Each setting gets the new problem's expression context, or null without a problem. Its
        // parsed tree is dropped because it was built under the former context.
        setting->Problem = contextOf(problem);
        setting->FreeTree();
    }
    m_points.SetProblem(problem);
}

// Code that must act on the screen's marker alone, such as LockInput and GetFocusControl, reads
// m_marker directly instead.
TQMXXYPointCursor *TQMXPointAnswer::GetMarker() const { return printing() ? m_printMarker.data() : m_marker.data(); }

TKXGraphLabel *TQMXPointAnswer::GetAnswerLabel() const
{
    return printing() ? m_printAnswerLabel.data() : m_answerLabel.data();
}

// ---- XML ----

void TQMXPointAnswer::ReadXml(const xml::XmlElement &element)
{
    TQMXInputObject::ReadXml(element);
    GraphName = element.attribute("graph");
    Format = element.attribute("format");
    ClearLabels = AttrToBool(element.attribute("clear"), false);
    Show = AttrToBool(element.attribute("show"), false);
    // Emptied first, so that reading the element again replaces the accepted points instead of
    // adding to them.
    m_points.Clear();
    m_points.SetProblem(Problem());
    for (const xml::XmlElement &child : element.childElements())
        if (child.hasTag("points"))
            m_points.ReadXml(child);
    ReadOwnSettings(element);
}

void TQMXPointAnswer::WriteXml(xml::XmlElement &element)
{
    // Blank texts and flags that are off are left out; ReadXml takes a missing flag as false, so
    // the settings survive a round trip. The derived class writes its own in two places, before
    // and after the flags.
    TQMXInputObject::WriteXml(element);
    WriteText(element, "graph", GraphName);
    WriteText(element, "format", Format);
    WriteStartSettings(element);
    if (ClearLabels)
        element.setAttribute("clear", QStringLiteral("1"));
    if (Show)
        element.setAttribute("show", QStringLiteral("1"));
    WriteAnswerSettings(element);
    if (!m_points.IsEmpty()) {
        xml::XmlElement points = element.appendElement(QStringLiteral("points"));
        m_points.WriteXml(points);
    }
}

// ---- review state ----

xml::XmlElement TQMXPointAnswer::SaveState(xml::XmlElement &reviewParent)
{
    xml::XmlElement data = reviewParent.appendElement(QStringLiteral("data"));
    WriteResponseState(data);
    return data;
}

void TQMXPointAnswer::LoadState(const xml::XmlElement &element)
{
    // Graded is set only when the value could be read. It then keeps Calculate from overwriting
    // the restored response with the start value.
    if (ReadResponseState(element))
        Graded = true;
}

void TQMXPointAnswer::WriteText(xml::XmlElement &element, const char *name, const QString &text)
{
    // Blankness is judged on the trimmed text, but the text is written with its spaces as they
    // are.
    if (!text.trimmed().isEmpty())
        element.setAttribute(name, text);
}

// ---- values and texts ----

void TQMXPointAnswer::Clear()
{
    TQMXInputObject::Clear();
    m_points.Clear();
}

void TQMXPointAnswer::Reset()
{
    TQMXInputObject::Reset();
    // Their owners free them; the object only forgets them.
    ForgetGraph();
    m_answerLabel.clear();
    m_printAnswerLabel.clear();
    m_marker.clear();
    m_printMarker.clear();
    // With this off, SaveResponse cannot bring back a position reported by a marker that has been
    // forgotten.
    Placed = false;
    if (m_hint)
        m_hint->deleteLater();
    m_hint.clear();
}

QString TQMXPointAnswer::FormatValue(double value)
{
    // Without a format the mask is "#". An object outside a problem has no context to format with
    // and uses the mask directly.
    const QString mask = GetFormat().isEmpty() ? QStringLiteral("#") : GetFormat();
    if (Problem())
        return Problem()->ExprContext()->FormatNumber(value, mask);
    return FormatNumberByMask(mask, currDollar, value);
}

QString TQMXPointAnswer::GetPointText(int index) { return m_points.PointText(index); }

QString TQMXPointAnswer::ValueText(std::optional<double> value)
{
    return value ? FormatValue(*value) : QStringLiteral("?");
}

QString TQMXPointAnswer::GetPointValueText(int index)
{
    // A coordinate without a number value shows as a question mark while the other is still given,
    // as in "(2,?)".
    return QLatin1Char('(') + ValueText(PointX(index)) + QLatin1Char(',') + ValueText(PointY(index)) +
           QLatin1Char(')');
}

void TQMXPointAnswer::GetSolutionsText(QString &text)
{
    text = m_points.PointLines();
    // The solution lines follow the points.
    TQMXInputObject::GetSolutionsText(text);
}

void TQMXPointAnswer::GetSolutionValuesText(QString &text)
{
    QStringList lines;
    for (int i = 0; i < m_points.Count(); ++i)
        lines << GetPointValueText(i);
    text = lines.join(QStringLiteral("\r\n"));
    TQMXInputObject::GetSolutionValuesText(text);
}

// ---- values the author wrote ----

std::optional<double> TQMXPointAnswer::ValueOf(TQMXExpression &expression, const char *attribute,
                                               const char *otherwise, const char *of)
{
    try {
        if (const std::optional<double> value = PointAnswerNumber(expression.Evaluate()))
            return value;
    } catch (const std::exception &) {
        // Named below, or at load.
    }
    TQMXProblem *problem = Problem();
    TQMXProblemContext *context = problem ? problem->ExprContext() : nullptr;
    const QString &text = expression.Text();
    // Texts with unknown references, and those PointAnswerValueFault objects to, get no warning
    // here. What remains is, for example, x="a" where the variable a exists but holds a text: only
    // its value shows that it is no number.
    if (!context || !context->UnknownReferences(text).isEmpty() || !PointAnswerValueFault(context, text).isEmpty())
        return std::nullopt;
    const QString warning = ObjectWarningHead(*this) + QStringLiteral("%1=\"%2\"%3 has no number value; %4.")
                                                .arg(QLatin1String(attribute), text.trimmed(), QLatin1String(of),
                                                     QLatin1String(otherwise));
    // Grading and display evaluate the same expression repeatedly, so the full message is the key
    // for logging it once. Two points of this object with the same faulty text share one warning.
    if (!m_valueWarnings.contains(warning)) {
        m_valueWarnings.insert(warning);
        problem->LogMessage(QStringLiteral("[Warning] ") + warning);
    }
    return std::nullopt;
}

std::optional<double> TQMXPointAnswer::PointX(int index)
{
    // The index must lie between 0 and Count() - 1, as the point is used without a check.
    return ValueOf(m_points.GetPoint(index)->X(), "x", kPointNeverMatched, kOfPoint);
}

std::optional<double> TQMXPointAnswer::PointY(int index)
{
    return ValueOf(m_points.GetPoint(index)->Y(), "y", kPointNeverMatched, kOfPoint);
}

// ---- grading ----

bool TQMXPointAnswer::IsGraded(TQMXControlInfo *info) { return TQMXInputObject::IsGraded(info) && HasGraph(); }

TQMXGrade TQMXPointAnswer::Judge(TQMXControlInfo *)
{
    return AllOrNothing(IsCorrectResponse() ? gcCorrect : gcIncorrect);
}

void TQMXPointAnswer::ShowGrade(TQMXControlInfo *, TQMXGradeCode code)
{
    if (code != gcCorrect && m_marker)
        m_marker->SetFocused(true);
}

bool TQMXPointAnswer::GetStatusPrompt(TQMXControlInfo *, QString &text)
{
    TQMXXYPointCursor *marker = GetMarker();
    // The text is filled in even without a marker; the result tells whether there is one to prompt
    // for.
    text = PointAnswerPrompt(marker, Problem() && Problem()->Modes.TestItem, MoveAdvice());
    return marker != nullptr;
}

void TQMXPointAnswer::ShowCorrectAnswer(TQMXControlInfo *info)
{
    TQMXInputObject::ShowCorrectAnswer(info);
    if (Problem())
        Problem()->AnswersShown = true;
    if (auto *box = info ? info->ControlAs<TQMXPointAnswerBox>() : nullptr) {
        ShowCorrectValue(box);
        // The box now shows the correct value, so the student's own answer is handed over
        // separately. ClearInput removes it again with an empty text.
        if (box->IsAnswerBox())
            box->SetMissedResponse(ResponseText());
    }
}

void TQMXPointAnswer::ClearInput(TQMXControlInfo *info)
{
    TQMXInputObject::ClearInput(info);
    if (auto *box = info ? info->ControlAs<TQMXPointAnswerBox>() : nullptr)
        box->SetMissedResponse(QString());
    if (TQMXXYPointCursor *marker = GetMarker()) {
        double x = 0, y = 0;
        EvaluateStartPoint(x, y);
        // Moving the marker runs its move hook, through which a response that follows the marker
        // returns to the start as well.
        marker->MoveTo(gbMouseTrack, x, y);
    }
}

void TQMXPointAnswer::LockInput(TQMXControlInfo *info)
{
    TQMXInputObject::LockInput(info);
    auto *box = info ? info->ControlAs<TQMXPointAnswerBox>() : nullptr;
    // The box may be null here, so an override must not rely on it. This comes before ReleaseGraph
    // because the answer label needs the graph.
    ShowLockedAnswer(box);
    Placed = false;
    if (m_marker) {
        // The view is looked up through the marker and must be fetched before the marker is
        // deleted. Its key handler goes too, as there is no longer a point to move.
        TKXCustomGraph *graph = TKXCustomGraph::ViewOf(m_marker->GetGraph());
        delete m_marker.data();
        if (graph)
            graph->OnKeyDown = nullptr;
    }
    ReleaseGraph();
    ShowLockedColor(box);
}

// ---- the answer box ----

void TQMXPointAnswer::SetUpBox(QWidget *view, TQMXPointAnswerBox *box, const QString &propPath)
{
    TQMXProblem *problem = Problem();
    const bool editMode = problem && problem->Modes.EditMode;
    box->SetBoxColor(editMode ? toQColor(problem->DisplaySettings.EditOutputColor) : QColor(Qt::white));
    box->setEnabled(!editMode);
    FontValue font;
    // The boxes of "output" and "response" (the last try's popup, the
    // homework answer sheet) show in the text's colour, as typed answers do
    // in the same places.
    if (ViewTextFont(view, font))
        box->SetEqFont(font);
    // The box starts at a token size, or at nothing for a hidden answer box. PrepareControl turns
    // automatic sizing on later for the boxes that are to be seen.
    box->SetAutoSize(false);
    if (Show || editMode || !propPath.isEmpty())
        box->resize(1, 1);
    else
        box->resize(0, 0);
    // Only the answer box on screen counts towards the possible points; "output" and "response"
    // boxes and printouts would count the same answer again. The graph is required here just as in
    // IsGraded.
    if (propPath.isEmpty() && !printing() && problem && HasGraph())
        problem->AddPossiblePoints(GetMaxPoints());
}

void TQMXPointAnswer::WarnSecondMarker(bool hasGraph, const QString &propPath, const QString &message)
{
    // This check has to run before the new box makes its marker: a marker that already exists then
    // belongs to an earlier answer box.
    if (propPath.isEmpty() && hasGraph && m_marker && !printing())
        Ui::service().messageDlg(message, MsgKind::Error, mbOK);
}

void TQMXPointAnswer::ShowLockedColor(TQMXPointAnswerBox *box)
{
    if (box && Problem())
        box->SetBoxColor(toQColor(Problem()->DisplaySettings.LockedInputColor));
}

void TQMXPointAnswer::PrepareControl(QWidget *, QWidget *control, int &verticalShift)
{
    auto *box = qobject_cast<TQMXPointAnswerBox *>(control);
    if (!box)
        return;
    TQMXProblem *problem = Problem();
    const bool editMode = problem && problem->Modes.EditMode;
    if (editMode) {
        // The author sees a hidden answer box in italics.
        if (box->IsAnswerBox()) {
            FontValue font = box->EqFont();
            font.style = Show ? (font.style & ~unsigned(fsItalic)) : (font.style | fsItalic);
            box->SetEqFont(font);
        }
    } else {
        // Markers are made from here, so none appears in edit mode.
        PrepareBox(box);
    }
    // This leaves out just one case, a hidden answer box outside edit mode, which keeps its size
    // of 0 by 0.
    if ((box->IsAnswerBox() && Show) || editMode || !box->IsAnswerBox()) {
        box->SetAutoSize(true);
        // A bevel of 2 pixels gives a shift of -1.
        verticalShift = 1 - box->BevelWidth();
    }
}

void TQMXPointAnswer::ControlResized(TQMXPointAnswerBox *box) { UpdateControlSize(box); }

QWidget *TQMXPointAnswer::GetFocusControl(TQMXControlInfo *)
{
    return m_marker ? TKXCustomGraph::ViewOf(m_marker->GetGraph()) : nullptr;
}

// ---- the marker ----

TQMXXYPointCursor *TQMXPointAnswer::NewMarker(TKXCustomGraph *graph, bool numberLine)
{
    // The graph owns the marker, which may outlive this object; the handlers below therefore hold
    // a guarded pointer and do nothing once the object is gone.
    auto *marker = new TQMXXYPointCursor(graph);
    (printing() ? m_printMarker : m_marker) = marker;
    marker->NumberLineMode = numberLine;
    marker->SetStyle(pcPlotted);
    QPointer<TQMXPointAnswer> self(this);
    marker->OnFocusGained = marker->OnFocusLost = [self](TKXGraphBlob *sender) {
        if (self)
            self->MarkerFocusChanged(sender);
    };
    marker->SetVisible(true);
    // The student moves the point with the arrow keys: the graph it stands
    // on is a stop of the Tab order, not only reached by a click.
    if (graph && !printing())
        graph->setFocusPolicy(Qt::StrongFocus);
    return marker;
}

void TQMXPointAnswer::MarkerFocusChanged(TKXGraphBlob *sender)
{
    // Focus changes of the print marker are not reported to the problem.
    if (sender == m_marker.data() && Problem())
        Problem()->Hooks.DoChange();
}

// ---- the answer label and its popup ----

TKXGraphLabel *TQMXPointAnswer::AnswerLabelOn(TKXCustomGraph *graph)
{
    // A label is made once for each mode and then reused, so Correct must be settled before the
    // first call.
    if (TKXGraphLabel *label = GetAnswerLabel())
        return label;
    TKXGraphLabel *label = NewPointAnswerLabel(graph, Correct);
    (printing() ? m_printAnswerLabel : m_answerLabel) = label;
    QPointer<TQMXPointAnswer> self(this);
    label->OnEnter = [self](TKXCustomGraph *sender, TKXGraphLabel *hovered, bool &) {
        if (self)
            self->AnswerLabelEnter(sender, hovered);
    };
    label->OnLeave = [self](TKXCustomGraph *, TKXGraphLabel *, bool &) {
        if (self)
            self->AnswerLabelLeave();
    };
    return label;
}

void TQMXPointAnswer::AnswerLabelEnter(TKXCustomGraph *graph, TKXGraphLabel *label)
{
    // Any popup still open is closed first. A new one opens only for a locked, wrong answer and
    // only over the screen's label, since a correct label already stands at the student's own
    // value.
    AnswerLabelLeave();
    if (!Locked || Correct || !label || label != m_answerLabel.data() || !graph)
        return;
    OpenResponseHint(m_hint, graph, label, ResponseText());
}

void TQMXPointAnswer::AnswerLabelLeave() { CloseResponseHint(m_hint); }

void TQMXPointAnswer::Calculate()
{
    TQMXInputObject::Calculate();
    if (!Graded)
        ResponseFromStart();
}

void TQMXPointAnswer::SaveResponse(TQMXControlInfo *)
{
    // Without a reported place the response stays as it is; copying the initial placed value would
    // wipe out a start value or a restored answer.
    if (Problem() && Problem()->AcceptsInput() && Placed)
        ResponseFromPlaced();
}
