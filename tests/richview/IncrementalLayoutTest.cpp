// Formatting again after edits: a long text edited anywhere (typing, Enter,
// Backspace across paragraphs, a pasted block, a control, a control that
// resizes) lays out exactly as a fresh format of the same items, while
// laying out only the paragraphs the edit touched.
#include "richview/RichTestSupport.h"

#include "platform/richview/RVEditModel.h"
#include "platform/richview/RVIncrementalLayout.h"
#include "platform/richview/RVLayout.h"
#include "platform/richview/RVLayoutEnv.h"

#include <QPointer>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <tuple>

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
        ASSERT_EQ(a.start(), b.start());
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
// of the band alone shows the new text. Text boxes paint their characters
// in their style, wherever in which item those now stand; other boxes
// their item.
struct Painted {
    BoxKind kind;
    const Item *item;
    qreal left, top, right, bottom, textY;
    int style;
    QString text;
    auto key() const { return std::tie(kind, item, left, top, right, bottom, textY, style, text); }
    bool operator<(const Painted &o) const { return key() < o.key(); }
    bool operator==(const Painted &o) const { return key() == o.key(); }
};

std::vector<Painted> painted(const FormattedData &fd)
{
    std::vector<Painted> out;
    for (const Box &b : fd.boxes)
        out.push_back({b.kind, b.kind == BoxKind::Text ? nullptr : b.item, b.rect.left(), b.rect.top(), b.rect.right(),
                       b.rect.bottom(), b.textY, b.kind == BoxKind::Text ? b.textStyleNo : 0,
                       b.kind == BoxKind::Text ? b.item->text.mid(b.start(), b.length) : QString()});
    return out;
}

std::multiset<Painted> outside(const std::vector<Painted> &boxes, qreal top, qreal bottom)
{
    std::multiset<Painted> out;
    for (const Painted &b : boxes)
        if (b.bottom < top || b.top > bottom)
            out.insert(b);
    return out;
}

