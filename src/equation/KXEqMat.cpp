/*
 * Lays out a grid of equation cells as a plain matrix or one of five ruled variants, and reads and
 * writes its text form. The cells are one flat run of children, and m_rowStarts holds the child
 * index at which a row begins, so cell lookups go through it. Measure fills the column and row
 * sizes and the padding; PlaceChildren and Draw build their coordinates from the same sums, so a
 * pixel added for a rule in one has to be matched in the others. The command and element tables
 * share the order of the kind numbers.
 */
#include "equation/KXEqMat.h"

#include "equation/KXEqKindsExtra.h"
#include "equation/KXEqKindsExtraUtil.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqUtils.h"

namespace {
// Indexed by kind - 1, as is kMatElements, so both must keep the order of the kind values.
const char *const kMatCommands[] = {"MAT",    "MATL",    "MATR",    "AUGMENT", "AUGMENTL", "AUGMENTR",
                                    "ROW",    "ROWL",    "ROWR",    "COLUMN",  "COLUMNL",  "COLUMNR",
                                    "TAB",    "TABL",    "TABR",    "TABLE",   "TABLEL",   "TABLER"};
const char *const kMatElements[] = {"Mat",    "MatL",    "MatR",    "Augment", "AugmentL", "AugmentR",
                                    "Row",    "RowL",    "RowR",    "Column",  "ColumnL",  "ColumnR",
                                    "Tab",    "TabL",    "TabR",    "Table",   "TableL",   "TableR"};
enum Family { FMat, FAugment, FRow, FColumn, FTab, FTable };
} // namespace

// A kind outside the range falls back to Mat. The first cell of a row opens that row, so zero
// columns give no rows at all.
TKXEqMat::TKXEqMat(int rows, int columns, int kind) : m_kind(kind >= Mat && kind <= TableR ? kind : Mat)
{
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j)
            AddCell(j == 0);
    }
}

const char *TKXEqMat::CommandOf(int kind)
{
    return kind >= Mat && kind <= TableR ? kMatCommands[kind - 1] : kMatCommands[0];
}

const char *TKXEqMat::ElementOf(int kind)
{
    return kind >= Mat && kind <= TableR ? kMatElements[kind - 1] : kMatElements[0];
}

QString TKXEqMat::GetCommandName() const
{
    return QString::fromLatin1(CommandOf(m_kind));
}

TKXEqRow *TKXEqMat::AddCell(bool startsRow)
{
    if (startsRow || m_rowStarts.isEmpty())
        m_rowStarts.append(GetCount());
    auto *cell = new TKXEqRow;
    AddArg(cell);
    return cell;
}

// With row starts 0 and 3 and five children, row 0 ends at 3 and row 1 at 5; the end is exclusive.
int TKXEqMat::RowEnd(int i) const
{
    // Bounded by the child count, so row starts left stale by an edit that
    // removed cells never index past the children.
    return std::min(i + 1 < m_rowStarts.size() ? m_rowStarts[i + 1] : GetCount(), GetCount());
}

// Rows may differ in length, so the longest one decides.
int TKXEqMat::GetColCount() const
{
    int c = 0;
    for (int i = 0; i < m_rowStarts.size(); ++i)
        c = std::max(c, RowEnd(i) - m_rowStarts[i]);
    return c;
}

TKXEqRow *TKXEqMat::GetCell(int i, int j) const
{
    if (i < 0 || i >= m_rowStarts.size() || j < 0)
        return nullptr;
    const int index = m_rowStarts[i] + j;
    // A column past the end of a short row gives null instead of running into the next row's first
    // cell.
    return index < RowEnd(i) ? GetArg(index) : nullptr;
}

// The reverse of GetCell. On false, row and column are left as they were.
bool TKXEqMat::CellOf(int childIndex, int &row, int &column) const
{
    for (int i = 0; i < m_rowStarts.size(); ++i) {
        if (childIndex >= m_rowStarts[i] && childIndex < RowEnd(i)) {
            row = i;
            column = childIndex - m_rowStarts[i];
            return true;
        }
    }
    return false;
}

