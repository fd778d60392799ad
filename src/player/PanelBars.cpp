#include "player/PanelBars.h"

#include <algorithm>

namespace {

namespace D = TopBarDesign;

// The narrowest worth worth showing elided ("This que…").
constexpr int kLeastStats = 40;

// One run of the top bar's texts, left to right: a caption and, for the
// points, its figure at valueOffset from it.
struct Block {
    TBarSpan *caption = nullptr;
    int design = 0; // the left edge at the design width
    int captionWidth = 0;
    TBarSpan *value = nullptr;
    int valueOffset = 0, valueWidth = 0;
    int Width() const { return value ? valueOffset + valueWidth : captionWidth; }
};

int Need(const std::vector<Block> &blocks)
{
    int need = 0;
    for (const Block &b : blocks)
        need += b.Width() + kBarGap;
    return blocks.empty() ? 0 : need - kBarGap;
}

// Each block at its design place where that leaves room for those after it
// before `right`, else as far right as they allow; never left of `left`.
void Pack(const std::vector<Block> &blocks, int left, int right)
{
    std::vector<int> xs(blocks.size());
    int limit = right;
    for (size_t i = blocks.size(); i-- > 0;) {
        xs[i] = std::min(blocks[i].design, limit - blocks[i].Width());
        limit = xs[i] - kBarGap;
    }
    int floor = left;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block &b = blocks[i];
        const int x = std::max(xs[i], floor);
        *b.caption = {x, b.captionWidth};
        if (b.value)
            *b.value = {x + b.valueOffset, b.valueWidth};
        floor = x + b.Width() + kBarGap;
    }
}

Block Pair(TBarSpan *caption, TBarSpan *value, int design, int valueDesign, int captionWidth, int valueWidth)
{
    return {caption, design, captionWidth, value, std::max(valueDesign - design, captionWidth + D::ValueGap), valueWidth};
}

// What has given way so far, least needed first.
enum class TTopStep { Whole, NarrowSubmit, ElideStats, DropPossible, DropCompleted, DropCount, Last };

} // namespace

TTopBarPlan PlanTopBar(const TTopBarParts &in)
{
    TTopBarPlan plan;
    const int w = in.Width;
    if (in.Result)
        plan.Result = {w - D::ResultFromRight, D::ResultWidth};
    int submitWidth = std::max(in.Submit, D::SubmitWidth);
    int stats = in.Stats;
    bool count = in.Count >= 0, completed = in.Completed >= 0, possible = in.PossibleCaption >= 0;
    std::vector<Block> blocks;
    int right = 0;
    for (auto step = TTopStep::Whole;; step = TTopStep(int(step) + 1)) {
        const int submitEnd = w - D::SubmitEndFromRight;
        if (in.Submit >= 0)
            plan.Submit = {submitEnd - submitWidth, submitWidth};
        // Where the texts must end: short of Submit Homework or the result
        // picture; the worth ends at its own place.
        right = plan.Submit.Shown() ? plan.Submit.x - kBarGap : plan.Result.Shown() ? plan.Result.x - kBarGap : w - kBarGap;
        const int statsEnd = plan.Submit.Shown() ? right : w - D::StatsEndFromRight;
        blocks.clear();
        if (count)
            blocks.push_back({&plan.Count, D::CountEnd - in.Count, in.Count});
        if (completed)
            blocks.push_back({&plan.Completed, D::Completed, in.Completed});
        if (possible)
            blocks.push_back(Pair(&plan.PossibleCaption, &plan.Possible, D::Possible, D::PossibleValue,
                                  in.PossibleCaption, in.Possible));
        if (in.RemainingCaption >= 0) {
            // After "Possible Points", or in its place when that gives way.
            const int design = possible ? D::Remaining : D::Possible;
            blocks.push_back(Pair(&plan.RemainingCaption, &plan.Remaining, design,
                                  design + D::RemainingValue - D::Remaining, in.RemainingCaption, in.Remaining));
        }
        if (stats >= 0)
            blocks.push_back({&plan.Stats, statsEnd - stats, stats});
        const int deficit = Need(blocks) - ((stats >= 0 ? std::min(right, statsEnd) : right) - D::Banner);
        if (deficit <= 0 || step == TTopStep::Last)
            break;
        switch (TTopStep(int(step) + 1)) {
        case TTopStep::NarrowSubmit: submitWidth = std::max(in.Submit, submitWidth - deficit); break;
        case TTopStep::ElideStats:
            if (stats >= 0)
                stats = stats - deficit >= kLeastStats ? stats - deficit : -1;
            break;
        case TTopStep::DropPossible: possible = false; break;
        case TTopStep::DropCompleted: completed = false; break;
        case TTopStep::DropCount: count = false; break;
        default: break;
        }
    }
    Pack(blocks, D::Banner, right);
    // The banner has what is left before the first text, within the picture.
    int bannerEnd = std::min({right, D::PictureWidth - kBarGap, w - kBarGap});
    if (!blocks.empty())
        bannerEnd = std::min(bannerEnd, blocks.front().caption->x - kBarGap);
    plan.Banner = {D::Banner, std::max(0, bannerEnd - D::Banner)};
    // The details' area covers the points from a little before them to the
    // room's end, and nothing of their neighbours.
    const TBarSpan &first = plan.PossibleCaption.Shown() ? plan.PossibleCaption : plan.RemainingCaption;
    if (first.Shown()) {
        const int before = plan.Completed.Shown() ? plan.Completed.End() : plan.Count.Shown() ? plan.Count.End() : 0;
        const int x = std::max(first.x - (D::Possible - D::PointsArea), before);
        const int end = std::max(plan.Remaining.End(), std::min(x + D::PointsAreaWidth, right + kBarGap));
        plan.PointsArea = {x, end - x};
    }
    return plan;
}

