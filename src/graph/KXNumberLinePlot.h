// An interval drawn on a number line: a thick bar from its minimum to its
// maximum, an open or closed mark at each end (circles, or the brackets of
// interval notation), optional value labels above the ends, and an arrow
// where the interval runs past an end of the axis (that end's mark and
// label are then dropped). The ends may be given in either order.
//
// It draws on any graph through the graph's X axis, with the line on the
// row of Y = 0; a number line (KXNumberLine.h) puts that row in the middle.
#pragma once

#include "graph/KXGraphCustomPlot.h"

enum TKXNumberLinePtStyle { nlptNone, nlptOpen, nlptClose };

class TKXNumberLinePlot : public TKXGraphCustomPlot
{
public:
    explicit TKXNumberLinePlot(QObject *owner);

    double GetMinimum() const { return m_minimum; }
    void SetMinimum(double value) { SetAndChange(*this, m_minimum, value); }
    double GetMaximum() const { return m_maximum; }
    void SetMaximum(double value) { SetAndChange(*this, m_maximum, value); }
    TKXNumberLinePtStyle GetMinPointStyle() const { return m_minStyle; }
    void SetMinPointStyle(TKXNumberLinePtStyle value) { SetAndChange(*this, m_minStyle, value); }
    TKXNumberLinePtStyle GetMaxPointStyle() const { return m_maxStyle; }
    void SetMaxPointStyle(TKXNumberLinePtStyle value) { SetAndChange(*this, m_maxStyle, value); }
    bool GetMinShowLabel() const { return m_minLabel; }
    void SetMinShowLabel(bool value) { SetAndChange(*this, m_minLabel, value); }
    bool GetMaxShowLabel() const { return m_maxLabel; }
    void SetMaxShowLabel(bool value) { SetAndChange(*this, m_maxLabel, value); }
    bool GetShowLine() const { return m_showLine; }
    void SetShowLine(bool value) { SetAndChange(*this, m_showLine, value); }
    bool GetIntervalNotation() const { return m_intervalNotation; }
    void SetIntervalNotation(bool value) { SetAndChange(*this, m_intervalNotation, value); }

    // The bar reaches this many pixels above and below the line.
    static constexpr int kHalfWidth = 2;
    // Half the size of the end circles.
    static constexpr int kMarkSize = 4;

    // What a drawing of the interval consists of, in pixels of the current
    // layout: the bar's columns, the arrows due, and each end drawn (its
    // pixel, style and whether it carries a label). Drawing follows it.
    struct Geometry {
        struct End {
            double Value = 0;
            int Pixel = 0;
            TKXNumberLinePtStyle Style = nlptNone;
            bool Label = false;
            bool Arrow = false; // the interval runs past this end of the axis
        };
        End Left, Right;
        int Row = 0; // the line's row
    };
    Geometry Measure() const;

    // The text of a value label: "##0.##".
    static QString LabelText(double value);

    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override;
    std::unique_ptr<TKXGraphPart> Clone() const override;

private:
    void drawEnd(Bitmap32 &bmp, const Geometry::End &end, bool left, int row, TColor32 color, TColor32 back);
    void drawLabel(Bitmap32 &bmp, double value, int row, TColor32 color);

    double m_minimum = 0;
    double m_maximum = 0;
    TKXNumberLinePtStyle m_minStyle = nlptNone;
    TKXNumberLinePtStyle m_maxStyle = nlptNone;
    bool m_minLabel = false;
    bool m_maxLabel = false;
    bool m_showLine = true;
    bool m_intervalNotation = false;
};
