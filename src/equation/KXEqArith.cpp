/*
 * Builds, measures, draws and writes out the written-arithmetic nodes, each of which keeps its
 * parts as child rows in a fixed order. A factory registered at the end makes a node with empty
 * rows, reading fills them, and Measure, PlaceChildren and Draw then run in that order. The order
 * matters because the check, mixed number and prime nodes store widths or offsets in Measure that
 * the later steps use. Placing and drawing also repeat the percentages used in measuring, so a
 * spacing changed in one method must be changed in the others.
 */
#include "equation/KXEqArith.h"

#include "equation/KXEqDivide.h"
#include "equation/KXEqDocument.h"
#include "equation/KXEqGlyphs.h"
#include "equation/KXEqKindsExtra.h"
#include "equation/KXEqKindsExtraUtil.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqUtils.h"

namespace {
// The opening and closing lines share an indent of depth spaces and the children go one level
// deeper. Child order is kept, and nothing here labels a row with its role, so the order is what
// carries it.
void writeElement(const TKXEqComposite &node, QStringList &lines, int depth, const QString &name)
{
    const QString pad(depth, u' ');
    lines << pad + u'<' + name + u'>';
    for (const TKXEqNode *c : node.GetChildren())
        c->WriteXml(lines, depth + 1);
    lines << pad + QStringLiteral("</") + name + u'>';
}

// The target arrives with the empty rows its constructor made. They are freed first, otherwise the
// copies would land behind them and every row index would be off.
template <typename T>
std::unique_ptr<TKXEqNode> cloneRows(const TKXEqComposite &from, std::unique_ptr<T> to)
{
    to->FreeChildren();
    for (const TKXEqNode *c : from.GetChildren())
        to->Add(c->Clone());
    return to;
}
} // namespace

// ---- long division -------------------------------------------------------------

TKXEqLDiv::TKXEqLDiv(bool withQuotient)
{
    // The order fixes the indexes used below: 0 dividend, 1 divisor, 2 quotient. HasQuotient looks
    // only at the row count, so the third row alone switches the command name and the XML element.
    AddEmptyArgs(1);
    AddEmptyArgs(1);
    if (withQuotient)
        AddEmptyArgs(1);
}

QString TKXEqLDiv::GetCommandName() const
{
    return HasQuotient() ? QStringLiteral("LDivQ") : QStringLiteral("LDiv");
}

TKXEqMetrics TKXEqLDiv::Measure()
{
    const FontValue &font = GetFont();
    const int em = EqEmWidth(font);
    const TKXEqMetrics dividend = EqArgMetrics(*this, 0);
    const TKXEqMetrics divisor = EqArgMetrics(*this, 1);
    const TKXEqMetrics q = EqArgMetrics(*this, 2);
    TKXEqMetrics m;
    // The dividend needs room above it for the quotient, a gap on each side of the bar and one
    // unit for the bar itself. With em 20, a dividend ascent of 15 and a quotient 18 high, that is
    // 15 + 18 + 2 * 2 + 1 = 38.
    m.ascent = std::max(divisor.ascent, dividend.ascent + q.ascent + q.descent + 2 * Percent(10, em) + 1);
    m.descent = std::max(divisor.descent, dividend.descent);
    // The spacing adds up to 80 percent of an em: 15 left of the divisor, 10 up to the curve, 20
    // for the curve, 10 up to the dividend, and 25 kept free by PlaceChildren at the right.
    m.width = std::max(dividend.width, q.width) + divisor.width + 2 * Percent(15, em) + 3 * Percent(10, em)
              + Percent(20, em);
    m.emSize = em;
    return m;
}

void TKXEqLDiv::PlaceChildren()
{
    TKXEqRow *dividend = GetArg(0);
    TKXEqRow *divisor = GetArg(1);
    TKXEqRow *q = HasQuotient() ? GetArg(2) : nullptr;
    if (!dividend || !divisor)
        return;
    const int ascent = GetAscent();
    divisor->SetPosition(EmPercent(15), ascent - divisor->GetAscent());
    const int qw = q ? q->GetWidth() : 0;
    // Dividend and quotient share this left edge, counted back from the right. With em 20, divisor
    // 10 and dividend 30 wide, the node is 56 wide and bx is 56 - 3 - 2 - 30 = 21, two units past
    // the curve, which ends at 19.
    const int bx = GetWidth() - EmPercent(15) - EmPercent(10) - std::max(dividend->GetWidth(), qw);
    dividend->SetPosition(bx, ascent - dividend->GetAscent());
    if (q)
        q->SetPosition(bx, 0);
}

