// The edit model's fast paths against its straightforward ones: random
// edits, undos, redos and taken-back edits on small documents of two text
// styles, with line breaks inside paragraphs, run on two models side by
// side, one keeping and tidying only the stretch an edit touches and
// deleting a run at a time, the other (here) keeping and tidying the whole
// document at every edit and deleting a unit at a time from the start. The
// item trees, carets, histories and word steps must agree after every
// action, and the items must stay as every edit leaves them: each item of
// a paragraph numbered as its first, and, after an edit, nothing left to
// tidy.
#include "richview/EditTestSupport.h"

#include "platform/richview/RVEditModel.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <random>

using namespace rv;

namespace {

// The straightforward paths.
class ReferenceModel : public EditModel
{
public:
    using EditModel::EditModel;

protected:
    // Every edit keeps and tidies the whole document.
    void editWindows(int, int, Window &keep, Window &tidy) const override { keep = tidy = {}; }
    Window typingWindow(int) const override { return {}; }
    // Each unit at a found from the document's start: a run of one text
    // item at once, else a line break or an item.
    void deleteRange(int a, int n) override
    {
        while (n > 0) {
            const EditPos p = posAt(a);
            const int rest = p.offset == itemLength(p.item) ? 0 : itemLength(p.item) - p.offset;
            if (auto *t = dynamic_cast<TextItem *>(data().item(p.item)); t && rest > 0) {
                const int k = std::min(n, rest);
                t->setText(t->text.remove(p.offset, k));
                changed();
                n -= k;
                continue;
            }
            const int before = length();
            deleteAt(a);
            if (length() == before)
                break; // a break that cannot be joined (next to a rule or a table)
            --n;
        }
    }

private:
    // Removes what covers [index, index + 1): a line break (the lines
    // join), a character or an item.
    void deleteAt(int index)
    {
        int r = index;
        for (int i = 0; i < data().count(); ++i) {
            if (i > 0 && startsLine(i)) {
                if (r == 0) {
                    if (!data().item(i)->isFullWidth() && !data().item(i - 1)->isFullWidth())
                        joinLine(i);
                    return;
                }
                --r;
            }
            if (r < itemLength(i)) {
                if (auto *t = dynamic_cast<TextItem *>(data().item(i))) {
                    t->setText(t->text.remove(r, 1));
                    changed();
                } else {
                    removeItemKeepLine(i);
                }
                return;
            }
            r -= itemLength(i);
        }
    }
};

// Word steps as found on the whole document's position text.
int referenceWordStep(const QString &all, int index, bool forward)
{
    using Kind = EditModel::CharKind;
    const auto kindOf = EditModel::kindOf;
    const int n = int(all.size());
    int i = std::clamp(index, 0, n);
    if (forward) {
        if (i >= n)
            return n;
        const Kind k = kindOf(all.at(i));
        if (k == Kind::Break)
            return i + 1;
        if (k != Kind::Space)
            while (i < n && kindOf(all.at(i)) == k)
                ++i;
        while (i < n && kindOf(all.at(i)) == Kind::Space)
            ++i;
        return i;
    }
    while (i > 0 && kindOf(all.at(i - 1)) == Kind::Space)
        --i;
    if (i == 0)
        return 0;
    const Kind k = kindOf(all.at(i - 1));
    if (k == Kind::Break)
        return i == index ? i - 1 : i;
    while (i > 0 && kindOf(all.at(i - 1)) == k)
        --i;
    return i;
}

// What is wrong with the items as an edit leaves them, or nothing: an item
// inside a paragraph numbered otherwise than its first; with `tidied`, an
// empty text sharing its line, or two texts of one style side by side.
QString untidy(const RVData &d, bool tidied)
{
    const auto continues = [&](int i) { return i > 0 && i < d.count() && d.item(i)->sameAsPrev; };
    for (int i = 1; i < d.count(); ++i) {
        const Item *it = d.item(i), *prev = d.item(i - 1);
        if (!it->startsParagraph() && it->paraNo != prev->paraNo)
            return QStringLiteral("item %1 numbered %2 in a paragraph of %3").arg(i).arg(it->paraNo).arg(prev->paraNo);
    }
    if (!tidied)
        return {};
    for (int i = 0; i < d.count(); ++i) {
        const Item *it = d.item(i);
        if (it->isText() && it->text.isEmpty() && (continues(i) || continues(i + 1)))
            return QStringLiteral("item %1 empty beside another").arg(i);
        if (continues(i) && it->isText() && d.item(i - 1)->isText() && it->styleNo == d.item(i - 1)->styleNo)
            return QStringLiteral("items %1 and %2 of one style on one line").arg(i - 1).arg(i);
    }
    return {};
}

// Every field an edit may change, item by item, with the caret and the history.
QString snapshot(EditModel &m)
{
    QString s;
    const RVData &d = m.data();
    for (int i = 0; i < d.count(); ++i) {
        const Item *it = d.item(i);
        s += QStringLiteral("%1%2p%3%4:").arg(it->sameAsPrev ? "+" : "/", it->newLine ? "n" : "").arg(it->paraNo)
                 .arg(it->isText() ? QStringLiteral("s%1").arg(it->styleNo) : QStringLiteral("[C]"));
        if (it->isText())
            s += it->text;
        else if (auto *c = dynamic_cast<const ControlItem *>(it))
            s += QStringLiteral("s%1").arg(c->textStyleNo);
    }
    return s + QStringLiteral(" | caret %1 anchor %2 undo %3/%4 redo %5")
                   .arg(m.caret())
                   .arg(m.anchor())
                   .arg(m.undoDepth())
                   .arg(m.canUndo())
                   .arg(m.canRedo());
}

// A start document: the builder's text (untidy runs such as "ab+cd" and
// empty items included), some of its line starts made new lines of one
// paragraph, the paragraphs numbered.
void load(RVData &d, const QString &spec, unsigned lines)
{
    d.clear();
    edittest::build(d, spec);
    int para = 0;
    for (int i = 0; i < d.count(); ++i) {
        Item *it = d.item(i);
        if (i > 0 && !it->sameAsPrev && (lines >> (i % 8) & 1u)) {
            it->newLine = true;
            it->paraNo = d.item(i - 1)->paraNo;
        } else if (!it->sameAsPrev) {
            it->paraNo = para++ % 3;
        } else {
            it->paraNo = d.item(i - 1)->paraNo;
        }
    }
}

struct Pair {
    RVData fastData, refData;
    EditModel fast{fastData};
    ReferenceModel ref{refData};

