#include "answers/QMXEssay.h"

#include "answers/QMXEssayControl.h"
#include "platform/richview/RichViewEdit.h"
#include "platform/text/Cp1252.h"
#include "platform/xml/XmlLargeValues.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStep.h"
#include "problem/QMXStepContent.h"
#include "richtext/RVXMLFromDom.h"
#include "richtext/RichViewXML.h"

namespace {

const char *const kSampleTag = "sampleanswermsg";

} // namespace

TQMXEssay::TQMXEssay(TQMXObjectHolder *holder) : TQMXInputObject(holder) { Tag = QStringLiteral("essay"); }

TQMXEssay::~TQMXEssay() = default;

TQMXMessage &TQMXEssay::SampleAnswer()
{
    if (!m_sample)
        m_sample = std::make_unique<TQMXMessage>(Problem());
    return *m_sample;
}

bool TQMXEssay::IsMainRecord(const TQMXControlInfo *info) const { return info && info->PropPath.isEmpty(); }

TQMXEssayControl *TQMXEssay::EditorOf(TQMXControlInfo *info) const
{
    auto *control = info ? info->ControlAs<TQMXEssayControl>() : nullptr;
    return control && control->Kind.isEmpty() ? control : nullptr;
}

// ---- XML ----

void TQMXEssay::ReadXml(const xml::XmlElement &element)
{
    TQMXInputObject::ReadXml(element);
    for (const xml::XmlElement &child : element.childElements())
        if (child.tagName() == QLatin1String(kSampleTag)) {
            SampleAnswer().ClearSteps();
            m_sample->ReadXml(child);
        }
}

void TQMXEssay::WriteXml(xml::XmlElement &element)
{
    TQMXInputObject::WriteXml(element);
    if (m_sample && m_sample->GetStepCount() > 0) {
        xml::XmlElement sample = element.appendElement(QString::fromLatin1(kSampleTag));
        m_sample->WriteXml(sample);
    }
}

void TQMXEssay::StepNameChanged(const QString &oldName, const QString &newName)
{
    TQMXInputObject::StepNameChanged(oldName, newName);
    if (m_sample)
        m_sample->RenameStep(oldName, newName);
}

bool TQMXEssay::CanAssignFrom(const TQMXNamedObject &source) const
{
    return qobject_cast<const TQMXEssay *>(&source) != nullptr;
}

// ---- controls ----

QWidget *TQMXEssay::CreateControl(QWidget *view, const QStringList &, const QString &propPath)
{
    // Only the editor itself is worth points; its copies are not graded.
    if (propPath.isEmpty() && Problem())
        Problem()->AddPossiblePoints(GetMaxPoints());
    return new TQMXEssayControl(this, propPath, qobject_cast<rv::RichView *>(view));
}

int TQMXEssay::PlaceControlItem(QWidget *view, QWidget *control)
{
    auto *essay = qobject_cast<TQMXEssayControl *>(control);
    if (!essay)
        return TQMXInputObject::PlaceControlItem(view, control);
    if (rv::ControlItem *item = rv::hostItem(view, control))
        item->percentWidth = 100;
    TQMXProblem *problem = Problem();
    if (essay->IsOutput()) {
        // The sample answer's steps alone: no empty paragraph before the
        // first; each later step joins the text before it as its line mode
        // asks (after a blank line, on the next line or on the same line).
        rv::RichViewEdit *editor = essay->Editor();
        editor->clear();
        if (m_sample && problem)
            for (const QString &name : m_sample->Steps)
                if (auto *step = dynamic_cast<TQMXStep *>(problem->FindStep(name)))
                    TQMXStepContent::AppendStepContent(*problem, editor, step->Content, false,
                                                       int(step->NewLineMode));
        editor->editModel().ensureItem();
        editor->editModel().setCaret(0);
        editor->format();
        if (m_sample && problem && !problem->Modes.Printing)
            essay->FitHeight();
        essay->SetReadOnly(true);
        return 0;
    }
    // The editor shows what the student wrote last (kept across a new
    // layout of the text); a copy under another name shows the stored answer.
    const bool editor = essay->Kind.isEmpty();
    const QString shown = editor ? ShownAnswer() : Response;
    if (!shown.isEmpty())
        essay->LoadContentXml(shown);
    essay->SetReadOnly(!editor || Locked || (problem && problem->Modes.ReviewMode));
    return 0;
}

// ---- answer ----

bool TQMXEssay::IsEmptyContent(const QString &xml)
{
    if (xml.trimmed().isEmpty())
        return true;
    rv::Document doc;
    TRichViewXML reader;
    reader.Document = &doc;
    reader.UseStyleNames = true;
    // Every control counts as content; a plain widget stands in for it.
    reader.OnLoadControl = [](TRichViewXML *, QString &, const QString &) -> QWidget * { return new QWidget; };
    try {
        reader.LoadFromString(xml);
    } catch (const std::exception &) {
        return true;
    }
    const rv::RVData &data = doc.data();
    return data.count() == 0 || (data.count() == 1 && data.item(0)->isText() && data.item(0)->text.isEmpty());
}

void TQMXEssay::TakeDraft(const QString &xml, bool empty)
{
    if (Locked || !AcceptsInput())
        return;
    m_pending = nullptr;
    m_draft = xml;
    HasDraft = true;
    Empty = empty;
    if (Problem())
        Problem()->AnswerChanged();
}