// before: what the boxes painted before the edit.
void expectChangesInsideBand(const std::vector<Painted> &before, const IncrementalLayout &layout,
                             const FormattedData &after, const char *step)
{
    SCOPED_TRACE(step);
    const qreal top = layout.changedTop(), bottom = layout.changedBottom();
    ASSERT_LE(top, bottom);
    const std::multiset<Painted> was = outside(before, top, bottom), is = outside(painted(after), top, bottom);
    // Printed as a count: the boxes themselves say little.
    EXPECT_TRUE(was == is) << was.size() << " boxes outside the band before, " << is.size() << " after";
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
        const std::vector<Painted> before = painted(fd);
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

TEST(IncrementalLayout, TheChangedBandReachesTheEndOnlyWhereLaterParagraphsMove)
{
    // The view repaints the band a pass reports. An edit that changes a
    // paragraph's height moves every paragraph below it: the band must run
    // to the lower of the old and the new end. One that keeps the height
    // leaves the picture below as it was, even where item numbers below
    // change (an equation put in, one taken out with the text around it):
    // the band ends with what was laid out, or every keystroke after an
    // equation would repaint the rest of the text.
    using Edit = std::function<void(EditModel &, QWidget *small, QWidget *tall)>;
    struct Case {
        const char *name;
        Edit setUp; // formatted before the edit
        Edit edit;
        bool movesBelow;
        int lastChanged; // paragraph the edit changes last
    };
    // Each line of the text is one item and one paragraph until an edit.
    auto at = [](EditModel &m, int item, int offset) { m.setCaret(m.indexOf({item, offset})); };
    const Edit nothing = [](EditModel &, QWidget *, QWidget *) {};
    const Case cases[] = {
        {"a small control put in a line", nothing,
         [&](EditModel &m, QWidget *small, QWidget *) {
             at(m, 10, 3);
             m.insertItem(std::make_unique<ControlItem>(small));
         },
         false, 10},
        {"a selection over a control across two paragraphs typed over",
         [&](EditModel &m, QWidget *small, QWidget *) {
             at(m, 12, 2);
             m.insertItem(std::make_unique<ControlItem>(small));
         },
         [&](EditModel &m, QWidget *, QWidget *) {
             at(m, 11, 2);
             m.setCaret(m.indexOf({13, 1}), true); // after the control
             m.insertText(QStringLiteral("x\ny"));
         },
         false, 12},
        {"Enter", nothing, [&](EditModel &m, QWidget *, QWidget *) { at(m, 10, 3); m.newParagraph(); }, true, 11},
        {"a tall control put in a line", nothing,
         [&](EditModel &m, QWidget *, QWidget *tall) {
             at(m, 10, 3);
             m.insertItem(std::make_unique<ControlItem>(tall));
         },
         true, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner; // of the controls, after the items that hold them are gone
        auto *small = new rvtest::FakeControl(4, 6, 0), *tall = new rvtest::FakeControl(30, 60, 4);
        small->setParent(&owner);
        tall->setParent(&owner);
        StyleSheet sheet;
        sheet.paraStyles[0].spaceAfter = 5;
        RVData data;
        EditModel model(data);
        QStringList lines;
        for (int i = 0; i < 30; ++i)
            lines << QStringLiteral("Short line %1").arg(i);
        model.insertText(lines.join(QLatin1Char('\n')));
        IncrementalLayout layout;
        FormattedData fd;
        layout.format(data, sheet, 300, 96, fd);
        c.setUp(model, small, tall);
        layout.update(data, sheet, 300, 96, fd);
        // Taken before the edit: the edit frees the items it removes.
        const qreal oldHeight = fd.height;
        const std::vector<Painted> before = painted(fd);
        c.edit(model, small, tall);
        layout.update(data, sheet, 300, 96, fd);
        expectSameLayout(fd, Layout::format(data, sheet, 300), c.name);
        expectChangesInsideBand(before, layout, fd, c.name);
        if (c.movesBelow) {
            EXPECT_GE(layout.changedBottom(), std::max(oldHeight, fd.height));
        } else {
            EXPECT_EQ(fd.height, oldHeight);
            EXPECT_LE(layout.changedBottom(), fd.paras[size_t(c.lastChanged + 1)].rect.top());
        }
    }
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

// Every text's measure kept for its text now breaks it as a fresh measure
// does: a measure mended wrongly may lie unread until a later edit lays
// out its lines again.
void expectFreshMeasures(RVData &data, detail::FontCache &fonts, const char *step)
{
    SCOPED_TRACE(step);
    for (int i = 0; i < data.count(); ++i) {
        auto *t = dynamic_cast<TextItem *>(data.item(i));
        detail::FontCache::Entry &font = fonts.get(t ? t->styleNo : 0);
        if (!t || t->measure.fontKey != font.key || t->measure.text != t->text)
            continue;
        TextItem fresh(t->text);
        detail::measureText(fresh, font);
        const TextMeasure &got = t->measure, &want = fresh.measure;
        ASSERT_EQ(got.segments.size(), want.segments.size()) << "item " << i;
        for (size_t k = 0; k < want.segments.size(); ++k) {
            ASSERT_EQ(got.start(k), want.start(k)) << "item " << i << " segment " << k;
            ASSERT_EQ(got.segments[k].length, want.segments[k].length) << "item " << i << " segment " << k;
            ASSERT_EQ(got.segments[k].width, want.segments[k].width) << "item " << i << " segment " << k;
        }
    }
}

// What random edits type: words, and characters next to which the
// line-breaking rules look further than their neighbours: brackets and
// quotes before spaces, numbers with signs and separators (and numbers
// apart, which the rules for numbers take across spaces), non-breaking,
// zero-width and joining spaces, combining marks, flags, characters
// outside the basic plane, ideographs, tabs, hyphens and dashes.
const QString kPieces[] = {
    QStringLiteral("the"), QStringLiteral("present"), QStringLiteral("value"), QStringLiteral("of"),
    QStringLiteral("mutually-exclusive"), QStringLiteral("a"), QStringLiteral("considerably"), QStringLiteral(" "),
    QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("( "), QStringLiteral(" )"), QStringLiteral("\" "),
    QStringLiteral(" \""), QStringLiteral("12.5%"), QStringLiteral("$3,000"), QStringLiteral("-5"),
    QStringLiteral("1,000,000"), QStringLiteral("e.g."), QStringLiteral("/"), QStringLiteral("!"),
    QStringLiteral("?"), QStringLiteral(";"), QStringLiteral("\u00A0"), QStringLiteral("\u200B"),
    QStringLiteral("\u2060"), QStringLiteral("\u2014"), QStringLiteral("e\u0301"), QStringLiteral("\u0301"),
    QStringLiteral("\U0001F1EC\U0001F1E7"), QStringLiteral("\U0001F1EC"), QStringLiteral("\U0001D465"),
    QStringLiteral("\u6F22\u5B57"), QStringLiteral("\u3002"), QStringLiteral("\t"), QStringLiteral("\u00AB "),
    QStringLiteral(" \u00BB"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("x"),
    QStringLiteral("http://a.b/c?d=e"), QStringLiteral("\u2019s"), QStringLiteral("1 2 3 "), QStringLiteral("- 5"),
    QStringLiteral(" 4 %"), QStringLiteral("881.3 "), QStringLiteral("\u0446\u0435\u043D\u0430 "),
    QStringLiteral("\u00E9t\u00E9"), QStringLiteral("\u03B1\u03B2 "),
};

// Thai, whose line breaks come from a dictionary that takes the figures
// after it along: an edit that brings it in or takes it out must not leave
// figures starting the breaking afresh where it reaches them.
const QString kThai[] = {QStringLiteral("\u0E44\u0E17\u0E22"), QStringLiteral("\u0E44\u0E17\u0E22 12 "),
                         QStringLiteral("\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 3 4 ")};

// The kinds of text the edits are made in: prose repeats its words, the
// others do not (no cache of word widths hides a word measured again):
// figures, words numbered along the text, and Cyrillic words.
enum class Words { Prose, Figures, Numbered, Cyrillic };

// A letter of the kind of text: a digit of figures, a Cyrillic letter.
QChar letterOf(Words kind, unsigned r)
{
    switch (kind) {
    case Words::Figures: return QLatin1Char(char('0' + r % 10));
    case Words::Cyrillic: return QChar(0x0410 + int(r % 64));
    default: return QLatin1Char(char('a' + r % 26));
    }
}

// One word of the kind of text.
QString wordOf(Words kind, std::mt19937 &rng)
{
    static const char *const words[] = {"the", "machine", "with", "higher", "NPV", "adds", "more", "wealth,",
                                        "so", "we", "rank", "projects", "by", "rather", "than", "IRR;",
                                        "cash-flows", "are", "discounted", "at", "12%", "each", "year."};
    QString w;
    switch (kind) {
    case Words::Figures:
        w = QString::number(rng() % 100000);
        if (rng() % 3 != 0)
            w += QLatin1Char('.') + QString::number(rng() % 100);
        return w;
    case Words::Numbered: return QLatin1Char(char('a' + rng() % 26)) + QString::number(rng() % 1000000);
    case Words::Cyrillic:
        for (int k = 2 + int(rng() % 7); k > 0; --k)
            w += letterOf(kind, rng());
        return w;
    default: return QLatin1String(words[rng() % std::size(words)]);
    }
}

// About length characters of text of the kind: words and a sprinkling of
// the pieces.
QString prose(int length, std::mt19937 &rng, Words kind = Words::Prose)
{
    QString s;
    while (s.size() < length) {
        if (rng() % 8 == 0)
            s += kPieces[rng() % std::size(kPieces)];
        else
            s += wordOf(kind, rng);
        s += QLatin1Char(' ');
    }
    return s;
}

// A letter or digit as wide as the single character was and not it, or
// none.
QChar sameWidthAs(const QString &was, detail::FontCache::Entry &font)
{
    if (was.size() != 1 || !was[0].isLetterOrNumber())
        return {};
    const qreal width = font.fm->horizontalAdvance(was);
    for (QChar c : QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz\u0430\u0431\u0432\u0433\u0434\u0435\u0436"
                                  "\u0437\u0438\u043A\u043B\u043C\u043D\u043E\u043F\u0440\u0441\u0442"))
        if (c != was[0] && font.fm->horizontalAdvance(c) == width)
            return c;
    return {};
}

} // namespace

TEST(IncrementalLayout, AnEditedTextBreaksAsAFreshMeasureOfIt)
{
    // Only a window of the text around an edit is broken again: the
    // segments must be those of breaking the whole new text.
    StyleSheet sheet;
    detail::FontCache fonts(sheet, 96);
    detail::FontCache::Entry &font = fonts.get(0);
    for (const Words kind : {Words::Prose, Words::Figures, Words::Numbered, Words::Cyrillic}) {
        SCOPED_TRACE(int(kind));
        std::mt19937 rng(11);
        TextItem item(prose(300, rng, kind));
        detail::measureText(item, font);
        auto below = [&](qsizetype n) { return int(rng() % unsigned(std::max<qsizetype>(1, n))); };
        for (int step = 0; step < 5000; ++step) {
            QString s = item.text;
            const int at = below(s.size() + 1);
            // Characters taken out at `at`, at most those there.
            const auto cut = [&](int n) { return std::min(n, int(s.size()) - at); };
            int taken = 0;
            switch (below(step % 500 < 250 ? 5 : 6)) {
            case 0: s.insert(at, kPieces[below(std::size(kPieces))]); break;
            case 1:
                taken = cut(1 + below(3));
                s.remove(at, taken);
                break;
            case 2:
                taken = cut(1 + below(6));
                s.replace(at, taken, kPieces[below(std::size(kPieces))]);
                break;
            case 3: s.insert(at, wordOf(kind, rng)); break;
            case 5: s.insert(at, kThai[below(std::size(kThai))]); break;
            default: s.insert(at, QLatin1Char(' ')); break;
            }
            // Now and then a new text, so that words stay most of it.
            const bool anew = step % 250 == 0 || s.isEmpty();
            if (anew)
                s = prose(300, rng, kind);
            // The text is changed as the editor changes it (telling where,
            // now and then less than it could, and now and then in two
            // changes: a letter put first, then the edit), or set whole, or
            // set behind the back of a change told (which must then not be
            // believed).
            const QString was = item.text;
            const int head = at, tail = int(was.size()) - at - taken;
            const int how = anew ? 0 : below(6);
            if (how == 0) {
                item.setText(s);
            } else if (how == 1) {
                item.changeText(s, head - below(head + 1), tail - below(tail + 1));
            } else if (how == 2) {
                item.changeText(QLatin1Char('z') + was, 0, int(was.size()));
                s.prepend(QLatin1Char('z'));
                item.changeText(s, head + 1, tail);
            } else if (how == 3) {
                item.changeText(was + QLatin1Char('q'), int(was.size()), 0);
                item.text = s;
            } else {
                item.changeText(s, head, tail);
            }
            detail::measureText(item, font);
            TextItem fresh(s);
            detail::measureText(fresh, font);
            const auto &got = item.measure.segments, &want = fresh.measure.segments;
            const QByteArray what = QStringLiteral("step %1 at %2: \"%3\"").arg(step).arg(at).arg(s).toUtf8();
            ASSERT_EQ(got.size(), want.size()) << what.constData();
            for (size_t k = 0; k < want.size(); ++k) {
                ASSERT_EQ(item.measure.start(k), fresh.measure.start(k)) << what.constData() << " segment " << k;
                ASSERT_EQ(got[k].length, want[k].length) << what.constData() << " segment " << k;
                ASSERT_EQ(got[k].spaces, want[k].spaces) << what.constData() << " segment " << k;
                ASSERT_EQ(got[k].width, want[k].width) << what.constData() << " segment " << k;
                ASSERT_EQ(got[k].trailing, want[k].trailing) << what.constData() << " segment " << k;
            }
        }
    }
}

TEST(IncrementalLayout, TheWordWidthsKeptStayBoundedAndHoldTheNewest)
{
    // A text whose words do not repeat measures more words than the widths
    // kept may hold: the newest are kept all the same, never more than the
    // bound over all fonts.
    StyleSheet sheet;
    TextStyle bold = sheet.text(0);
    bold.bold = true;
    sheet.textStyles.push_back(bold);
    detail::WordAdvances words;
    detail::FontCache fonts(sheet, 96, &words);
    detail::FontCache::Entry &plain = fonts.get(0), &heavy = fonts.get(1);
    const qsizetype most = detail::WordAdvances::kMaxWords;
    for (qsizetype i = 0; i < most + 10; ++i)
        (i % 2 ? plain : heavy).advance(QStringLiteral("w%1").arg(i));
    const QString newest = QStringLiteral("w%1").arg(most + 9);
    EXPECT_LE(plain.advances->size() + heavy.advances->size(), most);
    EXPECT_TRUE(plain.advances->contains(newest));
    EXPECT_EQ(plain.advance(newest), plain.fm->horizontalAdvance(newest));
}

TEST(IncrementalLayout, RandomEditsInLongParagraphsLayOutAsAFreshFormat)
{
    // Typing, spaces, Backspace (joining texts too), Delete, deleted runs, pastes with and
    // without line breaks, Enter, undo and redo, controls put in and resized, anywhere in
    // a text of long paragraphs: after every edit the kept layout must be
    // a fresh format of the same items, also where an edit pulls words
    // back to the line before, pushes them on, or changes a line's height.
    struct Case {
        const char *name;
        unsigned seed;
        Alignment alignment;
        bool mixed;   // runs of other text styles, one raised, and a control in the paragraph
        bool spaced;  // percent line spacing, indents and a border
        bool tab;     // a tab item with a right-aligned stop
        bool overtype; // half the edits type a character over one of the same width
        Words words;
    };
    const Case cases[] = {
        {"left aligned, one style", 105, Alignment::Left, false, false, false, false, Words::Prose},
        {"justified, mixed styles and a control", 7, Alignment::Justify, true, false, false, false, Words::Prose},
        {"centred, line spacing, indents, border", 31, Alignment::Center, true, true, false, false, Words::Prose},
        {"a tab in the paragraph", 5, Alignment::Left, false, false, true, false, Words::Prose},
        {"a character typed over one of its width", 17, Alignment::Left, false, false, false, true, Words::Prose},
        {"distinct figures", 41, Alignment::Left, false, false, false, false, Words::Figures},
        {"numbered words, justified, mixed styles", 43, Alignment::Justify, true, false, false, false, Words::Numbered},
        {"Cyrillic words, a character typed over", 47, Alignment::Left, false, false, false, true, Words::Cyrillic},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(c.seed);
        StyleSheet sheet;
        ParaStyle &ps = sheet.paraStyles[0];
        ps.alignment = c.alignment;
        ps.spaceBefore = 2;
        ps.spaceAfter = 4;
        if (c.spaced) {
            ps.lineSpacing = 130;
            ps.leftIndent = 12;
            ps.firstIndent = 20;
            ps.rightIndent = 6;
            ps.border.style = BorderStyle::Single;
            ps.border.borderOffsets = {2, 2, 2, 2};
        }
        if (c.tab)
            ps.tabs.push_back({200, TabAlign::Right, QStringLiteral(".")});
        TextStyle bold = sheet.text(0);
        bold.bold = true;
        bold.size = 13;
        TextStyle raised = sheet.text(0);
        raised.size = 8;
        raised.vShift = 33;
        sheet.textStyles.push_back(bold);
        sheet.textStyles.push_back(raised);

        RVData data;
        rvtest::addText(data, QStringLiteral("A short first paragraph."));
        rvtest::addText(data, prose(1500, rng, c.words));
        std::vector<QPointer<QWidget>> controls; // null once their items are deleted
        if (c.mixed) {
            rvtest::addText(data, prose(300, rng, c.words), 1, false);
            controls.push_back(new rvtest::FakeControl(60, 22, 4));
            rvtest::addControl(data, controls.back());
            rvtest::addText(data, prose(200, rng, c.words), 2, false);
        }
        if (c.tab) {
            auto tab = std::make_unique<TabItem>();
            tab->sameAsPrev = true;
            data.append(std::move(tab));
        }
        rvtest::addText(data, prose(1200, rng, c.words), 0, false);
        rvtest::addText(data, QStringLiteral("A paragraph below."));
        EditModel model(data);
        const qreal width = 310;
        detail::FontCache fonts(sheet, 96);
        IncrementalLayout layout;
        FormattedData fd;
        layout.format(data, sheet, width, 96, fd);

        auto below = [&](qsizetype n) { return int(rng() % unsigned(std::max<qsizetype>(1, n))); };
        int few = 0;
        const int steps = 500;
        for (int step = 0; step < steps; ++step) {
            const std::vector<Painted> before = painted(fd);
            // Mostly near the last edit, as a student types; now and then anywhere.
            const int at = below(4) == 0 ? below(model.length() + 1) : model.caret() - 20 + below(41);
            model.setCaret(at);
            QString name;
            const int op = c.overtype && below(2) == 0 ? -1 : below(100);
            if (op < 0) {
                // A selected "5" typed over by a "6", "units" by "bnits":
                // the line keeps its breaks and widths, only its letters change.
                name = QStringLiteral("typed over");
                const int here = model.caret();
                const QString was = model.text(here, here + 1);
                if (const QChar by = sameWidthAs(was, fonts.get(0)); !by.isNull()) {
                    model.setCaret(here + 1, true);
                    model.insertText(QString(by));
                }
            } else if (op < 33) {
                name = QStringLiteral("a letter");
                model.insertText(QString(letterOf(c.words, rng())));
            } else if (op < 43) {
                name = QStringLiteral("a piece");
                model.insertText(kPieces[below(std::size(kPieces))]);
            } else if (op < 53) {
                name = QStringLiteral("a space");
                model.insertText(QStringLiteral(" "));
            } else if (op < 61) {
                name = QStringLiteral("Backspace");
                model.backspace();
            } else if (op < 66) {
                // Joins the text to the one before it (its paragraph's, or
                // the paragraph before), texts edited just before.
                name = QStringLiteral("Backspace at a text's start");
                model.setCaret(model.indexOf({model.caretPos().item, 0}));
                model.backspace();
            } else if (op < 72) {
                name = QStringLiteral("Delete");
                model.deleteForward();
            } else if (op < 79) {
                name = QStringLiteral("a run deleted");
                model.setCaret(at + 1 + below(30), true);
                model.deleteSelection();
            } else if (op < 85) {
                name = QStringLiteral("a paste");
                model.insertText(prose(below(60), rng, c.words) +
                                 (below(3) == 0 ? QStringLiteral("\nnew line ") : QString()));
            } else if (op < 89) {
                name = QStringLiteral("Enter");
                model.newParagraph();
            } else if (op < 92) {
                // Undo puts back items made anew, with the measures of those it takes out.
                name = QStringLiteral("undo");
                model.undo();
            } else if (op < 94) {
                name = QStringLiteral("redo");
                model.redo();
            } else if (op < 97 && c.mixed) {
                name = QStringLiteral("a control");
                controls.push_back(new rvtest::FakeControl(20 + below(60), 10 + below(30), below(8)));
                model.insertItem(std::make_unique<ControlItem>(controls.back()));
            } else if (c.mixed) {
                name = QStringLiteral("a control resized");
                std::erase_if(controls, [](const QPointer<QWidget> &w) { return w.isNull(); });
                if (!controls.empty())
                    controls[size_t(below(qsizetype(controls.size())))]->resize(20 + below(60), 10 + below(30));
            } else {
                name = QStringLiteral("Backspace");
                model.backspace();
            }
            layout.update(data, sheet, width, 96, fd);
            const QByteArray what = QStringLiteral("step %1: %2 at %3").arg(step).arg(name).arg(at).toUtf8();
            expectSameLayout(fd, formatFromScratch(data, sheet, width), what.constData());
            expectChangesInsideBand(before, layout, fd, what.constData());
            expectFreshMeasures(data, fonts, what.constData());
            if (HasFatalFailure())
                return;
            few += layout.linesLaidOut() <= 3;
        }
        // Most edits laid out a few lines, not their whole paragraph.
        if (!c.tab) {
            EXPECT_GT(few, steps / 2);
        }
    }
}

TEST(IncrementalLayout, AnEditFarFromAFreshStartLaysOutFromTheNearestOnes)
{
    // In the middle of a long run where breaking never starts afresh
    // ("x, x, x, ..."), a key is broken and laid out again from the fresh
    // start before the run, not from the paragraph's first line.
    StyleSheet sheet;
    std::mt19937 rng(29);
    QString run;
    for (int i = 0; i < 80; ++i)
        run += QStringLiteral("x, ");
    RVData data;
    TextItem *text = rvtest::addText(data, prose(3000, rng) + run + prose(3000, rng));
    IncrementalLayout layout;
    FormattedData fd;
    layout.format(data, sheet, 300, 96, fd);
    const int middle = int(text->text.indexOf(run)) + int(run.size()) / 2;
    QString typed = text->text;
    typed.insert(middle, QLatin1Char('y'));
    text->setText(typed);
    layout.update(data, sheet, 300, 96, fd);
    expectSameLayout(fd, formatFromScratch(data, sheet, 300), "a key in the run");
    ASSERT_GT(fd.lines.size(), 60u);
    EXPECT_GT(layout.changedTop(), fd.lines[40].top);
}

TEST(IncrementalLayout, LettersChangedWithoutAChangeOfWidthShowWhereverTheyAre)
{
    // Letters replaced by others of their width leave every line's breaks
    // and widths as they were: only the characters tell the lines that
    // show them. Over every character of a long item in turn, and over
    // selections from one line into a later one whose first letter is
    // widened and whose last is replaced by one of its width, the band the
    // pass reports must hold every box whose characters changed.
    StyleSheet sheet;
    detail::FontCache fonts(sheet, 96);
    detail::FontCache::Entry &font = fonts.get(0);
    const qreal width = 300;
    std::mt19937 rng(3);
    RVData data;
    rvtest::addText(data, QStringLiteral("Above."));
    rvtest::addText(data, prose(1400, rng));
    rvtest::addText(data, QStringLiteral("Below."));
    EditModel model(data);
    IncrementalLayout layout;
    FormattedData fd;
    layout.format(data, sheet, width, 96, fd);
    const auto check = [&](const std::vector<Painted> &before, const QString &what, bool fresh) {
        layout.update(data, sheet, width, 96, fd);
        const QByteArray step = what.toUtf8();
        expectChangesInsideBand(before, layout, fd, step.constData());
        if (fresh)
            expectSameLayout(fd, formatFromScratch(data, sheet, width), step.constData());
    };

    const int item = 1, length = int(data.item(item)->text.size());
    const int start = model.indexOf({item, 0});
    for (int i = 0; i < length; ++i) {
        const QString was = data.item(item)->text.mid(i, 1);
        const QChar by = sameWidthAs(was, font);
        if (by.isNull())
            continue;
        const std::vector<Painted> before = painted(fd);
        model.setCaret(start + i);
        model.setCaret(start + i + 1, true);
        model.insertText(QString(by));
        check(before, QStringLiteral("character %1 typed over").arg(i), i % 50 == 0);
        if (HasFatalFailure())
            return;
    }

    // From the second word of a line to the first word of the line after
    // it or the one after that.
    const auto wordStart = [&](const Box &b) { return start + b.start(); };
    for (size_t line = 0; line + 3 < fd.lines.size(); ++line) {
        for (int reach = 1; reach <= 2; ++reach) {
            const Line &from = fd.lines[line], &to = fd.lines[line + size_t(reach)];
            if (from.boxCount < 2 || to.boxCount < 1 || fd.boxes[size_t(from.firstBox)].itemNo != item ||
                fd.boxes[size_t(to.firstBox)].itemNo != item)
                continue;
            const Box &first = fd.boxes[size_t(from.firstBox + 1)], &last = fd.boxes[size_t(to.firstBox)];
            const int a = wordStart(first), b = wordStart(last) + last.length;
            const QString selected = model.text(a, b);
            const QChar end = sameWidthAs(selected.right(1), font);
            if (end.isNull() || selected.isEmpty() || !selected[0].isLetter())
                continue;
            const QString by = QLatin1Char('W') + selected.mid(1, selected.size() - 2) + end;
            const std::vector<Painted> before = painted(fd);
            model.setCaret(a);
            model.setCaret(b, true);
            model.insertText(by);
            check(before, QStringLiteral("\"%1\" pasted over \"%2\"").arg(by, selected), true);
            if (HasFatalFailure())
                return;
        }
    }
}
