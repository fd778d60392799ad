// Real fonts, offscreen: every fence, bar, matrix, large-operator and
// arithmetic command painted on one sheet, compared with its golden picture
// (tests/fixtures/equation/golden/equation-kinds-sample.png).
#include "common/GoldenImage.h"
#include "equation/KXEqBar.h"
#include "equation/KXEqFence.h"
#include "equation/KXEqMat.h"
#include "equation/KXEqDocument.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

namespace {

// Paints a sheet of sample equations with real fonts and compares it with a stored picture. The
// function below builds the equation texts, several commands to a line; the test gives each line
// its own document, adds up the heights, then paints the documents one below the other on a single
// bitmap. Measuring has to come first because the bitmap's size depends on it.
QStringList sampleTexts()
{
    QStringList texts;
    QString line;
    for (int k = TKXEqABS::Abs; k <= TKXEqABS::AbsR; ++k)
        line += QStringLiteral("@%1{x+1}  ").arg(QString::fromLatin1(TKXEqABS::CommandOf(k)));
    texts << line;
    line.clear();
    for (int k = TKXEqCBrace::CBrace; k <= TKXEqCBrace::HBraceB; ++k) {
        line += QStringLiteral("@%1{@DIV{a;b}}  ").arg(QString::fromLatin1(TKXEqCBrace::CommandOf(k)));
        // The kind's number decides where a line ends. What is left over after the last multiple
        // of 6 runs on into the next group's first line.
        if (k % 6 == 0) {
            texts << line;
            line.clear();
        }
    }
    for (int k = TKXEqBAR::OverBar; k <= TKXEqBAR::SiDot; ++k) {
        line += QStringLiteral("@%1{AB}  ").arg(QString::fromLatin1(TKXEqBAR::NameOf(k)).toUpper());
        if (k % 10 == 0) {
            texts << line;
            line.clear();
        }
    }
    for (int k = TKXEqMat::Mat; k <= TKXEqMat::TableR; ++k) {
        line += QStringLiteral("@%1{{a;bb;c};{10;2;300}}  ").arg(QString::fromLatin1(TKXEqMat::CommandOf(k)));
        // No later step writes out a remainder, so the last kind must fall on a multiple of 3 to
        // reach the sheet.
        if (k % 3 == 0) {
            texts << line;
            line.clear();
        }
    }
    texts << QStringLiteral("@PAREN{@MAT{{1;0};{0;1}}}  @BRACE{@AUGMENT{{1;2;3};{4;5;6};{7;8;9}}}  @MAT{{a;b};{c;d;e}}")
          << QStringLiteral("@INTEGRAL{0;1}f(x)dx  &integral;  &contourintegral;  @SUM{i=1;n}i@Sup{2}  &sum;  "
                            "@OVERUNDER{&sum;;n;i=0}  @OVER{&alpha;;f}  @UNDER{lim;x&le;0}")
          << QStringLiteral("@LDiv{144;12}  @LDivQ{144;12;12}  @CIS{r;&theta;}  @SYNDIV{1  -3  2;1}  "
                            "@PRIME{f}(x)  @PRIME2{f}  @PRIME3{g}")
          << QStringLiteral("@CHECK{2x+3=7;{2(2)+3;4+3;7};{7;7;7}}  @CHECK{x;{a;b};{c}}  @MNUM{2;1;3}");
    return texts;
}

} // namespace

TEST(EqKindsSample, EveryKindToPng)
{
    std::vector<std::unique_ptr<TKXEqDocument>> docs;
    int height = 10;
    int width = 200;
    for (const QString &t : sampleTexts()) {
        auto doc = std::make_unique<TKXEqDocument>();
        doc->Authoring = true; // @MNUM stays a mixed number, on its grey ground
        doc->SetItalicizeVariables(true);
        ASSERT_NO_THROW(doc->SetText(t)) << t.toStdString();
        height += doc->GetHeight() + 16;
        width = std::max(width, doc->GetWidth() + 20);
        docs.push_back(std::move(doc));
    }
    // The limits keep the bitmap bounded; content beyond them is cut off.
    Bitmap bmp(std::min(width, 4000), std::min(height, 8000));
    int y = 8;
    for (auto &doc : docs) {
        Canvas &c = bmp.canvas();
        // The documents share one canvas, so brush and origin are set again for each.
        c.brush().style = BrushStyle::Clear;
        c.setOrigin(QPoint(10, y));
        doc->Paint(c);
        // Must match the step used for the height: two 40 px lines give 122, and the second covers
        // 64 to 104.
        y += doc->GetHeight() + 16;
    }
    EXPECT_TRUE(
        testsupport::matchesGolden(bmp.image(), QStringLiteral("equation"), QStringLiteral("equation-kinds-sample")));
}