void TKXEqLDiv::Draw(Canvas &canvas)
{
    TKXEqRow *dividend = GetArg(0);
    TKXEqRow *divisor = GetArg(1);
    if (!dividend || !divisor)
        return;
    const int qh = HasQuotient() ? GetArg(2)->GetHeight() : 0;
    const int x0 = divisor->GetWidth() + EmPercent(15) + EmPercent(10);
    const int y0 = qh + EmPercent(10);
    canvas.line(x0, y0, GetWidth() - EmPercent(15), y0);
    const int t = dividend->GetHeight() + EmPercent(10) + 1;
    const int l = EmPercent(20);
    // The radius below divides by l, which can round down to 0 in a tiny font; the bar is then
    // drawn without its curve.
    if (l <= 0)
        return;
    // Radius of the circle whose chord is t tall and whose bulge is l wide, from R = (l² + (t/2)²)
    // / 2l. For l = 4 and t = 20 this gives (16 + 100) / 8 = 14.
    const int R = (l * l + (t * t) / 4) / (2 * l);
    const int cy = y0 + t / 2;
    // The box puts the circle's rightmost point at x0 + l, level with the middle of the chord. The
    // arc joins the lower and upper chord ends at x0, so its top meets the start of the bar.
    canvas.arc(x0 + l - 2 * R, cy - R, x0 + l, cy + R, x0, y0 + t, x0, y0);
}

void TKXEqLDiv::WriteXml(QStringList &lines, int depth) const
{
    writeElement(*this, lines, depth, HasQuotient() ? QStringLiteral("mLDivQ") : QStringLiteral("mLDiv"));
}

std::unique_ptr<TKXEqNode> TKXEqLDiv::Clone() const
{
    return cloneRows(*this, std::make_unique<TKXEqLDiv>(HasQuotient()));
}

// ---- cis and synthetic division -------------------------------------------------

TKXEqCIS::TKXEqCIS(int kind) : m_kind(kind == SynDiv ? SynDiv : Cis)
{
    // The kind has already been reduced to one of two values, so the later tests against Cis can
    // treat everything else as SynDiv. The kind also decides which row LeftPart and RightPart
    // return: SynDiv shows its second row on the left.
    AddEmptyArgs(1);
    AddEmptyArgs(1);
}

QString TKXEqCIS::GetCommandName() const
{
    return m_kind == Cis ? QStringLiteral("CIS") : QStringLiteral("SYNDIV");
}

TKXEqMetrics TKXEqCIS::Measure()
{
    const int em = EqEmWidth(GetFont());
    TKXEqRow *left = LeftPart();
    TKXEqRow *right = RightPart();
    TKXEqMetrics m;
    m.emSize = em;
    if (!left || !right)
        return m;
    // Extra width for the slant of the stroke. It must match d in Draw, or the top of the slanted
    // stroke would move closer to the right part; the upright corner needs just one unit.
    const int g = m_kind == Cis ? std::max(5, Percent(10, em)) : 1;
    m.ascent = std::max(left->GetAscent(), right->GetAscent());
    // The addition below the deeper row keeps the bottom line, drawn at H - 1, clear of the text.
    // It is at least 3 units, even in small fonts.
    m.descent = std::max(3, Percent(10, em)) + std::max(left->GetDescent(), right->GetDescent());
    m.width = right->GetWidth() + 2 * Percent(20, em) + left->GetWidth() + g;
    return m;
}

void TKXEqCIS::PlaceChildren()
{
    TKXEqRow *left = LeftPart();
    TKXEqRow *right = RightPart();
    if (!left || !right)
        return;
    right->SetPosition(GetWidth() - right->GetWidth(), GetAscent() - right->GetAscent());
    left->SetPosition(0, GetAscent() - left->GetAscent());
}

