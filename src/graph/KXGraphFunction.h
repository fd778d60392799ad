// A curve whose points its owner computes: y of x, x of y, or a parametric
// curve (x and y of t). Functions of x or y are sampled once per pixel
// column (row) of the visible range, whatever the owner asks; parametric
// curves take the owner's range and count. The curve breaks where the
// owner says the function is undefined (the ends of each defined stretch
// are found by bisection, so a curve starts where it really starts) and at
// vertical asymptotes, where each branch is continued beyond the edge of
// the plot instead of being joined to the next one. Optional arrow heads
// mark where the drawn curve begins and ends.
//
// The pixel of every sample of the last drawing is kept; hit tests use it
// and never call the owner again.
#pragma once

#include "graph/KXGraphCustomPlot.h"
#include "utils/KXGraphPt.h"

#include <QPoint>
#include <functional>
#include <limits>
#include <vector>

enum TKXGraphFunctionType { ftFofX, ftFofY, ftFofT };

class TKXGraphFunction;
// False when the function is undefined at t. For ftFofX pt.X is t on entry
// and the handler sets pt.Y; for ftFofY the other way round; for ftFofT it
// sets both.
using TKXGraphOnGetFuncValue = std::function<bool(TKXGraphFunction *sender, double t, TKXGraphPt &pt)>;
// May narrow the parameter range and, for parametric curves, set the count.
using TKXGraphOnGetFuncRange =
    std::function<void(TKXGraphFunction *sender, double &min, double &max, int &nPoints)>;

class TKXGraphFunction : public TKXGraphCustomPlot
{
public:
    // The pixel of an undefined sample.
    static constexpr int kUndefinedPixel = std::numeric_limits<int>::min();

    explicit TKXGraphFunction(QObject *owner) : TKXGraphCustomPlot(owner) {}

    TKXGraphFunctionType GetFunctionType() const { return m_functionType; }
    void SetFunctionType(TKXGraphFunctionType value) { SetAndChange(*this, m_functionType, value); }
    bool GetCheckAsymptote() const { return m_checkAsymptote; }
    void SetCheckAsymptote(bool value) { SetAndChange(*this, m_checkAsymptote, value); }
    bool GetArrowBegin() const { return m_arrowBegin; }
    void SetArrowBegin(bool value) { SetAndChange(*this, m_arrowBegin, value); }
    bool GetArrowEnd() const { return m_arrowEnd; }
    void SetArrowEnd(bool value) { SetAndChange(*this, m_arrowEnd, value); }

    TKXGraphOnGetFuncValue OnGetFuncValue;
    TKXGraphOnGetFuncRange OnGetFuncRange;

    // One pixel a sample of the last drawing (kUndefinedPixel in both
    // coordinates where the function was undefined).
    const std::vector<QPoint> &SamplePixels() const { return m_samplePixels; }

    // The parameter range and the number of samples.
    void GetRange(double &tMin, double &tMax, int &n);
    // The point at t; false when undefined (also when the handler is
    // missing or fails, or gives a coordinate that is not a number).
    bool GetValue(double t, TKXGraphPt &pt);

    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override;
    // The nearest segment between consecutive defined samples, in pixels.
    double DistanceTo(int x, int y) override;

private:
    TKXGraphFunctionType m_functionType = ftFofX;
    bool m_checkAsymptote = true;
    bool m_arrowBegin = false;
    bool m_arrowEnd = false;
    std::vector<QPoint> m_samplePixels;
};
