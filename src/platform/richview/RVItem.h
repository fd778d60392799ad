// Items of a rich-text document. A document is a flat list of items; each
// item says by its flags whether it starts a paragraph, continues the current
// one, or starts a new line inside it. Text items refer to a text style by
// number, every item to a paragraph style by number.
#pragma once

#include "platform/richview/RVColor.h"
#include "platform/richview/RVPicture.h"

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QWidget;

namespace rv {

class StyleSheet;

// Style numbers of the item kinds that are not text (text items carry their
// text style number, 0 or more).
enum ItemKind : int {
    rvsBreak = -1,
    rvsPicture = -3,
    rvsHotspot = -4,
    rvsComponent = -5,
    rvsBullet = -6,
    rvsHotPicture = -10,
    rvsListMarker = -11,
    rvsTab = -12,
    rvsTable = -60,
    rvsMathSymbol = -300,
    rvsQMXControl = -301,
};

enum class VAlign { Baseline, Middle, Top, Bottom };

// An item tag: a text when the document's tags are strings, else a number.
struct Tag {
    QString text;
    int number = 0;
    bool operator==(const Tag &) const = default;
};

// A named checkpoint placed on an item.
struct Checkpoint {
    QString name;
    Tag tag;
    bool raiseEvent = true;
    bool operator==(const Checkpoint &) const = default;
};

// Cached measurement of a text item (filled by the layout, made again when
// its font changes, mended around what changed when its text changes). Only
// the layout writes it: an edit that makes texts of others hands their
// measures on through the layout's functions (RVMeasureCarry.h).
struct TextMeasure {
    struct Segment {
        int at = 0, length = 0;      // where it starts (as start() reads it), characters with trailing spaces
        int spaces = 0;              // spaces inside the segment (for justification)
        qreal width = 0;             // without trailing spaces
        qreal trailing = 0;          // width of the trailing spaces
    };
    QString fontKey;
    QString text; // the text measured
    std::vector<Segment> segments;
    // The segments from shiftFrom on start `shift` characters further on
    // than their `at` says: an edit moves the segments after it by moving
    // this shift to them, which changes only the segments between its last
    // place and the new one, not every segment after the edit.
    size_t shiftFrom = 0;
    int shift = 0;
    // The first character of segment i.
    int start(size_t i) const { return segments[i].at + (i >= shiftFrom ? shift : 0); }
    // Moves the shift's place to segment i, the starts staying as they are.
    void shiftFromSegment(size_t i);
    qreal ascent = 0, descent = 0;
    // Where the measures of two texts were put side by side for the text
    // they make joined (or -1): the segments around it are broken again.
    int joinedAt = -1;
    // The text may hold characters of a script whose line breaks the
    // platform looks up in a dictionary (Thai and its neighbours): figures
    // after them then never start the breaking afresh.
    bool dictionaryBreaks = false;
};

class Item {
public:
    explicit Item(int styleNo) : styleNo(styleNo) {}
    virtual ~Item() = default;
    Item(const Item &) = delete;
    Item &operator=(const Item &) = delete;

    int styleNo;               // text style number (text items) or the item kind
    int paraNo = 0;            // paragraph style number
    bool sameAsPrev = false;   // continues the current paragraph
    bool newLine = false;      // starts a new line inside the paragraph
    bool pageBreakBefore = false;
    bool deleteProtect = false;
    Tag tag;
    QString hint;              // link target / tool tip
    QString text;              // shown text of text items, the name of the others
    std::optional<Checkpoint> checkpoint;

