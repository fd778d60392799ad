// Equation text of the fence, bar, matrix, large-operator and arithmetic
// kinds: every command reads back to itself, the forms the writer
// normalises, padding of uneven check columns, and syntax errors of the
// group forms.
#include "equation/KXEqBar.h"
#include "equation/KXEqArith.h"
#include "equation/KXEqBigOp.h"
#include "equation/KXEqDocument.h"
#include "equation/KXEqFence.h"
#include "equation/KXEqMat.h"
#include "equation/KXEqRegistry.h"
#include "platform/graphics/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

// Checks that equation text survives being read and written, that other spellings settle into one
// written form, and that faulty text is reported at the right column. Text goes through SetText
// into nodes, is measured, and comes back through GetText; the tests compare the two texts or look
// at the nodes in between. The fake metrics are in place for the whole test, so measuring gives
// fixed figures. The last test feeds in damaged texts and carries on with whatever was read before
// the error.
class EqKindsText : public ::testing::Test
{
protected:
    FakeTextMetrics fake;
    ScopedTextMetrics scope{fake};
    TKXEqDocument doc;

    // Uses a fresh document, so nothing from an earlier text can slip in. Measuring before writing
    // also shows that it leaves the text unchanged.
    QString roundTrip(const QString &text)
    {
        TKXEqDocument d;
        d.SetText(text);
        d.GetMetrics();
        return d.GetText();
    }
};

TEST_F(EqKindsText, EveryCommandReadsBackToItself)
{
    QStringList texts;
    for (int k = TKXEqABS::Abs; k <= TKXEqABS::AbsR; ++k)
        texts << QStringLiteral("@%1{x+1}").arg(QString::fromLatin1(TKXEqABS::CommandOf(k)));
    for (int k = TKXEqCBrace::CBrace; k <= TKXEqCBrace::HBraceB; ++k)
        texts << QStringLiteral("@%1{a@DIV{1;2}}").arg(QString::fromLatin1(TKXEqCBrace::CommandOf(k)));
    // The names of this class are not in the written spelling, so they are put in capitals to
    // match what GetText returns.
    for (int k = TKXEqBAR::OverBar; k <= TKXEqBAR::SiDot; ++k)
        texts << QStringLiteral("@%1{AB}").arg(QString::fromLatin1(TKXEqBAR::NameOf(k)).toUpper());
    for (int k = TKXEqMat::Mat; k <= TKXEqMat::TableR; ++k)
        texts << QStringLiteral("@%1{{a;b;c};{1;2;3}}").arg(QString::fromLatin1(TKXEqMat::CommandOf(k)));
    // Covers nesting, empty arguments and entities. In @OVER{&alpha;;f} the first semicolon ends
    // the entity and the second separates the arguments.
    texts << QStringLiteral("@MAT{{x}}") << QStringLiteral("@MAT{{a;b};{c;d};{e;f}}")
          << QStringLiteral("@MAT{{a;b;};{c;d;e}}") << QStringLiteral("@PAREN{@MAT{{1;0};{0;1}}}")
          << QStringLiteral("@MAT{{@MAT{{a}};b};{;}}")
          << QStringLiteral("@INTEGRAL{0;1}f(x)dx") << QStringLiteral("@INTEGRAL{;}") << QStringLiteral("@INTEGRAL{;b}")
          << QStringLiteral("&integral;x&contourintegral;y&sum;z") << QStringLiteral("@SUM{i=1;n}i@Sup{2}")
          << QStringLiteral("@SUM{;}") << QStringLiteral("@OVERUNDER{x;a;b}") << QStringLiteral("@OVER{&alpha;;f}")
          << QStringLiteral("@UNDER{lim;x&le;0}") << QStringLiteral("@LDiv{144;12}")
          << QStringLiteral("@LDivQ{144;12;12}") << QStringLiteral("@CIS{r;&theta;}") << QStringLiteral("@SYNDIV{1 2 3;2}")
          << QStringLiteral("@CHECK{2x+3=7;{2x+3;2(2)+3;7};{7;7;7}}") << QStringLiteral("@CHECK{h;{};{}}")
          << QStringLiteral("@PRIME{f}(x)") << QStringLiteral("@PRIME2{f}") << QStringLiteral("@PRIME3{@DIV{a;b}}")
          << QStringLiteral("@ABS{@NORM{@VECTOR{@OVERBAR{@SUM{i;n}}}}}");
    for (const QString &t : texts)
        EXPECT_EQ(roundTrip(t), t) << t.toStdString();
}

