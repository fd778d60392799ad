// A raster picture of a figure, stretched over its box (the unit square
// scaled by its width and height). It travels inside the "picture" element
// as a PNG file in Base64 lines, alpha included; reading keeps the image
// reader's allocation limit, so a forged header cannot ask for gigabytes.
#pragma once

#include "figure/AbstractElement.h"

#include <QImage>

class TPictureElement : public TAbstractElement
{
public:
    TPictureElement();

    const QImage &Bitmap() const { return m_bitmap; }
    void SetBitmap(const QImage &image);
    // When set to false, the scales become the picture's size in pixels and
    // later scale changes are ignored.
    bool Scale() const { return m_scale; }
    void SetScale(bool on);
    void SetScaleX(const QString &text) override;
    void SetScaleY(const QString &text) override;

    QString GetElementName() const override { return QStringLiteral("Picture"); }
    void Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m) override;
    // Raises when the content is missing or is no PNG file.
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &parent) override;

    // The picture as a PNG file, and back (raising the reader's error).
    QByteArray PngBytes() const;
    static QImage ImageFromPng(const QByteArray &bytes);

private:
    QImage m_bitmap;
    bool m_scale = true;
};
