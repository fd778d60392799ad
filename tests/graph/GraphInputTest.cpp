// Input of the graph control: drags that keep their grab offset and repaint
// only the point's layer, the pointer hidden and shown again, drags that end
// without a release, presses in graph units, keys passed on to the host,
// label enter and leave, picking plots and the hover hint.
#include "graph/GraphCursor.h"
#include "graph/KXGraphFunction.h"
#include "graph/KXGraphHintWindow.h"
#include "graph/KXGraphLabel.h"
#include "graph/KXGraphShape.h"
#include "graph/KXGraphShapeBlob.h"
#include "graph/KXXYGraph.h"

#include "graph/GraphFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A host view that records the keys reaching it.
class Host : public QWidget
{
public:
    std::vector<int> Keys;

protected:
    void keyPressEvent(QKeyEvent *e) override { Keys.push_back(e->key()); }
};

struct InputGraph : ::testing::Test
{
    Host host;
    TKXXYGraph *g = new TKXXYGraph(&host);
    InputGraph()
    {
        host.resize(420, 420);
        g->resize(420, 420); // plot 20..400, 19 pixels a unit
        graphtest::render(*g);
    }
    int px(double x) { return g->Model()->AxisX()->ValueToPixel(x); }
    int py(double y) { return g->Model()->AxisY()->ValueToPixel(y); }
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(p), QPointF(g->mapToGlobal(p)), button, held, Qt::NoModifier);
        QApplication::sendEvent(g, &e);
    }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { mouse(QEvent::MouseButtonPress, p, b, b); }
    void drag(QPoint p) { mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void hover(QPoint p) { mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    void release(QPoint p) { mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
    bool key(int k)
    {
        const size_t before = host.Keys.size();
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(g, &e);
        return host.Keys.size() > before; // passed on to the host
    }
    TKXGraphShapeBlob *blobAt(double x, double y)
    {
        auto *b = new TKXGraphShapeBlob(g);
        b->SetSize(5);
        b->SetLocationX(x);
        b->SetLocationY(y);
        graphtest::render(*g);
        return b;
    }
};

TEST_F(InputGraph, DragKeepsTheGrabOffsetAndRepaintsOnlyTheLayer)
{
    TKXGraphShapeBlob *b = blobAt(2, 3);
    std::vector<TKXGraphBlobState> states;
    b->OnMoved = [&](TKXGraphBlob *, double &, double &, TKXGraphBlobState s) { states.push_back(s); };
    const QImage base = g->Buffer().image().copy();
    const int renders = g->RenderCount();
    const QPoint grab(b->ViewX() + 3, b->ViewY() - 2);
    press(grab);
    EXPECT_EQ(g->Model()->GetDragBlob(), b);
    EXPECT_EQ(g->Model()->GetFocusedBlob(), b);
    EXPECT_EQ(g->cursor().shape(), Qt::BlankCursor);
    drag(grab + QPoint(38, 19)); // two units right, one down
    EXPECT_DOUBLE_EQ(b->GetLocationX(), 4);
    EXPECT_DOUBLE_EQ(b->GetLocationY(), 2);
    EXPECT_EQ(QPoint(b->ViewX(), b->ViewY()), QPoint(px(4), py(2)));
    // The marker moved on its layer; the graph was not rendered again.
    EXPECT_GT(AlphaComponent(b->Layer()->bitmap.pixel(px(4), py(2))), 100);
    EXPECT_EQ(AlphaComponent(b->Layer()->bitmap.pixel(px(2), py(3))), 0);
    EXPECT_EQ(g->RenderCount(), renders);
    EXPECT_FALSE(g->IsDirty());
    EXPECT_TRUE(g->Buffer().image() == base);
    release(grab + QPoint(38, 19));
    EXPECT_EQ(g->Model()->GetDragBlob(), nullptr);
    EXPECT_EQ(g->cursor().shape(), Qt::PointingHandCursor); // still over the blob
    const std::vector<TKXGraphBlobState> expected{gbFocus, gbMouseDown, gbMouseDrag, gbMouseUp};
    EXPECT_EQ(states, expected);
}

TEST_F(InputGraph, LostReleaseEndsTheDrag)
{
    TKXGraphShapeBlob *b = blobAt(0, 0);
    std::vector<TKXGraphBlobState> states;
    b->OnMoved = [&](TKXGraphBlob *, double &, double &, TKXGraphBlobState s) { states.push_back(s); };
    // A move with no button held ends the drag and shows the pointer.
    press(QPoint(b->ViewX(), b->ViewY()));
    hover(QPoint(px(5), py(5)));
    EXPECT_EQ(g->Model()->GetDragBlob(), nullptr);
    EXPECT_DOUBLE_EQ(b->GetLocationX(), 0);
    EXPECT_EQ(states.back(), gbMouseUp);
    EXPECT_NE(g->cursor().shape(), Qt::BlankCursor);
    // So does losing the focus.
    press(QPoint(b->ViewX(), b->ViewY()));
    EXPECT_EQ(g->cursor().shape(), Qt::BlankCursor);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(g, &out);
    EXPECT_EQ(g->Model()->GetDragBlob(), nullptr);
    EXPECT_EQ(g->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(InputGraph, RemovingTheDraggedBlobMidDrag)
{
    TKXGraphShapeBlob *b = blobAt(0, 0);
    TKXGraphShapeBlob *other = blobAt(5, 5);
    const int layers = g->Model()->Layers().count();
    press(QPoint(b->ViewX(), b->ViewY()));
    drag(QPoint(px(1), py(1)));
    g->Model()->SetMouseBlob(b);
    delete b;
    EXPECT_EQ(g->Model()->GetDragBlob(), nullptr);
    EXPECT_EQ(g->Model()->GetFocusedBlob(), nullptr);
    EXPECT_EQ(g->Model()->GetMouseBlob(), nullptr);
    EXPECT_EQ(g->Model()->Layers().count(), layers - 1);
    drag(QPoint(px(2), py(2)));
    release(QPoint(px(2), py(2)));
    EXPECT_EQ(g->cursor().shape(), Qt::ArrowCursor);

    // A blob that frees itself while it is moved.
    other->OnMoved = [](TKXGraphBlob *sender, double &, double &, TKXGraphBlobState s) {
        if (s == gbMouseDrag)
            delete sender;
    };
    press(QPoint(other->ViewX(), other->ViewY()));
    drag(QPoint(px(1), py(1)));
    EXPECT_EQ(g->Model()->GetBlobCount(), 0);
    EXPECT_EQ(g->Model()->GetDragBlob(), nullptr);
    drag(QPoint(px(2), py(2)));
    release(QPoint(px(2), py(2)));
    EXPECT_EQ(g->Model()->Layers().count(), 0);
}

TEST_F(InputGraph, PressesOutsideBlobs)
{
    TKXGraphShapeBlob *b = blobAt(0, 0);
    b->SetFocused(true);
    double cx = 0, cy = 0;
    int clicks = 0, downs = 0;
    g->OnGraphClick = [&](TKXCustomGraph *, double x, double y) {
        ++clicks;
        cx = x;
        cy = y;
    };
    g->OnMouseDown = [&](TKXCustomGraph *, Qt::MouseButtons, Qt::KeyboardModifiers, int, int) { ++downs; };
    auto *f = new TKXGraphFunction(g);
    f->OnGetFuncValue = [](TKXGraphFunction *, double, TKXGraphPt &pt) {
        pt.Y = 4;
        return true;
    };
    graphtest::render(*g);
    press(QPoint(px(-3), py(4) + 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_DOUBLE_EQ(cx, -3);
    EXPECT_NEAR(cy, 4 - 2.0 / 19, 1e-12);
    EXPECT_EQ(g->Model()->GetClickedPlot(), f);
    EXPECT_EQ(g->Model()->GetFocusedBlob(), nullptr); // not sticky: the focus goes
    press(QPoint(px(-3), py(-4)));
    EXPECT_EQ(g->Model()->GetClickedPlot(), nullptr);
    b->StickyFocus = true;
    b->SetFocused(true);
    press(QPoint(px(-3), py(-4)));
    EXPECT_EQ(g->Model()->GetFocusedBlob(), b);
    // A double click is no press: no drag, no OnMouseDown.
    const int before = downs;
    mouse(QEvent::MouseButtonDblClick, QPoint(b->ViewX(), b->ViewY()), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(downs, before);
    EXPECT_EQ(g->Model()->GetDragBlob(), nullptr);
    // A blob that cannot move is told of the press but not focused or dragged.
    b->SetFocused(false);
    b->CanMove = false;
    std::vector<TKXGraphBlobState> states;
    b->OnMoved = [&](TKXGraphBlob *, double &, double &, TKXGraphBlobState s) { states.push_back(s); };
    press(QPoint(b->ViewX(), b->ViewY()));
    drag(QPoint(px(3), py(3)));
    EXPECT_EQ(states, std::vector<TKXGraphBlobState>{gbMouseDown});
    EXPECT_EQ(g->Model()->GetFocusedBlob(), nullptr);
    EXPECT_NE(g->cursor().shape(), Qt::BlankCursor);
}

TEST_F(InputGraph, KeysMoveTheFocusedBlobAndOthersGoOn)
{
    TKXGraphShapeBlob *b = blobAt(0, 0);
    b->SetSnapIntervalX(1);
    b->SetSnapIntervalY(1);
    int seen = 0;
    g->OnKeyDown = [&](TKXCustomGraph *, int &, Qt::KeyboardModifiers) { ++seen; };
    EXPECT_TRUE(key(Qt::Key_Right)); // no focused blob: the host gets it
    b->SetFocused(true);
    EXPECT_FALSE(key(Qt::Key_Right));
    EXPECT_FALSE(key(Qt::Key_Up));
    EXPECT_EQ(b->GetLocationX(), 1);
    EXPECT_EQ(b->GetLocationY(), 1);
    EXPECT_TRUE(key(Qt::Key_A));
    EXPECT_TRUE(key(Qt::Key_Return));
    EXPECT_EQ(seen, 5);
    b->CanMove = false;
    EXPECT_TRUE(key(Qt::Key_Left));
    EXPECT_EQ(b->GetLocationX(), 1);
    // A handler may take a key for itself: it goes neither to the blob nor
    // on to the host.
    b->CanMove = true;
    g->OnKeyDown = [](TKXCustomGraph *, int &k, Qt::KeyboardModifiers) { k = 0; };
    EXPECT_FALSE(key(Qt::Key_Left));
    EXPECT_EQ(b->GetLocationX(), 1);
}

TEST_F(InputGraph, TrackingBlobHidesThePointerOverThePlot)
{
    auto *c = new TGraphCursor(g);
    graphtest::render(*g);
    hover(QPoint(px(1), py(1)));
    EXPECT_DOUBLE_EQ(c->GetLocationX(), 1);
    EXPECT_EQ(g->cursor().shape(), Qt::BlankCursor);
    const TKXRect &r = g->Model()->GetPlotRect();
    hover(QPoint(r.Left, py(1))); // on the plot's edge
    EXPECT_EQ(g->cursor().shape(), Qt::ArrowCursor);
    c->ShowCursor = true;
    hover(QPoint(px(2), py(1)));
    EXPECT_EQ(g->cursor().shape(), Qt::ArrowCursor);
    // Without a tracking blob, a blob under the pointer shows the hand.
    delete c;
    TKXGraphShapeBlob *b = blobAt(-5, -5);
    hover(QPoint(b->ViewX() + 2, b->ViewY()));
    EXPECT_EQ(g->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(InputGraph, LabelEnterAndLeave)
{
    auto *label = new TKXGraphLabel(g);
    label->SetLocationX(3);
    label->SetLocationY(3);
    std::vector<std::string> calls;
    g->OnLabelEnter = [&](TKXCustomGraph *, TKXGraphLabel *, bool &) { calls.push_back("graph enter"); };
    g->OnLabelLeave = [&](TKXCustomGraph *, TKXGraphLabel *, bool &) { calls.push_back("graph leave"); };
    label->OnEnter = [&](TKXCustomGraph *, TKXGraphLabel *, bool &update) {
        calls.push_back("label enter");
        update = true;
    };
    label->OnLeave = [&](TKXCustomGraph *, TKXGraphLabel *, bool &) { calls.push_back("label leave"); };
    int moves = 0;
    g->OnGraphMouseMove = [&](TKXCustomGraph *, Qt::KeyboardModifiers, double, double) { ++moves; };
    graphtest::render(*g);
    hover(QPoint(px(3) + 2, py(3)));
    EXPECT_EQ(g->Model()->GetHoverLabel(), label);
    EXPECT_EQ(moves, 0); // the handler asked for a repaint: a change, not a plain move
    hover(QPoint(px(3) + 3, py(3)));
    EXPECT_EQ(moves, 1);
    hover(QPoint(px(6), py(3)));
    EXPECT_EQ(g->Model()->GetHoverLabel(), nullptr);
    const std::vector<std::string> expected{"graph enter", "label enter", "graph leave", "label leave"};
    EXPECT_EQ(calls, expected);
}

TEST_F(InputGraph, PlotNearerThanAShapeWinsTheHint)
{
    auto *shape = new TKXGraphShape(g);
    for (const TKXGraphPt &p : {TKXGraphPt{-5, -5}, TKXGraphPt{5, -5}, TKXGraphPt{5, 5}, TKXGraphPt{-5, 5}})
        shape->AddPoint(p);
    shape->Hint = QStringLiteral("shape");
    auto *f = new TKXGraphFunction(g);
    f->Hint = QStringLiteral("plot");
    f->OnGetFuncValue = [](TKXGraphFunction *, double, TKXGraphPt &pt) {
        pt.Y = 0;
        return true;
    };
    graphtest::render(*g);
    const int row = py(0);
    hover(QPoint(px(1), row + 1));
    EXPECT_EQ(g->GetHintPart(), f);
    ASSERT_NE(g->HintWindow(), nullptr);
    EXPECT_TRUE(g->HintWindow()->isVisible());
    EXPECT_EQ(g->HintWindow()->Text(), QStringLiteral("plot"));
    hover(QPoint(px(1), row + 2)); // 2 pixels: the shape keeps it
    EXPECT_EQ(g->GetHintPart(), shape);
    EXPECT_EQ(g->HintWindow()->Text(), QStringLiteral("shape"));
    // Outside the shape, the plot within 3.5 pixels has it.
    hover(QPoint(px(7), row + 3));
    EXPECT_EQ(g->GetHintPart(), f);
    // A part without a hint takes no part; leaving every part hides it.
    f->Hint.clear();
    hover(QPoint(px(7), row + 1));
    EXPECT_EQ(g->GetHintPart(), nullptr);
    EXPECT_FALSE(g->HintWindow()->isVisible());
    // Freeing the hinted part forgets it.
    hover(QPoint(px(1), row + 3));
    EXPECT_EQ(g->GetHintPart(), shape);
    delete shape;
    EXPECT_EQ(g->GetHintPart(), nullptr);
    EXPECT_EQ(g->HintWindow()->MaxLineWidth(QStringLiteral("a\r\nabc\nab")),
              g->HintWindow()->MaxLineWidth(QStringLiteral("abc")));
    EXPECT_EQ(g->HintWindow()->MaxLineWidth(QString()), 0);
}

} // namespace

// A graph that is a stop of the Tab order shows a dotted frame while it has
// the focus; a graph only reached by a click (a chart) never does.
TEST(GraphFocusFrame, ShownOnlyOnATabStopWithTheFocus)
{
    for (Qt::FocusPolicy policy : {Qt::StrongFocus, Qt::ClickFocus}) {
        QWidget window;
        window.resize(220, 220);
        auto *g = new TKXXYGraph(&window);
        g->resize(200, 200);
        g->setFocusPolicy(policy);
        window.show();
        QApplication::setActiveWindow(&window);
        auto cornerIsBlack = [g] { return g->grab().toImage().pixelColor(0, 0) == QColor(Qt::black); };
        g->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(g->hasFocus());
        EXPECT_EQ(cornerIsBlack(), policy == Qt::StrongFocus);
        g->clearFocus();
        QApplication::processEvents();
        EXPECT_FALSE(cornerIsBlack());
    }
}
