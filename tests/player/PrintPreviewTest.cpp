// The print preview form over the pages the engine built for a real problem:
// page size at a zoom, fitting, and the page buttons.
#include "player/FormPrintPreview.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemPrintSource.h"
#include "richtext/QMXPrinter.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

TEST(PrintPreview, ShowsThePageAtItsZoomAndFitsIt)
{
    TQMXProblem problem;
    problem.LoadFromFile(QStringLiteral(QB_EXAMPLES_DIR "/problems/present-value.qmx"));
    TQMXProblemPrintSource source(problem);
    TQMXPrinter engine;
    engine.SetProblem(&source);
    engine.PreparePages(TQMXPrintDevice{}); // Letter at 96 pixels per inch
    ASSERT_EQ(engine.GetPageCount(), 1);
    EXPECT_FALSE(problem.Modes.Printing);

    TfrmPrintPreview form;
    form.resize(709, 581);
    form.SetPrinter(&engine);
    EXPECT_EQ(form.imgPreview->pixmap().size(), QSize(816, 1056)); // 100 %: the sheet's own size
    EXPECT_FALSE(form.btnNext->isEnabled());
    EXPECT_FALSE(form.btnPrevious->isEnabled());

    form.cbxZoom->setCurrentIndex(2); // 50 %
    EXPECT_EQ(form.imgPreview->pixmap().size(), QSize(408, 528));

    form.cbxZoom->setCurrentIndex(4); // fit to the window, 5 pixels to spare
    const QSize room = form.ScrollBox1->viewport()->size() - QSize(5, 5);
    const QSize shown = form.imgPreview->pixmap().size();
    EXPECT_LE(shown.width(), room.width());
    EXPECT_LE(shown.height(), room.height());
    EXPECT_TRUE(shown.width() >= room.width() - 1 || shown.height() >= room.height() - 1);
}
