/*
 * Base of the read-only answer boxes: it shows text in a coloured box, hands keyboard focus on to
 * the linked graph, and tells subclasses of size changes through BoxResized.
 */
#include "graphing/QMXPointAnswerBox.h"

#include "graph/KXCustomGraph.h"

#include <QPalette>

TQMXPointAnswerBox::TQMXPointAnswerBox(const QString &propPath) : m_propPath(propPath)
{
    SetReadOnly(true);
    SetBevelWidth(2);
}

TKXCustomGraph *TQMXPointAnswerBox::Graph() const { return m_graph.data(); }

void TQMXPointAnswerBox::SetGraph(TKXCustomGraph *graph) { m_graph = graph; }

void TQMXPointAnswerBox::SetBoxColor(const QColor &color)
{
    m_color = color;
    QPalette pal = palette();
    // The bevel shades take the fill colour as well, so the box looks like one flat area.
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Mid, QPalette::Light, QPalette::Dark,
                                     QPalette::Midlight})
        pal.setColor(role, color);
    setPalette(pal);
    setAutoFillBackground(true);
    update();
}

void TQMXPointAnswerBox::ShowBoxText(const QString &text)
{
    try {
        SetText(text);
    } catch (const std::exception &) {
        // Text the editor cannot parse is tried again in quotes, as a literal. If that fails too,
        // the error is swallowed.
        try {
            SetText(QLatin1Char('"') + text + QLatin1Char('"'));
        } catch (const std::exception &) {
        }
    }
    update();
}

void TQMXPointAnswerBox::focusGraph()
{
    if (m_graph && m_graph->isEnabled())
        m_graph->setFocus(Qt::OtherFocusReason);
}

void TQMXPointAnswerBox::focusInEvent(QFocusEvent *e)
{
    TQMXEqEditor::focusInEvent(e);
    focusGraph();
}

void TQMXPointAnswerBox::mousePressEvent(QMouseEvent *e)
{
    TQMXEqEditor::mousePressEvent(e);
    focusGraph();
}

void TQMXPointAnswerBox::resizeEvent(QResizeEvent *e)
{
    TQMXEqEditor::resizeEvent(e);
    // Laying the text out again may resize the box once more.
    if (m_resizing)
        return;
    // BoxResized can lead back here; the flag stops that recursion and is cleared even after an
    // exception.
    m_resizing = true;
    try {
        BoxResized();
    } catch (...) {
    }
    m_resizing = false;
}
