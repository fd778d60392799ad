// A problem with an XY point answer on a stand-in graph content: the
// content owns a plain XY graph control (-10..10 on both axes, 19 pixels a
// unit) and hands it to the answer, with tick spacings the test sets.
#pragma once

#include "graph/KXXYGraph.h"
#include "graphing/xy/QMXPointAnswerGraph.h"
#include "graphing/points/QMXXYCursor.h"
#include "graphing/points/QMXXYEdit.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <gtest/gtest.h>

namespace graphingtest {

class FakeXYGraph : public TQMXNamedObject, public IQMXPointAnswerGraph
{
public:
    explicit FakeXYGraph(TQMXObjectHolder *holder) : TQMXNamedObject(holder)
    {
        Control.resize(420, 420);
        Control.Render();
    }
    TKXXYGraph Control;
    double TickX = 1, TickY = 1;
    bool TickFails = false;
    bool Attached = false;
    std::function<void(QObject *)> Before, After;

    QWidget *CreateControl(QWidget *, const QStringList &, const QString &) override { return nullptr; }
    TKXCustomGraph *GetPointGraphControl() override { return &Control; }
    bool GetTickSpacingX(double &value) override
    {
        value = TickX;
        return !TickFails;
    }
    bool GetTickSpacingY(double &value) override
    {
        value = TickY;
        return !TickFails;
    }
    void AttachPointAnswer(std::function<void(QObject *)> before, std::function<void(QObject *)> after) override
    {
        Attached = true;
        Before = std::move(before);
        After = std::move(after);
    }
    void DetachPointAnswer() override
    {
        Attached = false;
        Before = After = nullptr;
    }
};

struct XYCursorSetup {
    TQMXProblem problem;
    FakeXYGraph *graph = nullptr;
    TQMXXYCursor *cursor = nullptr;
    TQMXXYEdit *box = nullptr;
    TQMXControlInfo info;
    int submits = 0;

    explicit XYCursorSetup(const QByteArray &xml, bool withGraph = true)
    {
        if (withGraph) {
            graph = new FakeXYGraph(problem.ComponentHolder());
            graph->SetName(QStringLiteral("XY1"));
        }
        cursor = qobject_cast<TQMXXYCursor *>(problem.ObjectManager()->AddObject(TQMXObjectKind::XYCursor, QStringLiteral("XC1")));
        EXPECT_TRUE(cursor) << "the xycursor tag makes the XY point answer";
        cursor->LoadFromBytes(xml);
        problem.Hooks.OnSubmit = [this](TQMXProblem *) { ++submits; };
        info.NamedObject = cursor;
    }
    ~XYCursorSetup() { delete box; }

    // Values computed, the answer box made and placed.
    void Place()
    {
        cursor->Calculate();
        box = qobject_cast<TQMXXYEdit *>(cursor->CreateControl(nullptr, {}, {}));
        ASSERT_TRUE(box);
        int shift = 0;
        cursor->PrepareControl(nullptr, box, shift);
        info.Control = box;
    }
    TQMXXYPointCursor *Marker() const { return cursor->ScreenMarker(); }
    // A key pressed in the graph; true when the graph used it.
    bool Key(int key) { return graph->Control.KeyDown(key, Qt::NoModifier); }
};

} // namespace graphingtest
