#include "equation/KXEqBigOp.h"

#include "equation/KXEqKindsExtra.h"
#include "equation/KXEqKindsExtraUtil.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqUtils.h"

namespace {
// The one-byte Symbol-font texts of the signs.
const QString kIntegralTop = QString(QChar(0xF3));
const QString kIntegralBottom = QString(QChar(0xF5));
const QString kSumSign = QString(QChar(0xE5));

// The drawing rules of integrals, sums and over/under stacks.
// The sign's middle sits a quarter of the font's ascent above the baseline,
// so the sign centres on the low letters of the term beside it.
constexpr int kAxisRiseDivisor = 4;
// An integral is drawn as its top and bottom halves, each one Symbol ascent
// tall, with the limits stacked between them.
constexpr int kIntegralHalves = 2;
// The ring of a contour integral has this radius, in percent of the sign's
// glyph width, so it crosses the stem without hiding it.
constexpr int kContourRadiusPercent = 30;
// A sum sign is this much larger than the text around it, to stand out as an
// operator over its whole term.
constexpr double kSumSignScale = 1.5;
// Space above and below the base of an over/under stack, in percent of the
// font's height, so the marks over and under it do not touch it.
constexpr int kOverUnderGapPercent = 10;

FontValue symbolFontOf(const FontValue &font)
{
    FontValue f = font;
    f.name = QStringLiteral("Symbol");
    return f;
}

// The style of the limits of an integral or sum (both rows, when there are
// two): smaller than the sign's.
FontValue limitStyle(const TKXEqComposite &node, const TKXEqNode *child)
{
    return node.GetCount() == 2 ? EqScriptStyle(node.GetFont()) : node.GetFont();
}

// The joint height and width of the limits of an integral or sum.
void measureLimits(TKXEqComposite &node, int &limitsHeight, int &limitsWidth)
{
    limitsHeight = 0;
    limitsWidth = 0;
    if (node.GetCount() != 2)
        return;
    for (int i = 0; i < 2; ++i) {
        TKXEqRow *row = node.GetArg(i);
        limitsHeight += row->GetHeight();
        limitsWidth = std::max(limitsWidth, row->GetWidth());
    }
}

// A sign signHeight tall with the limits stacked on it: as wide as the sign
// or its widest limit, centred on the axis of the node's font.
TKXEqMetrics measureSignWithLimits(TKXEqComposite &node, int signHeight, int glyphWidth)
{
    int L = 0, lw = 0;
    measureLimits(node, L, lw);
    const FontValue &font = node.GetFont();
    const int q = TKXEqNode::GetTextMetrics(font).ascent / kAxisRiseDivisor;
    const int total = L + signHeight;
    TKXEqMetrics m;
    m.width = std::max(lw, glyphWidth);
    m.ascent = total / 2 + q;
    m.descent = total - m.ascent;
    m.emSize = EqEmWidth(font);
    return m;
}

void placeLimits(TKXEqComposite &node)
{
    if (node.GetCount() != 2)
        return;
    TKXEqRow *lower = node.GetArg(0);
    TKXEqRow *upper = node.GetArg(1);
    const int W = node.GetWidth();
    upper->SetPosition((W - upper->GetWidth()) / 2, 0);
    lower->SetPosition((W - lower->GetWidth()) / 2, node.GetHeight() - lower->GetHeight());
}

bool limitsEmpty(const TKXEqComposite &node)
{
    for (int i = 0; i < node.GetCount(); ++i) {
        if (!node.GetArg(i)->IsEmpty())
            return false;
    }
    return true;
}

QString limitsText(const TKXEqComposite &node)
{
    if (node.GetCount() == 2)
        return node.TKXEqComposite::GetText();
    return u'@' + node.GetCommandName() + QStringLiteral("{;}");
}
} // namespace

// ---- TKXEqIntegral ------------------------------------------------------------

FontValue TKXEqIntegral::ChildStyle(const TKXEqNode *child) const
{
    return limitStyle(*this, child);
}

TKXEqMetrics TKXEqIntegral::Measure()
{
    const FontValue symbol = symbolFontOf(GetFont());
    const TextMetric stm = GetTextMetrics(symbol);
    const QSize glyph = TextMetrics::extent(symbol, kIntegralTop);
    m_glyphWidth = glyph.width();
    m_glyphHeight = glyph.height();
    m_internalLeading = stm.internalLeading;
    const TKXEqMetrics m = measureSignWithLimits(*this, kIntegralHalves * stm.ascent, m_glyphWidth);
    // The sign's halves reach over the limits between them.
    m_signHeight = m.ascent + m.descent;
    return m;
}

void TKXEqIntegral::PlaceChildren()
{
    placeLimits(*this);
}

