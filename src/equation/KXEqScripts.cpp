/*
 * Sizes, places, copies and writes the script nodes. Measure builds a node's box from rows that
 * are already measured, and PlaceChildren sets the rows inside that box, so it needs the sizes
 * Measure has produced. TKXEqSubScript shares the measuring and placing of TKXEqSuperScript and
 * has its own copying and writing.
 */
#include "equation/KXEqScripts.h"

#include "equation/KXEqUtils.h"

FontValue TKXEqSuperScript::OwnStyle(const FontValue &inherited) const
{
    return EqScriptStyle(inherited);
}

TKXEqMetrics TKXEqSuperScript::Measure()
{
    const int h = EqFontHeight(GetTextMetrics());
    TKXEqMetrics m;
    m.emSize = h;
    if (TKXEqRow *row = GetArg(0)) {
        m.ascent = row->GetAscent();
        m.descent = row->GetDescent();
        // PlaceChildren sets the row 8 percent in, so the 16 percent is split evenly between its
        // two sides.
        m.width = Percent(16, h) + row->GetWidth();
    } else {
        m.width = Percent(16, h);
    }
    return m;
}

void TKXEqSuperScript::PlaceChildren()
{
    if (TKXEqRow *row = GetArg(0))
        row->SetPosition(EmPercent(8), 0);
}

std::unique_ptr<TKXEqNode> TKXEqSuperScript::Clone() const
{
    auto node = std::make_unique<TKXEqSuperScript>(new TKXEqRow);
    // The constructor has put a temporary row in the node; it has to go before the copies come in,
    // or it would stay argument 0.
    node->FreeChildren();
    CloneArgsInto(*node);
    return node;
}

void TKXEqSuperScript::WriteXml(QStringList &lines, int depth) const
{
    lines << QStringLiteral("<sup><none/>");
    WriteArgsXml(lines, depth);
    lines << QString(depth, u' ') + QStringLiteral("</sup>");
}

std::unique_ptr<TKXEqNode> TKXEqSubScript::Clone() const
{
    auto node = std::make_unique<TKXEqSubScript>(new TKXEqRow);
    node->FreeChildren();
    CloneArgsInto(*node);
    return node;
}

void TKXEqSubScript::WriteXml(QStringList &lines, int depth) const
{
    lines << QStringLiteral("<sub><none/>");
    WriteArgsXml(lines, depth);
    lines << QString(depth, u' ') + QStringLiteral("</sub>");
}

// ---- TKXEqSupSub ----------------------------------------------------------------

FontValue TKXEqSupSub::ChildStyle(const TKXEqNode *child) const
{
    const bool script = child && (child == GetChild(1) || child == GetChild(2));
    return script ? EqScriptStyle(GetFont()) : GetFont();
}

TKXEqMetrics TKXEqSupSub::Measure()
{
    TKXEqRow *base = GetArg(0);
    TKXEqRow *sup = GetArg(1);
    TKXEqRow *sub = GetArg(2);
    const int h = EqFontHeight(GetTextMetrics());
    const int supH = sup ? sup->GetHeight() : 0;
    const int supW = sup ? sup->GetWidth() : 0;
    const int subD = sub ? sub->GetDescent() : 0;
    const int subW = sub ? sub->GetWidth() : 0;
    const int bA = base ? base->GetAscent() : 0;
    const int w = base ? Percent(24, h) + base->GetWidth() : 0;
    TKXEqMetrics m;
    // The superscript normally ends two thirds of the base's ascent above the baseline: a base
    // ascent of 12 and a script 10 high give 8 + 10 = 18. A script only 3 high gives 11, and the
    // base's own 12 wins.
    m.ascent = (2 * bA) / 3 + supH;
    if (base && m.ascent < bA)
        m.ascent = bA;
    m.descent = Percent(25, h) + subD;
    // With h = 20 and a subscript descent of 3 the descent is 5 + 3 = 8; a base descending 9 takes
    // over and gives 9 + 3 = 12.
    if (base && m.descent < base->GetDescent())
        m.descent = base->GetDescent() + subD;
    m.width = w + std::max(supW, subW);
    m.emSize = h;
    return m;
}

void TKXEqSupSub::PlaceChildren()
{
    TKXEqRow *base = GetArg(0);
    TKXEqRow *sup = GetArg(1);
    TKXEqRow *sub = GetArg(2);
    const int baseW = base ? base->GetWidth() : 0;
    // Puts the base's baseline on the node's: ascents of 18 and 12 place it 6 down.
    if (base)
        base->SetPosition(EmPercent(8), GetAscent() - base->GetAscent());
    if (sup)
        sup->SetPosition(EmPercent(16) + baseW, 0);
    if (sub)
        sub->SetPosition(EmPercent(16) + baseW, GetHeight() - sub->GetHeight());
}

std::unique_ptr<TKXEqNode> TKXEqSupSub::Clone() const
{
    auto node = std::make_unique<TKXEqSupSub>();
    node->FreeChildren();
    CloneArgsInto(*node);
    return node;
}

void TKXEqSupSub::WriteXml(QStringList &lines, int depth) const
{
    lines << QStringLiteral("<supsub>");
    WriteArgsXml(lines, depth);
    lines << QString(depth, u' ') + QStringLiteral("</supsub>");
}
