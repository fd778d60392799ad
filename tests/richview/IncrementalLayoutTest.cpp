// Formatting again after edits: a long text edited anywhere (typing, Enter,
// Backspace across paragraphs, a pasted block, a control, a control that
// resizes) lays out exactly as a fresh format of the same items, while
// laying out only the paragraphs the edit touched.
#include "richview/RichTestSupport.h"

#include "platform/richview/RVEditModel.h"
#include "platform/richview/RVIncrementalLayout.h"
#include "platform/richview/RVLayout.h"

#include <functional>
#include <random>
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

namespace {

// A format of the data from nothing: the text items' measurements are put
// aside for it, so that every text is broken into segments afresh.
FormattedData formatFromScratch(RVData &data, const StyleSheet &sheet, qreal width)
{
    std::vector<std::pair<TextItem *, TextMeasure>> kept;
    for (int i = 0; i < data.count(); ++i)
        if (auto *t = dynamic_cast<TextItem *>(data.item(i)))
            kept.emplace_back(t, std::exchange(t->measure, TextMeasure{}));
    FormattedData fd = Layout::format(data, sheet, width);
    for (auto &[t, m] : kept)
        t->measure = std::move(m);
    return fd;
}

// One paragraph of about `length` characters: words of many lengths with
// punctuation, hyphens, brackets and numbers, where lines may break.
QString longParagraph(int length)
{
    static const QString words[] = {
        QStringLiteral("the"), QStringLiteral("net present value"), QStringLiteral("(NPV)"),
        QStringLiteral("ranks"), QStringLiteral("mutually-exclusive"), QStringLiteral("projects,"),
        QStringLiteral("12.5%"), QStringLiteral("\"discounted\""), QStringLiteral("cash-flows;"),
        QStringLiteral("a"), QStringLiteral("considerably"), QStringLiteral("1,000,000"),
        QStringLiteral("IRR."), QStringLiteral("when"),
    };
    QString s;
    for (int i = 0; s.size() < length; ++i)
        s += words[(i * 7 + i / 3) % std::size(words)] + QLatin1Char(' ');
    s.truncate(length);
    return s;
}

} // namespace

TEST(IncrementalLayout, EditsInALongParagraphLayOutItsLinesAsAFreshFormat)
{
    // Random typing, spaces, Backspace and deleted runs anywhere in one long
    // paragraph: the lines laid out again from the edit on must be those a
    // whole format gives, also where a deleted space or a shorter word pulls
    // a word back to the line before and where a longer one pushes words on.
    struct Case {
        const char *name;
        Alignment alignment;
        bool control; // a control and a second text after the first third
    };
    const Case cases[] = {
        {"left aligned", Alignment::Left, false},
        {"justified, with a control", Alignment::Justify, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StyleSheet sheet;
        sheet.paraStyles[0].alignment = c.alignment;
        sheet.paraStyles[0].spaceAfter = 4;
        RVData data;
        EditModel model(data);
        model.insertText(QStringLiteral("A short first paragraph.\n") + longParagraph(3000) +
                         QStringLiteral("\nA paragraph below."));
        auto *control = new rvtest::FakeControl(50, 24, 5);
        if (c.control) {
            model.setCaret(1100);
            model.insertItem(std::make_unique<ControlItem>(control));
            model.insertText(QStringLiteral(" after the control "));
        } else {
            delete control;
        }
        const qreal width = 310;
        IncrementalLayout layout;
        FormattedData fd;
        layout.format(data, sheet, width, 96, fd);

        std::mt19937 rng(105);
        auto below = [&](int n) { return int(rng() % unsigned(std::max(1, n))); };
        const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz    ,.-()'0123456789");
        int movedBack = 0;
        for (int step = 0; step < 400; ++step) {
            const int at = 26 + below(model.length() - 66); // inside the long paragraph
            model.setCaret(at);
            QString name;
            switch (below(5)) {
            case 0:
                name = QStringLiteral("a character");
                model.insertText(QString(letters.at(below(int(letters.size())))));
                break;
            case 1:
                name = QStringLiteral("a space");
                model.insertText(QStringLiteral(" "));
                break;
            case 2:
                name = QStringLiteral("a word");
                model.insertText(QStringLiteral(" exceptionally-long-word "));
                break;
            case 3:
                name = QStringLiteral("Backspace");
                model.backspace();
                break;
            default:
                name = QStringLiteral("a run deleted");
                model.setCaret(at + 1 + below(20), true);
                model.deleteSelection();
                break;
            }
            const std::vector<Box> before = fd.boxes;
            const size_t linesBefore = fd.lines.size();
            layout.update(data, sheet, width, 96, fd);
            const QByteArray what = QStringLiteral("step %1: %2 at %3").arg(step).arg(name).arg(at).toUtf8();
            expectSameLayout(fd, formatFromScratch(data, sheet, width), what.constData());
            expectChangesInsideBand(before, layout, fd, what.constData());
            ASSERT_LE(layout.laidOut(), 1) << what.constData();
            if (HasFatalFailure())
                return;
            movedBack += fd.lines.size() < linesBefore;
        }
        // The edits took lines away as well as adding them.
        EXPECT_GT(movedBack, 0);
    }
}

TEST(IncrementalLayout, AShorterFirstWordMovesBackToTheLineBefore)
{
    // The first word of a line cut to one letter fits at the end of the
    // line before: laying out again must start there, not at the edited line.
    StyleSheet sheet;
    RVData data;
    EditModel model(data);
    model.insertText(longParagraph(2000));
    const qreal width = 300;
    IncrementalLayout layout;
    FormattedData fd;
    layout.format(data, sheet, width, 96, fd);
    int pulled = 0;
    for (int line = 3; line < 12; ++line) {
        const Box &head = fd.boxes[size_t(fd.lines[size_t(line)].firstBox)];
        if (head.length < 4)
            continue;
        const Item *item = head.item;
        const int start = head.start;
        model.setCaret(model.indexOf({head.itemNo, start + 1}));
        model.setCaret(model.indexOf({head.itemNo, start + head.length}), true);
        model.deleteSelection();
        layout.update(data, sheet, width, 96, fd);
        expectSameLayout(fd, formatFromScratch(data, sheet, width), "first word cut");
        const Box &now = fd.boxes[size_t(fd.lines[size_t(line)].firstBox)];
        pulled += now.item == item && now.start != start;
    }
    EXPECT_GT(pulled, 0);
}
