// A graph control to draw on in tests, with helpers for presses and
// pixel positions.
#pragma once

#include "graph/KXGraphAxis.h"
#include "graph/KXGraphBlob.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/xy/QMXXYGraphControl.h"

namespace drawingtest {

// A 320 x 320 graph, both axes from -10 to 10, without snapping.
struct Surface {
    TQMXXYGraphControl control;
    TGraphManager *manager = control.Manager();

    Surface()
    {
        control.resize(320, 320);
        control.Model()->AxisX()->SetRange(-10, 10);
        control.Model()->AxisY()->SetRange(-10, 10);
        control.Render();
        manager->SnapMode = TGraphManager::smNone;
    }
    // A press of the drawing cursor at a graph position.
    void Press(double x, double y)
    {
        manager->CursorMoved(x, y, gbMouseDown);
    }
    // The graph value `pixels` to the right of x.
    double Right(double x, int pixels) const
    {
        return control.Model()->AxisX()->PixelToValue(control.Model()->AxisX()->ValueToPixel(x) + pixels);
    }
    int Px(double x) const { return control.Model()->AxisX()->ValueToPixel(x); }
    int Py(double y) const { return control.Model()->AxisY()->ValueToPixel(y); }
    // A left-button drag of the control between two graph positions.
    void Drag(const TKXGraphPt &from, const TKXGraphPt &to)
    {
        control.MouseDown(Qt::LeftButton, {}, Px(from.X), Py(from.Y));
        control.MouseMove(Qt::LeftButton, {}, Px(to.X), Py(to.Y));
        control.MouseUp(Qt::LeftButton, {}, Px(to.X), Py(to.Y));
    }
    void Click(const TKXGraphPt &at)
    {
        control.MouseDown(Qt::LeftButton, {}, Px(at.X), Py(at.Y));
        control.MouseUp(Qt::LeftButton, {}, Px(at.X), Py(at.Y));
    }
    bool Key(int key) { return control.KeyDown(key, {}); }
    // Snapping to the axis ticks, one unit apart.
    void SnapToUnits()
    {
        control.Model()->AxisX()->SetTickSpacing(1);
        control.Model()->AxisY()->SetTickSpacing(1);
        manager->SnapMode = TGraphManager::smGrid;
    }
    IEditableGraphObject *Add(int kind, std::vector<TKXGraphPt> points, int tag = -1)
    {
        IEditableGraphObject *object = control.Factory()->CreateObject(&control, kind);
        for (const TKXGraphPt &p : points)
            object->AddPoint()->SetValue(p);
        object->GetObject()->SetTag(tag);
        return object;
    }
};

} // namespace drawingtest

