// Formatting again after edits: a long text edited anywhere (typing, Enter,
// Backspace across paragraphs, a pasted block, a control, a control that
// resizes) lays out exactly as a fresh format of the same items, while
// laying out only the paragraphs the edit touched.
#include "richview/RichTestSupport.h"

#include "platform/richview/RVEditModel.h"
#include "platform/richview/RVIncrementalLayout.h"
#include "platform/richview/RVLayout.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace rv;

namespace {

// Every field the painter, hit testing and the caret read.
void expectSameLayout(const FormattedData &kept, const FormattedData &fresh, const char *step)
{
    SCOPED_TRACE(step);
    EXPECT_EQ(kept.width, fresh.width);
    EXPECT_EQ(kept.height, fresh.height);
    EXPECT_EQ(kept.contentWidth, fresh.contentWidth);
    ASSERT_EQ(kept.boxes.size(), fresh.boxes.size());
    for (size_t i = 0; i < fresh.boxes.size(); ++i) {
        const Box &a = kept.boxes[i], &b = fresh.boxes[i];
        SCOPED_TRACE(testing::Message() << "box " << i);
        ASSERT_EQ(a.kind, b.kind);
        ASSERT_EQ(a.itemNo, b.itemNo);
        ASSERT_EQ(a.item, b.item);
        ASSERT_EQ(a.rect, b.rect);
        ASSERT_EQ(a.baseline, b.baseline);
        ASSERT_EQ(a.textY, b.textY);
        ASSERT_EQ(a.lineNo, b.lineNo);
        ASSERT_EQ(a.start, b.start);
        ASSERT_EQ(a.length, b.length);
        ASSERT_EQ(a.spaces, b.spaces);
        ASSERT_EQ(a.lineEnd, b.lineEnd);
        ASSERT_EQ(a.spacing, b.spacing);
        ASSERT_EQ(a.label, b.label);
    }
    ASSERT_EQ(kept.lines.size(), fresh.lines.size());
    for (size_t i = 0; i < fresh.lines.size(); ++i) {
        const Line &a = kept.lines[i], &b = fresh.lines[i];
        SCOPED_TRACE(testing::Message() << "line " << i);
        ASSERT_EQ(a.top, b.top);
        ASSERT_EQ(a.height, b.height);
        ASSERT_EQ(a.baseline, b.baseline);
        ASSERT_EQ(a.firstBox, b.firstBox);
        ASSERT_EQ(a.boxCount, b.boxCount);
        ASSERT_EQ(a.firstItem, b.firstItem);
    }
    ASSERT_EQ(kept.paras.size(), fresh.paras.size());
    for (size_t i = 0; i < fresh.paras.size(); ++i) {
        const ParaFrame &a = kept.paras[i], &b = fresh.paras[i];
        SCOPED_TRACE(testing::Message() << "paragraph " << i);
        ASSERT_EQ(a.firstItem, b.firstItem);
        ASSERT_EQ(a.endItem, b.endItem);
        ASSERT_EQ(a.rect, b.rect);
        ASSERT_EQ(a.textRect, b.textRect);
    }
}

// What a box paints: outside the band the pass says it changed, the
// picture before and after the pass must hold the same boxes, so a repaint
// of the band alone shows the new text.
struct Painted {
    BoxKind kind;
    const Item *item;
    qreal left, top, right, bottom, textY;
    int start, length;
    auto operator<=>(const Painted &) const = default;
};

std::multiset<Painted> paintedOutside(const std::vector<Box> &boxes, qreal top, qreal bottom)
{
    std::multiset<Painted> out;
    for (const Box &b : boxes)
        if (b.rect.bottom() < top || b.rect.top() > bottom)
            out.insert({b.kind, b.item, b.rect.left(), b.rect.top(), b.rect.right(), b.rect.bottom(), b.textY, b.start,
                        b.length});
    return out;
}

void expectChangesInsideBand(const std::vector<Box> &before, const IncrementalLayout &layout, const FormattedData &after,
                             const char *step)
{
    SCOPED_TRACE(step);
    const qreal top = layout.changedTop(), bottom = layout.changedBottom();
    ASSERT_LE(top, bottom);
    EXPECT_EQ(paintedOutside(before, top, bottom), paintedOutside(after.boxes, top, bottom));
}

struct Step {
    const char *name;
    std::function<void(EditModel &)> edit;
    int mostLaidOut; // paragraphs the update may lay out again
};

} // namespace