TBottomBarPlan PlanBottomBar(const TBottomBarParts &in)
{
    TBottomBarPlan plan;
    const int w = in.Width;
    // The buttons, each no wider than `cap` nor narrower than its caption,
    // from the right; returns where the leftmost begins.
    const auto placeButtons = [&](int cap) {
        plan.Buttons.clear();
        int x = w - 5;
        for (const TBottomBarParts::Button &b : in.Buttons) {
            const int width = std::max(std::min(b.Width, cap), std::min(b.Least, b.Width));
            plan.Buttons.push_back({x - width, width});
            x -= width + kBarGap;
        }
        return in.Buttons.empty() ? w : x + kBarGap;
    };
    const auto clockEnd = [&](bool shortened) {
        return in.Clock < 0 ? 0 : kClockX + (shortened ? in.ClockShort : in.Clock);
    };
    const auto fits = [&](int buttonsLeft, bool shortened) {
        return buttonsLeft - kBarGap - (clockEnd(shortened) + kBarGap) >= std::max(0, in.Strip);
    };
    int widest = 0;
    for (const TBottomBarParts::Button &b : in.Buttons)
        widest = std::max(widest, b.Width);
    // The widest buttons that leave the strip its room, first with the
    // clock whole, then with the clock's time alone.
    int buttonsLeft = placeButtons(widest);
    bool shortened = false;
    for (bool shorter : {false, true}) {
        if (shorter && in.Clock < 0)
            break;
        shortened = shorter;
        int cap = widest;
        while (cap > 0 && !fits(buttonsLeft = placeButtons(cap), shortened))
            --cap;
        if (fits(buttonsLeft, shortened))
            break;
    }
    plan.ClockShort = shortened;
    int left = 0;
    if (in.Clock >= 0) {
        if (kClockIconX + kClockIconWidth + kBarGap <= buttonsLeft)
            plan.ClockIcon = {kClockIconX, kClockIconWidth};
        if (clockEnd(shortened) + kBarGap <= buttonsLeft) {
            plan.Clock = {kClockX, clockEnd(shortened) - kClockX};
            left = plan.Clock.End();
        } else if (plan.ClockIcon.Shown()) {
            left = plan.ClockIcon.End();
        }
    }
    const int roomStart = left + kBarGap, roomEnd = buttonsLeft - kBarGap;
    plan.Room = {roomStart, std::max(0, roomEnd - roomStart)};
    return plan;
}
