/*
 * Shows an answer's text in a read-only editor while input belongs to the linked graph. Focus and
 * clicks pass through the editor base first, then move the focus to the graph if it exists and is
 * enabled; keys other than Tab are sent on to it. Separately, a stored missed response turns on a
 * corner mark and a hover popup. Graph and popup are held by guarded pointers, so either may be
 * destroyed before the box.
 */
#include "graphing/points/QMXPointAnswerBox.h"

#include "equation/frmResponseHint.h"
#include "graph/KXCustomGraph.h"
#include "platform/ui/PopupPlacement.h"
#include "problem/QMXAnswerLook.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

TQMXPointAnswerBox::TQMXPointAnswerBox(const QString &propPath) : m_propPath(propPath)
{
    SetReadOnly(true);
    SetBevelWidth(2);
}

TQMXPointAnswerBox::~TQMXPointAnswerBox() { closeHint(); }

TKXCustomGraph *TQMXPointAnswerBox::Graph() const { return m_graph.data(); }

void TQMXPointAnswerBox::SetGraph(TKXCustomGraph *graph) { m_graph = graph; }

void TQMXPointAnswerBox::SetBoxColor(const QColor &color)
{
    m_color = color;
    QPalette pal = palette();
    // Qt styles draw bevels from Light, Midlight, Mid and Dark, so these change along with Base
    // and Window or the edge would stand out.
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Mid, QPalette::Light, QPalette::Dark,
                                     QPalette::Midlight})
        pal.setColor(role, color);
    setPalette(pal);
    setAutoFillBackground(true);
    update();
}

void TQMXPointAnswerBox::ShowBoxText(const QString &text)
{
    // Text that throws is tried once more in quotes, abc as "abc"; if that throws too, the
    // exception ends here and the box is still repainted.
    try {
        SetText(text);
    } catch (const std::exception &) {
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

void TQMXPointAnswerBox::keyPressEvent(QKeyEvent *e)
{
    // The box only shows the point. A key that still reaches it (the focus
    // came back to the box without a focus-in, as when a feedback popup
    // closes) goes to the graph, where the arrow keys move the point; Tab
    // keeps walking the answers.
    const bool walks = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    if (!walks && m_graph && m_graph->isEnabled()) {
        // Moving the focus runs other handlers, which could destroy the graph; this guarded copy
        // then reads null and the key is not sent.
        QPointer<TKXCustomGraph> graph = m_graph;
        focusGraph();
        if (graph)
            QCoreApplication::sendEvent(graph, e);
        return;
    }
    TQMXEqEditor::keyPressEvent(e);
}

void TQMXPointAnswerBox::resizeEvent(QResizeEvent *e)
{
    TQMXEqEditor::resizeEvent(e);
    // Laying the text out again may resize the box once more.
    if (m_resizing)
        return;
    m_resizing = true;
    // Catching everything keeps an override's exception out of Qt's event handling and lets the
    // flag be reset; left set, it would block later BoxResized calls.
    try {
        BoxResized();
    } catch (...) {
    }
    m_resizing = false;
}

void TQMXPointAnswerBox::SetMissedResponse(const QString &response)
{
    if (m_missedResponse == response)
        return;
    m_missedResponse = response;
    if (response.isEmpty())
        closeHint();
    update();
}

TfrmResponseHint *TQMXPointAnswerBox::ResponseHint() const { return m_hint.data(); }

void TQMXPointAnswerBox::paintEvent(QPaintEvent *e)
{
    TQMXEqEditor::paintEvent(e);
    if (!IsMissed())
        return;
    QPainter painter(this);
    TQMXAnswerLook::PaintCornerMark(painter, width());
}

void TQMXPointAnswerBox::enterEvent(QEnterEvent *e)
{
    TQMXEqEditor::enterEvent(e);
    if (!IsMissed())
        return;
    closeHint();
    // The popup has no parent to delete it, so closeHint has to run on leave, on unmarking and in
    // the destructor.
    auto *popup = new TfrmResponseHint(nullptr);
    popup->setObjectName(QStringLiteral("frmResponseHint"));
    popup->setWindowTitle(QStringLiteral("You answered..."));
    popup->SetInterpretFunctions(false);
    popup->SetResponse(m_missedResponse);
    m_hint = popup;
    Ui::placePopup(popup, this, Ui::PopupPlace::Below);
    popup->show();
}

void TQMXPointAnswerBox::leaveEvent(QEvent *e)
{
    TQMXEqEditor::leaveEvent(e);
    closeHint();
}

void TQMXPointAnswerBox::closeHint()
{
    // The popup may be in the middle of an event of its own.
    if (m_hint) {
        m_hint->hide();
        m_hint->deleteLater();
    }
    // Deletion is deferred, so the pointer would stay set until the event loop runs; clearing it
    // makes ResponseHint null at once.
    m_hint.clear();
}