    // Runs an action on both; answers whether it was an edit that changed the document.
    template <typename F> bool both(F f)
    {
        const bool edited = f(fast);
        EXPECT_EQ(edited, f(ref));
        return edited;
    }
};

// Paragraphs of one line and of several (the load makes some line starts
// new lines of one paragraph), runs of two styles side by side and apart,
// controls, empty items.
const char *const kStarts[] = {
    "",
    "ab",
    "One, two  three/four+[C]+five",
    "ab+cd/+ef/gh",
    "[C]/x+[C]/[C]+/   indented  words/",
    "alpha beta//gamma+[C]+delta/ epsilon",
    "a/b/c/d/e/f",
    "ab+*c*+de/*fg*/h+*i*",
    "*bold* words+x+*y*/plain+[C]+*z*/*w*+v",
    "a+*b*+a+*b*/*c*+d/e+*f*/g",
};

const char *const kTyped[] = {"x", "y", " ", "word", ", ", "z", "q r"};
const char *const kPasted[] = {"new", "one\ntwo", "\n", "a\n\nb c", "tail\n", " x\r\ny"};

} // namespace

TEST(EditReference, FastPathsAgreeWithTheStraightforwardOnes)
{
    std::mt19937 rng(20261217);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int round = 0; round < 400; ++round) {
        Pair p;
        const QString spec = QString::fromLatin1(kStarts[pick(int(std::size(kStarts)))]);
        const unsigned lines = rng();
        load(p.fastData, spec, lines);
        load(p.refData, spec, lines);
        p.both([](EditModel &m) { m.ensureItem(); return false; });
        QStringList done;
        for (int step = 0; step < 40; ++step) {
            const int len = p.ref.length();
            const int a = pick(len + 1), b = pick(len + 1);
            QString what;
            bool edited = false;
            switch (pick(16)) {
            case 0:
            case 1: {
                const QString t = QString::fromLatin1(kTyped[pick(int(std::size(kTyped)))]);
                what = QStringLiteral("type '%1'").arg(t);
                edited = p.both([&](EditModel &m) { return m.typeText(t); });
                break;
            }
            case 2: {
                const QString t = QString::fromLatin1(kPasted[pick(int(std::size(kPasted)))]);
                what = QStringLiteral("paste '%1'").arg(t);
                edited = p.both([&](EditModel &m) { return m.insertText(t); });
                break;
            }
            case 3: what = QStringLiteral("enter"); edited = p.both([](EditModel &m) { return m.newParagraph(); }); break;
            case 4: what = QStringLiteral("bs"); edited = p.both([](EditModel &m) { return m.backspace(); }); break;
            case 5: what = QStringLiteral("del"); edited = p.both([](EditModel &m) { return m.deleteForward(); }); break;
            case 6:
            case 7:
                what = QStringLiteral("select %1-%2").arg(a).arg(b);
                p.both([&](EditModel &m) {
                    m.setCaret(a);
                    m.setCaret(b, true);
                    return false;
                });
                break;
            case 8: what = QStringLiteral("at %1").arg(a); p.both([&](EditModel &m) { m.setCaret(a); return false; }); break;
            case 9:
                what = QStringLiteral("delete selection");
                edited = p.both([](EditModel &m) { return m.deleteSelection(); });
                break;
            case 10:
                what = QStringLiteral("select all, delete");
                edited = p.both([](EditModel &m) {
                    m.selectAll();
                    return m.deleteSelection();
                });
                break;
            case 11:
                what = QStringLiteral("equation");
                edited = p.both([](EditModel &m) { return m.insertItem(std::make_unique<ControlItem>(new QWidget)); });
                break;
            case 12:
                what = QStringLiteral("bold");
                edited = p.both([](EditModel &m) { return m.convertSelectionStyles([](int s) { return 1 - s; }); });
                break;
            case 13: what = QStringLiteral("undo"); p.both([](EditModel &m) { return m.undo(); }); break;
            case 14: what = QStringLiteral("redo"); p.both([](EditModel &m) { return m.redo(); }); break;
            default:
                if (pick(4) == 0) {
                    // Loaded anew under the models: their histories end.
                    what = QStringLiteral("load");
                    load(p.fastData, spec, lines);
                    load(p.refData, spec, lines);
                } else {
                    what = QStringLiteral("take back");
                    p.both([](EditModel &m) { return m.takeBackLastEdit(); });
                }
                break;
            }
            done << what;
            const auto trace = [&] {
                return QStringLiteral("round %1, start \"%2\" lines %3\n%4")
                    .arg(round)
                    .arg(spec)
                    .arg(lines)
                    .arg(done.join(u';'))
                    .toStdString();
            };
            const QString fast = snapshot(p.fast), ref = snapshot(p.ref);
            ASSERT_EQ(fast.toStdString(), ref.toStdString()) << trace();
            ASSERT_EQ(untidy(p.refData, edited).toStdString(), "") << snapshot(p.ref).toStdString() << "\n" << trace();
            const QString all = p.ref.positionText();
            for (int k = 0; k < 3; ++k) {
                const int at = pick(int(all.size()) + 1);
                const bool forward = pick(2) == 0;
                ASSERT_EQ(p.fast.wordStep(at, forward), referenceWordStep(all, at, forward))
                    << "from " << at << (forward ? " forward" : " back") << " in \"" << all.toStdString() << "\"";
            }
        }
    }
}

