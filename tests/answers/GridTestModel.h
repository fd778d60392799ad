// A grid model for headless tests: spans, refused cells and a Tab target
// set per test, a window that "exists", and a record of DrawCell calls,
// repaints and scrolls.
#pragma once

#include "answers/KXGridModel.h"

#include <QVector>
#include <functional>
#include <map>
#include <set>
#include <utility>

struct DrawCellCall
{
    int col, row;
    QRect rect;
    TGridDrawState state;
};

class GridTestModel : public TKXGridModel
{
public:
    std::map<std::pair<int, int>, int> spans;
    std::set<std::pair<int, int>> refused;
    std::function<bool(bool backward, int &col, int &row)> tabTarget;
    QVector<DrawCellCall> drawn;
    QVector<QRect> invalidated;
    int gridRepaints = 0;
    int topLeftChanges = 0;
    int zeroWidth = 7;

    explicit GridTestModel(QSize area = QSize(400, 200), TGridScrollBars bars = TGridScrollBars::None)
    {
        SetScrollBars(bars);
        SetAreaSize(area);
    }

    int GetCellSpan(int c, int r) override
    {
        const auto it = spans.find({c, r});
        return it == spans.end() ? 1 : it->second;
    }
    void DrawCell(int c, int r, const QRect &rect, TGridDrawState state) override
    {
        drawn.push_back({c, r, rect, state});
    }
    void InvalidateGrid() override { ++gridRepaints; }

    const DrawCellCall *drawnAt(int c, int r) const
    {
        for (const DrawCellCall &d : drawn)
            if (d.col == c && d.row == r)
                return &d;
        return nullptr;
    }

protected:
    bool HandleAllocated() const override { return true; }
    bool SelectCell(int c, int r) override { return !refused.count({c, r}); }
    bool GetTabTarget(bool backward, int &c, int &r) override { return tabTarget && tabTarget(backward, c, r); }
    void InvalidateRect(const QRect &rect) override { invalidated.push_back(rect); }
    void TopLeftChanged() override { ++topLeftChanges; }
    int ZeroCharWidth() const override { return zeroWidth; }
};
