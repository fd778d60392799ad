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
} // namespace

// ---- TKXEqBigOp -----------------------------------------------------------------

FontValue TKXEqBigOp::ChildStyle(const TKXEqNode *child) const
{
    return GetCount() == 2 ? EqScriptStyle(GetFont()) : GetFont();
}

// A sign signHeight tall with the limits stacked on it: as wide as the sign
// or its widest limit, centred on the axis of the node's font.
TKXEqMetrics TKXEqBigOp::MeasureWithLimits(int signHeight)
{
    int limitsHeight = 0, limitsWidth = 0;
    if (GetCount() == 2) {
        for (int i = 0; i < 2; ++i) {
            limitsHeight += GetArg(i)->GetHeight();
            limitsWidth = std::max(limitsWidth, GetArg(i)->GetWidth());
        }
    }
    const FontValue &font = GetFont();
    const int q = GetTextMetrics(font).ascent / kAxisRiseDivisor;
    const int total = limitsHeight + signHeight;
    TKXEqMetrics m;
    m.width = std::max(limitsWidth, m_glyphWidth);
    m.ascent = total / 2 + q;
    m.descent = total - m.ascent;
    m.emSize = EqEmWidth(font);
    return m;
}

void TKXEqBigOp::PlaceChildren()
{
    if (GetCount() != 2)
        return;
    const int W = GetWidth();
    Upper()->SetPosition((W - Upper()->GetWidth()) / 2, 0);
    Lower()->SetPosition((W - Lower()->GetWidth()) / 2, GetHeight() - Lower()->GetHeight());
}

QString TKXEqBigOp::GetText() const
{
    bool noLimits = true;
    for (int i = 0; i < GetCount(); ++i)
        noLimits = noLimits && GetArg(i)->IsEmpty();
    if (m_entity && noLimits)
        return EntityText();
    if (GetCount() == 2)
        return TKXEqComposite::GetText();
    return u'@' + GetCommandName() + QStringLiteral("{;}");
}

void TKXEqBigOp::DropEmptyLimits()
{
    if (GetCount() == 2 && GetArg(0)->IsEmpty() && GetArg(1)->IsEmpty())
        Clear();
}

void TKXEqBigOp::ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry)
{
    TKXEqStack::ReadArgs(reader, entry);
    DropEmptyLimits();
}


// ---- TKXEqIntegral ------------------------------------------------------------

TKXEqMetrics TKXEqIntegral::Measure()
{
    const FontValue symbol = symbolFontOf(GetFont());
    const TextMetric stm = GetTextMetrics(symbol);
    const QSize glyph = TextMetrics::extent(symbol, kIntegralTop);
    m_glyphWidth = glyph.width();
    m_glyphHeight = glyph.height();
    m_internalLeading = stm.internalLeading;
    return MeasureWithLimits(kIntegralHalves * stm.ascent);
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

QString TKXEqIntegral::EntityText() const
{
    return m_contour ? QStringLiteral("&contourintegral;") : QStringLiteral("&integral;");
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

// ---- TKXEqSum -------------------------------------------------------------------

FontValue TKXEqSum::SignFont() const
{
    FontValue f = symbolFontOf(GetFont());
    f.size = EqRound(f.size * kSumSignScale);
    return f;
}

TKXEqMetrics TKXEqSum::Measure()
{
    const FontValue sign = SignFont();
    const TextMetric stm = GetTextMetrics(sign);
    m_glyphWidth = TextMetrics::extent(sign, kSumSign).width();
    m_internalLeading = stm.internalLeading;
    return MeasureWithLimits(stm.ascent + stm.descent - stm.internalLeading);
}

void TKXEqSum::Draw(Canvas &canvas)
{
    const int upperH = Upper() ? Upper()->GetHeight() : 0;
    const FontValue saved = canvas.font();
    canvas.setFont(SignFont());
    canvas.textOut((GetWidth() - m_glyphWidth) / 2, upperH - m_internalLeading, kSumSign);
    canvas.setFont(saved);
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