void TQMXEssay::TakeDraftFrom(TQMXEssayControl *editor, bool empty)
{
    if (Locked || !AcceptsInput())
        return;
    // Another editor's unwritten content is written before this one takes
    // its place.
    if (m_pending && m_pending != editor)
        FlushDraft();
    m_pending = editor;
    HasDraft = true;
    Empty = empty;
    if (Problem())
        Problem()->AnswerChanged();
}

TQMXEssayControl *TQMXEssay::PendingEditor() const { return m_pending; }

void TQMXEssay::FlushDraft()
{
    if (TQMXEssayControl *editor = m_pending) {
        m_pending = nullptr;
        m_draft = editor->GetContentXml();
    }
}

const QString &TQMXEssay::Draft()
{
    FlushDraft();
    return m_draft;
}

void TQMXEssay::SetDraft(const QString &xml)
{
    m_pending = nullptr;
    m_draft = xml;
}

void TQMXEssay::DropDraft(bool has)
{
    m_pending = nullptr;
    m_draft.clear();
    HasDraft = has;
}

bool TQMXEssay::IsGraded(TQMXControlInfo *info) { return IsMainRecord(info); }

QWidget *TQMXEssay::GetFocusControl(TQMXControlInfo *info)
{
    if (TQMXEssayControl *control = EditorOf(info))
        return control->Editor();
    return TQMXInputObject::GetFocusControl(info);
}

bool TQMXEssay::IsEmpty(TQMXControlInfo *info) { return !IsMainRecord(info) || Empty; }

void TQMXEssay::TakeAnswer(TQMXControlInfo *info)
{
    if (IsMainRecord(info) && HasDraft)
        Response = Draft();
}

TQMXGrade TQMXEssay::Judge(TQMXControlInfo *info)
{
    if (!IsMainRecord(info))
        return {gcCorrect, {}, 0, false};
    // A person grades the essay: it earns nothing until then.
    return {Empty ? gcEmpty : gcManualGrade, {}, 0};
}

void TQMXEssay::SaveResponse(TQMXControlInfo *info)
{
    if (IsMainRecord(info) && HasDraft && AcceptsInput())
        Response = Draft();
    Graded = true;
}

void TQMXEssay::ClearInput(TQMXControlInfo *info)
{
    TQMXInputObject::ClearInput(info);
    if (!IsMainRecord(info))
        return;
    DropDraft(true);
    Empty = true;
    if (TQMXEssayControl *control = EditorOf(info)) {
        control->ClearContent();
        control->SetReadOnly(Problem() && Problem()->Modes.ReviewMode);
    }
}

void TQMXEssay::ClearControlUndo(TQMXControlInfo *info)
{
    if (TQMXEssayControl *control = EditorOf(info))
        control->Editor()->editModel().clearUndo();
}

void TQMXEssay::UnlockInput(TQMXControlInfo *info)
{
    TQMXInputObject::UnlockInput(info);
    if (TQMXEssayControl *control = EditorOf(info))
        control->SetReadOnly(Problem() && Problem()->Modes.ReviewMode);
}

void TQMXEssay::LockInput(TQMXControlInfo *info)
{
    TQMXInputObject::LockInput(info);
    // What is handed in stays as it was.
    if (TQMXEssayControl *control = EditorOf(info))
        control->SetReadOnly(true);
}

void TQMXEssay::ShowCorrectAnswer(TQMXControlInfo *info)
{
    TQMXInputObject::ShowCorrectAnswer(info);
    if (TQMXEssayControl *control = EditorOf(info))
        control->SetReadOnly(true);
}

void TQMXEssay::Reset()
{
    TQMXInputObject::Reset();
    Response.clear();
    DropDraft(false);
}

void TQMXEssay::Clear()
{
    TQMXInputObject::Clear();
    m_sample.reset();
    Response.clear();
    DropDraft(false);
}

// ---- review state ----

xml::XmlElement TQMXEssay::SaveState(xml::XmlElement &reviewParent)
{
    // Nothing written yet: nothing to keep.
    if (Response.trimmed().isEmpty())
        return {};
    xml::XmlDocument doc;
    try {
        // An essay may hold a text longer than the XML library reads by
        // default; it was read with the same allowance from the review data.
        // The editor writes narrow rich-text XML, where "&#146;" is byte 146
        // of Windows-1252 (a closing quote); read as XML it would become the
        // control U+0092, and the saved answer would lose its curly quotes,
        // dashes and euro signs.
        doc = xml::parseWithLargeValues(
            QString::fromUtf8(Cp1252::controlReferencesAsCharacters(Response.toUtf8())));
    } catch (const std::exception &e) {
        if (Problem())
            Problem()->LogMessage(QStringLiteral("[Warning] Essay <%1>: the answer is not rich-text XML and is not "
                                                 "saved: %2")
                                      .arg(Name(), QString::fromUtf8(e.what())));
        return {};
    }
    xml::XmlElement data = reviewParent.appendElement(QStringLiteral("data"));
    data.appendCopy(doc.documentElement());
    return data;
}

void TQMXEssay::LoadState(const xml::XmlElement &element)
{
    for (const xml::XmlElement &child : element.childElements())
        if (child.hasTag("rvxml"))
            Response = RichTextXmlOf(child); // the tabs typed come back as tabs
    DropDraft(false);
    Empty = IsEmptyContent(Response);
}

TQMXValue TQMXEssay::GetOutput()
{
    // The sample answer is rich text shown in its own copy; as a value it is
    // the names of the steps that hold it.
    return m_sample ? m_sample->GetStepsCommaText() : QString();
}
