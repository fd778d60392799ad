/*
 * Lets a named field in an equation borrow a widget from its document and take its size from it,
 * or show its name in a box when there is none. Measuring asks the document for the widget;
 * placing and drawing only use one already held. A changed name or baseline offset invalidates the
 * node and its ancestors, so the size is worked out anew.
 */
#include "equation/KXEqObject.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqUtils.h"

#include <QWidget>

// ---- TKXEqObject ----------------------------------------------------------------

TKXEqObject::~TKXEqObject()
{
    if (TKXEqDocument *doc = GetDocument())
        doc->RemoveInputNode(this);
    ReleaseControl();
}

void TKXEqObject::ReleaseControl()
{
    // The control belongs to its answer object: it is only hidden, so it
    // does not stay over the equation where this node no longer is.
    if (m_control)
        m_control->hide();
    m_control.clear();
}

void TKXEqObject::SetName(const QString &name)
{
    // Setting the same name keeps the held control, and a remembered failure too.
    if (name == m_name)
        return;
    m_name = name;
    ReleaseControl();
    m_creationFailed = false;
    InvalidateUpward();
}

void TKXEqObject::SetBaselineOffset(int offset)
{
    if (offset != m_baselineOffset) {
        m_baselineOffset = offset;
        InvalidateUpward();
    }
}

QWidget *TKXEqObject::GetControl()
{
    // A null answer is remembered, so measuring again does not ask each time; a different name
    // clears it.
    if (!m_control && !m_name.isEmpty() && !m_creationFailed) {
        TKXEqDocument *doc = GetDocument();
        QWidget *control = doc ? doc->CreateControl(m_name) : nullptr;
        if (control)
            m_control = control;
        else
            m_creationFailed = true;
    }
    return m_control;
}

TKXEqMetrics TKXEqObject::Measure()
{
    const FontValue &font = GetFont();
    const int em = EqEmWidth(font);
    TKXEqMetrics m;
    m.emSize = em;
    if (QWidget *control = GetControl()) {
        // The offset moves the baseline but not the total height: a control 30 high with offset -8
        // gives ascent 22 and descent 8.
        m.ascent = control->height() + m_baselineOffset;
        m.descent = -m_baselineOffset;
        m.width = control->width();
        return m;
    }
    const TextMetric tm = GetTextMetrics(font);
    m.ascent = tm.ascent;
    m.descent = tm.descent;
    // With an em of 20, 25 percent is 5 pixels a side, so the width grows by 10.
    m.width = EqTextExtent(font, m_name).width() + 2 * Percent(m_sideMargin, em);
    return m;
}

void TKXEqObject::Draw(Canvas &canvas)
{
    if (m_control)
        return;
    CanvasStateSaver saver(canvas);
    const TKXEqDocument *doc = GetDocument();
    canvas.setPen(doc ? doc->EmptyBoxPen : TKXEqDocument::DefaultEmptyBoxPen());
    canvas.setBrush(doc ? doc->EmptyBoxBrush : TKXEqDocument::DefaultEmptyBoxBrush());
    canvas.rectangle(0, 0, GetWidth(), GetHeight());
    canvas.brush().style = BrushStyle::Clear;
    canvas.textOut(EmPercent(m_sideMargin), 0, m_name);
}

void TKXEqObject::SetPosition(int x, int y)
{
    // Goes first because AbsolutePoint below builds on the place stored here.
    TKXEqNode::SetPosition(x, y);
    QWidget *control = m_control;
    TKXEqDocument *doc = GetDocument();
    if (!control || !doc || !doc->Container)
        return;
    QWidget *container = doc->Container;
    // The container hosts the control; positions are the node's place in
    // document coordinates.
    if (control->parentWidget() != container)
        control->setParent(container);
    const QPoint at = AbsolutePoint(0, 0);
    control->setGeometry(at.x(), at.y(), GetWidth(), GetHeight());
    control->show();
}

void TKXEqObject::DeleteSelection(TKXEqCaretEvent &event)
{
    // With pos and anchor both 1 nothing is deleted; 1 and 0 span the field and clear its name.
    if (std::min(event.pos, event.anchor) != 0)
        return;
    SetName(QString());
    InvalidateUpward();
    event.changed = true;
}

void TKXEqObject::WriteXml(QStringList &lines, int depth) const
{
    lines << QStringLiteral("<input>") + m_name + QStringLiteral("</input>");
}

void TKXEqObject::ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry)
{
    reader.Expect(TKXEqTok::LBrace);
    SetName(reader.Expect(TKXEqTok::Text));
    reader.Expect(TKXEqTok::RBrace);
}