void TKXEqCIS::Draw(Canvas &canvas)
{
    TKXEqRow *left = LeftPart();
    if (!left)
        return;
    const int x = left->GetWidth() + EmPercent(20);
    const int d = m_kind == Cis ? std::max(5, EmPercent(10)) : 0;
    const int H = GetHeight();
    // One stroke runs down from the top, leaning left by d, and then along the bottom to the right
    // edge. With SynDiv d is 0 and the first leg is vertical.
    canvas.polyline({{x + d, 0}, {x, H - 1}, {GetWidth(), H - 1}});
}

void TKXEqCIS::WriteXml(QStringList &lines, int depth) const
{
    writeElement(*this, lines, depth, m_kind == Cis ? QStringLiteral("mcis") : QStringLiteral("msyndiv"));
}

std::unique_ptr<TKXEqNode> TKXEqCIS::Clone() const
{
    return cloneRows(*this, std::make_unique<TKXEqCIS>(m_kind));
}

// ---- check ----------------------------------------------------------------------

TKXEqCheck::TKXEqCheck()
{
    AddEmptyArgs(1);
}

void TKXEqCheck::AddColumns(std::vector<TKXEqRow *> left, std::vector<TKXEqRow *> right)
{
    // Padding both ways leaves the columns equally long, which the layout relies on: PairCount
    // halves the row count to find where the right cells begin.
    while (left.size() < right.size())
        left.push_back(new TKXEqRow);
    while (right.size() < left.size())
        right.push_back(new TKXEqRow);
    // Keep the layout header | left cells | right cells: new left cells go
    // before the existing right cells.
    const int n = PairCount();
    // The count is taken before inserting, since each insert changes PairCount. With one pair
    // present, at starts at 2, and header, L0, R0 becomes header, L0, L1, R0, R1.
    int at = 1 + n;
    for (TKXEqRow *row : left)
        Insert(row, at++);
    for (TKXEqRow *row : right)
        Add(row);
}

void TKXEqCheck::AddPair()
{
    AddColumns({new TKXEqRow}, {new TKXEqRow});
}

void TKXEqCheck::ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &)
{
    reader.Expect(TKXEqTok::LBrace);
    reader.ReadRow(*Header());
    reader.Expect(TKXEqTok::Separator);
    // Cells are appended as they are read (so a failure keeps them); the
    // columns are evened out once both groups are in.
    auto readGroup = [&]() {
        int count = 0;
        reader.Expect(TKXEqTok::LBrace);
        // The loop runs before it looks for a separator, so a group yields at least one cell.
        do {
            auto *cell = new TKXEqRow;
            AddArg(cell);
            ++count;
            reader.ReadRow(*cell);
        } while (reader.Accept(TKXEqTok::Separator));
        reader.Expect(TKXEqTok::RBrace);
        return count;
    };
    const int first = GetCount();
    const int left = readGroup();
    reader.Expect(TKXEqTok::Separator);
    const int right = readGroup();
    reader.Expect(TKXEqTok::RBrace);
    // Each empty cell goes in at the border between the groups and pushes the right cells back.
    // With 1 left and 3 right cells, two are inserted at index 2, giving header, L, two empties,
    // R, R, R. A short right group is simply extended at the end.
    for (int i = left; i < right; ++i)
        Insert(new TKXEqRow, first + left);
    for (int i = right; i < left; ++i)
        AddArg(new TKXEqRow);
}