// ---- sizes --------------------------------------------------------------------

int TKXEqMat::ColW(int j, int q) const
{
    // An index past the measured columns counts as width 0, and the padding q is added on both
    // sides.
    return m_colWidth.value(j) + 2 * q;
}

int TKXEqMat::Wsum(int j, int q) const
{
    int w = 0;
    for (int k = 0; k <= j; ++k)
        w += ColW(k, q);
    return w;
}

// RowAsc and RowDesc split the rows' heights around the middle of the grid. With three rows of
// height 20, 17 (ascent 12, descent 5) and 18 and no padding, the ascents are 20, 12, 0 and the
// descents 0, 5, 18. With an even count there is no middle row, and the split falls between two
// rows.
int TKXEqMat::RowAsc(int i, int q) const
{
    const int n = GetRowCount();
    const int m = n / 2;
    int v = 0;
    if (n % 2 == 1 && i == m)
        v = m_rowAscent.value(i);
    else if (i < m)
        v = m_rowHeight.value(i);
    return v + q;
}

int TKXEqMat::RowDesc(int i, int q) const
{
    const int n = GetRowCount();
    const int m = n / 2;
    int v = 0;
    if (n % 2 == 1) {
        if (i == m)
            v = m_rowDescent.value(i);
        else if (i > m)
            v = m_rowHeight.value(i);
    } else if (i >= m) {
        v = m_rowHeight.value(i);
    }
    // The padding goes into both halves even where the row's own share is 0, so that a row gets q
    // above and q below.
    return v + q;
}

int TKXEqMat::Asum(int i, int q) const
{
    // With i = -1 the loop does not run and the sum is 0, which is what the first row needs; Dsum
    // and Wsum behave alike.
    int s = 0;
    for (int k = 0; k <= i; ++k)
        s += RowAsc(k, q);
    return s;
}

int TKXEqMat::Dsum(int i, int q) const
{
    int s = 0;
    for (int k = 0; k <= i; ++k)
        s += RowDesc(k, q);
    return s;
}

// ---- layout -------------------------------------------------------------------

TKXEqMetrics TKXEqMat::Measure()
{
    const FontValue &font = GetFont();
    const TextMetric tm = GetTextMetrics(font);
    const int h = tm.ascent + tm.descent;
    const int n = GetRowCount();
    const int c = GetColCount();
    // Refilled from zero, so that sizes from an earlier measuring do not keep a column or row too
    // large.
    m_colWidth.fill(0, c);
    m_rowAscent.fill(0, n);
    m_rowDescent.fill(0, n);
    m_rowHeight.fill(0, n);
    for (int i = 0; i < n; ++i) {
        for (int k = std::max(m_rowStarts[i], 0); k < RowEnd(i); ++k) {
            TKXEqNode *cell = GetChild(k);
            const int j = k - m_rowStarts[i];
            m_colWidth[j] = std::max(m_colWidth[j], cell->GetWidth());
            m_rowAscent[i] = std::max(m_rowAscent[i], cell->GetAscent());
            m_rowDescent[i] = std::max(m_rowDescent[i], cell->GetDescent());
            m_rowHeight[i] = std::max(m_rowHeight[i], cell->GetHeight());
        }
    }

    // The padding is 30 percent of the font height: 6 for a height of 20. It is stored for
    // PlaceChildren and Draw.
    const int p = Percent(30, h);
    m_pad = p;
    TKXEqMetrics m;
    m.width = Wsum(c - 1, p);
    m.ascent = Asum(n - 1, p);
    m.descent = Dsum(n - 1, p);
    // Makes room for the rules, one pixel wide each. The row family, for example, has one vertical
    // rule and n - 1 horizontal ones, hence 1 more in width and n - 1 in descent.
    switch (Family()) {
    case FAugment:
        m.width += 1;
        break;
    case FRow:
        m.width += 1;
        m.descent += std::max(n - 1, 0);
        break;
    case FColumn:
        m.width += std::max(c - 1, 0);
        m.ascent += 1;
        break;
    case FTab:
        m.width += c;
        m.ascent += 2;
        m.descent = Dsum(n - 1, p + 1) + 1;
        break;
    case FTable:
        m.width += 1;
        m.ascent += 1;
        break;
    default:
        break;
    }
    // With an even row count the split between the halves would sit on the baseline; it is raised
    // by half the font's ascent. For an ascent of 16, halves of 40 and 40 become 48 and 32, and
    // the total height stays the same.
    m_axisOffset = n % 2 == 0 ? EqRound(tm.ascent * 0.5) : 0;
    m.ascent += m_axisOffset;
    m.descent -= m_axisOffset;
    m.emSize = h;
    return m;
}

