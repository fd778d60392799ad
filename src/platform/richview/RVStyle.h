// The style sheet of a rich-text document: text styles, paragraph styles and
// list styles, referred to by number from the items. Re-styling a number
// re-styles every item that uses it. Every setting the rich-text XML carries
// has a field here, with the document format's default as initial value.
#pragma once

#include "platform/richview/RVColor.h"
#include "platform/richview/RVPicture.h"

#include <QFont>
#include <QString>
#include <memory>
#include <vector>

namespace rv {

enum class BiDiMode { None, LeftToRight, RightToLeft };

// Members of a text style's protection set.
enum TextProtection : unsigned {
    ProtectStyle = 1u << 0,          // style change protect
    ProtectModify = 1u << 1,         // text editing protect
    ProtectDelete = 1u << 2,
    ProtectConcate = 1u << 3,
    ProtectDoNotAutoSwitch = 1u << 4,
    ProtectParaStart = 1u << 5,
    ProtectSticking = 1u << 6,
    ProtectStickToTop = 1u << 7,
    ProtectStickToBottom = 1u << 8,
};

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int SYMBOL_CHARSET = 2;

struct TextStyle {
    QString styleName = QStringLiteral("Font Style");
    bool standard = true;
    QString fontName = QStringLiteral("Arial");
    int size = 10;          // points
    bool bold = false, italic = false, underline = false, strikeOut = false;
    bool overline = false, allCaps = false;
    Color color = clWindowText;
    Color backColor = clNone;
    Color hoverColor = clNone;     // link text colour under the mouse
    Color hoverBackColor = clNone;
    bool jump = false;             // the text is a link
    int charset = DEFAULT_CHARSET;
    int charScale = 100;           // character width in percent
    int charSpacing = 0;           // extra pixels between characters
    int vShift = 0;                // baseline offset in percent of the font height (up)
    int nextStyleNo = -1;
    unsigned protection = 0;       // TextProtection members
    bool unicode = false;
    BiDiMode biDiMode = BiDiMode::None;
    bool rtfCode = false, htmlCode = false;

    bool operator==(const TextStyle &) const = default;
    // The Qt font of this style at the given device resolution.
    QFont font(int dpi = 96) const;
    bool hasHoverLook() const { return hoverColor != clNone || hoverBackColor != backColor; }
};

enum class Alignment { Left, Right, Center, Justify };
enum class BorderStyle { None, Single, Double, Triple, ThickInside, ThickOutside };
enum class LineSpacingType { Percent, SpaceBetween };
enum class TabAlign { Left, Right, Center };

struct Sides {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Sides &) const = default;
};

struct VisibleSides {
    bool left = true, top = true, right = true, bottom = true;
    bool operator==(const VisibleSides &) const = default;
};

struct ParaBackground {
    Color color = clNone;
    Sides borderOffsets;
    bool operator==(const ParaBackground &) const = default;
};

struct ParaBorder {
    BorderStyle style = BorderStyle::None;
    Color color = clWindowText;
    int width = 1;
    int internalWidth = 1; // gap between the lines of double and triple borders
    Sides borderOffsets;
    VisibleSides visibleBorders;
    bool operator==(const ParaBorder &) const = default;
};

struct TabStop {
    int position = 0;
    TabAlign align = TabAlign::Left;
    QString leader; // text repeated across the tab's space
    bool operator==(const TabStop &) const = default;
};

struct ParaStyle {
    QString styleName = QStringLiteral("Paragraph Style");
    bool standard = true;
    Alignment alignment = Alignment::Left;
    BiDiMode biDiMode = BiDiMode::None;
    int leftIndent = 0, rightIndent = 0, firstIndent = 0;
    int spaceBefore = 0, spaceAfter = 0;
    int lineSpacing = 100;
    LineSpacingType lineSpacingType = LineSpacingType::Percent;
    ParaBackground background;
    ParaBorder border;
    int nextParaNo = -1;
    bool noWrap = false, readOnly = false, styleProtect = false, doNotWantReturns = false;
    bool keepLinesTogether = false, keepWithNext = false;
    std::vector<TabStop> tabs;

    bool operator==(const ParaStyle &) const = default;
};

enum class ListType { Bullet, Picture, ImageList, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman, ImageListCounter, UnicodeBullet };
enum class MarkerAlign { Left, Right, Center };

struct MarkerFont {
    QString name = QStringLiteral("Arial");
    int size = 8;
    Color color = clWindowText;
    int charset = DEFAULT_CHARSET;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    bool operator==(const MarkerFont &) const = default;
};

struct ListLevel {
    ListType listType = ListType::Bullet;
    QString formatString = QString(QChar(0xB7)); // "%0:s." style numbering text, or the bullet character
    QString formatStringW;                       // the Unicode form of the format text
    int leftIndent = 0, firstIndent = 10, markerIndent = 0;
    MarkerAlign markerAlignment = MarkerAlign::Left;
    bool continuous = true, levelReset = true, legalStyleNumbering = false;
    MarkerFont font;
    Picture picture;                              // type Picture
    std::shared_ptr<ImageList> imageList;         // types ImageList and ImageListCounter
    int imageIndex = 0;
    int startFrom = 1;

    bool operator==(const ListLevel &o) const;
    bool isNumbered() const;
};

struct ListStyle {
    QString styleName = QStringLiteral("List Style");
    bool standard = true;
    std::vector<ListLevel> levels;
    bool operator==(const ListStyle &) const = default;
};

// Style sheet shared by the views that show one problem's texts.
class StyleSheet {
public:
    // A sheet with the standard styles: text style 0 "Normal" and paragraph style 0 "Normal".
    StyleSheet();

    std::vector<TextStyle> textStyles;
    std::vector<ParaStyle> paraStyles;
    std::vector<ListStyle> listStyles;
    Color selColor = clHighlight;
    Color selTextColor = clHighlightText;
    Color inactiveSelColor = clHighlight;
    Color inactiveSelTextColor = clHighlightText;

    // Safe lookups: an out-of-range number gives style 0 (or a default style
    // when the sheet is empty), so layout never fails on a bad reference.
    const TextStyle &text(int no) const;
    const ParaStyle &para(int no) const;
    const ListStyle *list(int no) const;

    // Number of the first style whose name equals name without regard to case; -1 when none.
    int findTextStyleByName(const QString &name) const;
    int findParaStyleByName(const QString &name) const;
    int findListStyleByName(const QString &name) const;

    bool operator==(const StyleSheet &o) const;
};

// Similarity of two styles, higher is more alike (0 = nothing in common); for
// mapping read styles onto the nearest style of a sheet.
int similarity(const TextStyle &a, const TextStyle &b);
int similarity(const ParaStyle &a, const ParaStyle &b);
int similarity(const ListStyle &a, const ListStyle &b);

} // namespace rv
