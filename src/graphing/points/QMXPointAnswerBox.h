// The answer box of the point answers ("xycursor", "nlcursor"): a small
// read-only equation editor placed in the problem text that shows the
// answer's value when asked and is otherwise a zero-size anchor. A click on
// it (or the focus arriving) passes the keyboard focus to the graph, where
// the marker lives. The same class shows the answer's "output" or
// "response".
#pragma once

#include "problem/QMXEquationControls.h"

#include <QPointer>

class TKXCustomGraph;
class TfrmResponseHint;

class TQMXPointAnswerBox : public TQMXEqEditor
{
    Q_OBJECT
public:
    explicit TQMXPointAnswerBox(const QString &propPath);
    ~TQMXPointAnswerBox() override;

    // "output" or "response" for a box that only shows that value; empty for
    // the answer box.
    const QString &PropertyPath() const { return m_propPath; }
    bool IsAnswerBox() const { return m_propPath.isEmpty(); }
    TKXCustomGraph *Graph() const;
    void SetGraph(TKXCustomGraph *graph);

    // The box and its bevel in one colour.
    void SetBoxColor(const QColor &color);
    QColor BoxColor() const { return m_color; }

    // Marks the box as showing the correct answer in place of the student's
    // wrong one (the response text); an empty text takes the mark away.
    void SetMissedResponse(const QString &response);
    bool IsMissed() const { return !m_missedResponse.isEmpty(); }
    // The "You answered..." popup while the pointer is over a marked box.
    TfrmResponseHint *ResponseHint() const;

protected:
    // Shows equation text; text the equation reader does not take is shown
    // quoted rather than lost.
    void ShowBoxText(const QString &text);
    // The box changed size (its owner sizes the hosting item).
    virtual void BoxResized() {}

    void focusInEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    void focusGraph();
    void closeHint();

    QPointer<TKXCustomGraph> m_graph;
    QString m_propPath;
    QColor m_color = Qt::white;
    bool m_resizing = false;
    QString m_missedResponse;
    QPointer<TfrmResponseHint> m_hint;
};
