// The ticks of one graph axis: where a mark stands, how long it is (none,
// minor, major), the label written next to it and how that label aligns,
// and whether a grid line is drawn there. Built by the axis on demand and
// thrown away whenever its range, pixels or spacing change; the owner of an
// axis may fill it instead through the axis' build hook.
#pragma once

#include <QString>
#include <vector>

struct TKXGraphTick
{
    double Value = 0;
    QString LabelText; // empty: no label
    int Kind = 2;      // 0 no mark, 1 minor, 2 major
    // 0, 1 or 2: for a horizontal axis the label's left edge, right edge or
    // centre at the tick; for a vertical axis its bottom, top or middle.
    int LabelAlign = 2;
    bool NoGrid = false;
};

class TKXGraphTickList
{
public:
    void AddTick(double value, const QString &labelText, int labelAlign, bool noGrid, int kind)
    {
        m_ticks.push_back(TKXGraphTick{value, labelText, kind, labelAlign, noGrid});
    }
    void AddMajorTick(double value, const QString &labelText, int labelAlign = 2)
    {
        AddTick(value, labelText, labelAlign, false, 2);
    }
    void AddMinorTick(double value) { AddTick(value, QString(), 2, false, 1); }
    // A label without a mark.
    void AddLabelTick(double value, const QString &labelText, int labelAlign = 2)
    {
        AddTick(value, labelText, labelAlign, false, 0);
    }
    int Count() const { return int(m_ticks.size()); }
    const TKXGraphTick &Ticks(int index) const { return m_ticks.at(size_t(index)); }
    void Clear() { m_ticks.clear(); }

    auto begin() const { return m_ticks.begin(); }
    auto end() const { return m_ticks.end(); }

private:
    std::vector<TKXGraphTick> m_ticks;
};
