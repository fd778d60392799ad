// What the slices of a pie chart and the bars of a bar chart share: a part
// the chart draws itself (it draws nothing on its own), with a fill and an
// outline colour and a text; and the way a chart lists them, as its direct
// children in the order they were made.
#pragma once

#include "graph/KXGraphPart.h"

#include <QList>

class TKXChartItem : public TKXGraphPart
{
public:
    explicit TKXChartItem(QObject *owner) : TKXGraphPart(owner, TKXGraphPartKind::Other) {}

    TColor GetColor() const { return m_color; }
    void SetColor(TColor value) { SetAndChange(*this, m_color, value); }
    TColor GetOutlineColor() const { return m_outlineColor; }
    void SetOutlineColor(TColor value) { SetAndChange(*this, m_outlineColor, value); }
    const QString &GetText() const { return m_text; }
    void SetText(const QString &value) { SetAndChange(*this, m_text, value); }

    void Draw(Bitmap32 &, bool, TColor32) override {}

private:
    TColor m_color = Colors::clWhite;
    TColor m_outlineColor = 0;
    QString m_text;
};

// The items of a kind among the chart's children, in the order they were
// made (a freed one has left; one still being made is not one yet), all or
// only the visible ones.
template <class Item> QList<Item *> ChartItems(const QObject &chart, bool visibleOnly)
{
    QList<Item *> out;
    for (QObject *child : chart.children())
        if (auto *item = dynamic_cast<Item *>(child); item && (!visibleOnly || item->GetVisible()))
            out.append(item);
    return out;
}
