/*
 * Reads figures from XML, writes them back and draws them, checking the text, the children, the
 * warnings and the pixels. The helpers read and written turn a string into a figure and back, so
 * most tests are plain string comparisons. Where messages matter, the figure sits inside a whole
 * TQMXProblem loaded from bytes, because the problem collects the warnings. Reading is lenient
 * with unknown tags, bad numbers and bad colours, but throws when a picture has no usable content
 * or a rotation is not constant. Errors in expressions such as a shift appear only on drawing,
 * where they are stored and logged instead of thrown.
 */
#include "figure/FigureControl.h"
#include "figure/LineElement.h"
#include "figure/PictureElement.h"
#include "figure/QMXFigure.h"
#include "figure/TextElement.h"
#include "platform/xml/XmlDom.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <gtest/gtest.h>

namespace {

xml::XmlDocument parse(const QString &text) { return xml::XmlDocument::parse(text.toUtf8()); }

QString written(TQMXFigure &figure)
{
    xml::XmlDocument doc;
    xml::XmlElement root = doc.createRoot("figure");
    figure.WriteXml(root);
    return root.toString();
}

// The document is local, so callers use the figure after it has gone out of scope. Exceptions from
// ReadXml pass through, which is why the failure cases below call ReadXml directly.
std::unique_ptr<TQMXFigure> read(const QString &text)
{
    auto figure = std::make_unique<TQMXFigure>();
    const xml::XmlDocument doc = parse(text);
    figure->ReadXml(doc.documentElement());
    return figure;
}

// The picture element does its own encoding here, so the round trip always starts from text in the
// form the writer produces. The text sits in the one child that WriteXml adds to the root.
QString pngBase64Lines(const QImage &image)
{
    TPictureElement p;
    p.SetBitmap(image);
    xml::XmlDocument doc;
    xml::XmlElement root = doc.createRoot("figure");
    p.WriteXml(root);
    return root.firstChildElement().textContent();
}

} // namespace

TEST(FigureXml, EmptyFigureIsWhiteAndWritesEveryDefault)
{
    auto figure = read("<figure/>");
    EXPECT_EQ(written(*figure),
              R"(<figure version="0.9" name="" width="100" height="100" aashapes="true" aatext="true"/>)");
    TFigureControl control;
    figure->DrawInto(control);
    const QImage picture = control.Picture();
    ASSERT_EQ(picture.size(), QSize(100, 100));
    // The comparison is with the full 32-bit value, so the background must be opaque as well as
    // white.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(picture.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
    EXPECT_EQ(control.size(), QSize(100, 100));
}

