/*
 * Configures a graph model as a number line; the view function applies the same setup to its own
 * model before sizing the widget.
 */
#include "graph/KXNumberLine.h"

#include "graph/KXCustomGraph.h"

namespace graph {

void SetupNumberLine(GraphModel &model)
{
    TKXGraphAxis *y = model.AxisY();
    // The symmetric range puts Y = 0 halfway up the plot.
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

TKXCustomGraph *NewNumberLineView(QWidget *parent)
{
    // As with other Qt widgets, a parent deletes the view; without one the caller must.
    auto *view = new TKXCustomGraph(parent);
    SetupNumberLine(*view->Model());
    view->resize(kNumberLineWidth, kNumberLineHeight);
    return view;
}

} // namespace graph
