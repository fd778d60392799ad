// Reading a device whose size is not known in advance (a file, a download
// buffer, a package member) up to a cap, in blocks: the memory taken follows
// what is there, never the cap. Callers that refuse oversized input ask for
// one byte more than their cap and check the size they got.
#pragma once

#include <QByteArray>

class QIODevice;

// Reads from the device until its end or until limit bytes were read.
QByteArray ReadUpTo(QIODevice &device, qint64 limit);
