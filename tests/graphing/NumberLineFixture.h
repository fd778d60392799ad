// A problem with a "NumberLine" object whose view is made and placed as the
// problem text would (300 by 40 pixels, laid out), and a number-line answer
// on it when the test gives one.
#pragma once

#include "graph/KXCustomGraph.h"
#include "graph/KXNumberLine.h"
#include "graphing/numberline/QMXNumberLine.h"
#include "graphing/points/QMXNumberLineCursor.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <gtest/gtest.h>

#include <memory>

namespace graphingtest {

struct NumberLineSetup {
    // The controls outlive the problem, as the view that hosts them does.
    std::unique_ptr<QWidget> view;
    std::unique_ptr<QWidget> box;
    TQMXProblem problem;
    QPointer<TQMXNumberLine> line;
    TQMXNumberLineCursor *cursor = nullptr;
    TQMXControlInfo info;

    explicit NumberLineSetup(const QByteArray &lineXml, const QByteArray &cursorXml = {})
    {
        line = qobject_cast<TQMXNumberLine *>(problem.ObjectManager()->AddObject(TQMXObjectKind::NumberLine, QStringLiteral("NL1")));
        EXPECT_TRUE(line) << "the NumberLine tag makes the number line";
        line->LoadFromBytes(lineXml);
        if (!cursorXml.isEmpty()) {
            cursor = qobject_cast<TQMXNumberLineCursor *>(
                problem.ObjectManager()->AddObject(TQMXObjectKind::NLCursor, QStringLiteral("NC1")));
            EXPECT_TRUE(cursor) << "the nlcursor tag makes the number-line answer";
            cursor->LoadFromBytes(cursorXml);
            info.NamedObject = cursor;
        }
    }

    TKXCustomGraph *View() const { return qobject_cast<TKXCustomGraph *>(view.get()); }

    // The view made, filled and laid out at its width in the text.
    void PlaceLine()
    {
        view.reset(line->CreateControl(nullptr, {}, {}));
        ASSERT_TRUE(View());
        line->PlaceControlItem(nullptr, view.get());
        View()->resize(300, View()->height());
        View()->Render();
    }
    // Then the answer: values computed, its box made and placed.
    void Place()
    {
        PlaceLine();
        cursor->Calculate();
        box.reset(cursor->CreateControl(nullptr, {}, {}));
        int shift = 0;
        cursor->PrepareControl(nullptr, box.get(), shift);
        info.Control = box.get();
    }
    TQMXNumberLineEdit *Box() const { return qobject_cast<TQMXNumberLineEdit *>(box.get()); }
    TQMXXYPointCursor *Marker() const { return cursor->ScreenMarker(); }
};

} // namespace graphingtest