TKXEqMetrics TKXEqCheck::Measure()
{
    const TextMetric tm = GetTextMetrics();
    const int h = tm.ascent + tm.descent;
    const int g = Percent(20, h);
    // The total starts with the gap between the header and the horizontal line; each pair then
    // adds the gap above itself. The last pair therefore ends exactly at the bottom edge.
    int lw = 0, rw = 0, total = g;
    for (int i = 0; i < PairCount(); ++i) {
        TKXEqRow *l = GetLeftCell(i);
        TKXEqRow *r = GetRightCell(i);
        lw = std::max(lw, l->GetWidth());
        rw = std::max(rw, r->GetWidth());
        total += std::max(l->GetAscent(), r->GetAscent()) + std::max(l->GetDescent(), r->GetDescent()) + g;
    }
    int hl = 0, hr = 0;
    if (TKXEqRow *header = Header()) {
        total += header->GetHeight();
        hl = header->GetWidth();
        int before = 0;
        for (TKXEqNode *c : header->GetChildren()) {
            auto *op = dynamic_cast<TKXEqOp *>(c);
            // The first such operator splits the header at its middle, so that it can sit on the
            // vertical line. Without one, the whole header counts as the left side and hr stays 0.
            if (op && op->OpCode() == 6) {
                hl = before + c->GetWidth() / 2;
                hr = header->GetWidth() - hl;
                break;
            }
            before += c->GetWidth();
        }
    }
    // A long header side widens its column. The header may reach g past the cells on each side, so
    // only the excess over g counts.
    lw = std::max(lw, hl - g);
    rw = std::max(rw, hr - g);
    m_leftWidth = lw;
    m_rightWidth = rw;
    // Shifts the header so that the split falls on the vertical line. For hl = 50, g = 4 and cells
    // 30 wide, lw becomes 46 and the offset 0; the header starts at 4, and both its split and the
    // line are at 54.
    m_headerOffset = lw - hl + g;
    TKXEqMetrics m;
    m.ascent = total / 2;
    m.descent = total - m.ascent;
    m.width = lw + rw + 4 * g;
    m.emSize = h;
    return m;
}

void TKXEqCheck::PlaceChildren()
{
    const int g = EmPercent(20);
    const int W = GetWidth();
    int y = g;
    if (TKXEqRow *header = Header()) {
        header->SetPosition(g + m_headerOffset, 0);
        y = 2 * g + header->GetHeight();
    }
    for (int i = 0; i < PairCount(); ++i) {
        TKXEqRow *l = GetLeftCell(i);
        TKXEqRow *r = GetRightCell(i);
        const int a = std::max(l->GetAscent(), r->GetAscent());
        const int d = std::max(l->GetDescent(), r->GetDescent());
        // Cells in both columns are aligned to the right, the left ones ending g before the
        // vertical line. Adding a and subtracting the cell's own ascent puts both cells of a pair
        // on one baseline.
        l->SetPosition(m_leftWidth - l->GetWidth() + g, y + a - l->GetAscent());
        r->SetPosition(W - g - r->GetWidth(), y + a - r->GetAscent());
        y += a + d + g;
    }
    // With an odd number of cells the last row belongs to no pair, so the loop has not placed it.
    // It goes into the right column below the others.
    if (GetCount() > 1 && (GetCount() - 1) % 2 == 1) {
        TKXEqRow *extra = GetArg(GetCount() - 1);
        extra->SetPosition(W - g - extra->GetWidth(), y);
    }
}

void TKXEqCheck::Draw(Canvas &canvas)
{
    const int g = EmPercent(20);
    const int W = GetWidth();
    const int c = GetCount() > 0 ? g + Header()->GetHeight() : 0;
    canvas.line(g, c, W - g, c);
    canvas.line(2 * g + m_leftWidth, c, 2 * g + m_leftWidth, GetHeight());
}

QString TKXEqCheck::GetText() const
{
    // Rows past the header split into the left half and the rest, so a row
    // left over from an odd count is written in the right group, not lost.
    const int cells = std::max(GetCount() - 1, 0);
    // The same split as PairCount: three cells give n = 1, so one is written on the left and two
    // on the right, and ReadArgs would pad the left group when reading this back.
    const int n = cells / 2;
    QString out = QStringLiteral("@CHECK{") + (GetCount() > 0 ? GetChild(0)->GetText() : QString()) + QStringLiteral(";{");
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            out += u';';
        out += GetChild(1 + i)->GetText();
    }
    out += QStringLiteral("};{");
    for (int i = 1 + n; i < GetCount(); ++i) {
        if (i > 1 + n)
            out += u';';
        out += GetChild(i)->GetText();
    }
    return out + QStringLiteral("}}");
}

void TKXEqCheck::WriteXml(QStringList &lines, int depth) const
{
    writeElement(*this, lines, depth, QStringLiteral("mCheck"));
}

std::unique_ptr<TKXEqNode> TKXEqCheck::Clone() const
{
    // Copying the flat row list keeps the column split, odd count included. The stored widths and
    // header offset are not copied; they stay 0 until the clone is measured.
    return cloneRows(*this, std::make_unique<TKXEqCheck>());
}

// ---- mixed number ---------------------------------------------------------------