TEST(IncrementalLayout, EditsAnywhereLayOutAsAFreshFormatAndTouchOnlyTheirParagraphs)
{
    StyleSheet sheet;
    sheet.paraStyles[0].spaceBefore = 3;
    sheet.paraStyles[0].spaceAfter = 5;
    RVData data;
    EditModel model(data);
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("Line %1: the machines are ranked by the wealth they add, the longer the better.")
                     .arg(i)
                     .left(20 + (i * 7) % 60);
    model.insertText(lines.join(QLatin1Char('\n')));
    const qreal width = 300; // long lines wrap
    IncrementalLayout layout;
    FormattedData fd;
    layout.format(data, sheet, width, 96, fd);
    expectSameLayout(fd, Layout::format(data, sheet, width), "first format");
    auto *control = new rvtest::FakeControl(40, 30, 6);

    auto at = [](EditModel &m, int line, int offset) { m.setCaret(m.indexOf({line, offset})); };
    const Step steps[] = {
        {"a letter in the middle", [&](EditModel &m) { at(m, 60, 5); m.insertText(QStringLiteral("x")); }, 1},
        {"a word that wraps the line anew",
         [&](EditModel &m) { at(m, 61, 3); m.insertText(QStringLiteral(" considerably longer words ")); }, 1},
        {"Enter splits a paragraph", [&](EditModel &m) { at(m, 62, 4); m.newParagraph(); }, 2},
        {"Backspace joins it again", [&](EditModel &m) { at(m, 63, 0); m.backspace(); }, 1},
        {"Backspace at the start of the text", [&](EditModel &m) { m.setCaret(0); m.backspace(); }, 0},
        {"typing on the first line", [&](EditModel &m) { m.setCaret(0); m.insertText(QStringLiteral("A")); }, 1},
        {"typing at the end", [&](EditModel &m) { m.setCaret(m.length()); m.insertText(QStringLiteral("!")); }, 1},
        {"Enter at the end", [&](EditModel &m) { m.setCaret(m.length()); m.newParagraph(); }, 2},
        {"a selection across paragraphs deleted",
         [&](EditModel &m) {
             at(m, 30, 2);
             m.setCaret(m.indexOf({34, 6}), true);
             m.deleteSelection();
         },
         1},
        {"a block of lines pasted",
         [&](EditModel &m) { at(m, 40, 1); m.insertText(QStringLiteral("one\ntwo two\n\nfour")); }, 5},
        {"a control in a line", [&](EditModel &m) { at(m, 50, 2); m.insertItem(std::make_unique<ControlItem>(control)); }, 1},
        {"the control grows", [&](EditModel &) { control->resize(60, 80); }, 1},
        {"everything deleted", [&](EditModel &m) { m.selectAll(); m.deleteSelection(); }, 1},
        {"text again", [&](EditModel &m) { m.insertText(QStringLiteral("new\nstart")); }, 2},
    };
    for (const Step &step : steps) {
        const std::vector<Box> before = fd.boxes;
        step.edit(model);
        layout.update(data, sheet, width, 96, fd);
        expectSameLayout(fd, Layout::format(data, sheet, width), step.name);
        expectChangesInsideBand(before, layout, fd, step.name);
        EXPECT_LE(layout.laidOut(), step.mostLaidOut) << step.name;
    }

    // Another width lays out everything again.
    layout.update(data, sheet, 200, 96, fd);
    expectSameLayout(fd, Layout::format(data, sheet, 200), "narrower");
    EXPECT_EQ(layout.laidOut(), int(fd.paras.size()));
}

TEST(IncrementalLayout, NumberedListsAreFormattedWhole)
{
    // A list number depends on the paragraphs before it: a document with
    // list markers is laid out whole, and still as a fresh format.
    StyleSheet sheet;
    ListStyle list;
    ListLevel level;
    level.listType = ListType::Decimal;
    level.formatString = QStringLiteral("%0:s.");
    list.levels.push_back(level);
    sheet.listStyles.push_back(list);
    RVData data;
    for (int i = 0; i < 4; ++i) {
        auto marker = std::make_unique<MarkerItem>();
        marker->listNo = 0;
        data.append(std::move(marker));
        rvtest::addText(data, QStringLiteral("item %1").arg(i), 0, false);
    }
    IncrementalLayout layout;
    FormattedData fd;
    layout.format(data, sheet, 300, 96, fd);
    data.remove(0, 2);
    layout.update(data, sheet, 300, 96, fd);
    expectSameLayout(fd, Layout::format(data, sheet, 300), "first item removed");
    EXPECT_EQ(layout.laidOut(), 3);
}
