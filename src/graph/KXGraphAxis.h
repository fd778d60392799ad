// One axis of a graph: its value range, its linear or base-10 logarithmic
// scale from values to pixels, where its line crosses the other axis, its
// ticks and their labels, its title, its end arrows and its grid. Every
// graph owns three: the horizontal X axis, the vertical Y axis and a hidden
// alternate Y axis for parts that ask for it. All drawing of the parts goes
// through the conversions here, which never fail: a pixel is clamped to
// +-10000 and any arithmetic failure answers 0.
#pragma once

#include "graph/Bitmap32.h"
#include "graph/Fixed.h"
#include "graph/KXGraphTickList.h"
#include "platform/graphics/FontValue.h"

#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TKXGraphAxis;
struct TKXRect;
namespace graph {
class GraphModel;
class TextMeasure;
struct AxisLayout;
struct GraphLayout;
} // namespace graph

enum class TKXGraphAxisType { Linear, Log };
enum TKXGraphAxisOrigin { aoZero, aoMinimum, aoMaximum, aoCustom };
enum TKXGraphTickStyle { tkNormal, tkInverted, tkFull };

// Lets the owner fill the tick list; the default rule runs afterwards only
// when the handler sets processDefault.
using TKXGraphOnBuildTickList =
    std::function<void(TKXGraphAxis *sender, TKXGraphTickList &tickList, bool &processDefault)>;

class TKXGraphAxis
{
public:
    static constexpr int kPixelLimit = 10000;
    static constexpr int kArrowLength = 15;

    // Orientation 0 is horizontal (X), 1 vertical (Y).
    TKXGraphAxis(graph::GraphModel *graph, int orientation);
    TKXGraphAxis(const TKXGraphAxis &) = delete;
    TKXGraphAxis &operator=(const TKXGraphAxis &) = delete;

    graph::GraphModel *Graph() const { return m_graph; }
    bool IsVertical() const { return m_orientation == 1; }
    int Orientation() const { return m_orientation; }
    void SetOrientation(int orientation);

    // ---- range and scale ----
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    void SetMinimum(double value);
    void SetMaximum(double value);
    void SetRange(double minimum, double maximum);
    TKXGraphAxisType GetAxisType() const { return m_axisType; }
    void SetAxisType(TKXGraphAxisType value);
    double GetScale() const { return m_scale; }
    int GetPixelMin() const { return m_pixelMin; }
    int GetPixelMax() const { return m_pixelMax; }
    void SetPixelRange(int pixelMin, int pixelMax);
    void CalcScale(bool repaint);

    // ---- conversions ----
    int ValueToPixel(double v) const;
    TFixed ValueToFixed(double v) const;
    // The unclamped pixel of a value; none for a value the scale cannot place
    // (not finite, or not positive on a log axis).
    std::optional<double> ValueToRawPixel(double v) const;
    double PixelToValue(int p) const;
    double FixedToValue(TFixed p) const;
    double PixelSpanToValue(int d) const;
    QString FormatValue(double v) const;

    // ---- where the line lies ----
    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    TKXGraphAxisOrigin GetLocation() const { return m_location; }
    void SetLocation(TKXGraphAxisOrigin value);
    double GetLocationValue() const { return m_locationValue; }
    void SetLocationValue(double value);
    double LocationAsValue() const;
    int LocationAsPixel() const;

    // ---- ticks ----
    double GetTickSpacing() const { return m_tickSpacing; }
    void SetTickSpacing(double value);
    const QString &GetValueFormat() const { return m_valueFormat; }
    void SetValueFormat(const QString &value);
    TKXGraphAxisOrigin GetOrigin() const { return m_origin; }
    void SetOrigin(TKXGraphAxisOrigin value);
    double GetOriginValue() const { return m_originValue; }
    void SetOriginValue(double value);
    int GetLabelSpacing() const { return m_labelSpacing; }
    void SetLabelSpacing(int value);
    int GetTickLabelMargin() const { return m_tickLabelMargin; }
    void SetTickLabelMargin(int value);
    TKXGraphTickStyle GetTickStyle() const { return m_tickStyle; }
    void SetTickStyle(TKXGraphTickStyle value);
    bool GetHideTicks() const { return m_hideTicks; }
    void SetHideTicks(bool value);
    bool GetHideLabels() const { return m_hideLabels; }
    void SetHideLabels(bool value);
    // Labels of a horizontal axis that are wider than the room between their
    // neighbours wrap at word breaks (the layout says how); off by default.
    bool GetWrapLabels() const { return m_wrapLabels; }
    void SetWrapLabels(bool value);
    TKXGraphOnBuildTickList OnBuildTickList;
    // The cached ticks (built first when there are none).
    const TKXGraphTickList &GetTickList();
    bool HasTickList() const { return bool(m_tickList); }
    void ClearTickList() { m_tickList.reset(); }
    void BuildTickList();
    // The value from which regular ticks are counted.
    double OriginAsValue() const;

