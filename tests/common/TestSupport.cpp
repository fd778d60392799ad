#include "common/TestSupport.h"

#include <QFile>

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

} // namespace testsupport
