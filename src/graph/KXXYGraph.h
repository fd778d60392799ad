// The plain XY graph: the graph control as content and the graphers use it,
// with a window-coloured background.
#pragma once

#include "graph/KXCustomGraph.h"

class TKXXYGraph : public TKXCustomGraph
{
    Q_OBJECT
public:
    explicit TKXXYGraph(QWidget *parent = nullptr) : TKXCustomGraph(parent) { Model()->SetColor(Colors::clWindow); }
};
