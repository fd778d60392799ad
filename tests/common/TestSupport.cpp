#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace testsupport {

QString fixturePath(const QString &relative)
{
    return QStringLiteral(QB_FIXTURES_DIR "/") + relative;
}

QByteArray readFixture(const QString &relative)
{
    QFile f(fixturePath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void saveShot(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("QB_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.save(QDir(dir).filePath(name + QStringLiteral(".png")), "PNG");
}

} // namespace testsupport
