#include "equation/KXEqSqrt.h"
#include "equation/KXEqDocument.h"
#include "equation/KXEqUtils.h"

// ---- TKXEqSqrt ----------------------------------------------------------------

TKXEqMetrics TKXEqSqrt::Measure()
{
    const int em = EqEmWidth(GetFont());
    TKXEqMetrics m;
    m.ascent = Percent(25, em) + 1;
    m.width = em + Percent(25, em) + Percent(10, em);
    if (TKXEqRow *r = Radicand()) {
        m.ascent = r->GetAscent() + Percent(25, em) + 1;
        m.descent = r->GetDescent();
        m.width += r->GetWidth();
    }
    if (TKXEqRow *index = Index()) {
        index->ShrinkFont();
        m.width += Percent(20, em) + index->GetWidth() - em / 2;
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
        index->SetPosition(EmPercent(20), h - em - index->GetHeight());
    if (TKXEqRow *r = Radicand())
        r->SetPosition(w - r->GetWidth() - EmPercent(35), h - r->GetHeight());
}

void TKXEqSqrt::Draw(Canvas &canvas)
{
    const int w = GetWidth();
    const int h = GetHeight();
    const int rW = Radicand() ? Radicand()->GetWidth() : 0;
    const int rH = Radicand() ? Radicand()->GetHeight() : 0;
    const int e = w - rW - EmPercent(135);
    const int top = h - rH - EmPercent(25) - 1;
    const int m = EmPercent(100);
    canvas.polyline({QPoint(e + m / 8, h - m + (3 * m) / 8 - m / 8), QPoint(e + m / 4, h - m + m / 8),
                     QPoint(e + m / 2, h), QPoint(e + m - m / 4, top), QPoint(w - EmPercent(10), top)});
}

TKXEqNode *TKXEqSqrt::NodeAt(int x, int y)
{
    EnsureLayout();
    const int lx = x - GetLeft();
    const int ly = y - GetTop();
    if (ContainsPoint(lx, ly)) {
        const int limit = Index() ? Index()->GetLeft() : EmPercent(50);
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
