// Where the parts of the problem panel's top and bottom bars go at a given
// width. The panel asks each part for its sizes (the width it would like, the
// least it can do with) and one placement pass here gives out the bar's room
// by priority: where the bar is short, the parts that matter least give way
// first, so that no two parts overlap and each stays inside the bar. These
// are pure functions of the measured widths; the panel measures its widgets,
// plans, and moves them where the plan says.
#pragma once

#include <vector>

// A horizontal span in a bar; a negative width: the part is not shown.
struct TBarSpan {
    int x = 0;
    int width = -1;
    bool Shown() const { return width >= 0; }
    int End() const { return x + width; }
};

// The room left between neighbours in both bars.
inline constexpr int kBarGap = 8;

// The top bar's places at its design width (793): left edges, unless said.
namespace TopBarDesign {
inline constexpr int TextTop = 10;
inline constexpr int Banner = 9, BannerWidth = 200;
inline constexpr int CountEnd = 262; // the question count is right-aligned
inline constexpr int Completed = 274;
inline constexpr int Possible = 276, PossibleValue = 370;
inline constexpr int Remaining = 413, RemainingValue = 519;
inline constexpr int ValueGap = 5; // the least from a caption to its figure
// The transparent area over the points that opens their details.
inline constexpr int PointsArea = 264, PointsAreaTop = 8, PointsAreaWidth = 297, PointsAreaHeight = 25;
// Anchored to the bar's right end: the worth ends 40 short of it (without
// Submit Homework), Submit Homework 35, the result picture 4.
inline constexpr int StatsEndFromRight = 40;
inline constexpr int SubmitEndFromRight = 35, SubmitWidth = 145, ButtonTop = 4;
inline constexpr int ResultFromRight = 27, ResultWidth = 23;
// The bar's picture behind the banner and texts.
inline constexpr int PictureTop = 6, PictureWidth = 561, PictureHeight = 24;
} // namespace TopBarDesign

// The top bar as measured: texts' widths, -1 for a part not shown.
struct TTopBarParts {
    int Width = 0;  // the bar's
    int Count = -1; // "2 of 5"
    int Completed = -1;
    // A Socratic problem's points: captions and figures.
    int PossibleCaption = -1, Possible = 0;
    int RemainingCaption = -1, Remaining = 0;
    int Stats = -1;  // the question's worth, whole
    int Submit = -1; // the least width of Submit Homework (its caption)
    bool Result = false;
};

struct TTopBarPlan {
    TBarSpan Banner, Count, Completed, PossibleCaption, Possible, RemainingCaption, Remaining, Stats, Submit, Result,
        PointsArea;
};

// The parts at their design places where the bar is wide enough. Where it is
// not, they move left into the banner's room (the banner shrinks, down to
// nothing), then Submit Homework narrows down to its caption, the worth is
// elided, "Possible Points" gives way (its details keep it), then the
// completed count and the question count. "Points Remaining" and its figure,
// Submit Homework and the result picture stay whole.
TTopBarPlan PlanTopBar(const TTopBarParts &parts);

// The bottom bar as measured.
struct TBottomBarParts {
    int Width = 0;
    // The action buttons, rightmost first: the width each would like and
    // the least it can do with (its caption).
    struct Button {
        int Width = 0, Least = 0;
    };
    std::vector<Button> Buttons;
    // The test clock's text, whole and without its caption; -1: no clock.
    int Clock = -1, ClockShort = -1;
    // The least width of the strip between the clock and the buttons (the
    // exercise arrows, or the steps of the test's question strip); -1: none.
    int Strip = -1;
};

struct TBottomBarPlan {
    std::vector<TBarSpan> Buttons; // in the order given
    TBarSpan ClockIcon, Clock;
    bool ClockShort = false;
    // The room between the clock (or the bar's start) and the buttons, the
    // bar's gap from each: the strip's and the learning aides'.
    TBarSpan Room;
};

inline constexpr int kClockIconX = 16, kClockIconWidth = 14, kClockX = 34;

// The buttons stand from the right, 5 from the bar's end and 8 apart; the
// clock at the left. Where the strip's least width does not fit between them,
// the buttons narrow (all to one width as far as their captions allow), then
// the clock drops its caption and the buttons take back what that freed.
// Below that the clock goes, so it never lies under a button.
TBottomBarPlan PlanBottomBar(const TBottomBarParts &parts);
