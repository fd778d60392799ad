// Small helpers shared by the test suites.
#pragma once
#include <QByteArray>
#include <QString>

class QImage;

namespace testsupport {

// Absolute path of a file under tests/fixtures.
QString fixturePath(const QString &relative);

// Whole content of a fixture file; empty when missing.
QByteArray readFixture(const QString &relative);

// Writes a picture that is only there for a person to look at as
// <name>.png in the folder QB_SHOTS names; without QB_SHOTS, nothing is
// written.
void saveShot(const QImage &image, const QString &name);

} // namespace testsupport
