/*
 * Two node classes draw lines beside, above or below one argument row, and the registration at the
 * end makes them creatable by command name. Measure adds room for the marks to the row's own size,
 * PlaceChildren moves the row into the space left for it, and Draw puts the marks in the reserved
 * margins. The three repeat the same margins, so a change to one has to be made in the others.
 * TKXEqCBrace also keeps its mark width between these steps.
 */
#include "equation/KXEqFence.h"

#include "equation/KXEqKindsExtra.h"
#include "equation/KXEqKindsExtraUtil.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqUtils.h"

// ---- TKXEqABS ----------------------------------------------------------------

namespace {
// Indexed by kind - 1, so the order has to match the Kind enum, which starts at 1.
const char *const kAbsCommands[] = {"ABS", "NORM", "NORML", "NORMR", "ABSL", "ABSR"};
// The same rule holds here: GrInt is 13 and finds its command at index 12.
const char *const kBraceCommands[] = {"CBRACE", "CBRACEL", "CBRACER", "PAREN",  "PARENL",  "PARENR",
                                      "BRACE",  "BRACEL",  "BRACER",  "VECTOR", "VECTORL", "VECTORR",
                                      "GRINT",  "DBRACEL", "DBRACER", "HBRACE", "HBRACET", "HBRACEB"};
} // namespace

// A kind out of range becomes Abs, so CommandOf and the switches see valid kinds. The one empty
// row added here is child 0, which the layout works on.
TKXEqABS::TKXEqABS(int kind) : m_kind(kind >= Abs && kind <= AbsR ? kind : Abs)
{
    AddEmptyArgs(1);
}

const char *TKXEqABS::CommandOf(int kind)
{
    return kind >= Abs && kind <= AbsR ? kAbsCommands[kind - 1] : kAbsCommands[0];
}

QString TKXEqABS::GetCommandName() const
{
    return QString::fromLatin1(CommandOf(m_kind));
}

// The margin is a fifth of an em on each side plus the pixels of the bars. With em 20, r is 4: Abs
// adds 10, Norm 16, NormL and NormR 12, AbsL and AbsR 9.
TKXEqMetrics TKXEqABS::Measure()
{
    const FontValue &font = GetFont();
    const TextMetric tm = GetTextMetrics(font);
    const int em = EqEmWidth(font);
    const TKXEqMetrics row = EqArgMetrics(*this, 0);
    const int r = Percent(20, em);
    int extra = 2 * r + 2;
    switch (m_kind) {
    case Norm: extra = 2 * r + 8; break;
    case NormL:
    case NormR: extra = 2 * r + 4; break;
    case AbsL:
    case AbsR: extra = 2 * r + 1; break;
    default: break;
    }
    TKXEqMetrics m;
    m.ascent = std::max(tm.ascent, row.ascent);
    m.descent = std::max(tm.descent, row.descent);
    m.width = extra + row.width;
    m.emSize = em;
    return m;
}

// The left share of the width added by Measure: with em 20 a Norm row starts at 8 of the 16 extra
// pixels and leaves 8 on the right, while a NormR row starts at 4 and leaves 8.
void TKXEqABS::PlaceChildren()
{
    TKXEqNode *row = GetChild(0);
    if (!row)
        return;
    int x = EmPercent(20);
    if (m_kind == Abs || m_kind == AbsL)
        x += 1;
    else if (m_kind == Norm || m_kind == NormL)
        x += 4;
    // Lines up the baselines: a row lower than the font's ascent is moved down by the difference.
    row->SetPosition(x, GetAscent() - row->GetAscent());
}

void TKXEqABS::Draw(Canvas &canvas)
{
    const int w = GetWidth();
    const int h = GetHeight();
    if (m_kind != NormR && m_kind != AbsR)
        canvas.line(0, 0, 0, h);
    if (m_kind != NormL && m_kind != AbsL)
        canvas.line(w - 1, 0, w - 1, h);
    // The inner bar of a norm stands two pixels in from the outer one, within the 4 pixels
    // PlaceChildren skips.
    if (m_kind == Norm || m_kind == NormL)
        canvas.line(2, 0, 2, h);
    if (m_kind == Norm || m_kind == NormR)
        canvas.line(w - 3, 0, w - 3, h);
}

std::unique_ptr<TKXEqNode> TKXEqABS::Clone() const
{
    auto c = std::make_unique<TKXEqABS>(m_kind);
    // The constructor has already added an empty row; it goes first, so that the copy holds just
    // the cloned children.
    c->FreeChildren();
    ClonedChildrenInto(*c);
    return c;
}

