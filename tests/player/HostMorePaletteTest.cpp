// The More palette is a window that never takes the focus: a click on it
// leaves the focus in the field or the essay the student is typing in, and
// its buttons put their symbol at the caret there.
#include "common/TestSupport.h"
#include "player/HostRunner.h"

#include <gtest/gtest.h>

namespace {

TEST(HostMorePalette, ItsSquareRootGoesWhereTheStudentIsTyping)
{
    struct Case {
        const char *focus;
        QString problem;
        const char *saved; // what the review data holds of the answer
    };
    const Case cases[] = {
        {"focus S1", testsupport::fixturePath(QStringLiteral("player/palette.qmx")), "value=\"5@RT{16}+1\" name=\"S1\""},
        {"focus ES1", QStringLiteral(QB_EXAMPLES_DIR "/problems/npv-irr-essay.qmx"),
         "<text>5</text>\n<control br=\"0\" spacing=\"1\" textstyle=\"Normal\" data=\"@RT{16}\">$EQ</control>\n"
         "<text br=\"0\">+1</text>"},
    };
    for (const Case &c : cases) {
        QStringList args = hostrunner::script({c.focus, "type 5", "click btnPaletteMore", "click btnMoreSqrt",
                                               "type 16", "key Right", "key Right", "type +1", "get ReviewData"});
        args << c.problem;
        const QList<QJsonObject> lines = hostrunner::runHost(args);
        const QString review = hostrunner::gets(lines, "ReviewData").value(0);
        EXPECT_TRUE(review.contains(QLatin1String(c.saved))) << c.focus << "\n" << review.toStdString();
    }
}

} // namespace
