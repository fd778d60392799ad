// Writes a picture as a GIF file (Qt reads GIF but cannot write it). A
// picture of at most 256 colours keeps them exactly; others are reduced
// to a 256-colour palette by median cut.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The picture as GIF bytes; empty on failure (with the reason in `error`).
QByteArray EncodeGif(const QImage &image, QString *error = nullptr);
// Writes the GIF bytes to the file (replacing it only when complete).
bool SaveImageAsGif(const QImage &image, const QString &fileName, QString *error = nullptr);
