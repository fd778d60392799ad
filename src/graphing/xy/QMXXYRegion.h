// A shaded region of an XY graph ("region"): the surface around a seed
// point that the graph's curves close off, filled in one colour.
#pragma once

#include "graphing/xy/QMXXYGraphComponent.h"

class TQMXXYRegion : public TQMXXYGraphComponent
{
public:
    explicit TQMXXYRegion(TQMXXYGraphBase *graph);

    TColor Color = Colors::clRed;
    std::unique_ptr<TQMXExpression> X;
    std::unique_ptr<TQMXExpression> Y;
    // Half the pixel offset of the seed from the point.
    int XOff = 0;
    int YOff = 0;

    QString GetCaption() const override;
    void WriteXml(xml::XmlElement &element) const override;
    void ReadXml(const xml::XmlElement &element) override;
    void CreateGraphPart(TQMXXYGraphControl *control) override;
};
