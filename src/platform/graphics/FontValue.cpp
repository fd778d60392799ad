#include "platform/graphics/FontValue.h"

#include "platform/graphics/SymbolEncoding.h"

#include <QFontDatabase>
#include <cmath>

// Compares whole names without regard to case, so "arial" gives "Liberation Sans", while "Arial
// Narrow" matches no row and comes back unchanged.
QString resolveFontFamily(const QString &family)
{
    struct Alias
    {
        const char *name;
        const char *installed;
    };
    static constexpr Alias kAliases[] = {
        {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Microsoft Sans Serif", "Liberation Sans"},
        {"Tahoma", "DejaVu Sans"},
        {"Verdana", "DejaVu Sans"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"Symbol", "Standard Symbols PS"},
        {"Lucida Sans Unicode", "DejaVu Sans"},
    };
    for (const Alias &a : kAliases) {
        if (family.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(a.installed);
    }
    return family;
}

int FontValue::pixelSize() const
{
    if (size < 0)
        return -size;
    // 10 points at 96 pixels per inch give 13.33, so 13; size 0 gives 0 and is raised to 1, since
    // Qt accepts only pixel sizes above zero.
    const int px = int(std::lround(double(size) * pixelsPerInch / 72.0));
    return px < 1 ? 1 : px;
}

bool FontValue::isSymbol() const
{
    return name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

QString FontValue::resolvedFamily() const
{
    return resolveFontFamily(name);
}

QFont FontValue::toQFont() const
{
    QFont f(resolvedFamily());
    f.setPixelSize(pixelSize());
    f.setBold(style & fsBold);
    f.setItalic(style & fsItalic);
    f.setUnderline(style & fsUnderline);
    f.setStrikeOut(style & fsStrikeOut);
    // Widths must add up character by character, as the layout code assumes.
    f.setKerning(false);
    f.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
    return f;
}

bool symbolFontInstalled()
{
    // Looked up once, at the first call, and kept: a font registered later goes unnoticed.
    static const bool installed = QFontDatabase::hasFamily(resolveFontFamily(QStringLiteral("Symbol")));
    return installed;
}

QString FontValue::drawableText(const QString &text) const
{
    // The installed Symbol font maps its codes at their byte values; without
    // it the same characters are drawn by their Unicode values from any font.
    if (!isSymbol() || symbolFontInstalled())
        return text;
    return SymbolEncoding::toUnicode(text);
}
