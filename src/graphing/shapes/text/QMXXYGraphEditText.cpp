/*
 * Carries a placed text between its XML element, this edit object and the drawn text object. The
 * base handles what the shapes share, and the overrides add the text itself.
 */
#include "graphing/shapes/text/QMXXYGraphEditText.h"

#include "graphing/tools/GraphLabels.h"
#include "platform/xml/XmlDom.h"

TQMXXYGraphEditText::TQMXXYGraphEditText(IQMXEditObjectOwner *owner) : TQMXXYGraphEditObject(owner)
{
    TypeName = QStringLiteral("text");
}

void TQMXXYGraphEditText::EvaluateProperty(const QString &name, const Variant &args, Variant &result)
{
    TQMXXYGraphEditObject::EvaluateProperty(name, args, result);
    // An empty result after the base call means that the name was not answered.
    if (result.isEmpty())
        RaiseInvalidProperty(name);
}

void TQMXXYGraphEditText::WriteXml(xml::XmlElement &element) const
{
    TQMXXYGraphEditObject::WriteXml(element);
    element.setAttribute("text", Text);
}

void TQMXXYGraphEditText::ReadXml(const xml::XmlElement &element)
{
    TQMXXYGraphEditObject::ReadXml(element);
    Text = element.attribute("text");
}

void TQMXXYGraphEditText::AssignToDrawnObject(TGraphManager *manager, IEditableGraphObject *drawn)
{
    TQMXXYGraphEditObject::AssignToDrawnObject(manager, drawn);
    // If the drawn object is of another class, the cast gives null and only the base's part is
    // assigned.
    if (auto *text = dynamic_cast<TGraphTextObject *>(drawn))
        text->SetText(Text);
}

void TQMXXYGraphEditText::TakeFromDrawn(const IEditableGraphObject &drawn)
{
    // The base is not called here, and a drawn object of another class leaves Text as it was.
    if (const auto *text = dynamic_cast<const TGraphTextObject *>(&drawn))
        Text = text->GetText();
}
