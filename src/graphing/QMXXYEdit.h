// The answer box of the XY point answer: a small read-only equation editor
// placed in the problem text. It shows the point's coordinates when the
// answer asks for it and is otherwise a zero-size anchor; a click on it (or
// the focus arriving) passes the keyboard focus to the graph, where the
// marker lives. The same class shows the answer's "output" or "response".
#pragma once

#include "graph/KXGraphBlob.h"
#include "problem/QMXEquationControls.h"

#include <QPointer>

class TKXCustomGraph;
class TQMXXYCursor;

class TQMXXYEdit : public TQMXEqEditor
{
    Q_OBJECT
public:
    TQMXXYEdit(TQMXXYCursor *owner, const QString &propPath);

    TQMXXYCursor *Owner() const { return m_owner.data(); }
    // "output" or "response" for a box that only shows that value; empty for
    // the answer box.
    const QString &PropertyPath() const { return m_propPath; }
    bool IsAnswerBox() const { return m_propPath.isEmpty(); }
    TKXCustomGraph *Graph() const { return m_graph.data(); }
    void SetGraph(TKXCustomGraph *graph) { m_graph = graph; }

    // The box and its bevel in one colour.
    void SetBoxColor(const QColor &color);
    QColor BoxColor() const { return m_color; }
    // "(" x "," y ")" with the owner's number format.
    void ShowPoint(double x, double y);
    // "(" x "," y ")" of texts with the problem's references expanded.
    void ShowCustomAnswer(const QString &xText, const QString &yText);
    // The marker's move handler: keeps the point as the response while the
    // problem accepts input and always shows it; never changes it.
    void MarkerMoved(TKXGraphBlob *sender, double &x, double &y, TKXGraphBlobState state);

protected:
    void focusInEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void focusGraph();
    void showText(const QString &text);

    QPointer<TQMXXYCursor> m_owner;
    QPointer<TKXCustomGraph> m_graph;
    QString m_propPath;
    QColor m_color = Qt::white;
    bool m_resizing = false;
};
