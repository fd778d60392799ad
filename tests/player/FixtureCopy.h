// A temporary copy of a fixture of tests/fixtures/player, as the control
// hands the panel the files it downloaded (the panel deletes them).
#pragma once

#include "common/TestSupport.h"
#include "player/TempFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

inline QString tempCopy(const char *name)
{
    TTempFile temp;
    QFile::remove(temp.FileName());
    EXPECT_TRUE(QFile::copy(fixturePath(QStringLiteral("player/") + QLatin1String(name)), temp.FileName()));
    return temp.Release();
}

} // namespace testsupport
