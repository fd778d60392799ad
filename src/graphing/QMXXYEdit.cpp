/*
 * Shows a point or a pair of custom texts as equation text and hands the keyboard on to the graph.
 * MarkerMoved takes in the marker's position, stores it in the owner while input is accepted and
 * passes it to ShowPoint. ShowPoint and ShowCustomAnswer both end in showText, which deals with
 * text the editor rejects. The owner and the graph are weak pointers, so they are tested before
 * use.
 */
#include "graphing/QMXXYEdit.h"

#include "graph/KXCustomGraph.h"
#include "graphing/QMXXYCursor.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <QPalette>

TQMXXYEdit::TQMXXYEdit(TQMXXYCursor *owner, const QString &propPath) : m_owner(owner), m_propPath(propPath)
{
    SetReadOnly(true);
    SetBevelWidth(2);
}

void TQMXXYEdit::SetBoxColor(const QColor &color)
{
    m_color = color;
    QPalette pal = palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Mid, QPalette::Light, QPalette::Dark,
                                     QPalette::Midlight})
        pal.setColor(role, color);
    setPalette(pal);
    setAutoFillBackground(true);
    update();
}

void TQMXXYEdit::showText(const QString &text)
{
    try {
        SetText(text);
    } catch (const std::exception &) {
        // A number format the equation reader does not take: shown as plain
        // text rather than lost.
        try {
            // Quoting is the fallback: a rejected (1,2) is tried again as "(1,2)", and if that
            // fails too the error ends here and the box is only repainted.
            SetText(QLatin1Char('"') + text + QLatin1Char('"'));
        } catch (const std::exception &) {
        }
    }
    update();
}

void TQMXXYEdit::ShowPoint(double x, double y)
{
    if (!m_owner)
        return;
    showText(QLatin1Char('(') + m_owner->FormatValue(x) + QLatin1Char(',') + m_owner->FormatValue(y) +
             QLatin1Char(')'));
}

void TQMXXYEdit::ShowCustomAnswer(const QString &xText, const QString &yText)
{
    TQMXProblem *problem = m_owner ? m_owner->Problem() : nullptr;
    // Each coordinate is expanded on its own, so when x fails its raw text is shown while y can
    // still appear expanded.
    const auto expand = [problem](const QString &text) {
        if (!problem)
            return text;
        try {
            return problem->ExprContext()->ExpandReferences(text);
        } catch (const std::exception &) {
            return text;
        }
    };
    showText(QLatin1Char('(') + expand(xText) + QLatin1Char(',') + expand(yText) + QLatin1Char(')'));
}

void TQMXXYEdit::MarkerMoved(TKXGraphBlob *, double &x, double &y, TKXGraphBlobState)
{
    TQMXXYCursor *owner = m_owner.data();
    if (owner && owner->Problem() && owner->Problem()->AcceptsInput()) {
        owner->ResponseX = x;
        owner->ResponseY = y;
    }
    ShowPoint(x, y);
}

void TQMXXYEdit::focusGraph()
{
    if (m_graph && m_graph->isEnabled())
        m_graph->setFocus(Qt::OtherFocusReason);
}

void TQMXXYEdit::focusInEvent(QFocusEvent *e)
{
    TQMXEqEditor::focusInEvent(e);
    focusGraph();
}

void TQMXXYEdit::mousePressEvent(QMouseEvent *e)
{
    TQMXEqEditor::mousePressEvent(e);
    focusGraph();
}

void TQMXXYEdit::resizeEvent(QResizeEvent *e)
{
    TQMXEqEditor::resizeEvent(e);
    // Laying the text out again may resize the box once more.
    if (m_resizing || !m_owner)
        return;
    // The flag stops a nested resize from calling ControlResized again; exceptions are swallowed
    // so that the flag is reset on the way out.
    m_resizing = true;
    try {
        m_owner->ControlResized(this);
    } catch (...) {
    }
    m_resizing = false;
}