TEST_F(EqKindsText, WriterNormalForms)
{
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"@abs{x}", "@ABS{x}"},
        {"@overundr{x;a;b}", "@OVERUNDER{x;a;b}"},
        {"@ldiv{1;2}", "@LDiv{1;2}"},
        {"@LDIVQ{1;2;3}", "@LDivQ{1;2;3}"},
        {"@tabler{{a}}", "@TABLER{{a}}"},
        // Ragged rows write the missing cells as empty ones.
        {"@MAT{{a;b};{c;d;e}}", "@MAT{{a;b;};{c;d;e}}"},
        {"&SUM;", "&sum;"},
        // Uneven check columns are padded, so no cell is lost.
        {"@CHECK{h;{a;b;c};{d}}", "@CHECK{h;{a;b;c};{d;;}}"},
        {"@CHECK{h;{a};{b;c}}", "@CHECK{h;{a;};{b;c}}"},
    };
    for (const auto &c : cases) {
        const QString once = roundTrip(QString::fromLatin1(c.in));
        EXPECT_EQ(once, QString::fromLatin1(c.out)) << c.in;
        // The written form must read back to itself, or a text would change each time it is saved.
        EXPECT_EQ(roundTrip(once), once) << c.in;
    }
}

TEST_F(EqKindsText, NodesBuiltFromText)
{
    doc.SetText(QStringLiteral("@INTEGRAL{;}@INTEGRAL{0;1}&contourintegral;@SUM{;}"));
    ASSERT_EQ(doc.GetCount(), 4);
    auto *empty = dynamic_cast<TKXEqIntegral *>(doc.GetChild(0));
    auto *limits = dynamic_cast<TKXEqIntegral *>(doc.GetChild(1));
    auto *contour = dynamic_cast<TKXEqIntegral *>(doc.GetChild(2));
    auto *sum = dynamic_cast<TKXEqSum *>(doc.GetChild(3));
    ASSERT_TRUE(empty && limits && contour && sum);
    // Two empty limits are dropped while reading, so the node has no rows and Lower must not be
    // expected on it; {0;1} keeps both.
    EXPECT_EQ(empty->GetCount(), 0);
    EXPECT_EQ(sum->GetCount(), 0);
    EXPECT_TRUE(contour->IsContour());
    doc.GetMetrics();
    EXPECT_EQ(limits->GetCount(), 2);
    EXPECT_EQ(limits->Lower()->GetFont().size, 13); // 0.66 of 20 points

    // SetText replaces the content, so the node pointers taken above must not be used from here
    // on.
    doc.SetText(QStringLiteral("@CHECK{x=1;{a;b};{c}}"));
    auto *check = dynamic_cast<TKXEqCheck *>(doc.GetChild(0));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->PairCount(), 2);
    EXPECT_EQ(check->GetRightCell(0)->GetText(), QStringLiteral("c"));
    EXPECT_TRUE(check->GetRightCell(1)->IsEmpty());

    doc.SetText(QStringLiteral("@MATR{{a;b};{c}}"));
    auto *mat = dynamic_cast<TKXEqMat *>(doc.GetChild(0));
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->Kind(), TKXEqMat::MatR);
    EXPECT_EQ(mat->GetRowCount(), 2);
    EXPECT_EQ(mat->GetColCount(), 2);
    // A short matrix row leaves a null cell, unlike the check above, where the missing cell is a
    // real but empty row.
    EXPECT_EQ(mat->GetCell(1, 1), nullptr);

    doc.SetText(QStringLiteral("@HBRACEB{x}@NORML{y}@SIDOT{z}@SYNDIV{a;b}@PRIME2{f}"));
    EXPECT_EQ(static_cast<TKXEqCBrace *>(doc.GetChild(0))->Kind(), TKXEqCBrace::HBraceB);
    EXPECT_EQ(static_cast<TKXEqABS *>(doc.GetChild(1))->Kind(), TKXEqABS::NormL);
    EXPECT_EQ(static_cast<TKXEqBAR *>(doc.GetChild(2))->Kind(), TKXEqBAR::SiDot);
    EXPECT_EQ(static_cast<TKXEqCIS *>(doc.GetChild(3))->Kind(), TKXEqCIS::SynDiv);
    // The kind counts from 0, so PRIME2 is kind 1.
    EXPECT_EQ(static_cast<TKXEqPrime *>(doc.GetChild(4))->Kind(), 1);
    auto clone = doc.CloneDocument();
    EXPECT_EQ(clone->GetText(), doc.GetText());
}

