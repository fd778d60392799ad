/*
 * Decodes pictures from memory through Qt's image reader, with the allocation limit set first.
 */
#include "platform/graphics/PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace graphics {

void ApplyPictureAllocationLimit()
{
    // The limit is a static of QImageReader: one setting for every reader.
    if (QImageReader::allocationLimit() != kPictureAllocationLimitMb)
        QImageReader::setAllocationLimit(kPictureAllocationLimitMb);
}

QImage DecodePicture(const QByteArray &bytes, const char *format, QString *error)
{
    // Set before the read, so the limit holds even if the start-up call was not made.
    ApplyPictureAllocationLimit();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format ? QByteArray(format) : QByteArray());
    QImage image = reader.read();
    // On success the caller's error string is left untouched.
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

} // namespace graphics