void TKXEqIntegral::Draw(Canvas &canvas)
{
    const int W = GetWidth();
    const int H = GetHeight();
    const int upperH = Upper() ? Upper()->GetHeight() : 0;
    const int lowerH = Lower() ? Lower()->GetHeight() : 0;
    const FontValue saved = canvas.font();
    canvas.setFont(symbolFontOf(GetFont()));
    const int x = (W - m_glyphWidth) / 2;
    canvas.textOut(x, upperH, kIntegralTop);
    canvas.textOut(x, H - lowerH - m_glyphHeight, kIntegralBottom);
    if (m_contour) {
        const int cx = m_glyphWidth / 2 + x;
        const int cy = (H - lowerH - m_glyphHeight) + m_internalLeading / 2;
        const int r = (m_glyphWidth * kContourRadiusPercent) / 100;
        canvas.ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1);
    }
    canvas.setFont(saved);
}

QString TKXEqIntegral::GetText() const
{
    // The entity forms have no limits; limits given to one are written in
    // the command form so they are not lost.
    if (m_entity && limitsEmpty(*this))
        return m_contour ? QStringLiteral("&contourintegral;") : QStringLiteral("&integral;");
    return limitsText(*this);
}

void TKXEqIntegral::WriteXml(QStringList &lines, int depth) const
{
    EqWriteArgsElement(*this, lines, depth, QStringLiteral("<mintegral>"), QStringLiteral("</mintegral>"));
}

std::unique_ptr<TKXEqNode> TKXEqIntegral::Clone() const
{
    auto c = std::make_unique<TKXEqIntegral>(m_entity, m_contour);
    ClonedChildrenInto(*c);
    return c;
}

void TKXEqIntegral::DropEmptyLimits()
{
    if (GetCount() == 2 && limitsEmpty(*this))
        Clear();
}

void TKXEqIntegral::ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry)
{
    TKXEqStack::ReadArgs(reader, entry);
    DropEmptyLimits();
}

// ---- TKXEqSum -------------------------------------------------------------------

FontValue TKXEqSum::SignFont() const
{
    FontValue f = symbolFontOf(GetFont());
    f.size = EqRound(f.size * kSumSignScale);
    return f;
}

FontValue TKXEqSum::ChildStyle(const TKXEqNode *child) const
{
    return limitStyle(*this, child);
}

TKXEqMetrics TKXEqSum::Measure()
{
    const FontValue sign = SignFont();
    const TextMetric stm = GetTextMetrics(sign);
    const QSize glyph = TextMetrics::extent(sign, kSumSign);
    m_glyphWidth = glyph.width();
    m_glyphHeight = glyph.height();
    m_internalLeading = stm.internalLeading;
    m_signHeight = stm.ascent + stm.descent - stm.internalLeading;
    return measureSignWithLimits(*this, m_signHeight, m_glyphWidth);
}

void TKXEqSum::PlaceChildren()
{
    placeLimits(*this);
}

void TKXEqSum::Draw(Canvas &canvas)
{
    const int upperH = Upper() ? Upper()->GetHeight() : 0;
    const FontValue saved = canvas.font();
    canvas.setFont(SignFont());
    canvas.textOut((GetWidth() - m_glyphWidth) / 2, upperH - m_internalLeading, kSumSign);
    canvas.setFont(saved);
}

QString TKXEqSum::GetText() const
{
    if (m_entity && limitsEmpty(*this))
        return QStringLiteral("&sum;");
    return limitsText(*this);
}

void TKXEqSum::WriteXml(QStringList &lines, int depth) const
{
    EqWriteArgsElement(*this, lines, depth, QStringLiteral("<msum>"), QStringLiteral("</msum>"));
}

std::unique_ptr<TKXEqNode> TKXEqSum::Clone() const
{
    auto c = std::make_unique<TKXEqSum>(m_entity);
    ClonedChildrenInto(*c);
    return c;
}

void TKXEqSum::DropEmptyLimits()
{
    if (GetCount() == 2 && limitsEmpty(*this))
        Clear();
}

void TKXEqSum::ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry)
{
    TKXEqStack::ReadArgs(reader, entry);
    DropEmptyLimits();
}

// ---- TKXEqOverUnder -----------------------------------------------------------

namespace {
const char *const kOverUnderCommands[] = {"OVERUNDER", "OVER", "UNDER"};
const char *const kOverUnderElements[] = {"overunder", "over", "under"};
} // namespace

TKXEqOverUnder::TKXEqOverUnder(int kind) : m_kind(kind >= OverUnder && kind <= Under ? kind : OverUnder)
{
    AddEmptyArgs(1);
    AddEmptyArgs(1);
    if (m_kind == OverUnder)
        AddEmptyArgs(1);
}

