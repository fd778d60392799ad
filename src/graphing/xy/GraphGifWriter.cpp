#include "graphing/xy/GraphGifWriter.h"

#include "platform/core/Exception.h"
#include "platform/module/OnDemand.h"

#include <QSaveFile>

// The encoder and giflib are loaded with the on-demand module the first time
// a picture is written as GIF.
QB_ONDEMAND_ENTRY(void, qbx_gif_encode, (const QImage &image, QByteArray *out, QString *error));

QByteArray EncodeGif(const QImage &image, QString *error)
{
    QByteArray bytes;
    try {
        ondemand::entry(qbx_gif_encode, "qbx_gif_encode")(image, &bytes, error);
    } catch (const QbException &e) {
        if (error)
            *error = e.message();
        return {};
    }
    return bytes;
}

bool SaveImageAsGif(const QImage &image, const QString &fileName, QString *error)
{
    const QByteArray bytes = EncodeGif(image, error);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