TEST(FigureXml, EveryElementKindRoundTrips)
{
    // One pixel is fully transparent and the others are half transparent, so a loss of the alpha
    // channel on the way through the encoded text would show. ARGB32 stores colour apart from
    // alpha, so (10,20,30) stays exact at alpha 128.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 128));
    image.setPixel(0, 0, qRgba(255, 0, 0, 0));
    const QString kinds[] = {
        R"(<line name="l" shiftx="1+1" shifty="0" originx="10" originy="20.5" insertx="0" inserty="0" angle="30" length="40" color="clRed" style="Dashed" arrows="arBoth" thickness="2" arrowsize="9"/>)",
        R"(<rectangle name="r" shiftx="0" shifty="-3" originx="1" originy="2" insertx="0.5" inserty="0.5" angle="0.0" width="20" height="10" color="clBlack" backcolor="$00C0FFFF" fill="fSolid" style="Dotted"/>)",
        R"(<arc name="a" shiftx="0" shifty="0" originx="0" originy="0" insertx="0" inserty="0" angle="0.0" width="5" height="-5" color="clBlue"/>)",
        R"(<ellipse name="e" shiftx="0" shifty="0" originx="50" originy="50" insertx="0.5" inserty="0.5" angle="45" width="30" height="10" color="clGreen" backcolor="clWhite" fill="fUnfilled"/>)",
        R"(<polygon name="pg" shiftx="0" shifty="0" originx="0" originy="0" insertx="0" inserty="0" color="clBlack" backcolor="clYellow" fill="fSolid" width="10" height="10" style="Solid"><point x="0" y="0"/><point x="1" y="0.25"/><point x="0.5" y="1"/></polygon>)",
        R"(<polyline name="pl" shiftx="0" shifty="0" originx="0" originy="0" insertx="0" inserty="0" color="clBlack" width="10" height="10" style="Dashed"><point x="0" y="0"/><point x="1" y="1"/></polyline>)",
        R"(<text name="t" shiftx="0" shifty="0" originx="5" originy="6" insertx="0.5" inserty="0" fontname="Arial" fontsize="12" value="x=~a" color="clMaroon" formula="1" intfuncs="1" bold="1" italic="1"/>)",
        R"(<text name="m" shiftx="0" shifty="0" originx="0" originy="0" insertx="0" inserty="0" fontname="Arial" fontsize="10" value="Sin[x]" color="clBlack" mathimage="1" isplot="1" meval="1" plotwidth="200" plotheight="100"/>)",
        QStringLiteral(R"(<picture name="p" shiftx="0" shifty="0" originx="0" originy="0" insertx="0" inserty="0" width="30" height="20">%1</picture>)")
            .arg(pngBase64Lines(image)),
    };
    // Two checks work together. Writing, reading and writing again must give the same text, but
    // that alone would miss an attribute dropped on the first read. So the first output is also
    // compared with the input, passed through the parser to even out its spelling. For this each
    // sample must list exactly the attributes the writer emits. The shift "1+1" must come back as
    // that text, not as 2.
    for (const QString &kind : kinds) {
        const QString text = QStringLiteral(R"(<figure version="0.9" name="" width="120" height="80" aashapes="false" aatext="true">%1</figure>)").arg(kind);
        auto first = read(text);
        ASSERT_EQ(first->Children().size(), 1u) << kind.toStdString();
        const QString once = written(*first);
        auto second = read(once);
        EXPECT_EQ(written(*second), once) << kind.toStdString();
        // The picture is left out of the comparison with the input; its content is checked by
        // pixel below.
        if (!kind.startsWith("<picture")) {
            EXPECT_EQ(once, parse(text).documentElement().toString()) << kind.toStdString();
        }
    }
    // The picture keeps every pixel, alpha included.
    auto figure = read(QStringLiteral("<figure><picture>%1</picture></figure>").arg(pngBase64Lines(image)));
    const auto *picture = static_cast<TPictureElement *>(figure->Children()[0].get());
    EXPECT_EQ(picture->Bitmap().pixel(1, 1), qRgba(10, 20, 30, 128));
    EXPECT_EQ(qAlpha(picture->Bitmap().pixel(0, 0)), 0);
}

TEST(FigureXml, ChildrenByTagNamesAndFailures)
{
    auto figure = read(R"(<figure><LINE name="a"/><circle/><devsettings/><rectangle name="a"/><text/></figure>)");
    // Five tags give three children: the upper-case LINE is matched regardless of case, while
    // circle and devsettings are passed over.
    ASSERT_EQ(figure->Children().size(), 3u);
    EXPECT_EQ(figure->Children()[0]->ElementName(), "a");
    // The name "a" is already taken by the line, so the rectangle gets a generated name instead of
    // a duplicate.
    EXPECT_EQ(figure->Children()[1]->ElementName(), "Rect1");
    const auto *text = static_cast<TTextElement *>(figure->Children()[2].get());
    EXPECT_EQ(text->Text, "[empty]");
    EXPECT_EQ(text->Font.name, "Arial");
    // Writing a plain text gives none of the optional attributes.
    const QString out = written(*figure);
    for (const char *absent : {"formula", "mathimage", "plotwidth", "bold"})
        EXPECT_FALSE(out.contains(absent)) << absent;
    // A picture without content, and a rotation that is no constant, fail
    // the figure; the failing element itself is gone.
    const std::pair<const char *, size_t> bad[] = {{"<figure><line/><picture/></figure>", 1},
                                                   {"<figure><picture>AAAA</picture></figure>", 0},
                                                   {R"(<figure><line angle="~x"/></figure>)", 0}};
    // The count tells how far reading got. In the first case the line before the picture stays and
    // the picture does not. "AAAA" is valid Base64 but decodes to three zero bytes, which are no
    // image. The angle "~x" names a variable, so it cannot be taken as a constant.
    for (const auto &[text, kept] : bad) {
        TQMXFigure f;
        EXPECT_THROW(f.ReadXml(parse(text).documentElement()), std::exception) << text;
        EXPECT_EQ(f.Children().size(), kept) << text;
    }
}

