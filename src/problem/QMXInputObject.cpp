/*
 * Keeps an answer's flags and runs the steps common to answer objects: loading, saving, grading,
 * unlocking and feedback. Grading has the kind take the student's entry and judge it, then stores
 * the verdict in the flags that the property readers use. Solutions and messages stay in the
 * answer key, to which loading, saving, step renames and feedback are passed on. An object can
 * exist without a problem, so calls into the problem test for one first.
 */
#include "problem/QMXInputObject.h"

#include "platform/richview/RichView.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

// The key holder gets a callback, not a message, so a kind's own override of the virtual
// CreateMessage is used once the object is fully built.
TQMXInputObject::TQMXInputObject(TQMXObjectHolder *holder)
    : TQMXNamedObject(holder), TQMXAnswerKeyHolder([this] { return CreateMessage(); })
{
}
TQMXInputObject::~TQMXInputObject() = default;

std::unique_ptr<TQMXMessage> TQMXInputObject::CreateMessage() { return std::make_unique<TQMXMessage>(Problem()); }

void TQMXInputObject::GetSolutionsText(QString &text)
{
    if (m_key.GetSolutionCount() == 0)
        return;
    // The break goes between entries only: an object without solutions returned above, so it
    // leaves no blank line in the collected text.
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    text += m_key.SolutionsText();
}

void TQMXInputObject::GetSolutionValuesText(QString &text)
{
    if (m_key.GetSolutionCount() == 0)
        return;
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    text += m_key.SolutionValuesText(Problem() ? Problem()->ExprContext() : nullptr);
}

void TQMXInputObject::UpdateControlSize(QWidget *control)
{
    if (!control)
        return;
    if (!Problem() || !Problem()->Modes.EditMode)
        control->setMinimumSize(control->size());
    // The reflow needs a view whose data really holds this control as an item; otherwise only the
    // minimum size changes.
    auto *view = qobject_cast<rv::RichView *>(FindRichView(control));
    if (!view || !rv::findControl(view->data(), control))
        return;
    Reflow(view);
}

void TQMXInputObject::Reflow(rv::RichView *view)
{
    // The view lays itself out at the next return to the event loop; the
    // problem's frames follow once it has.
    // (The object lives no longer than its problem, so it is the context.)
    QObject::connect(
        view, &rv::RichView::formatDone, this,
        [this] {
            if (Problem())
                Problem()->UpdateLayout();
        },
        Qt::SingleShotConnection);
    // Asked for after connecting, so the end of this layout cannot be missed. Each call adds its
    // own one-time connection, so two calls before one layout update the frames twice.
    view->formatLater();
}

void TQMXInputObject::SetEmpty(bool empty)
{
    // The problem hears only of a flip between empty and filled; storing the same flag again is
    // silent.
    if (empty == Empty)
        return;
    Empty = empty;
    if (Problem())
        Problem()->AnswerChanged();
}

bool TQMXInputObject::AcceptsInput() const { return !Problem() || Problem()->AcceptsInput(); }

void TQMXInputObject::ReadXml(const xml::XmlElement &element)
{
    TQMXNamedObject::ReadXml(element);
    MaxTries = AttrToInt(element.attribute("maxtries"), 0);
    for (xml::XmlNode node = element.firstChild(); node; node = node.nextSibling()) {
        xml::XmlElement child = node.toElement();
        if (child.isNull()) {
            // Text between the children, such as indentation, is passed over in silence.
            if (Problem() && !node.isText())
                Problem()->ReportUnknownNode(node);
            continue;
        }
        m_key.ReadChild(child); // other element children are not ours
    }
}

void TQMXInputObject::WriteXml(xml::XmlElement &element)
{
    TQMXNamedObject::WriteXml(element);
    // A value of 0 or below is left out and reads back as 0, which GetMaxTries treats alike.
    if (MaxTries > 0)
        element.setAttribute("maxtries", QString::number(MaxTries));
    m_key.WriteXml(element);
}

