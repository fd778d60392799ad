/*
 * Builds the style sheet that problem text starts from, with text sizes derived from one base
 * size. The constructor fixes font and base size by kind; the style builder reads both on each
 * call and returns a new sheet, so changing one sheet leaves the others alone.
 */
#include "player/QMXFactory.h"

#include <cmath>

namespace {

// Sizes derived from the base size are whole points, halves to even.
int scaled(int size, double factor) { return int(std::nearbyint(size * factor)); }

} // namespace

TQMXFactory::TQMXFactory(int kind)
    : Kind(kind), FontName(kind == 3 ? QStringLiteral("Arial") : QStringLiteral("Times New Roman")),
      FontSize(kind == 3 ? 10 : 11)
{
}

std::shared_ptr<rv::StyleSheet> TQMXFactory::CreateStyles() const
{
    auto sheet = std::make_shared<rv::StyleSheet>();
    // Whatever a new sheet already holds is dropped, so "Normal" stands at index 0 in both lists.
    sheet->textStyles.clear();
    sheet->paraStyles.clear();
    sheet->inactiveSelColor = rv::clNone;
    sheet->inactiveSelTextColor = rv::clNone;
    const int s = FontSize;
    auto text = [&](const char *name, const QString &font, int size) -> rv::TextStyle & {
        rv::TextStyle t;
        t.styleName = QString::fromLatin1(name);
        t.fontName = font;
        t.size = size;
        sheet->textStyles.push_back(t);
        // The reference points into the list, and adding another style may move the elements, so
        // finish each style before calling text again.
        return sheet->textStyles.back();
    };
    text("Normal", FontName, s);
    // With base size 11, 8.8 becomes 9 here and 8.25 becomes 8 for the superscript; with base size
    // 10, 7.5 becomes 8.
    text("Monospaced", QStringLiteral("Courier New"), scaled(s, 0.8));
    text("Superscript", FontName, scaled(s, 0.75)).vShift = 50;
    text("Subscript", FontName, scaled(s, 0.75)).vShift = -33;
    // This style keeps the default size of a text style instead of following the base size.
    rv::TextStyle &symbol = text("Symbol", QStringLiteral("Symbol"), rv::TextStyle().size);
    symbol.charset = rv::SYMBOL_CHARSET;
    symbol.protection = rv::ProtectStyle;
    rv::TextStyle &hint = text("HintHeader", QStringLiteral("Verdana"), scaled(s, 0.75));
    hint.italic = true;
    hint.color = rv::rgb(128, 128, 128);
    text("Instructions", FontName, s).color = rv::rgb(128, 128, 128);
    rv::TextStyle &link = text("_Hyperlink", FontName, s);
    link.underline = true;
    link.color = rv::rgb(0, 0, 128);
    link.hoverColor = rv::rgb(0, 0, 255);
    link.jump = true;
    text("Bold", FontName, s).bold = true;

    rv::ParaStyle normal;
    normal.styleName = QStringLiteral("Normal");
    sheet->paraStyles.push_back(normal);
    rv::ParaStyle header;
    header.styleName = QStringLiteral("HintHeader");
    header.spaceAfter = 6;
    header.alignment = rv::Alignment::Right;
    header.border.style = rv::BorderStyle::Single;
    header.border.color = rv::rgb(128, 128, 128);
    header.border.visibleBorders = {false, false, false, true};
    sheet->paraStyles.push_back(header);
    rv::ParaStyle center;
    center.styleName = QStringLiteral("Center");
    center.alignment = rv::Alignment::Center;
    sheet->paraStyles.push_back(center);
    return sheet;
}

const TQMXFactory &PlayerFactory()
{
    static const TQMXFactory factory(2);
    return factory;
}
