// A text or formula placed on a graph, with an optional symbol at its
// anchor, dotted guides from the anchor to the axes, the anchor's values
// written beside the axes, and for anchors on an axis line a tick mark. The
// anchor is read in axis units, in percent of the control, or as a value on
// one of the axis lines. Labels answer hits on their symbol square only.
#pragma once

#include "graph/KXGRUtils.h"
#include "graph/KXGraphEvents.h"
#include "graph/KXGraphPart.h"

enum TKXGraphLocationUnits { PlotCoords, GraphPercent, XAxis, YAxis };

class TKXGraphLabel : public TKXGraphPart, public TKXSymbolLook<TKXGraphLabel>
{
public:
    explicit TKXGraphLabel(QObject *owner);

    // The anchor in whole and 16.16 fixed-point pixels, and the values the
    // axis labels show for it.
    struct Anchor
    {
        int X = 0, Y = 0;
        TFixed FX = 0, FY = 0;
        double ValueX = 0, ValueY = 0;
    };
    Anchor GetAnchor() const;

    const QString &GetText() const { return m_text; }
    void SetText(const QString &value) { SetAndChange(*this, m_text, value); }
    const FontValue &GetFont() const { return m_font; }
    void SetFont(const FontValue &value) { SetAndChange(*this, m_font, value); }
    double GetLocationX() const { return m_locationX; }
    void SetLocationX(double value);
    double GetLocationY() const { return m_locationY; }
    void SetLocationY(double value);
    TKXGraphLocationUnits GetLocationUnits() const { return m_units; }
    void SetLocationUnits(TKXGraphLocationUnits value) { SetAndChange(*this, m_units, value); }
    TKXHAlignment GetHAlignment() const { return m_hAlignment; }
    void SetHAlignment(TKXHAlignment value) { SetAndChange(*this, m_hAlignment, value); }
    TKXVAlignment GetVAlignment() const { return m_vAlignment; }
    void SetVAlignment(TKXVAlignment value) { SetAndChange(*this, m_vAlignment, value); }
    void SetSymbol(TKXGRShape value) { SetAndChange(*this, m_symbol, value); }
    bool GetFillSymbol() const { return m_fillSymbol; }
    void SetFillSymbol(bool value) { SetAndChange(*this, m_fillSymbol, value); }
    int GetLabelMargin() const { return m_labelMargin; }
    void SetLabelMargin(int value) { SetAndChange(*this, m_labelMargin, value); }
    bool GetFormula() const { return m_formula; }
    void SetFormula(bool value) { SetAndChange(*this, m_formula, value); }
    bool GetInterpretFunctions() const { return m_interpretFunctions; }
    void SetInterpretFunctions(bool value) { SetAndChange(*this, m_interpretFunctions, value); }
    bool GetExtendToXAxis() const { return m_extendToXAxis; }
    void SetExtendToXAxis(bool value) { SetAndChange(*this, m_extendToXAxis, value); }
    bool GetExtendToYAxis() const { return m_extendToYAxis; }
    void SetExtendToYAxis(bool value) { SetAndChange(*this, m_extendToYAxis, value); }
    bool GetLabelXAxis() const { return m_labelXAxis; }
    void SetLabelXAxis(bool value) { SetAndChange(*this, m_labelXAxis, value); }
    bool GetLabelYAxis() const { return m_labelYAxis; }
    void SetLabelYAxis(bool value) { SetAndChange(*this, m_labelYAxis, value); }
    const QString &GetLabelX() const { return m_labelX; }
    void SetLabelX(const QString &value) { SetAndChange(*this, m_labelX, value); }
    const QString &GetLabelY() const { return m_labelY; }
    void SetLabelY(const QString &value) { SetAndChange(*this, m_labelY, value); }
    bool GetOnTop() const { return m_onTop; }
    void SetOnTop(bool value) { SetAndChange(*this, m_onTop, value); }

    TKXGraphLabelEvent OnEnter;
    TKXGraphLabelEvent OnLeave;

    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override;
    // True when the pixel lies within SymbolSize of the anchor (the text
    // itself is not hit).
    bool HitTest(double x, double y) const;
    std::unique_ptr<TKXGraphPart> Clone() const override;

private:
    void drawAxisTick(Bitmap32 &bmp, const Anchor &a);
    void drawGuides(Bitmap32 &bmp, const Anchor &a);
    void drawText(Bitmap32 &bmp, const Anchor &a);

    QString m_text;
    FontValue m_font{QStringLiteral("Arial"), 10};
    double m_locationX = 0;
    double m_locationY = 0;
    TKXHAlignment m_hAlignment = taLeftJustify;
    TKXVAlignment m_vAlignment = taTop;
    TKXGRShape m_symbol = grCircle;
    bool m_fillSymbol = true;
    TKXGraphLocationUnits m_units = PlotCoords;
    int m_labelMargin = 2;
    bool m_formula = false;
    bool m_interpretFunctions = false;
    bool m_extendToXAxis = false;
    bool m_extendToYAxis = false;
    bool m_labelXAxis = false;
    bool m_labelYAxis = false;
    QString m_labelX;
    QString m_labelY;
    bool m_onTop = false;
};
