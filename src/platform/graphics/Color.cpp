/*
 * Converts TColor values to and from QColor and text. A plain colour keeps red in its low byte,
 * while a negative value carries an index into the fixed system table, which toRgb() looks up on
 * the way to a QColor. The text side works on the unresolved value, so a system colour keeps its
 * identity when written by toName() and read back by fromName().
 */
#include "platform/graphics/Color.h"

#include <QLocale>
#include <array>

namespace Colors {
namespace {

struct NamedColor
{
    const char *name;
    TColor color;
};

// Order matters: toName() returns the first entry with a matching value. clLtGray and clDkGray
// repeat the values of clSilver and clGray and stand after them, so they are understood when read
// but not written.
constexpr std::array kNamed{
    NamedColor{"clBlack", clBlack}, NamedColor{"clMaroon", clMaroon}, NamedColor{"clGreen", clGreen},
    NamedColor{"clOlive", clOlive}, NamedColor{"clNavy", clNavy}, NamedColor{"clPurple", clPurple},
    NamedColor{"clTeal", clTeal}, NamedColor{"clGray", clGray}, NamedColor{"clSilver", clSilver},
    NamedColor{"clRed", clRed}, NamedColor{"clLime", clLime}, NamedColor{"clYellow", clYellow},
    NamedColor{"clBlue", clBlue}, NamedColor{"clFuchsia", clFuchsia}, NamedColor{"clAqua", clAqua},
    NamedColor{"clLtGray", clSilver}, NamedColor{"clDkGray", clGray}, NamedColor{"clWhite", clWhite},
    NamedColor{"clMoneyGreen", clMoneyGreen}, NamedColor{"clSkyBlue", clSkyBlue},
    NamedColor{"clCream", clCream}, NamedColor{"clMedGray", clMedGray}, NamedColor{"clNone", clNone},
    NamedColor{"clDefault", clDefault}, NamedColor{"clScrollBar", clScrollBar},
    NamedColor{"clBackground", clBackground}, NamedColor{"clActiveCaption", clActiveCaption},
    NamedColor{"clInactiveCaption", clInactiveCaption}, NamedColor{"clMenu", clMenu},
    NamedColor{"clWindow", clWindow}, NamedColor{"clWindowFrame", clWindowFrame},
    NamedColor{"clMenuText", clMenuText}, NamedColor{"clWindowText", clWindowText},
    NamedColor{"clCaptionText", clCaptionText}, NamedColor{"clActiveBorder", clActiveBorder},
    NamedColor{"clInactiveBorder", clInactiveBorder}, NamedColor{"clAppWorkSpace", clAppWorkSpace},
    NamedColor{"clHighlight", clHighlight}, NamedColor{"clHighlightText", clHighlightText},
    NamedColor{"clBtnFace", clBtnFace}, NamedColor{"clBtnShadow", clBtnShadow},
    NamedColor{"clGrayText", clGrayText}, NamedColor{"clBtnText", clBtnText},
    NamedColor{"clInactiveCaptionText", clInactiveCaptionText},
    NamedColor{"clBtnHighlight", clBtnHighlight}, NamedColor{"cl3DDkShadow", cl3DDkShadow},
    NamedColor{"cl3DLight", cl3DLight}, NamedColor{"clInfoText", clInfoText},
    NamedColor{"clInfoBk", clInfoBk}, NamedColor{"clHotLight", clHotLight},
    NamedColor{"clGradientActiveCaption", clGradientActiveCaption},
    NamedColor{"clGradientInactiveCaption", clGradientInactiveCaption},
    NamedColor{"clMenuHighlight", clMenuHighlight}, NamedColor{"clMenuBar", clMenuBar},
};

// Fixed values of the system colours, 0x00BBGGRR, by index.
constexpr std::array<TColor, 31> kSystem{
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};

} // namespace

TColor toRgb(TColor color)
{
    // Neither value stands for a colour of its own, so both are settled before the sign test and
    // the mask below can interpret their bits.
    if (color == clNone || color == clDefault)
        return clWhite;
    if (color < 0) {
        // Just the low byte counts: 0x8000000F gives index 15, which is 0xF0F0F0. An index of 31
        // or more falls back to black.
        const unsigned index = unsigned(color) & 0xFFu;
        return index < kSystem.size() ? kSystem[index] : clBlack;
    }
    return color & 0xFFFFFF;
}

QColor toQColor(TColor color)
{
    const TColor c = toRgb(color);
    return QColor(red(c), green(c), blue(c));
}

TColor fromQColor(const QColor &color)
{
    // Alpha is lost here, and a system colour that went through toQColor() comes back as its plain
    // value, not its index.
    const QColor rgbColor = color.toRgb();
    return rgb(rgbColor.red(), rgbColor.green(), rgbColor.blue());
}

std::optional<TColor> fromName(const QString &name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const NamedColor &n : kNamed) {
        const QString full = QString::fromLatin1(n.name);
        // The prefix is optional and case is ignored, so "clRed", "red" and "RED" all match.
        if (t.compare(full, Qt::CaseInsensitive) == 0 || t.compare(full.mid(2), Qt::CaseInsensitive) == 0)
            return n.color;
    }
    bool ok = false;
    if (t.startsWith(u'$')) {
        // Read as unsigned because system colours have the top bit set: "$80000005" would overflow
        // a signed parse, but fits here and the cast makes it negative again. A lone "$" yields no
        // colour.
        const uint v = t.mid(1).toUInt(&ok, 16);
        return ok ? std::optional<TColor>(TColor(v)) : std::nullopt;
    }
    const int v = QLocale::c().toInt(t, &ok);
    return ok ? std::optional<TColor>(v) : std::nullopt;
}

QString toName(TColor color)
{
    for (const NamedColor &n : kNamed) {
        if (n.color == color)
            return QString::fromLatin1(n.name);
    }
    // Eight digits hold all 32 bits, so fromName() can read the value back: 0xABCDEF becomes
    // "$00ABCDEF".
    return QStringLiteral("$%1").arg(uint(color), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace Colors