TEST(FigureXml, UnknownElementsAndColoursThatAreNoColourWarn)
{
    TQMXProblem problem;
    problem.LoadFromBytes(R"(<?xml version="1.0"?><qmx version="4.1"><objects>)"
                          R"(<figure name="f"><circle/><devsettings/><line color="clRedd"/>)"
                          R"(<rectangle color="clRed" backcolor="$0000FF00"/><text color=" clNavy"/></figure>)"
                          R"(</objects></qmx>)");
    // FindObject gives a general object, so the cast also checks that "f" really is a figure; it
    // would yield null otherwise.
    auto *figure = qobject_cast<TQMXFigure *>(problem.ExprContext()->FindObject("f"));
    ASSERT_TRUE(figure);
    ASSERT_EQ(figure->Children().size(), 3u);
    EXPECT_EQ(static_cast<TLineElement *>(figure->Children()[0].get())->ForeColor, clBlack);
    // Comparing the whole list also proves what stays silent: devsettings is skipped without a
    // word, and the names and the "$0000FF00" form on the rectangle are accepted. The leading
    // blank makes " clNavy" no colour, although numbers may have blanks around them.
    EXPECT_EQ(problem.Messages(),
              QStringList({"[Warning] Figure <f>: the element <circle> is not read here and is ignored.",
                           R"([Warning] Figure <f>: color="clRedd" of <line> is not a colour (a name such as "clRed", or "$00BBGGRR"); the default is used.)",
                           R"([Warning] Figure <f>: color=" clNavy" of <text> is not a colour (a name such as "clRed", or "$00BBGGRR"); the default is used.)"}))
        << problem.Messages().join("\n").toStdString();
}

// Numbers that are no numbers read as 0 (a size as its default); the author
// is told, while good numbers, blanks and missing attributes say nothing.
TEST(FigureXml, NumbersThatAreNoNumbersWarn)
{
    TQMXProblem problem;
    problem.LoadFromBytes(R"(<?xml version="1.0"?><qmx version="4.1"><objects>)"
                          R"(<figure name="f" width="-5" height="99999"><line originx="abc" originy="2.5" insertx=""/>)"
                          R"(<polygon><point x="1" y="1e400"/><point x="4" y="x2"/><point x="3"/></polygon></figure>)"
                          R"(<figure name="g" width="4096" height="1"><text originx=" 7 " inserty="0.5"/></figure>)"
                          R"(</objects></qmx>)");
    // Figure g is there for the limits: width 4096 and height 1 are the largest and smallest sizes
    // allowed and give no message, nor does " 7 " with its blanks. In figure f the empty insertx
    // and the point without a y are silent too. "1e400" has the form of a number but exceeds the
    // range of a double, so it counts as none.
    EXPECT_EQ(problem.Messages(),
              QStringList({R"([Warning] Figure f: invalid width="-5"; the size must be a whole number from 1 to 4096.)",
                           R"([Warning] Figure f: invalid height="99999"; the size must be a whole number from 1 to 4096.)",
                           R"([Warning] Figure <f>: originx="abc" of <line> is not a number; 0 is used.)",
                           R"([Warning] Figure <f>: y="1e400" of <point> in <polygon> is not a number; 0 is used.)",
                           R"([Warning] Figure <f>: y="x2" of <point> in <polygon> is not a number; 0 is used.)"}))
        << problem.Messages().join("\n").toStdString();
}

