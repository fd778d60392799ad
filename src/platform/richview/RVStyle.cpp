/*
 * Turns text styles into Qt fonts, looks styles up by number or name, and compares and scores
 * them. A style's number is its index in the sheet's vector, so the order of the vectors carries
 * meaning. Text and paragraph lookups fall back to style 0, which the constructor provides, while
 * list lookups may give null. The similarity scores are plain sums of weights, useful only for
 * ranking candidates of the same kind against each other.
 */
#include "platform/richview/RVStyle.h"

#include "platform/graphics/FontValue.h"

namespace rv {

// Sizes are set in pixels, so the same style scales with the device: 10 points give 13 pixels at
// 96 dpi (13.33 rounded) and 83 at 600 dpi. The lower bound of 1 is needed because Qt rejects a
// pixel size of zero or less.
QFont TextStyle::font(int dpi) const
{
    // A Windows family the content names is drawn in its installed
    // metric-compatible stand-in ("Times New Roman" -> "Liberation Serif").
    QFont f(resolveFontFamily(fontName));
    // Points to pixels at the device resolution, independent of the screen.
    f.setPixelSize(std::max(1, int(std::lround(size * dpi / 72.0))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    f.setOverline(overline);
    if (allCaps)
        f.setCapitalization(QFont::AllUppercase);
    // A scale of zero or less counts as unset; the clamp keeps the rest within the range QFont
    // accepts.
    if (charScale != 100 && charScale > 0)
        f.setStretch(std::clamp(charScale, 1, 4000));
    // Spacing is held in screen pixels, so 2 becomes 4 at 192 dpi.
    if (charSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, charSpacing * dpi / 96.0);
    f.setKerning(true);
    return f;
}

// Written out because a defaulted comparison would compare the image lists by address. Two
// separate lists count as equal when their image count, width and height agree; the images
// themselves are not compared.
bool ListLevel::operator==(const ListLevel &o) const
{
    const bool sameList = imageList == o.imageList
        || (imageList && o.imageList && imageList->images.size() == o.imageList->images.size()
            && imageList->width == o.imageList->width && imageList->height == o.imageList->height);
    return listType == o.listType && formatString == o.formatString && formatStringW == o.formatStringW
        && leftIndent == o.leftIndent && firstIndent == o.firstIndent && markerIndent == o.markerIndent
        && markerAlignment == o.markerAlignment && continuous == o.continuous && levelReset == o.levelReset
        && legalStyleNumbering == o.legalStyleNumbering && font == o.font
        && picture.image == o.picture.image && sameList && imageIndex == o.imageIndex && startFrom == o.startFrom;
}

bool ListLevel::isNumbered() const
{
    switch (listType) {
    case ListType::Decimal: case ListType::LowerAlpha: case ListType::UpperAlpha:
    case ListType::LowerRoman: case ListType::UpperRoman: case ListType::ImageListCounter:
        return true;
    default:
        return false;
    }
}

StyleSheet::StyleSheet()
{
    TextStyle t;
    t.styleName = QStringLiteral("Normal");
    textStyles.push_back(t);
    ParaStyle p;
    p.styleName = QStringLiteral("Normal");
    paraStyles.push_back(p);
}

// The reference points into the sheet's vector, so adding or removing styles can invalidate it.
// The static fallback outlives the call, which keeps the result valid even for an empty sheet.
const TextStyle &StyleSheet::text(int no) const
{
    static const TextStyle fallback;
    if (no >= 0 && no < int(textStyles.size()))
        return textStyles[size_t(no)];
    return textStyles.empty() ? fallback : textStyles.front();
}

const ParaStyle &StyleSheet::para(int no) const
{
    static const ParaStyle fallback;
    if (no >= 0 && no < int(paraStyles.size()))
        return paraStyles[size_t(no)];
    return paraStyles.empty() ? fallback : paraStyles.front();
}

// There is no fallback to style 0 here: a number out of range, such as -1, gives null, and the
// caller must check for it.
const ListStyle *StyleSheet::list(int no) const
{
    if (no >= 0 && no < int(listStyles.size()))
        return &listStyles[size_t(no)];
    return nullptr;
}

namespace {
// Serves all three style vectors; with duplicate names the lowest number wins.
template <class V>
int findByName(const V &v, const QString &name)
{
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].styleName.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
} // namespace

int StyleSheet::findTextStyleByName(const QString &name) const { return findByName(textStyles, name); }
int StyleSheet::findParaStyleByName(const QString &name) const { return findByName(paraStyles, name); }
int StyleSheet::findListStyleByName(const QString &name) const { return findByName(listStyles, name); }

// The vectors compare element by element, so the same styles in another order make a different
// sheet.
bool StyleSheet::operator==(const StyleSheet &o) const
{
    return textStyles == o.textStyles && paraStyles == o.paraStyles && listStyles == o.listStyles
        && selColor == o.selColor && selTextColor == o.selTextColor && inactiveSelColor == o.inactiveSelColor
        && inactiveSelTextColor == o.inactiveSelTextColor;
}

int similarity(const TextStyle &a, const TextStyle &b)
{
    int s = 0;
    // Weights: what the reader notices first counts most.
    if (a.fontName.compare(b.fontName, Qt::CaseInsensitive) == 0) s += 16;
    // Each point of difference costs 2: sizes 10 and 12 add 12, and a gap of 8 points or more adds
    // nothing.
    s += std::max(0, 16 - 2 * std::abs(a.size - b.size));
    if (a.bold == b.bold) s += 8;
    if (a.italic == b.italic) s += 8;
    if (a.underline == b.underline) s += 4;
    if (a.strikeOut == b.strikeOut) s += 2;
    if (a.overline == b.overline) s += 1;
    if (a.allCaps == b.allCaps) s += 2;
    if (a.color == b.color) s += 8;
    if (a.backColor == b.backColor) s += 4;
    if (a.jump == b.jump) s += 16;
    if (a.unicode == b.unicode) s += 4;
    if (a.vShift == b.vShift) s += 4;
    if (a.charScale == b.charScale) s += 2;
    if (a.charSpacing == b.charSpacing) s += 2;
    if (a.styleName.compare(b.styleName, Qt::CaseInsensitive) == 0) s += 1;
    return s;
}

int similarity(const ParaStyle &a, const ParaStyle &b)
{
    int s = 0;
    if (a.alignment == b.alignment) s += 16;
    // Integer division forgives small gaps: a difference of 3 still adds 8, 10 adds 6, and 32 or
    // more adds 0.
    s += std::max(0, 8 - std::abs(a.leftIndent - b.leftIndent) / 4);
    s += std::max(0, 8 - std::abs(a.rightIndent - b.rightIndent) / 4);
    s += std::max(0, 8 - std::abs(a.firstIndent - b.firstIndent) / 4);
    s += std::max(0, 4 - std::abs(a.spaceBefore - b.spaceBefore) / 2);
    s += std::max(0, 4 - std::abs(a.spaceAfter - b.spaceAfter) / 2);
    // The number means different things under each type, so it counts only when both agree.
    if (a.lineSpacing == b.lineSpacing && a.lineSpacingType == b.lineSpacingType) s += 4;
    if (a.border == b.border) s += 4;
    if (a.background == b.background) s += 4;
    if (a.noWrap == b.noWrap) s += 2;
    if (a.tabs == b.tabs) s += 2;
    if (a.styleName.compare(b.styleName, Qt::CaseInsensitive) == 0) s += 1;
    return s;
}

int similarity(const ListStyle &a, const ListStyle &b)
{
    int s = 0;
    // Only levels that both lists have are compared; an equal level count earns its own bonus
    // below.
    const size_t n = std::min(a.levels.size(), b.levels.size());
    for (size_t i = 0; i < n; ++i) {
        if (a.levels[i].listType == b.levels[i].listType) s += 8;
        if (a.levels[i].formatString == b.levels[i].formatString) s += 2;
        if (a.levels[i].leftIndent == b.levels[i].leftIndent) s += 1;
    }
    if (a.levels.size() == b.levels.size()) s += 4;
    if (a.styleName.compare(b.styleName, Qt::CaseInsensitive) == 0) s += 1;
    return s;
}

} // namespace rv
