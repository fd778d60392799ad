/*
 * Decodes stored picture bytes and keeps image lists whose one transparent colour is masked out on
 * a copy at each fetch, leaving the stored pixels untouched.
 */
#include "platform/richview/RVPicture.h"

#include "platform/graphics/PictureDecoder.h"

namespace rv {

bool Picture::decode()
{
    // Cleared first, so a failed decode cannot leave the earlier picture in place.
    image = QImage();
    if (data.isEmpty())
        return false;
    QImage img = graphics::DecodePicture(data);
    if (img.isNull())
        return false;
    image = img;
    return true;
}

Picture Picture::fromImage(const QImage &img, const QString &className)
{
    // data stays empty here, so calling decode() on the result would drop the image.
    Picture p;
    p.className = className;
    p.image = img;
    return p;
}

int ImageList::add(const QImage &img, Color transparent)
{
    if (images.empty() && width == 0 && height == 0) {
        width = img.width();
        height = img.height();
    }
    // The first colour other than clNone holds for the whole list; later ones are ignored.
    if (transparentColor == clNone)
        transparentColor = transparent;
    images.push_back(img);
    return int(images.size()) - 1;
}

QImage ImageList::image(int index) const
{
    if (index < 0 || index >= int(images.size()))
        return QImage();
    return withTransparentColor(images[size_t(index)], transparentColor);
}

QImage withTransparentColor(const QImage &img, Color c)
{
    if (img.isNull() || c == clNone)
        return img;
    QImage out = img.convertToFormat(QImage::Format_ARGB32);
    // Alpha is left out of the comparison, so pixels match on RGB alone.
    const QRgb key = toQColor(c).rgb() & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return out;
}

} // namespace rv