void TQMXInputObject::Clear()
{
    TQMXNamedObject::Clear();
    m_key.Clear();
    SetEmpty(true);
}

void TQMXInputObject::Reset()
{
    Locked = Correct = Graded = false;
    // Written directly, not through SetEmpty, so a reset does not report a changed answer.
    Empty = true;
}

// Correct and Empty stay as they are, so the verdict outlives the display state.
void TQMXInputObject::ResetDisplayState() { Locked = Graded = false; }

int TQMXInputObject::GetMaxTries() { return MaxTries > 0 ? MaxTries : TQMXNamedObject::GetMaxTries(); }

// A record with a property path, such as the one for "output", shows a value and is not graded;
// neither is a locked object.
bool TQMXInputObject::IsGraded(TQMXControlInfo *info) { return info && info->PropPath.isEmpty() && !IsLocked(); }

TQMXGradeCode TQMXInputObject::Grade(TQMXControlInfo *info)
{
    TakeAnswer(info);
    const TQMXGrade grade = Judge(info);
    // A verdict that does not count leaves the flags, the score and the record's message from
    // before untouched.
    if (!grade.Counts)
        return grade.Code;
    Graded = true;
    Correct = grade.Code == gcCorrect;
    Score = grade.Score;
    if (info)
        info->GradeMessage = grade.Message;
    return grade.Code;
}

void TQMXInputObject::ShowCorrectAnswer(TQMXControlInfo *)
{
    Correct = false;
    Locked = true;
    Graded = true;
}

void TQMXInputObject::ClearInput(TQMXControlInfo *) { Correct = Locked = Graded = false; }
void TQMXInputObject::UnlockInput(TQMXControlInfo *) { Correct = Locked = Graded = false; }

bool TQMXInputObject::ShowRightMessage(TQMXControlInfo *) { return m_key.ShowRightMessage(); }

bool TQMXInputObject::ShowWrongMessage(TQMXControlInfo *, bool modal, int &modalResult)
{
    return m_key.ShowWrongMessage(modal, modalResult);
}

bool TQMXInputObject::ShowDefaultWrongMessage(TQMXControlInfo *, bool modal, int &modalResult)
{
    return m_key.ShowDefaultWrongMessage(modal, modalResult);
}

QString TQMXInputObject::GetOutputMarkup()
{
    return QStringLiteral("<control br=\"0\" data=\"name='") + Name() + QStringLiteral(".output'\"/>");
}

QString TQMXInputObject::GetResponseMarkup()
{
    return QStringLiteral("<control br=\"0\" data=\"name='") + Name() + QStringLiteral(".response'\"/>");
}

bool TQMXInputObject::HasProperty(const QString &propName) const
{
    if (propName.isEmpty())
        return true;
    for (const char *p : {"response", "output", "correct", "incorrect"})
        if (propName.compare(QLatin1String(p), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TQMXValue TQMXInputObject::GetPropValue(const QString &propName)
{
    // An empty name means the response here but the output in GetPropText.
    if (propName.isEmpty() || propName.compare(QLatin1String("response"), Qt::CaseInsensitive) == 0)
        return GetResponse();
    if (propName.compare(QLatin1String("output"), Qt::CaseInsensitive) == 0)
        return GetOutput();
    if (propName.compare(QLatin1String("correct"), Qt::CaseInsensitive) == 0)
        return TQMXValue(Correct);
    if (propName.compare(QLatin1String("incorrect"), Qt::CaseInsensitive) == 0)
        return TQMXValue(!Correct);
    return TQMXNamedObject::GetPropValue(propName);
}

QString TQMXInputObject::GetPropText(const QString &propName)
{
    return GetPropValue(propName.isEmpty() ? QStringLiteral("output") : propName).toString();
}

void TQMXInputObject::StepNameChanged(const QString &oldName, const QString &newName)
{
    m_key.RenameStep(oldName, newName);
}