TKXEqMnum::TKXEqMnum()
{
    AddEmptyArgs(1);
    AddEmptyArgs(1);
    AddEmptyArgs(1);
}

// Without an editable document the number appears only when every row is complete and all three
// exist. Measuring, placing and painting all ask here, so a hidden number gets default metrics and
// its rows are not positioned.
bool TKXEqMnum::IsShown() const
{
    const TKXEqDocument *doc = GetDocument();
    if (doc && doc->Editable)
        return true;
    for (const TKXEqNode *c : GetChildren()) {
        if (!c->IsComplete())
            return false;
    }
    return GetCount() == 3;
}

TKXEqMetrics TKXEqMnum::Measure()
{
    TKXEqMetrics m;
    if (!IsShown() || GetCount() < 3)
        return m;
    const TextMetric tm = GetTextMetrics();
    const int h = tm.ascent + tm.descent;
    TKXEqRow *whole = GetArg(0);
    TKXEqRow *num = GetArg(1);
    TKXEqRow *den = GetArg(2);
    // The fraction part follows the rules of a plain fraction.
    const int gap = Percent(TKXEqDivide::kPartGapPercent, h);
    const int below = std::max(h, den->GetAscent() + gap) + den->GetDescent();
    const int above = std::max(Percent(TKXEqDivide::kMinAbovePercent, h), num->GetDescent() + gap);
    // How far the bar sits above the baseline. It is stored because Draw needs the same value to
    // find the bar again.
    m_barOffset = EqRound(tm.ascent * TKXEqDivide::kBarRiseOfAscent);
    m.width = std::max(num->GetWidth(), den->GetWidth()) + 2 * Percent(TKXEqDivide::kBarOverhangPercent, h) +
              2 * Percent(TKXEqDivide::kSideMarginPercent, h) + whole->GetWidth();
    // Raising the bar moves height from descent to ascent. With above 8, numerator ascent 14,
    // below 24 and an offset of 5, the fraction has ascent 27 and descent 19; the whole part
    // counts only where it reaches further.
    m.ascent = std::max(above + num->GetAscent() + m_barOffset, whole->GetAscent());
    m.descent = std::max(below - m_barOffset, whole->GetDescent());
    m.emSize = h;
    return m;
}

void TKXEqMnum::PlaceChildren()
{
    if (!IsShown() || GetCount() < 3)
        return;
    TKXEqRow *whole = GetArg(0);
    TKXEqRow *num = GetArg(1);
    TKXEqRow *den = GetArg(2);
    const int W = GetWidth();
    const int ww = whole->GetWidth();
    whole->SetPosition(0, GetAscent() - whole->GetAscent());
    // Numerator and denominator are centred in the space right of the whole part, the one touching
    // the top edge and the other the bottom edge.
    num->SetPosition(ww + (W - ww - num->GetWidth()) / 2, 0);
    den->SetPosition(ww + (W - ww - den->GetWidth()) / 2, GetHeight() - den->GetHeight());
}

void TKXEqMnum::PaintLaidOut(Canvas &canvas)
{
    if (IsShown())
        TKXEqStack::PaintLaidOut(canvas);
}

void TKXEqMnum::PaintChildren(Canvas &canvas)
{
    const TKXEqDocument *doc = GetDocument();
    if (doc && doc->Authoring) {
        // A light grey background marks the number in authoring documents. It is filled before the
        // children are painted, which it would otherwise cover, and the brush is put back for
        // whatever is painted next.
        const Brush saved = canvas.brush();
        canvas.brush().color = TColor(225 | (225 << 8) | (225 << 16));
        canvas.brush().style = BrushStyle::Solid;
        canvas.fillRect(QRect(0, 0, GetWidth() + 1, GetHeight() + 1));
        canvas.setBrush(saved);
    }
    TKXEqStack::PaintChildren(canvas);
}

void TKXEqMnum::Draw(Canvas &canvas)
{
    if (GetCount() < 3)
        return;
    const int y = GetAscent() - m_barOffset;
    // Leaving out the side margins makes the bar as wide as the wider of the two rows plus an
    // overhang at each end.
    canvas.line(GetArg(0)->GetWidth() + EmPercent(TKXEqDivide::kSideMarginPercent), y,
                GetWidth() - EmPercent(TKXEqDivide::kSideMarginPercent), y);
}

