// Bar charts played from the host program, looked at in their screenshots:
// a long category name wraps under its own bar instead of running into its
// neighbours, every line of it shows, and a label an author puts at the
// foot of a bar keeps off the names.
#include "player/HostRunner.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

using hostrunner::dump;
using hostrunner::runHost;

bool ink(QRgb p) { return qGray(p) < 128; }
bool red(QRgb p) { return qRed(p) > 200 && qGreen(p) < 120 && qBlue(p) < 120; }

// The row of the category axis: the lowest row dark across most of the
// picture.
int axisRow(const QImage &image)
{
    for (int y = image.height() - 1; y >= 0; --y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += ink(image.pixel(x, y));
        if (dark > image.width() / 2)
            return y;
    }
    return -1;
}

// The middle columns of the bars, found a few rows above the axis as runs
// of filled pixels at least 20 wide.
std::vector<int> barCentres(const QImage &image, int row)
{
    std::vector<int> centres;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool filled = x < image.width() && qGray(image.pixel(x, row)) < 245;
        if (filled && start < 0)
            start = x;
        if (!filled && start >= 0) {
            if (x - start >= 20)
                centres.push_back((start + x - 1) / 2);
            start = -1;
        }
    }
    return centres;
}

// The box of the pixels below the axis row that `wanted` picks.
template <typename Pick>
QRect boxBelow(const QImage &image, int row, Pick wanted)
{
    QRect box;
    for (int y = row + 1; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (wanted(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

class HostChart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString shots[] = {dir.filePath(QStringLiteral("bar.png")), dir.filePath(QStringLiteral("gdp.png"))};
        lines = runHost({QStringLiteral("--do"), QStringLiteral("shot %1 BAR").arg(shots[0]), QStringLiteral("--do"),
                         QStringLiteral("shot %1 GDP").arg(shots[1]),
                         QStringLiteral(QB_FIXTURES_DIR "/player/long-category-names.qmx")});
        bar = QImage(shots[0]);
        gdp = QImage(shots[1]);
    }
    QTemporaryDir dir;
    QList<QJsonObject> lines;
    QImage bar, gdp;
};

} // namespace

// "Transport and commuting" under the third of five bars: the columns
// halfway between neighbouring bars stay clear of the names, and the name's
// lines all show above the chart's lower edge.
TEST_F(HostChart, ALongCategoryNameWrapsUnderItsOwnBar)
{
    ASSERT_FALSE(bar.isNull()) << dump(lines).toStdString();
    const int axis = axisRow(bar);
    ASSERT_GT(axis, 0);
    const std::vector<int> centres = barCentres(bar, axis - 3);
    ASSERT_EQ(centres.size(), 5u);
    for (size_t k = 0; k + 1 < centres.size(); ++k) {
        const int middle = (centres[k] + centres[k + 1]) / 2;
        for (int x = middle - 1; x <= middle + 1; ++x)
            for (int y = axis + 2; y < bar.height(); ++y)
                ASSERT_FALSE(ink(bar.pixel(x, y)))
                    << "a name runs into its neighbour's place at " << x << "," << y;
    }
    // The lines under the third bar: runs of rows with ink, each as tall as
    // the first (a line cut at the chart's edge would be shorter).
    std::vector<int> heights;
    int start = -1;
    for (int y = axis + 2; y <= bar.height(); ++y) {
        bool inked = false;
        for (int x = centres[2] - 28; y < bar.height() && x <= centres[2] + 28; ++x)
            inked = inked || ink(bar.pixel(x, y));
        if (inked && start < 0)
            start = y;
        if (!inked && start >= 0) {
            heights.push_back(y - start);
            start = -1;
        }
    }
    ASSERT_EQ(heights.size(), 3u) << "Transport / and / commuting";
    EXPECT_GE(heights[2], heights[0] - 1) << "the last line is cut";
}

// "NX may be negative" placed at the foot of the last bar, its text hanging
// down over the names, stands above the axis instead; the staggered names
// show whole.
TEST_F(HostChart, ALabelAtTheFootOfABarKeepsOffTheNames)
{
    ASSERT_FALSE(gdp.isNull()) << dump(lines).toStdString();
    const int axis = axisRow(gdp);
    ASSERT_GT(axis, 0);
    QRect label;
    for (int y = 0; y < gdp.height(); ++y)
        for (int x = 0; x < gdp.width(); ++x)
            if (red(gdp.pixel(x, y)))
                label |= QRect(x, y, 1, 1);
    ASSERT_FALSE(label.isEmpty()) << "the label is drawn";
    EXPECT_LT(label.bottom(), axis) << "the label covers the names";
    const QRect names = boxBelow(gdp, axis + 1, [](QRgb p) { return ink(p) && !red(p); });
    EXPECT_FALSE(names.intersects(label));
    EXPECT_LT(names.bottom(), gdp.height() - 1) << "the second row of names is cut";
}
