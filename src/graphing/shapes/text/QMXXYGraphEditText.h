// A text placed on the graph at one anchor point. It answers the shared
// property language about its anchor ("MidPt" is the anchor) and keeps its
// text in the "text" attribute of its element.
#pragma once

#include "graphing/shapes/QMXXYGraphEditObject.h"

class TQMXXYGraphEditText : public TQMXXYGraphEditObject
{
public:
    explicit TQMXXYGraphEditText(IQMXEditObjectOwner *owner);

    QString Text;

    int DrawnObjectKind() const override { return okText; }
    // The base, then the drawn text object takes the text.
    void AssignToDrawnObject(TGraphManager *manager, IEditableGraphObject *drawn) override;
    // The drawn text object's text.
    void TakeFromDrawn(const IEditableGraphObject &drawn) override;

    void EvaluateProperty(const QString &name, const Variant &args, Variant &result) override;
    // Always writes "text", also when it is empty.
    void WriteXml(xml::XmlElement &element) const override;
    void ReadXml(const xml::XmlElement &element) override;
};
