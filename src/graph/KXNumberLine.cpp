#include "graph/KXNumberLine.h"

#include <QMouseEvent>

namespace graph {

void SetupNumberLine(GraphModel &model)
{
    TKXGraphAxis *y = model.AxisY();
    y->SetRange(-1, 1);
    y->SetVisible(false);
    TKXGraphAxis *x = model.AxisX();
    x->SetLabelSpacing(1);
    x->SetTitle(QString());
    x->SetRange(-10, 10);
    x->SetShowMaxArrow(true);
    x->SetShowMinArrow(true);
    x->SetTickStyle(tkFull);
    model.SetIsotropic(false);
    model.SetMargins(20, 5, 20, 5);
    model.SetAutoAdjustMargins(false);
    model.SetMajorTickLength(5);
    model.SetMinorTickLength(4);
    model.SetClipFunctions(false);
    model.SetColor(Colors::clWindow);
}

} // namespace graph

TKXNumberLine::TKXNumberLine(QWidget *parent) : TKXCustomGraph(parent)
{
    graph::SetupNumberLine(*Model());
    resize(kDefaultWidth, kDefaultHeight);
}

void TKXNumberLine::mouseDoubleClickEvent(QMouseEvent *event)
{
    TKXCustomGraph::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton || !OnDblClick)
        return;
    try {
        OnDblClick(this);
    } catch (const std::exception &e) {
        // An exception must not leave a Qt event handler.
        qWarning("Number line double click failed: %s", e.what());
    }
}
