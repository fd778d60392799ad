// Real fonts, offscreen: every registered command and every entity painted
// on one sheet, compared with its golden picture
// (tests/fixtures/equation/golden/equation-sample.png).
#include "common/GoldenImage.h"
#include "equation/KXEqDocument.h"
#include "equation/KXEqGlyphTables.h"
#include "equation/KXEqRegistry.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

namespace {

// Samples for commands whose syntax is not the plain argument list, or that
// read better with chosen content.
const char *const kSamples[] = {
    "x@Sup{2}+y@Sub{i}+@SupSub{z;2;k}",
    "@DIV{a+1;b}+@DIVSM{1;2}",
    "@RT{x+1}+@RT{8;3}",
    "@b{bold}+@i{italic}+@b{@i{both}}",
    "@SIZE{big;8}+@SIZE{small;-6}",
    "x=@INPUT{answer}",
    "@CNUM{1234567.25}+@CURR{12.50}+@NEGP{7}+@MNUM{2;1;3}+NUM('1 000')",
    "@MAT{{a;b};{c;d}}",
    "@CHECK{x;{1;2};{3;4}}",
    "@INTEGRAL{0;1}f(x)dx+&integral;+&sum;",
};

int darkPixels(const QImage &img, const QRect &area)
{
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(img.pixel(x, y)) < 160;
    return n;
}

} // namespace

TEST(EqSample, EveryCommandAndEntityToPng)
{
    QStringList texts;
    for (const char *s : kSamples)
        texts << QString::fromUtf8(s);
    // Every registered command, with its least number of arguments.
    for (const TKXEqKindEntry &e : TKXEqRegistry::Instance().Entries()) {
        if (e.command.isEmpty())
            continue;
        QStringList args;
        for (int i = 0; i < std::max(1, e.minArgs); ++i)
            args << QString(QChar(u'a' + i));
        texts << u'@' + e.command + u'{' + args.join(u';') + u'}';
    }
    QString line;
    for (int code = 1; code < kEqOpCount; ++code) {
        const QString t = QString::fromLatin1(EqOpEntry(code).text);
        if (t.startsWith(u'&'))
            line += t;
    }
    texts << line;
    line.clear();
    for (int i = 1; i < kEqSymbolCount; ++i) {
        line += u'&' + QString::fromLatin1(EqSymbolEntry(i).entity) + u';';
        if (i % 22 == 0 || i + 1 == kEqSymbolCount) {
            texts << line;
            line.clear();
        }
    }

    std::vector<std::unique_ptr<TKXEqDocument>> docs;
    QStringList failed;
    int height = 10;
    int width = 200;
    for (const QString &t : texts) {
        auto doc = std::make_unique<TKXEqDocument>();
        doc->SetItalicizeVariables(true);
        doc->AllowDollarNumbers = true;
        try {
            doc->SetText(t);
        } catch (const EKXEqError &) {
            failed << t; // a family's own syntax without a sample above
            continue;
        }
        height += doc->GetHeight() + 12;
        width = std::max(width, doc->GetWidth() + 20);
        docs.push_back(std::move(doc));
    }
    Bitmap bmp(std::min(width, 4000), std::min(height, 8000));
    int y = 6;
    for (auto &doc : docs) {
        Canvas &c = bmp.canvas();
        c.brush().style = BrushStyle::Clear;
        c.setOrigin(QPoint(10, y));
        doc->Paint(c);
        const QRect box(10, y, doc->GetWidth(), doc->GetHeight());
        EXPECT_GT(box.width(), 0) << doc->GetText().toStdString();
        EXPECT_GT(darkPixels(bmp.image(), box), 0) << doc->GetText().toStdString();
        y += doc->GetHeight() + 12;
    }
    EXPECT_TRUE(testsupport::matchesGolden(bmp.image(), QStringLiteral("equation"), QStringLiteral("equation-sample")));
    // Samples of families not built into this program do not read; every
    // sample of the kinds here does.
    for (const QString &f : failed)
        EXPECT_FALSE(f.contains(QStringLiteral("@DIV")) || f.contains(QStringLiteral("@RT"))
                     || f.contains(QStringLiteral("@SIZE")) || f.contains(QStringLiteral("@INPUT")))
            << f.toStdString();
}
