// A custom tick of an XY graph axis ("xtick", "ytick"): a value, a label
// (or the value formatted), the tick's kind and alignment, and whether a
// grid line is drawn there.
#pragma once

#include "expr/QMXExpression.h"
#include "platform/xml/XmlDom.h"

#include <memory>

class TQMXXYGraph;

class TQMXXYGraphTick
{
public:
    explicit TQMXXYGraphTick(TQMXXYGraph *graph);

    TQMXXYGraph *Graph;
    std::unique_ptr<TQMXExpression> Value;
    QString LabelText;
    QString Format;
    int Kind = 0;  // 0 none, 1 minor, 2 major
    int Align = 0; // 0 "Left", 1 "Right", 2 "Center"
    bool HideGrid = false;

    void ReadXml(const xml::XmlElement &element);
    // The element always; its attributes only when the value has text.
    void WriteXml(xml::XmlElement &element) const;
};
