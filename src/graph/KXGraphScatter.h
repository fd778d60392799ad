// Data points drawn as polylines and symbols. The points are stored in the
// plot or supplied by its owner through events, by index; an index without
// a point breaks the line there. The polylines (or, without lines, the
// points) of the last drawing are kept for hit tests.
#pragma once

#include "graph/KXGraphCustomPlot.h"
#include "graph/KXObjectList.h"
#include "utils/KXGraphPt.h"

#include <functional>
#include <memory>

struct TKXGraphDataPoint
{
    double X = 0;
    double Y = 0;
};

class TKXGraphScatter;
// False when there is no point at the index.
using TKXGraphOnGetDataValue = std::function<bool(TKXGraphScatter *sender, int index, TKXGraphPt &pt)>;
// The indexes drawn run from start to npts - 1 (npts is the end, not a count).
using TKXGraphOnGetDataRange = std::function<void(TKXGraphScatter *sender, int &start, int &npts)>;

class TKXGraphScatter : public TKXGraphCustomPlot, public TKXSymbolLook<TKXGraphScatter>
{
public:
    explicit TKXGraphScatter(QObject *owner) : TKXGraphCustomPlot(owner) {}

    TKXGraphOnGetDataValue OnGetDataValue;
    TKXGraphOnGetDataRange OnGetDataRange;

    bool GetDrawLines() const { return m_drawLines; }
    void SetDrawLines(bool value) { SetAndChange(*this, m_drawLines, value); }
    TKXGRShape GetSymbols() const { return m_symbols; }
    void SetSymbols(TKXGRShape value) { SetAndChange(*this, m_symbols, value); }
    bool GetFillSymbols() const { return m_fillSymbols; }
    void SetFillSymbols(bool value) { SetAndChange(*this, m_fillSymbols, value); }
    // True: the points come from Data; false: from the events.
    bool StoreData = false;
    // Lines one pixel thin instead of 1.2 pixels wide.
    bool UseThinLine = false;

    // Stores a point (Index < 0 appends, else inserts there); no repaint.
    void AddPoint(int index, double x, double y);
    // The stored points, or null before the first AddPoint.
    const TKXObjectList<TKXGraphDataPoint> *Data() const { return m_data.get(); }
    void ClearData() { m_data.reset(); }

    void GetDataRange(int &start, int &npts);
    bool GetDataValue(int index, TKXGraphPt &pt);

    // The polylines (or the symbol points) of the last drawing, in 16.16
    // fixed-point pixels.
    const TArrayOfArrayOfFixedPoint &Runs() const { return m_runs; }

    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override;
    // With lines the nearest segment of the kept runs, else the nearest
    // kept point, in pixels.
    double DistanceTo(int x, int y) override;

private:
    std::unique_ptr<TKXObjectList<TKXGraphDataPoint>> m_data;
    TArrayOfArrayOfFixedPoint m_runs;
    bool m_drawLines = true;
    TKXGRShape m_symbols = grNone;
    bool m_fillSymbols = true;
};
