#include "graphing/grapher/QMXSDObject.h"

#include "graphing/shapes/EditObjectKinds.h"
#include "graphing/shapes/QMXXYGraphEditArrow1.h"
#include "graphing/shapes/QMXXYGraphEditArrow2.h"
#include "graphing/shapes/QMXXYGraphEditCircle.h"
#include "graphing/shapes/QMXXYGraphEditCurve3.h"
#include "graphing/shapes/QMXXYGraphEditCurve4.h"
#include "graphing/shapes/QMXXYGraphEditLine.h"
#include "graphing/shapes/QMXXYGraphEditParabola.h"
#include "graphing/shapes/QMXXYGraphEditPoint.h"
#include "graphing/shapes/QMXXYGraphEditShapes.h"
#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"

namespace {

constexpr const char *kKindWords[] = {"line",   "circle",  "parabola", "point",       "triangle",
                                      "rectangle", "polygon", "curve3", "curve4", "lineorcurve",
                                      "arrow1", "arrow2",  "region"};
static_assert(std::size(kKindWords) == size_t(TQMXSDKind::Region) + 1);

template <class T> bool is(TQMXXYGraphEditObject &object) { return dynamic_cast<T *>(&object) != nullptr; }

bool acceptsClass(TQMXSDKind kind, TQMXXYGraphEditObject &drawn)
{
    switch (kind) {
    case TQMXSDKind::Line:
        if (auto *parabola = dynamic_cast<TQMXXYGraphEditParabola *>(&drawn))
            return parabola->IsDegenerate();
        return is<TQMXXYGraphEditLine>(drawn);
    case TQMXSDKind::Circle: return is<TQMXXYGraphEditCircle>(drawn);
    case TQMXSDKind::Parabola: return is<TQMXXYGraphEditParabola>(drawn);
    case TQMXSDKind::Point: return is<TQMXXYGraphEditPoint>(drawn);
    case TQMXSDKind::Triangle: return is<TQMXXYGraphEditTriangle>(drawn);
    case TQMXSDKind::Rectangle: return is<TQMXXYGraphEditRectangle>(drawn);
    case TQMXSDKind::Polygon: return is<TQMXXYGraphEditPolygon>(drawn);
    case TQMXSDKind::Curve3:
        if (is<TQMXXYGraphEditCurve3>(drawn))
            return true;
        return is<TQMXXYGraphEditCurve4>(drawn) && drawn.HasNoInflections();
    case TQMXSDKind::Curve4: return is<TQMXXYGraphEditCurve4>(drawn);
    case TQMXSDKind::LineOrCurve:
        return is<TQMXXYGraphEditLine>(drawn) || is<TQMXXYGraphEditCurve3>(drawn) || is<TQMXXYGraphEditCurve4>(drawn);
    case TQMXSDKind::Arrow1: return is<TQMXXYGraphEditArrow1>(drawn);
    case TQMXSDKind::Arrow2: return is<TQMXXYGraphEditArrow2>(drawn);
    case TQMXSDKind::Region: return is<TQMXXYGraphEditRegion>(drawn);
    }
    return false;
}

} // namespace

TQMXSDKind SDKindOfWord(const QString &word)
{
    for (size_t i = 0; i < std::size(kKindWords); ++i)
        if (word.compare(QLatin1String(kKindWords[i]), Qt::CaseInsensitive) == 0)
            return TQMXSDKind(i);
    return TQMXSDKind::Line;
}

QString SDKindWord(TQMXSDKind kind) { return QLatin1String(kKindWords[size_t(kind)]); }

bool TQMXSDObject::Accepts(TQMXXYGraphEditObject &drawn) const
{
    if (RequireLabel && drawn.Label.compare(Label, Qt::CaseInsensitive) != 0)
        return false;
    if (!acceptsClass(Kind, drawn))
        return false;
    return Dashed == (drawn.Dashed == 1);
}

std::unique_ptr<TQMXXYGraphEditObject> TQMXSDObject::CreateStandIn(IQMXEditObjectOwner *owner) const
{
    const QString word = Kind == TQMXSDKind::LineOrCurve ? QStringLiteral("line") : SDKindWord(Kind);
    std::unique_ptr<TQMXXYGraphEditObject> object = CreateEditObjectOfType(word, owner);
    object->Name = Name;
    return object;
}

void TQMXSDObject::ReadXml(const xml::XmlElement &element)
{
    Name = element.attribute("name");
    Kind = SDKindOfWord(element.attribute("type"));
    RequireLabel = AttrToBool(element.attribute("requirelabel"), false);
    Dashed = AttrToBool(element.attribute("dashed"), false);
    ShowPoints = AttrToBool(element.attribute("showpoints"), false);
    Label = element.attribute("label");
}

void TQMXSDObject::WriteXml(xml::XmlElement &element) const
{
    element.setAttribute("name", Name);
    element.setAttribute("type", SDKindWord(Kind));
    if (RequireLabel)
        element.setAttribute("requirelabel", QStringLiteral("1"));
    if (Dashed)
        element.setAttribute("dashed", QStringLiteral("1"));
    if (ShowPoints)
        element.setAttribute("showpoints", QStringLiteral("1"));
    if (!Label.trimmed().isEmpty())
        element.setAttribute("label", Label.trimmed());
}
