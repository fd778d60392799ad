#include "equation/KXEqSqrt.h"
#include "equation/KXEqDocument.h"
#include "equation/KXEqUtils.h"

namespace {
// The drawing rules of a root, in percent of an em of its font.
// The radical sign is one em wide, left of the radicand.
constexpr int kSignWidthPercent = 100;
// Space between the top of the radicand and the bar, so they never touch.
constexpr int kBarGapPercent = 25;
// The bar is a one-pixel line, counted above that space.
constexpr int kBarThickness = 1;
// The bar reaches this far past the end of the radicand, closing it off.
constexpr int kBarOverhangPercent = 25;
// Clear space after the bar, parting it from what follows.
constexpr int kRightMarginPercent = 10;
// An index starts this far in from the left, over the sign's short tick.
constexpr int kIndexInsetPercent = 20;
// The sign's strokes are placed on a grid of eighths of its width.
constexpr int kSignGrid = 8;
// Clicks on the left half of the sign select the root itself (no index).
constexpr int kSignHitPercent = 50;
} // namespace

// ---- TKXEqSqrt ----------------------------------------------------------------

FontValue TKXEqSqrt::ChildStyle(const TKXEqNode *child) const
{
    return child == Index() ? EqScriptStyle(GetFont()) : GetFont();
}

TKXEqMetrics TKXEqSqrt::Measure()
{
    const int em = EqEmWidth(GetFont());
    TKXEqMetrics m;
    m.ascent = Percent(kBarGapPercent, em) + kBarThickness;
    m.width = Percent(kSignWidthPercent, em) + Percent(kBarOverhangPercent, em) + Percent(kRightMarginPercent, em);
    if (TKXEqRow *r = Radicand()) {
        m.ascent = r->GetAscent() + Percent(kBarGapPercent, em) + kBarThickness;
        m.descent = r->GetDescent();
        m.width += r->GetWidth();
    }
    if (TKXEqRow *index = Index()) {
        // The index overlaps the left half of the sign, and its bottom sits
        // one em above the root's bottom.
        m.width += Percent(kIndexInsetPercent, em) + index->GetWidth() - em / 2;
        m.ascent = std::max(m.ascent, em + index->GetHeight() - m.descent);
    }
    m.emSize = em;
    return m;
}

void TKXEqSqrt::PlaceChildren()
{
    const int em = GetEmSize();
    const int w = GetWidth();
    const int h = GetHeight();
    if (TKXEqRow *index = Index())
        index->SetPosition(EmPercent(kIndexInsetPercent), h - em - index->GetHeight());
    if (TKXEqRow *r = Radicand())
        r->SetPosition(w - r->GetWidth() - EmPercent(kBarOverhangPercent + kRightMarginPercent), h - r->GetHeight());
}

void TKXEqSqrt::Draw(Canvas &canvas)
{
    const int w = GetWidth();
    const int h = GetHeight();
    const int rW = Radicand() ? Radicand()->GetWidth() : 0;
    const int rH = Radicand() ? Radicand()->GetHeight() : 0;
    // The sign's left edge, the bar's height, and the sign's width.
    const int e = w - rW - EmPercent(kSignWidthPercent + kBarOverhangPercent + kRightMarginPercent);
    const int top = h - rH - EmPercent(kBarGapPercent) - kBarThickness;
    const int m = EmPercent(kSignWidthPercent);
    const auto grid = [m](int n) { return (n * m) / kSignGrid; };
    // A short rising tick, the long stroke down to the bottom, the stroke up
    // to the bar, and the bar over the radicand.
    canvas.polyline({QPoint(e + grid(1), h - m + grid(3) - grid(1)), QPoint(e + grid(2), h - m + grid(1)),
                     QPoint(e + grid(4), h), QPoint(e + m - grid(2), top),
                     QPoint(w - EmPercent(kRightMarginPercent), top)});
}

TKXEqNode *TKXEqSqrt::NodeAt(int x, int y)
{
    const int lx = x - GetLeft();
    const int ly = y - GetTop();
    if (ContainsPoint(lx, ly)) {
        const int limit = Index() ? Index()->GetLeft() : EmPercent(kSignHitPercent);
        if (lx < limit)
            return this;
    }
    return TKXEqComposite::NodeAt(x, y);
}

TKXEqRow *TKXEqSqrt::GetLastRow()
{
    return Radicand() ? Radicand()->GetLastRow() : nullptr;
}

TKXEqRow *TKXEqSqrt::GetFirstRow()
{
    TKXEqNode *last = LastChild();
    return last ? last->GetFirstRow() : nullptr;
}

std::unique_ptr<TKXEqNode> TKXEqSqrt::Clone() const
{
    auto node = std::make_unique<TKXEqSqrt>();
    node->FreeChildren();
    CloneArgsInto(*node);
    return node;
}

void TKXEqSqrt::WriteXml(QStringList &lines, int depth) const
{
    const QString tag = GetCount() > 1 ? QStringLiteral("mroot") : QStringLiteral("msqrt");
    lines << QString(depth, u' ') + u'<' + tag + u'>';
    WriteArgsXml(lines, depth);
    lines << QString(depth, u' ') + QStringLiteral("</") + tag + u'>';
}
