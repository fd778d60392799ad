// The enlarged XY graph window: without a point answer it is a plain view
// with OK; with a marker, clicks and Enter plot, Enter on a plotted point
// closes with OK, Delete does nothing, and the prompt and position follow.
#include "graphing/xy/FormXYGrapher.h"

#include "equation/KXEqLabel.h"
#include "graph/KXCustomGraph.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct Grapher : ::testing::Test
{
    TFrmXYGrapher form;
    Grapher()
    {
        form.Graph()->resize(420, 420);
        form.Graph()->Render();
    }
    QString prompt() const { return form.PromptLabel()->text(); }
};

} // namespace

TEST_F(Grapher, WithoutAMarkerOnlyOk)
{
    EXPECT_FALSE(form.HasMarker());
    EXPECT_FALSE(form.StatusPanel()->isVisibleTo(&form));
    EXPECT_FALSE(form.CancelButton()->isVisibleTo(&form));
    EXPECT_TRUE(form.OkButton()->isVisibleTo(&form));
    int key = Qt::Key_Return;
    form.Graph()->KeyDown(key, Qt::NoModifier);
    EXPECT_EQ(form.result(), 0);
}

TEST_F(Grapher, EnterPlotsThenCloses)
{
    form.SetHasMarker(true);
    form.SetHasMarker(true); // no second marker
    EXPECT_EQ(form.Graph()->Model()->GetBlobCount(), 1);
    TQMXXYPointCursor *m = form.Marker();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetStyle(), pcTracking);
    form.UpdatePrompt();
    EXPECT_EQ(prompt(), " Click on the graph to plot a point.");

    EXPECT_TRUE(form.Graph()->KeyDown(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(m->GetStyle(), pcTracking);
    EXPECT_TRUE(form.Graph()->KeyDown(Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(m->GetStyle(), pcPlotted);
    EXPECT_EQ(prompt(), " Click on the point to select it.");
    EXPECT_EQ(form.result(), 0);
    m->SetFocused(true);
    EXPECT_EQ(prompt(), " Click on the graph or use the arrow keys to plot a point.");
    form.Graph()->KeyDown(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
}

TEST_F(Grapher, ClickMovesThereAndPlots)
{
    form.SetHasMarker(true);
    form.SetShowPosition(true);
    TQMXXYPointCursor *m = form.Marker();
    m->SetSnapIntervalX(1);
    m->SetSnapIntervalY(1);
    // A press on empty graph space (pixel of 3, -2).
    const int px = m->XToPixel(3), py = m->YToPixel(-2);
    form.Graph()->MouseDown(Qt::LeftButton, Qt::NoModifier, px, py);
    EXPECT_EQ(m->GetStyle(), pcPlotted);
    EXPECT_EQ(m->GetLocationX(), 3);
    EXPECT_EQ(m->GetLocationY(), -2);
    EXPECT_EQ(form.PositionLabel()->GetText(),
              "(" + form.FormatCoordinate(3) + "," + form.FormatCoordinate(-2) + ") ");
    EXPECT_TRUE(form.FormatCoordinate(-2).contains("-2.00"));

    form.SetHasMarker(false);
    EXPECT_FALSE(form.HasMarker());
    EXPECT_FALSE(form.StatusPanel()->isVisibleTo(&form));
}

TEST_F(Grapher, HiddenPositionIsNotUpdated)
{
    form.SetHasMarker(true);
    form.SetShowPosition(false);
    form.Format = QStringLiteral("#.#");
    form.Marker()->MoveTo(gbKeyMove, 1.25, 2);
    EXPECT_EQ(form.PositionLabel()->GetText(), "(0,0)");
    EXPECT_EQ(form.FormatCoordinate(1.25), "1.3");
}

// The read-out is an equation taller than the prompt: the status line grows
// to hold it whole instead of cutting it at the bottom, and at the window's
// own size the read-out keeps its whole width while the prompt wraps into
// what is left.
TEST_F(Grapher, PositionReadoutIsNotCut)
{
    form.SetHasMarker(true);
    form.SetShowPosition(true);
    form.Format = QStringLiteral("##0.00");
    form.Marker()->MoveTo(gbKeyMove, 4, 10);
    form.show();
    form.Marker()->MoveTo(gbKeyMove, 4, 10);
    QApplication::processEvents();
    const QWidget *label = form.PositionLabel();
    ASSERT_TRUE(label->isVisible());
    EXPECT_GE(label->height(), label->sizeHint().height());
    EXPECT_GE(label->width(), label->sizeHint().width()) << "the read-out is as wide as its text";
    EXPECT_GE(label->y(), 0);
    EXPECT_LE(label->geometry().bottom(), form.StatusPanel()->height() - 1);
    EXPECT_LE(label->geometry().right(), form.StatusPanel()->width() - 1);
    const QLabel *prompt = form.PromptLabel();
    EXPECT_LE(prompt->geometry().right(), label->geometry().left());
    EXPECT_GE(prompt->height(), prompt->heightForWidth(prompt->width())) << "the prompt shows whole, wrapped";
}
