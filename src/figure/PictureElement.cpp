/*
 * Holds an image as 32-bit ARGB, draws it stretched over its box and moves it to and from Base64
 * PNG text. A flag decides where the scales come from: from callers while it is on, from the
 * bitmap's pixel size while it is off.
 */
#include "figure/PictureElement.h"

#include "figure/Base64Lines.h"
#include "platform/graphics/PictureDecoder.h"
#include "figure/ShapePainter.h"
#include "figure/ViewPort.h"
#include "platform/xml/XmlDom.h"
#include "problem/QMXElement.h"

#include <QBuffer>

TPictureElement::TPictureElement() { HasBrush = false; }

void TPictureElement::SetBitmap(const QImage &image)
{
    m_bitmap = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
    // With the flag off the scales follow the new image, and a null image makes both 0.
    if (!m_scale) {
        TAbstractElement::SetScaleX(QString::number(m_bitmap.width()));
        TAbstractElement::SetScaleY(QString::number(m_bitmap.height()));
    }
}

void TPictureElement::SetScale(bool on)
{
    m_scale = on;
    // The base setters are called because this class's own ones ignore changes once the flag is
    // off. A 64 by 48 image gives the scales 64 and 48. Switching the flag on leaves the scales as
    // they are.
    if (!on) {
        TAbstractElement::SetScaleX(QString::number(m_bitmap.width()));
        TAbstractElement::SetScaleY(QString::number(m_bitmap.height()));
    }
}

void TPictureElement::SetScaleX(const QString &text)
{
    if (m_scale)
        TAbstractElement::SetScaleX(text);
}

void TPictureElement::SetScaleY(const QString &text)
{
    if (m_scale)
        TAbstractElement::SetScaleY(text);
}

void TPictureElement::Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m)
{
    if (!Visible)
        return;
    TAbstractElement::Draw(painter, viewport, m);
    const QPoint p = DevicePoint(m, viewport, 0, 0), q = DevicePoint(m, viewport, 1, 1);
    // The mapped corners can come in any order, so they are sorted: (10, 80) and (50, 20) give
    // left 10, top 20 and a size of 40 by 60.
    const int left = std::min(p.x(), q.x()), top = std::min(p.y(), q.y());
    const QRect target(left, top, std::max(p.x(), q.x()) - left, std::max(p.y(), q.y()) - top);
    painter.StretchImage(target, m_bitmap);
}

QImage TPictureElement::ImageFromPng(const QByteArray &bytes)
{
    QString error;
    QImage image = graphics::DecodePicture(bytes, "png", &error);
    if (image.isNull())
        throw TQMXParseException(QStringLiteral("Error reading picture: %1").arg(error));
    return image;
}

QByteArray TPictureElement::PngBytes() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    m_bitmap.save(&buffer, "png");
    return bytes;
}

void TPictureElement::ReadXml(const xml::XmlElement &e)
{
    ReadPlacement(e);
    SetScaleX(AttrToStr(e.attribute("width"), QStringLiteral("10")));
    SetScaleY(AttrToStr(e.attribute("height"), QStringLiteral("10")));
    const xml::XmlNode first = e.firstChild();
    const QString text = first.isNull() ? QString() : first.textContent();
    // A decoding error is thrown from here, after the placement and scales have been set, so the
    // element is then half read.
    SetBitmap(ImageFromPng(DecodeLinesToStream(SplitLines(text))));
}

void TPictureElement::WriteXml(xml::XmlElement &parent)
{
    xml::XmlElement e = parent.appendElement(QStringLiteral("picture"));
    QString text;
    for (const QString &line : EncodeStreamToLines(PngBytes()))
        text += line + QStringLiteral("\r\n");
    // The text is appended right after the element is made, as ReadXml looks for it in the first
    // child node.
    e.appendText(text);
    e.setAttribute("name", ElementName());
    WritePlacement(e);
    e.setAttribute("width", ScaleX());
    e.setAttribute("height", ScaleY());
}