void TKXEqABS::WriteXml(QStringList &lines, int depth) const
{
    // The absolute value's element is spelt "mabc"; readers of these dumps
    // expect that name.
    const QString name = m_kind == Abs ? QStringLiteral("abc") : GetCommandName().toLower();
    EqWriteArgsElement(*this, lines, depth, QStringLiteral("<m") + name + u'>', QStringLiteral("</m") + name + u'>');
}

// ---- TKXEqCBrace ---------------------------------------------------------------

TKXEqCBrace::TKXEqCBrace(int kind) : m_kind(kind >= CBrace && kind <= HBraceB ? kind : CBrace)
{
    AddEmptyArgs(1);
}

const char *TKXEqCBrace::CommandOf(int kind)
{
    return kind >= CBrace && kind <= HBraceB ? kBraceCommands[kind - 1] : kBraceCommands[0];
}

QString TKXEqCBrace::GetCommandName() const
{
    return QString::fromLatin1(CommandOf(m_kind));
}

// The three HBrace kinds answer false here and in HasRightMark, so their row starts at x 0 and
// Draw gives them no side marks.
bool TKXEqCBrace::HasLeftMark() const
{
    switch (m_kind) {
    case CBrace: case CBraceL: case Paren: case ParenL: case Brace: case BraceL:
    case Vector: case VectorL: case GrInt: case DBraceL:
        return true;
    default:
        return false;
    }
}

bool TKXEqCBrace::HasRightMark() const
{
    switch (m_kind) {
    case CBrace: case CBraceR: case Paren: case ParenR: case Brace: case BraceR:
    case Vector: case VectorR: case GrInt: case DBraceR:
        return true;
    default:
        return false;
    }
}

// Marks at the sides widen the node, while the HBrace kinds only make it taller. With em 20, b is
// 6 and r is 4: Paren adds 20 to the width, ParenL 10, and HBrace adds 10 above and 10 below.
TKXEqMetrics TKXEqCBrace::Measure()
{
    const FontValue &font = GetFont();
    const TextMetric tm = GetTextMetrics(font);
    const int em = EqEmWidth(font);
    const TKXEqMetrics row = EqArgMetrics(*this, 0);
    int b = std::max(em / 3, 4);
    // A width of 6 or more keeps the inner line of a double bracket, drawn at b / 2, at least 3
    // pixels from the outer one.
    if (m_kind == GrInt || m_kind == DBraceL || m_kind == DBraceR)
        b = std::max(b, 6);
    m_markWidth = b;
    const int r = Percent(20, em);
    int extra = 0, above = 0, below = 0;
    if (m_kind == HBrace) {
        above = below = r + b;
    } else if (m_kind == HBraceT) {
        above = r + b;
    } else if (m_kind == HBraceB) {
        below = r + b;
    } else if (HasLeftMark() && HasRightMark()) {
        extra = 2 * r + 2 * b;
    } else {
        extra = r + b;
    }
    TKXEqMetrics m;
    // Unlike the bars of TKXEqABS, the internal leading is left out, so the marks stand closer to
    // the text.
    m.ascent = std::max(tm.ascent - tm.internalLeading, row.ascent) + above;
    m.descent = std::max(tm.descent, row.descent) + below;
    m.width = extra + row.width;
    m.emSize = em;
    return m;
}

void TKXEqCBrace::PlaceChildren()
{
    TKXEqNode *row = GetChild(0);
    if (!row)
        return;
    // m_markWidth is set by Measure, so the metrics are asked for before it is read.
    GetMetrics();
    const int x = HasLeftMark() ? EmPercent(20) + m_markWidth : 0;
    row->SetPosition(x, GetAscent() - row->GetAscent());
}