TEST_F(EqKindsText, MatrixSizesFromText)
{
    // Cells "x" are text runs: 13 wide, ascent 21 and (no descender) no
    // descent; pad 10, axis 14.
    doc.SetText(QStringLiteral("@MAT{{x;x};{x;x}}"));
    doc.GetMetrics();
    auto *m = static_cast<TKXEqMat *>(doc.GetChild(0));
    // A column is 13 + 20 = 33 wide and a row 10 + 21 + 10 = 41 high. The total of 82 is split by
    // the axis into 55 and 27.
    EXPECT_EQ(m->GetWidth(), 2 * (13 + 20));
    EXPECT_EQ(m->GetAscent(), 21 + 10 + 10 + 14);
    EXPECT_EQ(m->GetDescent(), 10 + 21 + 10 - 14);
}

TEST_F(EqKindsText, SyntaxErrorsOfTheGroupForms)
{
    const struct
    {
        const char *text;
        const char *message;
        // Counts from 1 and points at the character that stopped the reader: the a in @MAT{a} is
        // the sixth. When the text ends too early it is one past the end, as in @MAT{{a} with 8
        // characters and column 9.
        int column;
    } cases[] = {
        {"@MAT{a}", "\"{\" expected", 6},
        {"@MAT{{a}", "\"}\" expected", 9},
        {"@MAT{{a};b}", "\"{\" expected", 10},
        {"@CHECK{h;a;b}", "\"{\" expected", 10},
        {"@CHECK{h;{a}}", "\";\" expected", 13},
        {"@LDIV{a}", "\";\" expected", 8},
        {"@LDIVQ{a;b}", "\";\" expected", 11},
        {"@ABS{a;b}", "\"}\" expected", 7},
        {"@OVERUNDER{a;b}", "\";\" expected", 15},
        {"@INTEGRAL{a}", "\";\" expected", 12},
    };
    for (const auto &c : cases) {
        TKXEqDocument d;
        try {
            d.SetText(QString::fromUtf8(c.text));
            // Reached just when SetText does not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EKXEqError &e) {
            const QString expected = QStringLiteral("Error in expression: %1\r\n%2 near column %3")
                                         .arg(QString::fromUtf8(c.text), QString::fromUtf8(c.message))
                                         .arg(c.column);
            EXPECT_EQ(e.message(), expected) << c.text;
        }
    }
    // What was read before the error stays.
    TKXEqDocument d;
    EXPECT_THROW(d.SetText(QStringLiteral("@MAT{{a;b};{c")), EKXEqError);
    ASSERT_EQ(d.GetCount(), 1);
    // The cells a, b and c were added before the text broke off, so the unfinished matrix holds
    // three.
    EXPECT_EQ(static_cast<TKXEqMat *>(d.GetChild(0))->GetCount(), 3);
}

// Every prefix of each text and each text with one character taken out:
// read, measured, painted and written without a crash; what reads without
// an error reads back to the text it writes.
TEST_F(EqKindsText, DamagedTextsNeverCrash)
{
    const QStringList texts{
        QStringLiteral("@PAREN{@MAT{{a;@DIV{1;2}};{c;d;e}}}"),
        QStringLiteral("@CHECK{2x+3=7;{a;b};{c}}"),
        QStringLiteral("@INTEGRAL{0;@SUM{i;n}}&contourintegral;@OVERUNDER{x;a;b}"),
        QStringLiteral("@LDivQ{1;2;3}@CIS{r;t}@SYNDIV{1;2}@PRIME3{f}@MNUM{2;1;3}"),
        QStringLiteral("@NORM{@HBRACE{@ARROWDB{@TABLER{{a};{b;c}}}}}"),
    };
    for (const QString &base : texts) {
        // A text of n characters gives n + 1 prefixes, from empty to whole, and n texts with one
        // character missing.
        QStringList variants;
        for (int i = 0; i <= base.size(); ++i)
            variants << base.left(i);
        for (int i = 0; i < base.size(); ++i)
            variants << base.left(i) + base.mid(i + 1);
        for (const QString &t : variants) {
            // Both modes are needed because a mixed number is measured and painted differently in
            // them.
            for (bool authoring : {false, true}) {
                TKXEqDocument d;
                d.Authoring = authoring;
                d.Editable = authoring;
                bool ok = true;
                try {
                    d.SetText(t);
                } catch (const EKXEqError &) {
                    ok = false;
                }
                // Runs after an error too: a partly built document must still be measurable,
                // paintable and writable.
                d.GetMetrics();
                RecordingCanvas canvas;
                d.Paint(canvas);
                const QString written = d.GetText();
                // The comparison is with the written text and not with t, because the writer may
                // pad or respell what it read. After an error there is no such promise, so the
                // check is skipped.
                if (ok) {
                    TKXEqDocument again;
                    again.Authoring = authoring;
                    again.SetText(written);
                    again.GetMetrics();
                    EXPECT_EQ(again.GetText(), written) << t.toStdString();
                }
            }
        }
    }
}

} // namespace
