/*
 * Keeps a list of local points beside a buffer of device points, and draws the latter as a polygon
 * or polyline. SetPoints sizes the buffer, MapPoints fills it from the current matrix and
 * viewport, and the Draw methods then pass it to the painter. Reading and writing XML is shared by
 * both shapes, with a flag for the fill attributes.
 */
#include "figure/PolyElement.h"

#include "figure/ShapePainter.h"
#include "figure/ViewPort.h"
#include "graph/KXGeometry.h"
#include "platform/xml/XmlDom.h"

void TPolyElement::SetPoints(const TDoublePtList &points)
{
    m_points = points;
    const size_t n = size_t(points.Count());
    // Swapping with a fresh vector releases the old memory, which clear() would keep. The buffer
    // holds zero points, or the old ones if the count is unchanged, until MapPoints runs.
    if (n == 0)
        std::vector<QPoint>().swap(m_device);
    else if (n != m_device.size())
        std::vector<QPoint>(n).swap(m_device);
}

void TPolyElement::MapPoints(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m)
{
    // The base step comes first, as DevicePoint below works with the matrix it is handed
    // afterwards.
    TAbstractElement::Draw(painter, viewport, m);
    const auto &pts = m_points.Points();
    for (size_t i = 0; i < pts.size() && i < m_device.size(); ++i)
        m_device[i] = DevicePoint(m, viewport, pts[i].X, pts[i].Y);
}

void TPolyElement::ReadPoly(const xml::XmlElement &e, bool filled)
{
    ReadPlacement(e);
    ForeColor = AttrToColor(e.attribute("color"), clBlack);
    // For a polyline the back colour and fill style are left as they were.
    if (filled) {
        BackColor = AttrToColor(e.attribute("backcolor"), clWhite);
        FillStyle = TElementFillStyle(AttrToEnum(e.attribute("fill"), FillStyleWords(), fUnfilled));
    }
    SetScaleX(AttrToStr(e.attribute("width"), QStringLiteral("0")));
    SetScaleY(AttrToStr(e.attribute("height"), QStringLiteral("0")));
    Style = TLineStyle(AttrToEnum(e.attribute("style"), LineStyleWords(), lnSolid));
    TDoublePtList points;
    // Points keep their document order, which is the drawing order. Other child elements are
    // skipped, and a point without x or y gets 0 there.
    for (const xml::XmlElement &child : e.childElements())
        if (child.tagName().compare(QLatin1String("point"), Qt::CaseInsensitive) == 0)
            points.Add(AttrToFloat(child.attribute("x"), 0), AttrToFloat(child.attribute("y"), 0));
    // Set once at the end, so the device buffer is sized for the full count in one go.
    SetPoints(points);
}

void TPolyElement::WritePoly(xml::XmlElement &parent, const QString &tag, bool filled)
{
    xml::XmlElement e = parent.appendElement(tag);
    e.setAttribute("name", ElementName());
    WritePlacement(e);
    e.setAttribute("color", ColorToAttr(ForeColor));
    if (filled) {
        e.setAttribute("backcolor", ColorToAttr(BackColor));
        e.setAttribute("fill", FillStyleWords().at(FillStyle));
    }
    e.setAttribute("width", ScaleX());
    e.setAttribute("height", ScaleY());
    e.setAttribute("style", LineStyleWords().at(Style));
    for (const TKXGraphPt &p : m_points.Points()) {
        xml::XmlElement point = e.appendElement(QStringLiteral("point"));
        point.setAttribute("x", FormatTrimmedFloat(p.X));
        point.setAttribute("y", FormatTrimmedFloat(p.Y));
    }
}

void TPolygonElement::Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m)
{
    if (!Visible)
        return;
    MapPoints(painter, viewport, m);
    painter.SetForeColor(ForeColor);
    painter.SetBackColor(BackColor);
    painter.SetLineStyle(ToGRLineStyle(Style));
    // Fill styles other than fSolid draw the outline alone.
    if (FillStyle == fSolid)
        painter.FilledPolygon(DevicePoints());
    else
        painter.Polygon(DevicePoints());
    // The painter keeps its style between elements, so it is handed on as solid.
    painter.SetLineStyle(grSolid);
}

void TPolylineElement::Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m)
{
    if (!Visible)
        return;
    MapPoints(painter, viewport, m);
    painter.SetForeColor(ForeColor);
    painter.SetLineStyle(ToGRLineStyle(Style));
    painter.Polyline(DevicePoints());
    painter.SetLineStyle(grSolid);
}
