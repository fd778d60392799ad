// The draw grid that other controls derive from and that code creates: a
// TKXCustomDrawGrid with nothing added; its properties and events are those
// of its bases.
#pragma once

#include "answers/KXCustomDrawGrid.h"

class TKXDrawGrid : public TKXCustomDrawGrid
{
    Q_OBJECT
public:
    explicit TKXDrawGrid(QWidget *parent = nullptr) : TKXCustomDrawGrid(parent) {}
};