namespace {

// n paragraphs "pK" followed by filler to `width` characters, typed in as one paste.
void paragraphs(EditModel &m, int n, int width)
{
    QStringList all;
    for (int k = 0; k < n; ++k)
        all << QStringLiteral("p%1 ").arg(k).leftJustified(width, u'x');
    m.ensureItem();
    m.insertText(all.join(u'\n'));
}

} // namespace

// Deleting a long selection goes a run of text or a line break at a time,
// not a character at a time: each change of the items is noted once, so
// the notes count the runs and breaks, never the characters.
TEST(EditCost, ADeletionGoesARunAtATime)
{
    struct Case {
        const char *name;
        int from, to; // paragraphs: the selection runs from the middle of one to the middle of the other
    };
    const Case cases[] = {{"select all", -1, -1}, {"from one paragraph's middle to another's", 10, 290}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RVData d;
        EditModel m(d);
        constexpr int kParagraphs = 300, kWidth = 40;
        paragraphs(m, kParagraphs, kWidth);
        const QString before = m.plainText();
        if (c.from < 0) {
            m.selectAll();
        } else {
            m.setCaret(c.from * (kWidth + 1) + kWidth / 2);
            m.setCaret(c.to * (kWidth + 1) + kWidth / 2, true);
        }
        const QString expected = before.left(m.selectionStart()) + before.mid(m.selectionEnd());
        const std::uint64_t start = RVData::nextChangeStamp();
        ASSERT_TRUE(m.deleteSelection());
        const std::uint64_t notes = RVData::nextChangeStamp() - start - 1;
        EXPECT_LT(notes, std::uint64_t(kParagraphs * 8)) << "a change noted per character";
        EXPECT_EQ(m.plainText(), expected);
        ASSERT_TRUE(m.undo());
        EXPECT_EQ(m.plainText(), before);
    }
}

