// Editing an essay, checked against a fresh layout: the input is a script of
// edits played on an essay's editor as a student makes them (typed keys,
// Backspace and Delete, Enter, a caret put anywhere, Backspace at the start
// of a line joining it to the one before, a selection deleted, typed or
// pasted over, a few characters typed over by as many others, a paste of
// several lines or of thousands of characters, undo, redo, select all, cut,
// an equation put in and typed into so that it grows). The editor formats
// after each edit only what the edit changed. After every edit the band a
// second incremental layout of the same items reports as changed must hold
// every box that paints otherwise than before, its characters included, and
// the editor's layout must be that second one; every few edits and after the
// last both must be exactly a fresh format of the items.
//
// With QB_ESSAY_STATS set, the process prints at its end how many edits of
// each kind it played and the longest paragraph it reached (run it on a
// corpus with -runs=0 to see what the corpus reaches).
#include "fuzz/FuzzSupport.h"

#include "answers/QMXEssayControl.h"
#include "equation/KXEqEditor.h"
#include "platform/richview/RVEditModel.h"
#include "platform/richview/RVIncrementalLayout.h"
#include "platform/richview/RVLayout.h"
#include "platform/richview/RichViewEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxEdits = 256;
// A fresh format (every text shaped again) after this many edits, and after the last.
constexpr int kFreshEvery = 8;
// Long pastes stop adding once the essay holds this many characters, so
// that every edit stays quick.
constexpr int kLongest = 24000;

// What typing and pastes put in: letters, digits, spaces, and characters
// next to which line breaking looks further than its neighbours
// (punctuation, numbers with separators, a non-breaking and a zero-width
// space, a combining mark, a tab, a dash, a surrogate pair, an ideograph).
const QString kPieces[] = {
    QStringLiteral("a"),  QStringLiteral("e"),      QStringLiteral("t"),      QStringLiteral("NPV"),
    QStringLiteral(" "),  QStringLiteral(" "),      QStringLiteral("  "),     QStringLiteral("wealth,"),
    QStringLiteral("("),  QStringLiteral(")"),      QStringLiteral("\""),     QStringLiteral("12.5%"),
    QStringLiteral("$3,000"), QStringLiteral("-5"), QStringLiteral("."),      QStringLiteral("\u00A0"),
    QStringLiteral("\u200B"), QStringLiteral("\u0301"), QStringLiteral("\t"), QStringLiteral("\u2014"),
    QStringLiteral("\U0001D465"), QStringLiteral("\u6F22"), QStringLiteral("cash-flows"), QStringLiteral("1 2 3"),
    QStringLiteral("5"),  QStringLiteral("6"),      QStringLiteral("2019"),   QStringLiteral("units"),
};

// Characters typed over others: digits (all of one width in most fonts)
// and letters.
const QString kOver = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");

// The kinds of edit, in the order the script's first byte picks them.
enum Kind {
    Typing, Caret, Backspace, Delete, Return, Join, Selection, Overtype, LinesPasted, LongPaste, Undo, Redo,
    SelectAll, Cut, Equation, KindCount
};
const char *const kKindNames[KindCount] = {"typing", "caret", "Backspace", "Delete", "Return", "join",
                                           "selection", "typed over", "lines pasted", "long paste", "undo", "redo",
                                           "select all", "cut", "equation"};
// The pick of each value of the first byte: typing weighs most.
constexpr std::array<Kind, 20> kPick = {Typing,   Typing,    Typing,      Caret,     Backspace, Delete, Return,
                                        Join,     Selection, Selection,   Overtype,  Overtype,  LinesPasted,
                                        LongPaste, Undo,     Redo,        SelectAll, Cut,       Equation,
                                        Typing};

struct Stats {
    long edits[KindCount] = {};
    int longestParagraph = 0;
    ~Stats()
    {
        if (!qEnvironmentVariableIsSet("QB_ESSAY_STATS"))
            return;
        std::fprintf(stderr, "essay_layout: longest paragraph %d characters; edits:", longestParagraph);
        for (int k = 0; k < KindCount; ++k)
            std::fprintf(stderr, " %s %ld%s", kKindNames[k], edits[k], k + 1 < KindCount ? "," : "\n");
    }
};
Stats stats;

