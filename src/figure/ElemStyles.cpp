/*
 * Holds the word lists of the figure XML and the lookups for VKL keywords. The lookups compare
 * whole words and trim nothing, so callers pass trimmed text. An unknown colour falls back to
 * white and an unknown fill to solid, with a flag or a warning, while an unknown line style or arc
 * angle raises TQMXParseException.
 */
#include "figure/ElemStyles.h"

#include "platform/ui/UiService.h"
#include "problem/QMXElement.h"

#include <array>

const QStringList &FillStyleWords()
{
    // The index of a word equals its enum value (fUnfilled 0, fSolid 1), so a new style goes to
    // the same place in both.
    static const QStringList words{QStringLiteral("fUnfilled"), QStringLiteral("fSolid")};
    return words;
}

const QStringList &LineStyleWords()
{
    static const QStringList words{QStringLiteral("Solid"), QStringLiteral("Dashed"), QStringLiteral("Dotted")};
    return words;
}

const QStringList &ArrowStyleWords()
{
    // Same order as TLineArrowStyle, with arBoth at index 3.
    static const QStringList words{QStringLiteral("arNone"), QStringLiteral("arTail"), QStringLiteral("arHead"),
                                   QStringLiteral("arBoth")};
    return words;
}

namespace {
struct NamedColor {
    const char *word;
    int r, g, b;
};
// The colours of the old sixteen-colour palette as VKL files use them
// ("GRAY" is white, "WHITE" light grey and "YELLOW" the same as "BROWN":
// stored figures look that way).
constexpr std::array<NamedColor, 16> kColors{{
    {"BLACK", 0, 0, 0},           {"BLUE", 0, 0, 128},          {"GREEN", 0, 128, 0},
    {"CYAN", 0, 128, 128},        {"RED", 128, 0, 0},           {"MAGENTA", 128, 0, 128},
    {"BROWN", 128, 128, 0},       {"GRAY", 255, 255, 255},      {"DARKGRAY", 128, 128, 128},
    {"LIGHTBLUE", 0, 0, 255},     {"LIGHTGREEN", 0, 255, 0},    {"LIGHTCYAN", 148, 173, 214},
    {"LIGHTRED", 255, 0, 0},      {"LIGHTMAGENTA", 255, 0, 255}, {"YELLOW", 128, 128, 0},
    {"WHITE", 192, 192, 192},
}};

bool same(const QString &word, const char *keyword) { return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0; }
} // namespace

QMXColor VKLColor(const QString &word)
{
    for (const NamedColor &c : kColors)
        if (same(word, c.word))
            return RGBColor(c.r, c.g, c.b);
    // Also the result for an empty word, as when a COLOR line lacks one.
    return RGBColor(255, 255, 255);
}

TElementFillStyle VKLFill(const QString &word, bool &unsupported)
{
    // Cleared first, so that a flag left set by an earlier call does not show up in this result.
    unsupported = false;
    if (same(word, "FUNFILLED"))
        return fUnfilled;
    if (!same(word, "FSOLID"))
        unsupported = true;
    return fSolid;
}

TElementFillStyle VKLFillWithWarning(const QString &word)
{
    bool unsupported = false;
    // The fill is settled before the message is shown, so the load goes on with fSolid afterwards.
    const TElementFillStyle fill = VKLFill(word, unsupported);
    if (unsupported)
        Ui::service().messageDlg(QStringLiteral("Unsupported fill pattern: [%1] found.  It will be set to solid.  "
                                                "Please set a fill color instead.")
                                     .arg(word),
                                 MsgKind::Warning, mbOK);
    return fill;
}

TLineStyle VKLLineStyle(const QString &word)
{
    if (same(word, "NOLINE") || same(word, "SOLID"))
        return lnSolid;
    if (same(word, "DASHED"))
        return lnDashed;
    if (same(word, "DOTTED"))
        return lnDotted;
    throw TQMXParseException(QStringLiteral("Unexpected line style in Figure VKL <%1>").arg(word));
}

int VKLArcAngle(const QString &word)
{
    // 360 maps to 0, which leaves callers four values to tell apart; a form such as "090" matches
    // no entry and raises.
    static const std::array<std::pair<const char *, int>, 5> angles{
        {{"0", 0}, {"90", 90}, {"180", 180}, {"270", 270}, {"360", 0}}};
    for (const auto &[w, a] : angles)
        if (word == QLatin1String(w))
            return a;
    throw TQMXParseException(QStringLiteral("Unexpected arc angle in Figure VKL <%1>").arg(word));
}
