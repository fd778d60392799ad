// Decoding of every picture the player reads (rich-text pictures, figure
// pictures, the math server's GIFs) under one allocation limit: a tiny
// file may claim a vast size, and no picture may make the decoder reserve
// more than kPictureAllocationLimitMb megabytes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace graphics {

inline constexpr int kPictureAllocationLimitMb = 128;

// Makes the limit the process-wide one of Qt's image readers (any reader,
// ours or a plug-in's, then refuses larger pictures). Called at start-up;
// DecodePicture calls it too.
void ApplyPictureAllocationLimit();

// The picture in `bytes`, in `format` ("png", "gif", ...) or, when null,
// the format the bytes show; a null image when it cannot be read or would
// pass the limit, with the reader's reason in `error` when given.
QImage DecodePicture(const QByteArray &bytes, const char *format = nullptr, QString *error = nullptr);

} // namespace graphics