// The load names a text shown as an equation that the equation reader
// cannot read (it would show "!ERROR"), once a text, and a text that names
// a variable the problem lacks; a plain text and an equation that reads are
// not named.
TEST(FigureXml, TextsThatCannotBeShownAreNamedAtLoad)
{
    TQMXProblem problem;
    problem.LoadFromBytes(R"(<?xml version="1.0"?><qmx version="4.1"><objects><var name="r" type="real"/>)"
                          R"(<figure name="fig"><text value="PV = @SUMM{t=1;T}CF" formula="1"/>)"
                          R"(<text value="PV = @SUMM{t=1;T}CF" formula="1" originx="9"/>)"
                          R"(<text value="@SUMM{t=1;T}CF"/><text value="~r = @DIV{1;2}" formula="1"/>)"
                          R"(<text value="~rr"/></figure></objects></qmx>)");
    // Five texts give two messages. The second text has the same formula as the first and differs
    // only in originx, so it is not reported again. The third has the same markup but is not a
    // formula, and the fourth names r, which the problem declares.
    EXPECT_EQ(problem.Messages(),
              QStringList({"[Warning] Figure fig: the formula text \"PV = @SUMM{t=1;T}CF\" uses @SUMM, which is no "
                           "command of the equation markup (did you mean @SUM?); it shows as !ERROR.",
                           "[Warning] Figure fig: the text \"~rr\" names <rr>, which is not a variable of the "
                           "problem."}))
        << problem.Messages().join("\n").toStdString();
}

TEST(FigureDraw, LaterElementsCoverEarlierOnesAndErrorsKeepTheDrawing)
{
    TQMXProblem problem;
    // The shift "1/" is an unfinished expression. It passes the reading, because shifts are kept
    // as text, and fails only when the third element is drawn. Antialiasing is off so that the
    // pixels have the exact fill colours.
    auto figure = read(R"(<figure width="60" height="40" aashapes="false">
        <rectangle originx="0" originy="0" width="60" height="40" fill="fSolid" backcolor="clRed" color="clRed"/>
        <rectangle originx="10" originy="10" width="20" height="20" fill="fSolid" backcolor="clBlue" color="clBlue"/>
        <line shiftx="1/" length="20"/>
        <rectangle originx="40" originy="10" width="10" height="10" fill="fSolid" backcolor="clLime"/>
      </figure>)");
    // The problem must be set before drawing, since its log receives the error. It is declared
    // before the figure and so is destroyed after it, which keeps the figure's pointer valid to
    // the end.
    figure->SetProblem(&problem);
    figure->SetName("fig");
    TFigureControl control;
    figure->DrawInto(control);
    const QImage picture = control.Picture();
    // Element y runs upwards in a picture 40 high. The blue square covers 10 to 30 both ways, so
    // (20,20) is its centre, and (5,5) lies outside it on the red. The last rectangle would cover
    // x 40 to 50 and device y 20 to 30, with (45,25) in its middle.
    EXPECT_EQ(picture.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(20, 20), qRgb(0, 0, 255));
    // The error stopped the drawing: the last rectangle is not there.
    EXPECT_EQ(picture.pixel(45, 25), qRgb(255, 0, 0));
    EXPECT_FALSE(figure->DrawError().isEmpty());
    ASSERT_FALSE(problem.Log().isEmpty());
    EXPECT_TRUE(problem.Log().last().contains("Error drawing figure fig")) << problem.Log().last().toStdString();
    // Through the problem-text protocol nothing escapes either.
    int shift = 5;
    EXPECT_NO_THROW(figure->PrepareControl(nullptr, &control, shift));
    EXPECT_EQ(shift, 0);
}
