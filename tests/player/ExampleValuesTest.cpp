// The values the examples draw, as the student reads them in their text.
#include "platform/random/Random.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXVariable.h"

#include <QFile>
#include <gtest/gtest.h>

#include <set>

namespace {

// The market examples write their supply curve "P = c + d Q" with the drawn
// slope in place of d; a slope of 1 would read "1Q", so none is drawn.
TEST(ExampleValues, TheSupplySlopeIsNeverOne)
{
    for (const char *name : {"supply-demand", "equilibrium-point"}) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(QB_EXAMPLES_DIR "/problems/%1.qmx").arg(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        Random::global().seed(5);
        std::set<QString> slopes;
        for (int i = 0; i < 40; ++i) {
            TQMXProblem problem;
            problem.LoadFromBytes(bytes);
            problem.ObjectManager()->ComputeValues();
            auto *d = qobject_cast<TQMXVariable *>(problem.ObjectManager()->FindObject(QStringLiteral("d")));
            ASSERT_TRUE(d);
            slopes.insert(d->GetValueText());
        }
        EXPECT_EQ(slopes.count(QStringLiteral("1")), 0u);
        // The slope is drawn, not fixed.
        EXPECT_GT(slopes.size(), 1u);
    }
}

} // namespace