const char *TKXEqOverUnder::CommandOf(int kind)
{
    return kind >= OverUnder && kind <= Under ? kOverUnderCommands[kind - 1] : kOverUnderCommands[0];
}

QString TKXEqOverUnder::GetCommandName() const
{
    return QString::fromLatin1(CommandOf(m_kind));
}

FontValue TKXEqOverUnder::ChildStyle(const TKXEqNode *child) const
{
    const bool small = child && (child == OverRow() || child == UnderRow());
    return small ? EqScriptStyle(GetFont()) : GetFont();
}

TKXEqMetrics TKXEqOverUnder::Measure()
{
    const TextMetric tm = GetTextMetrics();
    const int h = tm.ascent + tm.descent;
    TKXEqRow *over = OverRow();
    TKXEqRow *under = UnderRow();
    TKXEqRow *base = Base();
    const int baseA = base ? base->GetAscent() : 0;
    const int baseD = base ? base->GetDescent() : 0;
    TKXEqMetrics m;
    m.ascent = Percent(kOverUnderGapPercent, h) + baseA + (over ? over->GetHeight() : 0);
    m.descent = Percent(kOverUnderGapPercent, h) + baseD + (under ? under->GetHeight() : 0);
    m.width = std::max({over ? over->GetWidth() : 0, under ? under->GetWidth() : 0, base ? base->GetWidth() : 0});
    m.emSize = h;
    return m;
}

void TKXEqOverUnder::PlaceChildren()
{
    const int W = GetWidth();
    if (TKXEqRow *over = OverRow())
        over->SetPosition((W - over->GetWidth()) / 2, 0);
    if (TKXEqRow *base = Base())
        base->SetPosition((W - base->GetWidth()) / 2, GetAscent() - base->GetAscent());
    if (TKXEqRow *under = UnderRow())
        under->SetPosition((W - under->GetWidth()) / 2, GetHeight() - under->GetHeight());
}

void TKXEqOverUnder::WriteXml(QStringList &lines, int depth) const
{
    const QString e = QString::fromLatin1(kOverUnderElements[m_kind - 1]);
    EqWriteArgsElement(*this, lines, depth, u'<' + e + u'>', QStringLiteral("</") + e + u'>', false);
}

std::unique_ptr<TKXEqNode> TKXEqOverUnder::Clone() const
{
    auto c = std::make_unique<TKXEqOverUnder>(m_kind);
    c->FreeChildren();
    ClonedChildrenInto(*c);
    return c;
}

void RegisterEqBigOpKinds()
{
    TKXEqRegistry &r = TKXEqRegistry::Instance();
    // The command forms are made with their two limit rows (lower, upper);
    // the reader drops them again when both stay empty.
    r.Register(TKXEqKindEntry{QStringLiteral("INTEGRAL"), QStringLiteral("TKXEqIntegral"), 2, 2, [] {
                                  auto n = std::make_unique<TKXEqIntegral>();
                                  n->AddEmptyArgs(1);
                                  n->AddEmptyArgs(1);
                                  return n;
                              }});
    r.Register(TKXEqKindEntry{QStringLiteral("SUM"), QStringLiteral("TKXEqSum"), 2, 2, [] {
                                  auto n = std::make_unique<TKXEqSum>();
                                  n->AddEmptyArgs(1);
                                  n->AddEmptyArgs(1);
                                  return n;
                              }});
    r.RegisterEntity(QStringLiteral("&integral;"), [] { return std::make_unique<TKXEqIntegral>(true); });
    r.RegisterEntity(QStringLiteral("&contourintegral;"), [] { return std::make_unique<TKXEqIntegral>(true, true); });
    r.RegisterEntity(QStringLiteral("&sum;"), [] { return std::make_unique<TKXEqSum>(true); });
    r.Register(TKXEqKindEntry{QStringLiteral("OVERUNDER"), QStringLiteral("TKXEqOverUnder"), 3, 3,
                              [] { return std::make_unique<TKXEqOverUnder>(TKXEqOverUnder::OverUnder); }});
    r.Register(TKXEqKindEntry{QStringLiteral("OVERUNDR"), QStringLiteral("TKXEqOverUnder"), 3, 3,
                              [] { return std::make_unique<TKXEqOverUnder>(TKXEqOverUnder::OverUnder); }});
    r.Register(TKXEqKindEntry{QStringLiteral("OVER"), QStringLiteral("TKXEqOverUnder"), 2, 2,
                              [] { return std::make_unique<TKXEqOverUnder>(TKXEqOverUnder::Over); }});
    r.Register(TKXEqKindEntry{QStringLiteral("UNDER"), QStringLiteral("TKXEqOverUnder"), 2, 2,
                              [] { return std::make_unique<TKXEqOverUnder>(TKXEqOverUnder::Under); }});
}