// An edit changes nothing outside the paragraphs it acts on: items far
// from it that the model would tidy (two runs of one style on one line,
// made so behind the model's back) stay as they are, through the edit, its
// undo and its redo; the first edit after a load tidies the whole document.
TEST(EditCost, AnEditLeavesFarParagraphsAlone)
{
    const struct {
        const char *name;
        std::function<void(EditModel &)> edit;
    } cases[] = {
        {"Enter", [](EditModel &m) { m.setCaret(5 * 21 + 3); m.newParagraph(); }},
        {"Backspace joining lines", [](EditModel &m) { m.setCaret(5 * 21); m.backspace(); }},
        {"Delete", [](EditModel &m) { m.setCaret(5 * 21 + 3); m.deleteForward(); }},
        {"a paste over paragraphs", [](EditModel &m) { m.setCaret(3 * 21 + 2); m.setCaret(6 * 21 + 2, true); m.insertText(QStringLiteral("a\nb")); }},
        {"a style", [](EditModel &m) { m.setCaret(3 * 21 + 2); m.setCaret(6 * 21 + 2, true); m.convertSelectionStyles([](int) { return 1; }); }},
        {"an equation", [](EditModel &m) { m.setCaret(5 * 21 + 3); m.insertItem(std::make_unique<ControlItem>(new QWidget)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RVData d;
        EditModel m(d);
        paragraphs(m, 50, 20);
        // Paragraph 41 continues the line of paragraph 40, as two items.
        const int far = 41;
        ASSERT_EQ(d.item(far)->text, QStringLiteral("p41 ").leftJustified(20, u'x'));
        d.item(far)->sameAsPrev = true;
        const QString farItems = QStringLiteral("+p41 ");
        c.edit(m);
        EXPECT_TRUE(edittest::describe(d).contains(farItems));
        m.undo();
        EXPECT_TRUE(edittest::describe(d).contains(farItems));
        m.redo();
        EXPECT_TRUE(edittest::describe(d).contains(farItems));
    }
    // Loaded anew: the first edit tidies it all.
    RVData d;
    edittest::build(d, QStringLiteral("one/two+three/four"));
    EditModel m(d);
    m.setCaret(1);
    m.typeText(QStringLiteral("x"));
    EXPECT_EQ(edittest::describe(d), QStringLiteral("oxne/twothree/four"));
}
