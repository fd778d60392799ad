// Small helpers shared by the test suites.
#pragma once
#include <QByteArray>
#include <QString>

namespace testsupport {

// Absolute path of a file under tests/fixtures.
QString fixturePath(const QString &relative);

// Whole content of a fixture file; empty when missing.
QByteArray readFixture(const QString &relative);

} // namespace testsupport
