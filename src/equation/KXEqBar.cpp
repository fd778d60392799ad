/*
 * Puts one of twenty decorations on a single row, chosen by a kind number that also selects the
 * XML name and the command. Measure reserves space above or below the row and PlaceChildren
 * centres the row in the resulting width. Draw then paints into the reserved space, working from
 * the node's edges. Measure and Draw both derive their sizes from BarSizes with the same em size,
 * so a change to a shape usually needs a matching change in the space reserved for it.
 */
#include "equation/KXEqBar.h"

#include "equation/KXEqKindsExtra.h"
#include "equation/KXEqKindsExtraUtil.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqUtils.h"

namespace {
// Indexed by kind - 1, so the order must follow the Kind enum exactly, from OverBar to SiDot.
const char *const kBarNames[] = {"overbar", "undrbar", "ovdbbar", "undbbar", "arrowl", "arrowr", "arrowdb",
                                 "rayl",    "rayr",    "raydb",   "overbrc", "undrbrc", "arc",    "slash",
                                 "hat",     "tilde",   "accent",  "umlaut",  "rep",     "sidot"};

// The decoration sizes for an em size.
struct BarSizes
{
    // For em 100 these are s6 6, k 25, hk 12, lk 37, j 20, hj 10, t 30 and w2 2. The lower limit
    // of 4 on k and j keeps arrowheads and accents visible in small fonts.
    int s6, k, hk, lk, j, hj, t, w2;
    explicit BarSizes(int em)
    {
        s6 = TKXEqNode::Percent(6, em);
        k = std::max(TKXEqNode::Percent(25, em), 4);
        hk = k / 2;
        lk = (3 * k) / 2;
        j = std::max(TKXEqNode::Percent(20, em), 4);
        hj = j / 2;
        t = (3 * j) / 2;
        w2 = TKXEqNode::Percent(2, em);
    }
};
} // namespace

TKXEqBAR::TKXEqBAR(int kind) : m_kind(quint8(kind >= OverBar && kind <= SiDot ? kind : OverBar))
{
    // The range test works on the int before it is narrowed to quint8; the other way round, 257
    // would wrap to 1 and pass. Kinds out of range become OverBar.
    AddEmptyArgs(1);
}

const char *TKXEqBAR::NameOf(int kind)
{
    return kind >= OverBar && kind <= SiDot ? kBarNames[kind - 1] : kBarNames[0];
}

QString TKXEqBAR::GetCommandName() const
{
    return QString::fromLatin1(NameOf(m_kind)).toUpper();
}

TKXEqMetrics TKXEqBAR::Measure()
{
    const FontValue &font = GetFont();
    const int em = EqEmWidth(font);
    const BarSizes s(em);
    const TKXEqMetrics row = EqArgMetrics(*this, 0);
    // Space goes only to the side that carries the decoration, so the row's baseline does not
    // move. The minimum is the width that arrows and rays need for their heads, however narrow the
    // row is.
    int above = 0, below = 0, minimum = 0;
    switch (m_kind) {
    case OverBar: case Rep: above = s.s6 + 1; break;
    case UndrBar: below = s.s6 + 1; break;
    case OvDbBar: above = s.s6 + 4; break;
    case UndDbBar: below = s.s6 + 4; break;
    // For em 100 this reserves 6 + 25 + 2 = 33 below the row. The head reaches 12 to each side of
    // its axis at H - 13, which leaves a small gap under the row.
    case ArrowL: case ArrowR: below = s.s6 + s.k + 2; minimum = 3 * s.k + 3; break;
    case ArrowDb: below = s.s6 + s.k + 2; minimum = 3 * s.k + 6; break;
    case RayL: case RayR: above = s.s6 + s.k; minimum = 3 * s.k + 3; break;
    case RayDb: above = s.s6 + s.k; minimum = 3 * s.k + 6; break;
    case OverBrc: above = s.s6 + 10; break;
    case UndrBrc: below = s.s6 + 10; break;
    case Arc: case Hat: case Accent: case SiDot: above = s.s6 + s.j; break;
    case Tilde: above = EqTextExtent(font, QStringLiteral("~")).height(); break;
    case Umlaut: above = s.s6 + 2; break;
    default: break; // the slash adds no space
    }
    TKXEqMetrics m;
    m.ascent = row.ascent + above;
    m.descent = row.descent + below;
    m.width = std::max(row.width, minimum);
    m.emSize = em;
    return m;
}

void TKXEqBAR::PlaceChildren()
{
    // Centring matters when the minimum width applies: a row 40 wide in a node 78 wide starts at
    // 19.
    if (TKXEqNode *row = GetChild(0))
        row->SetPosition((GetWidth() - row->GetWidth()) / 2, GetAscent() - row->GetAscent());
}

