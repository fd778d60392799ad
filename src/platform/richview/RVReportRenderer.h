// Pagination of rich text for printing. The renderer holds a hidden view
// (its document and hosted controls), lays the content out once at the
// device's resolution and width, and then cuts it into pages one at a time
// into whatever room the caller has left on its sheet. Pages end only
// between lines of the top-level text or between rows of a table; a page
// always takes at least one such unit, so a unit taller than the room still
// makes progress (the caller clips it). A hosted control with an invokable
// `QList<int> pageBreaks()` (heights in its own pixels) is cut there too.
// The caller may withdraw the last page (to try it again elsewhere) or
// restart from the top.
//
// All lengths are device pixels: the view's margins and style lengths (in
// screen pixels) scale by dpi / 96.
#pragma once

#include "platform/richview/RVLayout.h"

#include <memory>
#include <vector>

class QPainter;

namespace rv {

class RichView;

class ReportRenderer {
public:
    explicit ReportRenderer(std::shared_ptr<StyleSheet> sheet = {});
    ~ReportRenderer();
    ReportRenderer(const ReportRenderer &) = delete;
    ReportRenderer &operator=(const ReportRenderer &) = delete;

    // The hidden view that holds the content (controls are its children).
    RichView &richView() { return *view_; }
    Document &document();

    // Lays the present content out for a device of dpi at width (device
    // pixels, margins included) and forgets every page formatted so far.
    void init(int dpi, int width);
    // Formats the next page into room device pixels; false when nothing was
    // left to format (no page is made then).
    bool formatNextPage(int room);
    bool allFormatted() const;
    int pageCount() const { return int(pages_.size()); }
    // Height of the last formatted page (0 without one).
    int lastPageHeight() const;
    int pageHeight(int n) const;
    void withdrawLastPage();
    void restart() { pages_.clear(); }

    // Draws page n (counted from 1) with its top-left corner at (x, y),
    // clipped to room device pixels of height. Hosted controls print
    // themselves, or are drawn as pictures of themselves.
    void drawPage(QPainter &p, int n, int x, int y, int room, bool preview = false) const;

    int dpi() const { return dpi_; }
    int width() const { return width_; }
    const FormattedData &formatted() const { return fd_; }

private:
    // A piece of content that is never cut: a line, or a run of table rows
    // bound together by cells that span them.
    struct Unit {
        qreal top = 0, bottom = 0;
        bool breakBefore = false; // the content asks for a new page here
    };
    struct Page {
        qreal top = 0, bottom = 0;
        size_t endUnit = 0; // one past the last unit of the page
    };
    void collectUnits();
    std::vector<qreal> controlCuts(const Line &ln) const;
    // Gives every control sized in percent of its line the width of its box
    // (screen pixels); true when any control changed its size.
    bool sizeControlsToLines();
    static constexpr int kMaxSizingPasses = 4;
    qreal px(int v) const { return v * dpi_ / 96.0; }

    std::unique_ptr<RichView> view_;
    FormattedData fd_;
    std::vector<Unit> units_;
    std::vector<Page> pages_;
    int dpi_ = 96;
    int width_ = 0;
};

} // namespace rv