class Script
{
public:
    Script(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_pos >= m_size; }
    std::uint8_t next() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // An index in [0, n].
    int upTo(int n) { return int(((unsigned(next()) << 8) | next()) % unsigned(n + 1)); }
    // A run of pieces; a zero byte is a line break when breaks are allowed.
    QString run(bool breaks)
    {
        const int n = next() % 24;
        QString s;
        for (int i = 0; i < n && !atEnd(); ++i) {
            const std::uint8_t b = next();
            s += breaks && b == 0 ? QStringLiteral("\n") : kPieces[b % std::size(kPieces)];
        }
        return s;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// About length characters of an answer's words, picked by seed; where
// breaks is set, in paragraphs of a few thousand characters.
QString prose(int length, unsigned seed, bool breaks)
{
    static const char *const words[] = {"the", "machine", "with", "higher", "NPV", "adds", "more", "wealth,",
                                        "so", "we", "rank", "projects", "by", "rather", "than", "IRR;",
                                        "cash-flows", "are", "discounted", "at", "12%", "each", "year.",
                                        "3,500", "2019", "units", "(net)", "\"present\"", "$1,000,000"};
    QString s;
    s.reserve(length + 16);
    unsigned r = seed * 2654435761u + 1;
    while (s.size() < length) {
        r = r * 1103515245u + 12345u;
        s += QLatin1String(words[(r >> 16) % std::size(words)]);
        // A paragraph ends after about 250 words.
        s += breaks && (r >> 4) % 250 == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    s.truncate(length);
    return s;
}

void press(QWidget *target, int key, const QString &text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(target, &up);
}

void chord(QWidget *target, int key) { press(target, key, {}, Qt::ControlModifier); }

// Types the text key by key (a line break as Return).
void type(QWidget *target, const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            press(target, Qt::Key_Return, QStringLiteral("\r"));
        else
            press(target, c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A, QString(c));
    }
}

// A selection from a place anywhere: a few characters long, or to another place anywhere.
void select(rv::EditModel &model, Script &script)
{
    model.setCaret(script.upTo(model.length()));
    const std::uint8_t reach = script.next();
    model.setCaret(reach < 200 ? model.caret() + reach % 8 : script.upTo(model.length()), true);
}

void equation(TQMXEssayControl &essay, Script &script, std::vector<QPointer<TKXEqEditor>> &equations)
{
    std::erase_if(equations, [](const QPointer<TKXEqEditor> &e) { return e.isNull(); });
    const std::uint8_t pick = script.next();
    if (equations.empty() || pick % 2 == 0) {
        if (TKXEqEditor *eq = essay.InsertEquationEditor())
            equations.emplace_back(eq);
        return;
    }
    TKXEqEditor *eq = equations[pick % equations.size()];
    for (QChar c : script.run(false))
        press(eq, Qt::Key_A, QString(c));
}

// One edit; false when the script is spent.
bool edit(TQMXEssayControl &essay, Script &script, std::vector<QPointer<TKXEqEditor>> &equations)
{
    if (script.atEnd())
        return false;
    rv::RichViewEdit *editor = essay.Editor();
    rv::EditModel &model = editor->editModel();
    const Kind kind = kPick[script.next() % kPick.size()];
    ++stats.edits[kind];
    switch (kind) {
    case Typing: type(editor, script.run(false)); break;
    case Caret: model.setCaret(script.upTo(model.length())); break;
    case Backspace: press(editor, Qt::Key_Backspace); break;
    case Delete: press(editor, Qt::Key_Delete); break;
    case Return: press(editor, Qt::Key_Return, QStringLiteral("\r")); break;
    case Join: { // Backspace at the start of an item's line: a join where it starts one
        const int item = script.upTo(std::max(0, editor->data().count() - 1));
        model.setCaret(model.indexOf({item, 0}));
        press(editor, Qt::Key_Backspace);
        break;
    }
    case Selection: // deleted, typed over or pasted over
        select(model, script);
        switch (script.next() % 3) {
        case 0: press(editor, Qt::Key_Delete); break;
        case 1: type(editor, script.run(false)); break;
        default: editor->insertText(script.run(true)); break;
        }
        break;
    case Overtype: { // a few characters, typed or pasted over by as many others
        const int from = script.upTo(model.length());
        const int count = 1 + script.next() % 4;
        model.setCaret(from);
        model.setCaret(from + count, true);
        QString by;
        for (int i = 0; i < count; ++i)
            by += kOver[script.next() % kOver.size()];
        if (script.next() % 2)
            type(editor, by);
        else
            editor->insertText(by);
        break;
    }
    case LinesPasted: editor->insertText(script.run(true)); break;
    case LongPaste: { // thousands of characters from the clipboard, in one paragraph or several
        const std::uint8_t size = script.next(), seed = script.next();
        const int length = std::min(64 + 40 * int(size), std::max(0, kLongest - model.length()));
        QGuiApplication::clipboard()->setText(prose(length, seed, seed % 4 == 0));
        chord(editor, Qt::Key_V);
        break;
    }
    case Undo: chord(editor, Qt::Key_Z); break;
    case Redo: chord(editor, Qt::Key_Y); break;
    case SelectAll: chord(editor, Qt::Key_A); break;
    case Cut: // what is selected, or a selection made first
        if (!model.hasSelection())
            select(model, script);
        chord(editor, Qt::Key_X);
        break;
    default: equation(essay, script, equations); break;
    }
    // Resized equations ask for their format on the event loop.
    QCoreApplication::sendPostedEvents();
    return true;
}

// A fresh format of the items: their kept measures are put aside for it, so
// that every text is broken into segments afresh.
rv::FormattedData freshFormat(rv::RVData &data, const rv::StyleSheet &sheet, qreal width)
{
    std::map<rv::TextItem *, rv::TextMeasure> kept;
    for (int i = 0; i < data.count(); ++i)
        if (auto *t = dynamic_cast<rv::TextItem *>(data.item(i)))
            kept[t] = std::exchange(t->measure, rv::TextMeasure{});
    rv::FormattedData fd = rv::Layout::format(data, sheet, width);
    for (auto &[t, m] : kept)
        t->measure = std::move(m);
    return fd;
}

auto boxKey(const rv::Box &b)
{
    return std::make_tuple(b.kind, b.itemNo, b.item, b.rect, b.baseline, b.textY, b.lineNo, b.start(), b.length,
                           b.spaces, b.lineEnd, b.spacing, b.label);
}
auto lineKey(const rv::Line &l) { return std::tie(l.top, l.height, l.baseline, l.firstBox, l.boxCount, l.firstItem); }
auto frameKey(const rv::ParaFrame &f) { return std::tie(f.firstItem, f.endItem, f.rect, f.textRect); }

template <class T, class Key>
long firstDifference(const std::vector<T> &a, const std::vector<T> &b, Key key)
{
    if (a.size() != b.size())
        return long(std::min(a.size(), b.size()));
    for (size_t i = 0; i < a.size(); ++i)
        if (key(a[i]) != key(b[i]))
            return long(i);
    return -1;
}

void fail(const char *what, int step, const char *part, long index)
{
    std::fprintf(stderr, "%s after edit %d: %s %ld\n", what, step, part, index);
    std::abort();
}

void expectSame(const rv::FormattedData &got, const rv::FormattedData &want, const char *what, int step)
{
    if (got.height != want.height || got.contentWidth != want.contentWidth)
        fail(what, step, "height or content width", 0);
    if (const long i = firstDifference(got.boxes, want.boxes, boxKey); i >= 0)
        fail(what, step, "box", i);
    if (const long i = firstDifference(got.lines, want.lines, lineKey); i >= 0)
        fail(what, step, "line", i);
    if (const long i = firstDifference(got.paras, want.paras, frameKey); i >= 0)
        fail(what, step, "paragraph", i);
}

// What a box paints: its kind, place, and its characters in their style (a
// view into the item's text as it was when taken: texts kept alongside keep
// it alive), or its item (a control). A text box kept from before where an
// undo put a new item with the same characters paints what it painted.
using Painted = std::tuple<int, const rv::Item *, qreal, qreal, qreal, qreal, qreal, int, QStringView>;

// The boxes wholly above top or below bottom, in order (those kept keep
// it); texts holds each item's text (by item number) as it was when the
// boxes were laid out.
std::vector<Painted> outside(const std::vector<QString> &texts, const std::vector<rv::Box> &boxes, qreal top,
                             qreal bottom)
{
    std::vector<Painted> out;
    for (const rv::Box &b : boxes) {
        if (b.rect.bottom() >= top && b.rect.top() <= bottom)
            continue;
        const QStringView text = b.kind == rv::BoxKind::Text && size_t(b.itemNo) < texts.size()
                                     ? QStringView(texts[size_t(b.itemNo)]).mid(b.startIn(texts[size_t(b.itemNo)].size()), b.length)
                                     : QStringView();
        const bool isText = b.kind == rv::BoxKind::Text;
        out.emplace_back(int(b.kind), isText ? nullptr : b.item, b.rect.left(), b.rect.top(), b.rect.right(),
                         b.rect.bottom(), b.textY, isText ? b.textStyleNo : 0, text);
    }
    return out;
}

// Each item's text, by item number (shared, not copied).
void takeTexts(const rv::RVData &data, std::vector<QString> &texts)
{
    texts.clear();
    for (int i = 0; i < data.count(); ++i)
        texts.push_back(data.item(i)->text);
}

int longestParagraph(const rv::RVData &data)
{
    int longest = 0, run = 0;
    for (int i = 0; i < data.count(); ++i) {
        const rv::Item *it = data.item(i);
        if (it->startsParagraph())
            run = 0;
        run += int(it->text.size());
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    Script script(data, size);
    TQMXEssayControl essay(nullptr, QString(), nullptr);
    // Shown, so that a control's resize reaches the editor as it does on a page.
    essay.resize(480, 240);
    essay.show();
    QCoreApplication::sendPostedEvents();
    rv::RichViewEdit *editor = essay.Editor();
    editor->setFocus();
    const qreal width = editor->textWidth();
    rv::IncrementalLayout layout;
    rv::FormattedData kept;
    layout.format(editor->data(), editor->document().styles(), width, 96, kept);
    std::vector<QPointer<TKXEqEditor>> equations;
    // The boxes and texts before the edit and after it.
    std::vector<rv::Box> boxesBefore;
    std::vector<QString> textsBefore, textsAfter;
    for (int step = 0; step < kMaxEdits; ++step) {
        boxesBefore = kept.boxes;
        takeTexts(editor->data(), textsBefore);
        const bool more = edit(essay, script, equations);
        rv::RVData &items = editor->data();
        const rv::StyleSheet &sheet = editor->document().styles();
        layout.update(items, sheet, width, 96, kept);
        expectSame(editor->formatted(), kept, "the editor's layout differs from a second one", step);
        if (!more || step % kFreshEvery == kFreshEvery - 1)
            expectSame(kept, freshFormat(items, sheet, width), "the layout differs from a fresh format", step);
        const qreal top = layout.changedTop(), bottom = layout.changedBottom();
        takeTexts(items, textsAfter);
        if (outside(textsBefore, boxesBefore, top, bottom) != outside(textsAfter, kept.boxes, top, bottom))
            fail("outside the changed band, the picture differs", step, "band top", long(top));
        stats.longestParagraph = std::max(stats.longestParagraph, longestParagraph(items));
        if (!more)
            break;
    }
    return 0;
}
