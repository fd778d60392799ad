// The essay ("essay"): a free-form written answer that a person grades.
// The student writes formatted text, with equations from the symbol palette,
// in a rich-text editor placed in the problem text; the answer is kept as
// rich-text XML in which every equation is a control named "$EQ" whose data
// is its equation text. Grading can only tell whether something was written:
// an empty essay grades gcEmpty, any other gcManualGrade, and it earns no
// points until the instructor marks it.
//
// Placed controls: "ES1" is the editor (TQMXEssayControl, graded);
// "ES1.output" is a read-only copy showing the sample answer, the steps of
// the "sampleanswermsg" message.
#pragma once

#include "problem/QMXInputObject.h"
#include "problem/QMXInputOverrides.h"

#include <QPointer>

#include <memory>

class TQMXEssayControl;

class TQMXEssay : public TQMXInputObject
{
    Q_OBJECT
public:
    explicit TQMXEssay(TQMXObjectHolder *holder);
    ~TQMXEssay() override;

    // The stored answer as rich-text XML; empty until the first grading,
    // storing or restoring.
    QString Response;
    // What the editor holds now (the answer grading stores); HasDraft is
    // false until the editor told of a change once. The editor's content is
    // written as XML only when the draft is read, not on every keystroke.
    const QString &Draft();
    void SetDraft(const QString &xml);
    bool HasDraft = false;

    // The sample answer; made on first use.
    TQMXMessage &SampleAnswer();

    // The editor's change hook: its content and whether it is empty. A
    // locked essay takes nothing. TakeDraftFrom leaves the content in the
    // editor until the draft is read (or the editor goes).
    void TakeDraft(const QString &xml, bool empty);
    void TakeDraftFrom(TQMXEssayControl *editor, bool empty);
    // The editor whose content is the draft and not written yet; none when
    // the draft is written.
    TQMXEssayControl *PendingEditor() const;
    // Writes a pending editor's content into the draft.
    void FlushDraft();
    // Whether rich-text XML holds no item, or one empty text item, once read.
    static bool IsEmptyContent(const QString &xml);

    // ---- the protocol: what differs from the input-object base ----
    void StepNameChanged(const QString &oldName, const QString &newName) override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    int PlaceControlItem(QWidget *view, QWidget *control) override;
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    // The editor itself, locked or not; the sample answer copy is never graded.
    bool IsGraded(TQMXControlInfo *info) override;
    // The text editor inside the frame takes the keys: the first answer of a
    // step is focused there, as a field is.
    QWidget *GetFocusControl(TQMXControlInfo *info) override;
    bool IsEmpty(TQMXControlInfo *info) override;
    TQMXGrade Judge(TQMXControlInfo *info) override;
    // The draft becomes the response when the essay is checked.
    void TakeAnswer(TQMXControlInfo *info) override;
    QMX_INPUT_OVERRIDES
    void Reset() override;
    void Clear() override;
    TQMXValue GetResponse() override { return Response; }
    TQMXValue GetOutput() override;
    bool CanAssignFrom(const TQMXNamedObject &source) const override;
    // Forgets the editor's undo history.
    void ClearControlUndo(TQMXControlInfo *info) override;

private:
    bool IsMainRecord(const TQMXControlInfo *info) const;
    TQMXEssayControl *EditorOf(TQMXControlInfo *info) const;
    // The answer the editor shows when it is (re)built.
    QString ShownAnswer() { return HasDraft ? Draft() : Response; }
    void DropDraft(bool has);

    std::unique_ptr<TQMXMessage> m_sample;
    QString m_draft;
    QPointer<TQMXEssayControl> m_pending;
};