// The left mark covers x from 0 to b and the right one from f to f + b, the last column: with W 40
// and b 6, f is 33 and f + b is 39. y4 is the bottom pixel row, c the middle, and a the corner
// size of the curly brace.
void TKXEqCBrace::Draw(Canvas &canvas)
{
    const int b = m_markWidth;
    const int W = GetWidth();
    const int H = GetHeight();
    const int y4 = H - 1;
    const int c = y4 / 2;
    const int a = std::max(2, b / 2);
    const int f = W - b - 1;
    const bool thick = GetFont().size >= 14;

    auto square = [&](bool left) {
        if (left)
            canvas.polyline({{b, 0}, {0, 0}, {0, y4}, {b + 1, y4}});
        else
            canvas.polyline({{f, 0}, {f + b, 0}, {f + b, y4}, {f - 1, y4}});
    };
    auto mark = [&](bool left) {
        switch (m_kind) {
        case CBrace: case CBraceL: case CBraceR:
            // With b 6 and H 41, a is 3: the spine runs at x 3 and the tip reaches x 0 at the
            // middle, y 20.
            if (left)
                canvas.polyline({{b, 0}, {b - a, a}, {b - a, c - a}, {0, c}, {b - a, c + a}, {b - a, y4 - a}, {b, y4}});
            else
                canvas.polyline({{f, 0}, {f + a, a}, {f + a, c - a}, {f + b, c}, {f + a, c + a}, {f + a, y4 - a}, {f, y4}});
            break;
        case Paren: case ParenL: case ParenR:
            if (left) {
                // Each quarter arc gets its box and then its two end points in counterclockwise
                // order; keep that order when changing them.
                canvas.arc(0, 0, 2 * b + 1, 2 * b + 1, b, 0, 0, b);
                canvas.arc(0, y4 - 2 * b, 2 * b + 1, H, 0, y4 - b, b, y4);
                canvas.line(0, b - 1, 0, y4 - b);
                // From font size 14 the stroke is doubled one pixel further in, so the node keeps
                // its measured width.
                if (thick) {
                    canvas.line(1, b - 1, 1, y4 - b);
                    canvas.arc(1, 0, 2 * b, 2 * b + 1, b, 0, 0, b);
                    canvas.arc(1, y4 - 2 * b, 2 * b, H, 0, y4 - b, b, y4);
                }
            } else {
                canvas.arc(f - b, 0, f + b + 1, 2 * b + 1, f + b, b, f, 0);
                canvas.arc(f - b, y4 - 2 * b, f + b + 1, H, f, y4, f + b, y4 - b);
                canvas.line(f + b, b, f + b, H - b);
                if (thick) {
                    canvas.line(f + b - 1, b, f + b - 1, H - b);
                    canvas.arc(f - b + 1, 0, f + b, 2 * b + 1, f + b - 1, b, f, 0);
                    canvas.arc(f - b + 1, y4 - 2 * b, f + b, H, f, y4, f + b - 1, y4 - b);
                }
            }
            break;
        case Brace: case BraceL: case BraceR:
            square(left);
            break;
        case Vector: case VectorL: case VectorR:
            if (left)
                canvas.polyline({{b, 0}, {0, c}, {b, y4}});
            else
                canvas.polyline({{f, 0}, {f + b, c}, {f, y4}});
            break;
        case GrInt: case DBraceL: case DBraceR:
            square(left);
            if (left)
                canvas.line(b / 2, 0, b / 2, y4);
            else
                canvas.line(f + b - b / 2, 0, f + b - b / 2, y4);
            break;
        default:
            break;
        }
    };

    // The legs are about b long and point towards the row; Measure reserved r + b, which leaves r
    // between them and the row.
    if (m_kind == HBrace || m_kind == HBraceT)
        canvas.polyline({{0, b}, {0, 0}, {W - 1, 0}, {W - 1, b + 1}});
    if (m_kind == HBrace || m_kind == HBraceB)
        canvas.polyline({{0, y4 - b}, {0, y4}, {W - 1, y4}, {W - 1, y4 - b - 1}});
    if (HasLeftMark())
        mark(true);
    if (HasRightMark())
        mark(false);
}

std::unique_ptr<TKXEqNode> TKXEqCBrace::Clone() const
{
    auto c = std::make_unique<TKXEqCBrace>(m_kind);
    // Drops the constructor's empty row before the children are cloned. The mark width is not
    // copied and stays 0 until the copy is measured.
    c->FreeChildren();
    ClonedChildrenInto(*c);
    return c;
}

void TKXEqCBrace::WriteXml(QStringList &lines, int depth) const
{
    const QString name = GetCommandName().toLower();
    EqWriteArgsElement(*this, lines, depth, QStringLiteral("<m") + name + u'>', QStringLiteral("</m") + name + u'>');
}

// ---- registration ----------------------------------------------------------------

void RegisterEqFenceKinds()
{
    // Both loops rely on the enum values running without gaps from first to last kind. Each
    // factory captures k by value, because it is called after the loop variable is gone.
    TKXEqRegistry &r = TKXEqRegistry::Instance();
    for (int k = TKXEqABS::Abs; k <= TKXEqABS::AbsR; ++k)
        r.Register(TKXEqKindEntry{QString::fromLatin1(TKXEqABS::CommandOf(k)), QStringLiteral("TKXEqABS"), 1, 1,
                                  [k] { return std::make_unique<TKXEqABS>(k); }});
    for (int k = TKXEqCBrace::CBrace; k <= TKXEqCBrace::HBraceB; ++k)
        r.Register(TKXEqKindEntry{QString::fromLatin1(TKXEqCBrace::CommandOf(k)), QStringLiteral("TKXEqCBrace"), 1,
                                  1, [k] { return std::make_unique<TKXEqCBrace>(k); }});
}
