// A font as the content and the layout code speak of it: a family name,
// whole points, the pixels per inch it is measured for, a style and a
// colour. It maps to a QFont by pixel size (points x ppi / 72), so sizes do
// not depend on the screen the program happens to run on.
#pragma once

#include "platform/graphics/Color.h"

#include <QFont>
#include <QString>

enum FontStyle : unsigned {
    fsNone = 0,
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

class FontValue
{
public:
    QString name = QStringLiteral("Times New Roman");
    // Whole points; a negative size is a height in pixels, as in the
    // platform's font records.
    int size = 10;
    int pixelsPerInch = 96;
    unsigned style = fsNone;
    TColor color = Colors::clBlack;

    FontValue() = default;
    FontValue(QString family, int points, unsigned fontStyle = fsNone, TColor fontColor = Colors::clBlack)
        : name(std::move(family)), size(points), style(fontStyle), color(fontColor)
    {
    }

    bool bold() const { return style & fsBold; }
    bool italic() const { return style & fsItalic; }
    void setStyleFlag(FontStyle flag, bool on) { style = on ? (style | flag) : (style & ~unsigned(flag)); }

    // round(points x ppi / 72), at least 1.
    int pixelSize() const;
    // True for the "Symbol" font, whose text is one byte per character in
    // the Symbol encoding rather than Unicode.
    bool isSymbol() const;

    // The installed family that stands in for `name`.
    QString resolvedFamily() const;
    QFont toQFont() const;

    // The text to hand to Qt. Symbol-font codes pass through when the
    // Symbol stand-in font is installed (it maps them at their byte values)
    // and become their Unicode characters when it is not.
    QString drawableText(const QString &text) const;

    bool operator==(const FontValue &o) const = default;
};

// The family installed here for a family name the content uses
// ("Times New Roman" -> "Liberation Serif", ...); other names pass through.
QString resolveFontFamily(const QString &family);
// True when the stand-in of the "Symbol" font is installed.
bool symbolFontInstalled();