void TKXEqBAR::Draw(Canvas &canvas)
{
    const BarSizes s(GetEmSize());
    const int W = GetWidth();
    const int H = GetHeight();
    const int m = W / 2;

    // Filled shapes take the font colour; the brush is restored afterwards.
    auto filled = [&](auto &&paint) {
        const Brush saved = canvas.brush();
        canvas.brush().color = canvas.font().color;
        canvas.brush().style = BrushStyle::Solid;
        paint();
        canvas.setBrush(saved);
    };
    // A filled arrowhead with its tip at (tipX, y), opening towards dir
    // (+1 right, -1 left): vertical strokes from the tip to its base.
    auto head = [&](int tipX, int y, int dir) {
        const TColor savedColor = canvas.pen().color;
        canvas.pen().color = canvas.font().color;
        // The half height grows evenly from 0 at the tip to hk at the base. With lk 37 and hk 12,
        // step 18 gives 216 / 37 = 5.
        for (int i = 0; i <= s.lk; ++i) {
            const int half = s.lk > 0 ? (i * s.hk) / s.lk : 0;
            const int x = tipX + dir * i;
            canvas.line(x, y - half, x, y + half + 1);
        }
        canvas.pen().color = savedColor;
    };
    auto arrow = [&](int y, bool leftHead, bool rightHead) {
        canvas.pen().width = s.w2;
        // The shaft stops w2 short of a tip so that its thicker end does not blunt the point. The
        // width then returns to 1 because the heads are built from single thin strokes.
        canvas.line(leftHead ? 1 + s.w2 : 1, y, rightHead ? W - 1 - s.w2 : W - 1, y);
        canvas.pen().width = 1;
        if (leftHead)
            head(1, y, 1);
        if (rightHead)
            head(W - 1, y, -1);
    };

    switch (m_kind) {
    case OverBar:
    case Rep:
        canvas.line(0, 0, W, 0);
        break;
    case UndrBar:
        canvas.line(0, H - 1, W, H - 1);
        break;
    case OvDbBar:
        canvas.line(0, 0, W, 0);
        canvas.line(0, 3, W, 3);
        break;
    case UndDbBar:
        canvas.line(0, H - 1, W, H - 1);
        canvas.line(0, H - 4, W, H - 4);
        break;
    case ArrowL: arrow(H - s.hk - 1, true, false); break;
    case ArrowR: arrow(H - s.hk - 1, false, true); break;
    case ArrowDb: arrow(H - s.hk - 1, true, true); break;
    case RayL: arrow(s.hk, true, false); break;
    case RayR: arrow(s.hk, false, true); break;
    case RayDb: arrow(s.hk, true, true); break;
    case OverBrc:
        // The brace has a fixed height of 10 units whatever the font, matching the 10 in Measure.
        // Only the straight parts on either side of the middle point m stretch with the width.
        canvas.polyline({{0, 10}, {0, 7}, {1, 6}, {1, 5}, {2, 4}, {m - 2, 4}, {m - 1, 3}, {m, 0}, {m + 1, 3},
                         {m + 2, 4}, {W - 3, 4}, {W - 2, 5}, {W - 2, 6}, {W - 1, 7}, {W - 1, 10}});
        break;
    case UndrBrc:
        canvas.polyline({{0, H - 10}, {0, H - 8}, {1, H - 7}, {1, H - 6}, {2, H - 5}, {m - 2, H - 5},
                         {m - 1, H - 4}, {m, H - 1}, {m + 1, H - 4}, {m + 2, H - 5}, {W - 3, H - 5},
                         {W - 2, H - 6}, {W - 2, H - 7}, {W - 1, H - 8}, {W - 1, H - 11}});
        break;
    case Arc: {
        const int d = W / 2;
        const int t = s.t;
        // Radius of the circle through both ends of a chord of half width d that rises t in the
        // middle. For d = 60 and t = 30 it is (3600 + 900) / 60 = 75; the circle's top touches y =
        // 0 and the arc ends at height t.
        const int R = t > 0 ? (d * d + t * t) / (2 * t) : 0;
        canvas.arc(d - R, 0, d + R, 2 * R, W - 1, t, 0, t);
        break;
    }
    case Slash:
        canvas.line(0, H - 1, W - 1, 0);
        break;
    case Hat:
        canvas.polyline({{1, s.t - 2}, {m, 0}, {2 * m, s.t - 1}});
        break;
    case Tilde:
        canvas.textOut(m - canvas.textWidth(QStringLiteral("~")) / 2, 0, QStringLiteral("~"));
        break;
    case Accent:
        // The stroke leans to the right and is centred on the node: with W 40 and hj 10 it runs
        // from x 25 at the top to x 15.
        canvas.line((W + s.hj) / 2, 0, (W - s.hj) / 2, s.t);
        break;
    case Umlaut:
        filled([&] {
            for (int x : {m - 2, m + 2})
                canvas.fillRect(QRect(QPoint(x - 1, 0), QPoint(x, 1)));
        });
        break;
    case SiDot:
        // Width and height both come to 2 * hj - 1, so the dot is round.
        filled([&] { canvas.ellipse(m - s.hj + 1, 2, m + s.hj, 2 * s.hj + 1); });
        break;
    default:
        break;
    }
}

std::unique_ptr<TKXEqNode> TKXEqBAR::Clone() const
{
    auto c = std::make_unique<TKXEqBAR>(m_kind);
    // Removes the empty row made by the constructor, so that the clone ends up with just the
    // copied one.
    c->FreeChildren();
    ClonedChildrenInto(*c);
    return c;
}

void TKXEqBAR::WriteXml(QStringList &lines, int depth) const
{
    const QString name = QString::fromLatin1(NameOf(m_kind));
    EqWriteArgsElement(*this, lines, depth, QStringLiteral("<m") + name + u'>', QStringLiteral("</m") + name + u'>');
}

void RegisterEqAccentKinds()
{
    TKXEqRegistry &r = TKXEqRegistry::Instance();
    // The loop covers the whole enum, so its bounds have to move if a kind is added after SiDot.
    // The factory captures k by value, as it runs after the loop has moved on.
    for (int k = TKXEqBAR::OverBar; k <= TKXEqBAR::SiDot; ++k)
        r.Register(TKXEqKindEntry{QString::fromLatin1(TKXEqBAR::NameOf(k)).toUpper(), QStringLiteral("TKXEqBAR"), 1,
                                  1, [k] { return std::make_unique<TKXEqBAR>(k); }});
}
