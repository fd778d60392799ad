// Golden images: a picture a test renders is compared with a reviewed copy
// kept under tests/fixtures/<folder>/golden/, pixel by pixel with a small
// tolerance, so a change in what is drawn fails the test while the
// anti-aliasing noise of an unchanged drawing does not.
//
// QB_UPDATE_GOLDEN=1 in the environment writes the rendered pictures as the
// new goldens (look at them before committing). On a mismatch the rendered
// picture and a difference picture are written to golden-out/<folder>/ in
// the test's working folder (build/<type>/tests under CTest) and named in the
// failure message.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

class QWidget;

namespace testsupport {

// How far a picture may stray from its golden. The defaults are tight
// enough that one glyph of a sample line moved by 2 pixels fails (see the
// comparer's own tests) and loose enough for a shade of anti-aliasing.
struct ImageTolerance {
    // Largest difference of one colour channel (0-255, alpha included) at
    // which two pixels still count as equal.
    int channel = 32;
    // Number of pixels that may differ by more than that. A glyph of 7 to 20
    // points moved by 2 pixels changes at least 4 (a "|" moved along its
    // stroke, a "." at 7 points).
    int differingPixels = 3;
};

struct ImageComparison {
    bool sameSize = false;
    int differingPixels = 0;     // beyond the channel tolerance
    int largestChannelDelta = 0; // over all pixels
    // The expected picture faded, differing pixels in red, pixels that differ
    // only within the tolerance in orange. Null when the sizes differ.
    QImage diff;
};

// Compares two pictures (any formats; taken as non-premultiplied ARGB).
ImageComparison compareImages(const QImage &actual, const QImage &expected, int channelTolerance);

// The pixels of a shown window that differ from a fresh paint of all of it,
// once the pending paints are done: what its paints so far left on the
// screen (offscreen: in the window's backing store) against what a paint of
// the whole window draws now. `ignore` (window coordinates) is left out of
// both, for a caret that blinks on a timer. -1 when the sizes differ.
int stalePixels(QWidget &window, const QRect &ignore = {});

// Absolute path of the golden picture of a name: tests/fixtures/<folder>/golden/<name>.png.
QString goldenPath(const QString &folder, const QString &name);

// Compares a rendered picture with its golden; writes the golden instead
// when QB_UPDATE_GOLDEN=1. Use as EXPECT_TRUE(matchesGolden(...)).
::testing::AssertionResult matchesGolden(const QImage &actual, const QString &folder, const QString &name,
                                         const ImageTolerance &tolerance = {});

} // namespace testsupport