void TKXEqMat::PlaceChildren()
{
    // Brings the sizes and m_pad up to date before they are read below.
    GetMetrics();
    const int p = m_pad;
    const int n = GetRowCount();
    const int c = GetColCount();
    const int family = Family();
    for (int i = 0; i < n; ++i) {
        for (int k = std::max(m_rowStarts[i], 0); k < RowEnd(i); ++k) {
            TKXEqNode *cell = GetChild(k);
            const int j = k - m_rowStarts[i];
            const int cw = cell->GetWidth();
            const int ch = cell->GetHeight();
            int x;
            // In a first column 42 wide, with padding 6, a cell of width 10 starts at x = 6 when
            // left-aligned, 26 when right-aligned and 16 when centred.
            switch (Alignment()) {
            case 1: x = Wsum(j - 1, p) + p; break;
            case 2: x = Wsum(j, p) - cw - p; break;
            default: x = Wsum(j - 1, p) + (ColW(j, p) - cw) / 2; break;
            }
            // The ascent and descent shares of the rows above add up to their full heights, so the
            // sum is the top of row i; the cell is then centred in the row.
            int y = Asum(i - 1, p) + Dsum(i - 1, p) + (RowH(i, p) - ch) / 2;
            switch (family) {
            case FAugment:
                if (j == c - 1)
                    x += 1;
                break;
            case FRow:
                if (j > 0)
                    x += 1;
                // The extra pixel in the descent padding leaves room for the rule under each row
                // above this one.
                y = Asum(i - 1, p) + Dsum(i - 1, p + 1) + (RowAsc(i, p) + RowDesc(i, p + 1) - ch) / 2;
                break;
            case FColumn:
                x += j;
                y = i == 0 ? (RowH(0, p) - ch) / 2 : y + 1;
                break;
            case FTab:
                x += j + 1;
                y = i == 0 ? (RowH(0, p) - ch) / 2 + 1 : y + 2;
                break;
            case FTable:
                if (j > 0)
                    x += 1;
                if (i > 0)
                    y += 1;
                break;
            default:
                break;
            }
            cell->SetPosition(x, y);
        }
    }
}

void TKXEqMat::Draw(Canvas &canvas)
{
    const int p = m_pad;
    const int n = GetRowCount();
    const int c = GetColCount();
    const int W = GetWidth();
    const int H = GetHeight();
    auto vrule = [&](int x) { canvas.line(x, 0, x, H - 1); };
    auto hrule = [&](int y) { canvas.line(0, y, W - 1, y); };
    switch (Family()) {
    case FAugment:
        // The rule takes the pixel just before the last column, which PlaceChildren leaves free by
        // moving that column one to the right. With two columns of 42 the width is 85 and the rule
        // is at x = 42.
        if (c > 0)
            vrule(W - ColW(c - 1, p) - 1);
        break;
    case FRow: {
        if (c > 0)
            vrule(ColW(0, p));
        int y = 0;
        for (int i = 0; i <= n - 2; ++i) {
            // From the second row on, the step includes the pixel of the rule before it. With
            // padded rows 30 high, the rules fall at y = 30 and 61 and the following rows start at
            // 31 and 62.
            y += RowAsc(i, p) + RowDesc(i, i == 0 ? p : p + 1);
            hrule(y);
        }
        break;
    }
    case FColumn: {
        if (n > 0)
            hrule(RowH(0, p));
        // The same stepping as for the row family, across the columns.
        int x = ColW(0, p);
        for (int e = 0; e <= c - 2; ++e) {
            if (e > 0)
                x += ColW(e, p) + 1;
            vrule(x);
        }
        break;
    }
    case FTab: {
        canvas.polyline({{0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}, {0, 0}});
        if (n > 0)
            hrule(RowH(0, p) + 1);
        // Starts one pixel in, after the left side of the frame.
        int x = 1 + ColW(0, p);
        for (int e = 0; e <= c - 2; ++e) {
            if (e > 0)
                x += ColW(e, p) + 1;
            vrule(x);
        }
        break;
    }
    case FTable:
        hrule(RowH(0, p));
        vrule(ColW(0, p));
        break;
    default:
        break;
    }
}

