// The scrolling rich-text view. It shows one document, formats it to the
// viewport's width, hosts the document's controls as real child widgets of the
// viewport at their item rectangles, re-formats when a hosted control changes
// size, and reports link clicks.
#pragma once

#include "platform/richview/RVIncrementalLayout.h"
#include "platform/richview/RVLayout.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QHash>
#include <QRegion>

#include <algorithm>

namespace rv {

class RichView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit RichView(QWidget *parent = nullptr, std::shared_ptr<StyleSheet> sheet = {});
    ~RichView() override;

    Document &document() { return doc_; }
    const Document &document() const { return doc_; }
    RVData &data() { return doc_.data(); }
    StyleSheet &styles() { return doc_.styles(); }
    void setStyles(std::shared_ptr<StyleSheet> sheet);

    int itemCount() const { return doc_.data().count(); }
    // Empties the document (hosted controls go with their items).
    void clear();
    // Removes the items from index to the end.
    void deleteItemsFrom(int index);

    // Lays the document out anew and places the hosted controls. Cheap enough to
    // call on every keystroke; controls that resize trigger it by themselves.
    void format();
    // Formats again after an edit of the items: the paragraphs the edit did
    // not touch keep their layout (the styles and the width are as the last
    // format left them; format() starts afresh).
    void reformat();
    // Formats at the next return to the event loop (several requests fold into one).
    void formatLater();
    const FormattedData &formatted() const { return fd_; }
    // True when this document changed since its last format: its boxes are not
    // painted or hit-tested until the next format.
    bool isStale() const;

    // Height of the formatted document (margins included) and its widest line.
    int documentHeight() const;
    int contentWidth() const;
    // Width the text is formatted to (viewport width less the margins, within the min/max text width).
    qreal textWidth() const;

    void scrollToItem(int itemNo);
    // The item that opens what the reader should read first (the newest
    // content). A reveal that keeps the reading start never scrolls it out
    // at the top.
    void setReadingStart(int itemNo) { readingStart_ = std::max(0, itemNo); }
    int readingStart() const { return readingStart_; }
    // Scrolls the least that shows `control` (a hosted control or a widget
    // inside one) whole, or its top when it is taller than the viewport.
    // With keepReadingStart the view scrolls down no further than the top of
    // the reading start's line, even when the control then stays out of sight.
    void revealControl(QWidget *control, bool keepReadingStart);
    void setVerticalStep(int pixels);

    virtual void setReadOnly(bool ro) { readOnly_ = ro; }
    bool isReadOnly() const { return readOnly_; }

    // Position of an item's top-left corner in viewport coordinates (after format), or (-1, -1).
    QPoint itemPosition(int itemNo) const;
    // The item under a viewport position (top-level data or a cell), or null.
    Item *itemAt(const QPoint &viewportPos) const;

signals:
    // A link was clicked: its hint (the target) and its text.
    void linkClicked(const QString &hint, const QString &text);
    // A link was clicked: the item itself (top-level data or a table cell).
    void jump(rv::Item *item);
    // The document was formatted anew (controls placed).
    void formatDone();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    bool viewportEvent(QEvent *e) override;

    // Where the data's (0, 0) lies in viewport coordinates.
    QPointF dataOrigin() const;

private:
    bool isLink(const Item *it) const;
    // Whether the background moves with the text when it scrolls (no
    // picture, or one tiled from the text's corner), and whether it stays as
    // it is when the viewport changes its size.
    bool backgroundScrolls() const;
    bool backgroundStaysOnResize() const;
    // The part of a viewport rectangle not covered by a hosted control that
    // paints all of its pixels: such a control hides what the view paints
    // under it, and repaints itself when it moves, resizes or changes.
    QRegion uncovered(const QRect &r) const;
    // Paints now what the window still has to paint, before the pixels
    // shown move (from scrollContentsBy, at the position they show): Qt
    // moves them only when none of what is pending lies under them (else it
    // paints all of the view again), and what is pending may have grown
    // with the scroll's cause (an essay one line longer).
    void paintPending();
    void placeControls();
    void updateScrollBars();
    void revealFocusCaret();
    // A key pressed and released in a hosted control (or in a widget inside
    // it): a control that fits the view comes into view whole at the press;
    // in a taller one the release brings the caret into sight once the key
    // has moved it.
    void keyPressedIn(QWidget *control);
    void keyReleasedIn(QWidget *control);
    QRect focusCaret() const;
    static bool isModifierKey(int key);
    // Lays the document out (keeping the unchanged paragraphs, or all
    // afresh) and places the controls. A layout asked for while one runs
    // (the viewport narrowed by a scroll bar the pass showed, a control
    // that changed its size when placed) runs once the pass is over, until
    // the text is laid out at the viewport's width with every control at
    // its size (at most kMaxLayoutPasses passes).
    void layOut(bool keepUnchanged);
    void layOutPass(bool keepUnchanged);
    // Whether the last pass is out of date: laid out at another width than
    // the viewport now has, or with a control since resized.
    bool passOutOfDate() const;
    // Passes one layout may take: the first; one more for a scroll bar
    // that came or went with it (the bar shown at the narrower width stays,
    // as narrower lines are taller still); one for the controls that took
    // a new height at the new width.
    static constexpr int kMaxLayoutPasses = 4;

    Document doc_;
    FormattedData fd_;
    IncrementalLayout layout_;
    std::vector<PlacedControl> placed_;
    // Where each control stands in placed_, for its resize events.
    QHash<const QObject *, std::size_t> placedIndex_;
    bool formatting_ = false;
    bool layoutAskedDuringPass_ = false;
    bool removing_ = false; // items are being freed: no reveal reads them
    bool formatPending_ = false;
    bool readOnly_ = true;
    const Item *hover_ = nullptr;
    const Item *pressed_ = nullptr;
    int vStep_ = 10;
    int readingStart_ = 0;
    // The focused widget and its caret when a key was pressed in a hosted
    // control, until the key is released.
    QPointer<QWidget> keyFocus_;
    QRect keyCaret_;
    // The scroll position the viewport's pixels show: the bars' values,
    // except inside scrollContentsBy, where the bars have moved already and
    // the pixels not yet.
    QPoint shown_;
    std::uint64_t formattedAt_ = ~std::uint64_t(0);
};

// The control item that hosts the control in the view when the view is a
// RichView, else nullptr.
ControlItem *hostItem(QWidget *view, const QWidget *control);

} // namespace rv