void TKXEqMnum::WriteXml(QStringList &lines, int depth) const
{
    writeElement(*this, lines, depth, QStringLiteral("mnum"));
}

std::unique_ptr<TKXEqNode> TKXEqMnum::Clone() const
{
    return cloneRows(*this, std::make_unique<TKXEqMnum>());
}

// ---- primes ---------------------------------------------------------------------

TKXEqPrime::TKXEqPrime(int kind) : m_kind(quint8(kind >= 0 && kind <= 2 ? kind : 0))
{
    AddEmptyArgs(1);
}

QString TKXEqPrime::GetCommandName() const
{
    static const char *const names[] = {"PRIME", "PRIME2", "PRIME3"};
    return QString::fromLatin1(names[m_kind]);
}

QString TKXEqPrime::PrimeText() const
{
    return QString(m_kind + 1, QChar(0xA2));
}

TKXEqMetrics TKXEqPrime::Measure()
{
    FontValue symbol = GetFont();
    symbol.name = QStringLiteral("Symbol");
    // Kept for Draw, which moves the marks up by this amount so that the empty space at the top of
    // the Symbol glyphs does not push them down.
    m_internalLeading = GetTextMetrics(symbol).internalLeading;
    const TKXEqMetrics e = EqArgMetrics(*this, 0);
    TKXEqMetrics m;
    m.ascent = e.ascent;
    m.descent = e.descent;
    m.width = e.width + TextMetrics::width(symbol, PrimeText());
    m.emSize = EqEmWidth(GetFont());
    return m;
}

void TKXEqPrime::PlaceChildren()
{
    if (TKXEqNode *e = GetChild(0))
        e->SetPosition(0, 0);
}

void TKXEqPrime::Draw(Canvas &canvas)
{
    FontValue symbol = GetFont();
    symbol.name = QStringLiteral("Symbol");
    canvas.setFont(symbol);
    canvas.textOut(GetChild(0) ? GetChild(0)->GetWidth() : 0, -m_internalLeading, PrimeText());
    canvas.setFont(GetFont());
}

void TKXEqPrime::WriteXml(QStringList &lines, int depth) const
{
    writeElement(*this, lines, depth, u'm' + GetCommandName().toLower());
}

std::unique_ptr<TKXEqNode> TKXEqPrime::Clone() const
{
    return cloneRows(*this, std::make_unique<TKXEqPrime>(m_kind));
}

// ---- registration ---------------------------------------------------------------

void RegisterEqArithKinds()
{
    TKXEqRegistry &r = TKXEqRegistry::Instance();
    // The same number fills both argument-count fields of the entry, so each command here is
    // registered with one exact count.
    auto add = [&r](const char *command, const char *cls, int args, std::function<std::unique_ptr<TKXEqNode>()> f) {
        r.Register(TKXEqKindEntry{QString::fromLatin1(command), QString::fromLatin1(cls), args, args, std::move(f)});
    };
    add("LDIV", "TKXEqLDiv", 2, [] { return std::make_unique<TKXEqLDiv>(false); });
    add("LDIVQ", "TKXEqLDiv", 3, [] { return std::make_unique<TKXEqLDiv>(true); });
    add("CIS", "TKXEqCIS", 2, [] { return std::make_unique<TKXEqCIS>(TKXEqCIS::Cis); });
    add("SYNDIV", "TKXEqCIS", 2, [] { return std::make_unique<TKXEqCIS>(TKXEqCIS::SynDiv); });
    // The constructor makes only the header row; TKXEqCheck::ReadArgs ignores the entry and
    // creates the cells while reading.
    add("CHECK", "TKXEqCheck", 3, [] { return std::make_unique<TKXEqCheck>(); });
    add("PRIME", "TKXEqPrime", 1, [] { return std::make_unique<TKXEqPrime>(0); });
    add("PRIME2", "TKXEqPrime", 1, [] { return std::make_unique<TKXEqPrime>(1); });
    add("PRIME3", "TKXEqPrime", 1, [] { return std::make_unique<TKXEqPrime>(2); });
    // MNUM and MIX become a mixed-number node only in authoring documents;
    // the reader decides, this entry makes the node.
    add("MNUM", "TKXEqMnum", 3, [] { return std::make_unique<TKXEqMnum>(); });
}