// ---- text, XML, clone, caret --------------------------------------------------

QString TKXEqMat::GetText() const
{
    const int c = GetColCount();
    QString out = u'@' + GetCommandName() + u'{';
    for (int i = 0; i < GetRowCount(); ++i) {
        if (i > 0)
            out += u';';
        out += u'{';
        // Runs to the widest row's column count, so short rows are filled up with empty cells:
        // rows of two and one cells give @MAT{{a;b};{c;}}.
        for (int j = 0; j < c; ++j) {
            if (j > 0)
                out += u';';
            if (const TKXEqRow *cell = GetCell(i, j))
                out += cell->GetText();
        }
        out += u'}';
    }
    return out + u'}';
}

void TKXEqMat::WriteXml(QStringList &lines, int depth) const
{
    const QString e = QString::fromLatin1(ElementOf(m_kind));
    EqWriteArgsElement(*this, lines, depth, u'<' + e + u'>', QStringLiteral("</") + e + u'>', false);
}

std::unique_ptr<TKXEqNode> TKXEqMat::Clone() const
{
    // Starts without cells, since the children are cloned in next. The row starts are child
    // indexes and fit the copy only if its children keep their order.
    auto c = std::make_unique<TKXEqMat>(0, 0, m_kind);
    ClonedChildrenInto(*c);
    c->m_rowStarts = m_rowStarts;
    return c;
}

TKXEqRow *TKXEqMat::GetRowAbove(int childIndex)
{
    int i = 0, j = 0;
    if (!CellOf(childIndex, i, j))
        return nullptr;
    // Null for the top row, and also where the neighbouring row is too short to have this column.
    return GetCell(i - 1, j);
}

TKXEqRow *TKXEqMat::GetRowBelow(int childIndex)
{
    int i = 0, j = 0;
    if (!CellOf(childIndex, i, j))
        return nullptr;
    return GetCell(i + 1, j);
}

void TKXEqMat::ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &)
{
    // Reads the form GetText writes: an outer pair of braces, rows in braces, separators between
    // rows and between cells. At least one row with one cell is required.
    reader.Expect(TKXEqTok::LBrace);
    do {
        reader.Expect(TKXEqTok::LBrace);
        bool first = true;
        do {
            // Each cell is in the tree before it is read, so a failure
            // later in the text keeps what was read.
            reader.ReadRow(*AddCell(first));
            first = false;
        } while (reader.Accept(TKXEqTok::Separator));
        reader.Expect(TKXEqTok::RBrace);
    } while (reader.Accept(TKXEqTok::Separator));
    reader.Expect(TKXEqTok::RBrace);
}

void RegisterEqMatrixKinds()
{
    TKXEqRegistry &r = TKXEqRegistry::Instance();
    for (int k = TKXEqMat::Mat; k <= TKXEqMat::TableR; ++k)
        r.Register(TKXEqKindEntry{QString::fromLatin1(TKXEqMat::CommandOf(k)), QStringLiteral("TKXEqMat"), 1, 1,
                                  [k] { return std::make_unique<TKXEqMat>(0, 0, k); }});
}
