// Nodes that change how their content is shown without drawing anything of
// their own: bold or italic (@b, @i), a font size change (@SIZE), and the
// @INPUT field, a leaf standing for a named control (in practice the nested
// equation editor of an answer object) that it places over the equation.
#pragma once

#include "equation/KXEqComposite.h"

#include <QPointer>

class QWidget;

class TKXEqItalic : public TKXEqStack
{
public:
    enum Style : int { Bold = 0, Italic = 1 };
    explicit TKXEqItalic(int style = Italic) : m_style(style) { AddEmptyArgs(1); }

    TKXEqMetrics Measure() override;
    // Bold or italic over the style passed down.
    FontValue OwnStyle(const FontValue &inherited) const override;
    void PlaceChildren() override;
    void Draw(Canvas &canvas) override {}
    std::unique_ptr<TKXEqNode> Clone() const override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetCommandName() const override { return m_style == Bold ? QStringLiteral("b") : QStringLiteral("i"); }
    QString ClassName() const override { return QStringLiteral("TKXEqItalic"); }

    int StyleIndex() const { return m_style; }

private:
    int m_style;
};

// Font size of its row changed by a number of points; the resulting size is
// kept within kMinPoints..kMaxPoints.
class TKXEqBigger : public TKXEqComposite
{
public:
    static constexpr int kMinPoints = 1;
    static constexpr int kMaxPoints = 500;

    explicit TKXEqBigger(int points = 1) : m_points(points) { AddEmptyArgs(1); }

    TKXEqMetrics Measure() override;
    // The style passed down, the given number of points larger.
    FontValue OwnStyle(const FontValue &inherited) const override;
    void PlaceChildren() override {}
    void Draw(Canvas &canvas) override {}
    std::unique_ptr<TKXEqNode> Clone() const override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetText() const override;
    QString GetCommandName() const override { return QStringLiteral("SIZE"); }
    QString ClassName() const override { return QStringLiteral("TKXEqBigger"); }
    // "{" row [";" [sign] text] "}"
    void ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry) override;

    int Points() const { return m_points; }
    void SetPoints(int n);
    // Raises "Invalid parameter for number of points in @SIZE." when the text
    // is not an integer.
    void SetPointsText(const QString &text);

private:
    int m_points;
};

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

void RegisterEqStyleKinds(class TKXEqRegistry &registry);