    bool isText() const { return styleNo >= 0; }
    // Rules and tables take a line of their own and never continue a paragraph.
    virtual bool isFullWidth() const { return false; }
    // Item starts a paragraph (neither continues the paragraph nor starts a line in it).
    bool startsParagraph() const { return !sameAsPrev && !newLine; }
    // Loading notices, for items that finish themselves after their properties were read.
    virtual void beforeLoading() {}
    virtual void afterLoading() {}
};

class TextItem : public Item {
public:
    explicit TextItem(const QString &s = QString(), int textStyleNo = 0) : Item(textStyleNo) { text = s; }
    bool unicode = true; // read from Unicode text (the "utext" form)
    // The measurement stays: it holds the text it measured, and the next
    // layout breaks again only the part of the new text that changed.
    void setText(const QString &s)
    {
        text = s;
        change_.reset();
    }
    // The same, where s has its first `head` and last `tail` characters in
    // common with the text now (each at most that many): the layout then
    // finds what changed without comparing the texts.
    void changeText(const QString &s, int head, int tail);
    // Where `old` is the text before the last change, or changes since the
    // layout last measured this text, and the text now is what they made:
    // how many characters the two have in common at their start and end (at
    // least that many), head + tail never more than either's length. False
    // where no change kept tells: the texts are to be compared.
    bool changedFrom(const QString &old, int &head, int &tail) const;
    TextMeasure measure; // layout cache

private:
    // The change from `before` to `after` (which share their characters
    // with the texts they were, so neither can change unseen).
    struct Change {
        QString before, after;
        int head = 0, tail = 0;
    };
    std::optional<Change> change_;
};

// Items drawn as a rectangle in the line: pictures, bullets, controls, markers, tabs.
class RectItem : public Item {
public:
    using Item::Item;
    VAlign vAlign = VAlign::Baseline;
    int vShift = 0;             // up, in percent of the item height, or pixels when vShiftAbs
    bool vShiftAbs = false;
    int spacing = 1;            // pixels around the item
    int percentWidth = 0;       // width in percent of the line (0: own width)
    bool noHtmlImageSize = false;
};

class PictureItem : public RectItem {
public:
    explicit PictureItem(Picture pic = {}, bool hot = false)
        : RectItem(hot ? rvsHotPicture : rvsPicture), picture(std::move(pic)) {}
    Picture picture;
    int width = 0, height = 0;  // display size; 0 = the picture's own
    bool transparent = false;
    bool transparentFixed = false;   // mode: fixed colour (else the corner pixel)
    Color transparentColor = clBlack;
    QString alt;
    QString imageFileName;
    int minHeightOnPage = 0;
    bool isHot() const { return styleNo == rvsHotPicture; }
    QSize displaySize() const;
    QImage shownImage() const; // with transparency applied (cached)
private:
    mutable QImage shownCache_;
    mutable qint64 shownKey_ = 0;
};

class BreakItem : public Item {
public:
    BreakItem() : Item(rvsBreak) {}
    bool isFullWidth() const override { return true; }
    Color color = clNone;  // clNone: the text colour
    int width = 1;         // line width in pixels
};

class BulletItem : public RectItem {
public:
    BulletItem(std::shared_ptr<ImageList> list = {}, int index = 0) : RectItem(rvsBullet), imageList(std::move(list)), imageIndex(index) {}
    std::shared_ptr<ImageList> imageList;
    int imageIndex = 0;
};

class HotspotItem : public BulletItem {
public:
    HotspotItem(std::shared_ptr<ImageList> list = {}, int index = 0, int hotIndex = 0)
        : BulletItem(std::move(list), index), hotImageIndex(hotIndex) { styleNo = rvsHotspot; }
    int hotImageIndex = 0;
};

// A live widget placed in the text. The item owns the widget: it is deleted
// with the item unless somebody deleted it before (then the item is empty).
class ControlItem : public RectItem {
public:
    explicit ControlItem(QWidget *control = nullptr, int textStyleNo = 0, int kind = rvsQMXControl);
    ~ControlItem() override;
    QWidget *control() const { return control_.data(); }
    void setControl(QWidget *w);        // the previous control is deleted
    QWidget *releaseControl();          // the item lets go of its control
    int textStyleNo = 0;                // style whose font and colour the control takes
    // Gives the control the font and colour of text style textStyleNo.
    void applyTextStyle(const StyleSheet &sheet) const;
    // Descent below the baseline: spacing plus the control's reported descent.
    int descent() const;
private:
    QPointer<QWidget> control_;
};

class MarkerItem : public RectItem {
public:
    MarkerItem() : RectItem(rvsListMarker) { spacing = 0; }
    int listNo = -1;
    int level = 0;
    int startFrom = 1;
    bool reset = false;  // numbering restarts at startFrom
};

class TabItem : public RectItem {
public:
    explicit TabItem(int textStyleNo = 0) : RectItem(rvsTab), textStyleNo(textStyleNo) { spacing = 0; }
    int textStyleNo = 0;
};

// Context handed to items that measure and draw themselves.
struct CustomMetrics {
    qreal width = 0, height = 0, descent = 0; // descent: part below the baseline
};

// An item that measures and paints itself (the math symbol item and others).
class CustomItem : public RectItem {
public:
    explicit CustomItem(int kind) : RectItem(kind) {}
    virtual CustomMetrics measure(const StyleSheet &sheet, int dpi) const = 0;
    // Draws into rect; baseline is the y of the line's baseline.
    virtual void paint(QPainter &p, const QRectF &rect, qreal baseline, const StyleSheet &sheet, int dpi) const = 0;
};

} // namespace rv