    // ---- look ----
    bool GetVisible() const { return m_visible; }
    void SetVisible(bool value);
    TColor GetColor() const { return m_color; }
    void SetColor(TColor value);
    bool GetShowMaxArrow() const { return m_showMaxArrow; }
    void SetShowMaxArrow(bool value);
    bool GetShowMinArrow() const { return m_showMinArrow; }
    void SetShowMinArrow(bool value);
    const QString &GetTitle() const { return m_title; }
    void SetTitle(const QString &value);
    int GetTitleGap() const { return m_titleGap; }
    bool GetAltTitlePos() const { return m_altTitlePos; }
    void SetAltTitlePos(bool value);
    const FontValue &GetLabelFont() const { return m_labelFont; }
    void SetLabelFont(const FontValue &font);
    const FontValue &GetTitleFont() const { return m_titleFont; }
    void SetTitleFont(const FontValue &font);
    int GetTextAlias() const { return m_textAlias; }
    void SetTextAlias(int value);
    bool GetShowGrid() const { return m_showGrid; }
    void SetShowGrid(bool value);
    bool GetGridMajor() const { return m_gridMajor; }
    void SetGridMajor(bool value);
    // Kept for the content objects; the graph does not read it.
    bool Zoomed = false;

    // ---- layout (KXGraphAxisLayout.cpp) ----
    // Room that labels, ticks, arrows and the title need outside the plot
    // rectangle on each side, for the pixels and position the axis has now.
    TKXRect MeasureLabels(const graph::TextMeasure &measure);
    // Builds the ticks and places the marks, the labels and the end arrows
    // for the final plot rectangle, pushing the layout's title row and
    // label edges outward.
    void LayoutDecorations(const graph::TextMeasure &measure, graph::AxisLayout &out, graph::GraphLayout &layout);
    // Places the title; runs after every axis has placed its decorations.
    void LayoutTitle(const graph::TextMeasure &measure, graph::AxisLayout &out, graph::GraphLayout &layout) const;
    // The signed length of a tick's mark and the signed distance of its label.
    void TickGeometry(const TKXGraphTick &tick, int &mark, int &labelDistance) const;

    // ---- painting a laid-out axis (KXGraphAxisDraw.cpp) ----
    void DrawAxis(Bitmap32 &bmp, const graph::AxisLayout &layout) const;
    void DrawTitle(Bitmap32 &bmp, const graph::AxisLayout &layout) const;
    void DrawGrid(Bitmap32 &bmp, TColor color) const;

    void Changed();

private:
    bool pixelInRange(int p) const;
    QSize titleExtent(const graph::TextMeasure &measure) const;
    void drawArrows(Bitmap32 &bmp) const;

    graph::GraphModel *m_graph;
    int m_orientation;
    bool m_visible = true;
    double m_minimum = -10;
    double m_maximum = 10;
    int m_position = 0;
    TKXGraphAxisType m_axisType = TKXGraphAxisType::Linear;
    double m_scale = 1;
    int m_pixelMax = 0;
    int m_pixelMin = 0;
    TColor m_color = Colors::clBtnText;
    std::unique_ptr<TKXGraphTickList> m_tickList;
    double m_tickSpacing = 2;
    QString m_valueFormat = QStringLiteral("##0.##");
    TKXGraphAxisOrigin m_location = aoZero;
    double m_locationValue = 0;
    TKXGraphAxisOrigin m_origin = aoZero;
    double m_originValue = 0;
    int m_labelSpacing = 2;
    bool m_showMaxArrow = false;
    bool m_showMinArrow = false;
    QString m_title;
    int m_titleGap = 5;
    FontValue m_labelFont;
    FontValue m_titleFont;
    int m_textAlias = 2;
    bool m_showGrid = true;
    bool m_gridMajor = false;
    int m_tickLabelMargin = 0;
    TKXGraphTickStyle m_tickStyle = tkNormal;
    bool m_altTitlePos = false;
    bool m_hideTicks = false;
    bool m_hideLabels = false;
    bool m_wrapLabels = false;
};
