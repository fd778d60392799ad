// The @INPUT field: a leaf standing for a named control (in practice the
// nested equation editor of an answer object) that it places over the
// equation.
#pragma once

#include "equation/KXEqComposite.h"

#include <QPointer>

class QWidget;

// The @INPUT field. The control comes from the document (CreateControl) the
// first time the node is measured or positioned. The node does not own it:
// the answer object that made it does, so clearing or re-reading the
// equation never destroys an answer's editor. A control freed by its owner
// is simply forgotten (QPointer).
class TKXEqObject : public TKXEqNode, public TKXEqArgsReadable
{
public:
    explicit TKXEqObject(QString name = {}) : m_name(std::move(name)) {}
    ~TKXEqObject() override;

    TKXEqMetrics Measure() override;
    void PlaceChildren() override {}
    void Draw(Canvas &canvas) override;
    void SetPosition(int x, int y) override;
    void DeleteSelection(TKXEqCaretEvent &event) override;
    bool IsEmpty() const override { return m_name.isEmpty(); }
    std::unique_ptr<TKXEqNode> Clone() const override { return std::make_unique<TKXEqObject>(m_name); }
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetText() const override { return QStringLiteral("@INPUT{") + m_name + u'}'; }
    QString ClassName() const override { return QStringLiteral("TKXEqObject"); }
    bool IsInputNode() const override { return true; }
    QWidget *InputControl() override { return GetControl(); }
    void SetInputBaselineOffset(int offset) override { SetBaselineOffset(offset); }
    // "{" text "}": the name exactly as written, blanks included.
    void ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry) override;

    const QString &Name() const { return m_name; }
    void SetName(const QString &name);
    int BaselineOffset() const { return m_baselineOffset; }
    void SetBaselineOffset(int offset);
    // The control, asked of the document on first use; null when there is
    // none (then the name is shown in a box).
    QWidget *GetControl();
    bool CreationFailed() const { return m_creationFailed; }
    // The control held now, without asking the document for one.
    QWidget *HeldControl() const { return m_control; }

private:
    void ReleaseControl();

    QString m_name;
    int m_baselineOffset = 0;
    QPointer<QWidget> m_control;
    bool m_creationFailed = false;
    int m_sideMargin = 25;
};
