// The drawing-tool palette in the problem panel and the drawing grapher's
// graph window, on the supply-shift example (one line to draw) and on a
// problem with two graphs whose graphers want different tools.
#include "common/TestSupport.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXGraphBlob.h"
#include "graphing/xy/FormGraphPalette.h"
#include "graphing/grapher/FormSDGrapher.h"
#include "graphing/tools/GraphLabels.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "platform/ui/QMXImageButton.h"
#include "platform/ui/UiService.h"
#include "player/QMXProblemPanel.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

using DrawnShapes::ToolOf;

namespace {

QString example(const char *name) { return QStringLiteral(QB_EXAMPLES_DIR "/problems/") + QLatin1String(name); }
QString fixture(const char *name) { return testsupport::fixturePath(QStringLiteral("player/") + QLatin1String(name)); }

class GraphPalettePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_panel.reset(MakeProblemPanel(nullptr));
        m_panel->resize(1000, 760);
        m_panel->show();
        QApplication::setActiveWindow(m_panel.get());
    }
    void load(const QString &file)
    {
        m_panel->LoadProblem(file, false, false);
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    TfrmGraphPalette *palette() const { return m_panel->GraphPalette(); }
    TQMXSDGrapher *grapher(const char *name) const
    {
        TQMXProblem *p = m_panel->Problem();
        return p ? qobject_cast<TQMXSDGrapher *>(p->ObjectManager()->FindObject(QLatin1String(name))) : nullptr;
    }
    TQMXXYGraphControl *graph(const char *grapherName) const
    {
        TQMXSDGrapher *g = grapher(grapherName);
        return g ? g->GetGraphControl() : nullptr;
    }
    // Two clicks of the line tool on a manager, in graph units.
    // Drawn shapes, not counting the labels the example's lines carry.
    static int shapes(TGraphManager *m)
    {
        int n = 0;
        for (int i = 0; i < m->GetDrawnObjectCount(); ++i)
            n += dynamic_cast<TGraphObjectLabel *>(m->GetDrawnObject(i)) == nullptr;
        return n;
    }

    static void line(TGraphManager *m, double x1, double y1, double x2, double y2)
    {
        m->SelectTool(ToolOf(okLine));
        m->CursorMoved(x1, y1, gbMouseDown);
        m->CursorMoved(x2, y2, gbMouseDown);
    }

    ScriptedUiService m_ui;
    ScopedUiService m_scope{&m_ui};
    std::unique_ptr<TQMXProblemPanel> m_panel;
};

} // namespace

TEST_F(GraphPalettePanel, FollowsTheFocusedGraphWithItsTools)
{
    // No graph takes drawing yet: no palette shows (none is made).
    EXPECT_TRUE(!palette() || !palette()->isVisible());
    load(fixture("palette.qmx"));
    EXPECT_TRUE(!palette() || !palette()->isVisible());
    load(fixture("two-graphs.qmx"));
    TQMXXYGraphControl *lines = graph("G1");
    TQMXXYGraphControl *points = graph("G2");
    ASSERT_TRUE(lines && points);
    // Before any graph had the focus the first drawing answer's graph is served.
    ASSERT_TRUE(palette()->isVisible());
    EXPECT_EQ(palette()->Manager(), lines->Manager());
    EXPECT_EQ(palette()->ShownTools(), (QList<int>{tkSelect, ToolOf(okLine)}));

    points->setFocus();
    settle();
    EXPECT_EQ(palette()->Manager(), points->Manager());
    EXPECT_EQ(palette()->ShownTools(), (QList<int>{tkSelect, ToolOf(okPoint)}));
    // The line tool it had does not draw here: the graph keeps its own.
    EXPECT_EQ(points->Manager()->ToolKind(), ToolOf(okPoint));
    EXPECT_TRUE(palette()->ToolButton(ToolOf(okPoint))->Pressed());

    lines->setFocus();
    settle();
    EXPECT_EQ(palette()->Manager(), lines->Manager());
    EXPECT_EQ(palette()->ShownTools(), (QList<int>{tkSelect, ToolOf(okLine)}));
    EXPECT_EQ(points->Manager()->ToolKind(), tkNone) << "the graph the palette left has no tool";

    // A problem without drawing hides it.
    load(fixture("palette.qmx"));
    EXPECT_FALSE(palette()->isVisible());
    EXPECT_EQ(palette()->Manager(), nullptr);
}

TEST_F(GraphPalettePanel, GraphWindowOkCommitsAndCancelLeavesTheDrawing)
{
    load(example("supply-shift.qmx"));
    TQMXSDGrapher *g = grapher("G1");
    TQMXXYGraphControl *inText = graph("G1");
    ASSERT_TRUE(g && inText);
    line(inText->Manager(), 0, 40, 30, 100);
    ASSERT_EQ(shapes(inText->Manager()), 1);

    // Cancel: a second line drawn in the window is not kept.
    bool open = false;
    m_ui.queueModal([&](QDialog *d) {
        auto *w = qobject_cast<TfrmSDGrapher *>(d);
        EXPECT_TRUE(w);
        open = g->WindowOpen;
        // The window shows the drawing from the text, selected-tool ready.
        EXPECT_EQ(shapes(w->Manager()), 1);
        EXPECT_EQ(w->Manager()->ToolKind(), tkSelect);
        EXPECT_EQ(w->Graph()->Model()->AxisY()->GetMaximum(), 200);
        EXPECT_EQ(w->Palette()->ShownTools(), (QList<int>{tkSelect, ToolOf(okLine)}));
        line(w->Manager(), 0, 60, 40, 140);
        return int(mrCancel);
    });
    g->OpenGraphWindow();
    EXPECT_TRUE(open);
    EXPECT_FALSE(g->WindowOpen);
    EXPECT_EQ(g->GetDrawnObjectCount(), 1);
    EXPECT_EQ(shapes(inText->Manager()), 1);

    // OK: the window's drawing replaces the old one, in the answer and on
    // the graph in the text.
    m_ui.queueModal([&](QDialog *d) {
        auto *w = qobject_cast<TfrmSDGrapher *>(d);
        w->Manager()->ClearDrawnObjects();
        line(w->Manager(), 0, 60, 40, 140);
        line(w->Manager(), 0, 20, 40, 100);
        return int(mrOk);
    });
    g->OpenGraphWindow();
    EXPECT_EQ(g->GetDrawnObjectCount(), 2);
    EXPECT_EQ(shapes(inText->Manager()), 2);
    EXPECT_EQ(g->GetDrawnObject(0)->GetPoint(1)->YExpr, "140");
}

TEST_F(GraphPalettePanel, AProblemUnloadedWhileTheWindowIsOpenIsLeftAlone)
{
    load(example("supply-shift.qmx"));
    QPointer<TQMXSDGrapher> g = grapher("G1");
    ASSERT_TRUE(g);
    m_ui.queueModal([&](QDialog *d) {
        line(qobject_cast<TfrmSDGrapher *>(d)->Manager(), 0, 60, 40, 140);
        // The host loads another problem while the window is open.
        m_panel->LoadProblem(fixture("palette.qmx"), false, false);
        return int(mrOk);
    });
    g->OpenGraphWindow();
    settle();
    EXPECT_FALSE(g);
    EXPECT_FALSE(palette()->isVisible());
}
