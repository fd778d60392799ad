// Editing an essay, checked against a fresh layout: the input is a script of
// edits played on an essay's editor as a student makes them (typed keys,
// Backspace and Delete, Enter, a caret put anywhere, Backspace at the start
// of a line joining it to the one before, a selection across paragraphs
// deleted or typed over, a paste of several lines, an equation put in and
// typed into so that it grows). The editor formats after each edit only what
// the edit changed; after every edit its layout, and that of a second
// incremental layout of the same items updated once per edit, must be
// exactly a fresh format of the items, and outside the band the second one
// reports as changed its boxes must paint as they did before the edit.
#include "fuzz/FuzzSupport.h"

#include "answers/QMXEssayControl.h"
#include "equation/KXEqEditor.h"
#include "platform/richview/RVEditModel.h"
#include "platform/richview/RVIncrementalLayout.h"
#include "platform/richview/RVLayout.h"
#include "platform/richview/RichViewEdit.h"

#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxEdits = 64;

// What typing and pastes put in: letters, spaces, and characters next to
// which line breaking looks further than its neighbours (punctuation,
// numbers with separators, a non-breaking and a zero-width space, a
// combining mark, a tab, a dash, a surrogate pair, an ideograph).
const QString kPieces[] = {
    QStringLiteral("a"),  QStringLiteral("e"),      QStringLiteral("t"),      QStringLiteral("NPV"),
    QStringLiteral(" "),  QStringLiteral(" "),      QStringLiteral("  "),     QStringLiteral("wealth,"),
    QStringLiteral("("),  QStringLiteral(")"),      QStringLiteral("\""),     QStringLiteral("12.5%"),
    QStringLiteral("$3,000"), QStringLiteral("-5"), QStringLiteral("."),      QStringLiteral("\u00A0"),
    QStringLiteral("\u200B"), QStringLiteral("\u0301"), QStringLiteral("\t"), QStringLiteral("\u2014"),
    QStringLiteral("\U0001D465"), QStringLiteral("\u6F22"), QStringLiteral("cash-flows"), QStringLiteral("1 2 3"),
};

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

void press(QWidget *target, int key, const QString &text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &up);
}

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

// One edit; false when the script is spent.
bool edit(TQMXEssayControl &essay, Script &script, std::vector<QPointer<TKXEqEditor>> &equations)
{
    if (script.atEnd())
        return false;
    rv::RichViewEdit *editor = essay.Editor();
    rv::EditModel &model = editor->editModel();
    switch (script.next() % 11) {
    case 0:
    case 1:
    case 2: type(editor, script.run(false)); break;
    case 3: model.setCaret(script.upTo(model.length())); break;
    case 4: press(editor, Qt::Key_Backspace); break;
    case 5: press(editor, Qt::Key_Delete); break;
    case 6: press(editor, Qt::Key_Return, QStringLiteral("\r")); break;
    case 7: { // Backspace at the start of an item's line: a join where it starts one
        const int item = script.upTo(std::max(0, editor->data().count() - 1));
        model.setCaret(model.indexOf({item, 0}));
        press(editor, Qt::Key_Backspace);
        break;
    }
    case 8: { // a selection, deleted or typed over
        model.setCaret(script.upTo(model.length()));
        model.setCaret(script.upTo(model.length()), true);
        if (script.next() % 2)
            press(editor, Qt::Key_Delete);
        else
            type(editor, script.run(false));
        break;
    }
    case 9: editor->insertText(script.run(true)); break;
    default: { // an equation at the caret, or typing into one put in before
        std::erase_if(equations, [](const QPointer<TKXEqEditor> &e) { return e.isNull(); });
        const std::uint8_t pick = script.next();
        if (equations.empty() || pick % 2 == 0) {
            if (TKXEqEditor *eq = essay.InsertEquationEditor())
                equations.emplace_back(eq);
        } else {
            TKXEqEditor *eq = equations[pick % equations.size()];
            const QString keys = script.run(false);
            for (QChar c : keys)
                press(eq, Qt::Key_A, QString(c));
        }
        break;
    }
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
    return std::tie(b.kind, b.itemNo, b.item, b.rect, b.baseline, b.textY, b.lineNo, b.start, b.length, b.spaces,
                    b.lineEnd, b.spacing, b.label);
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
    std::fprintf(stderr, "%s differs from a fresh format after edit %d: %s %ld\n", what, step, part, index);
    std::abort();
}

void expectFresh(const rv::FormattedData &got, const rv::FormattedData &fresh, const char *what, int step)
{
    if (got.height != fresh.height || got.contentWidth != fresh.contentWidth)
        fail(what, step, "height or content width", 0);
    if (const long i = firstDifference(got.boxes, fresh.boxes, boxKey); i >= 0)
        fail(what, step, "box", i);
    if (const long i = firstDifference(got.lines, fresh.lines, lineKey); i >= 0)
        fail(what, step, "line", i);
    if (const long i = firstDifference(got.paras, fresh.paras, frameKey); i >= 0)
        fail(what, step, "paragraph", i);
}

// What a box paints: its kind, item, place and characters.
using Painted = std::tuple<int, const rv::Item *, qreal, qreal, qreal, qreal, qreal, QString>;

std::vector<Painted> painted(const rv::FormattedData &fd)
{
    std::vector<Painted> out;
    for (const rv::Box &b : fd.boxes)
        out.emplace_back(int(b.kind), b.item, b.rect.left(), b.rect.top(), b.rect.right(), b.rect.bottom(), b.textY,
                         b.kind == rv::BoxKind::Text ? b.item->text.mid(b.start, b.length) : QString());
    return out;
}

// The boxes wholly above top or below bottom, in order.
std::vector<Painted> outside(std::vector<Painted> boxes, qreal top, qreal bottom)
{
    std::erase_if(boxes, [&](const Painted &b) { return std::get<5>(b) >= top && std::get<3>(b) <= bottom; });
    std::sort(boxes.begin(), boxes.end());
    return boxes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    Script script(data, size);
    TQMXEssayControl essay(nullptr, QString(), nullptr);
    // Shown, so that a control's resize reaches the editor as it does on a page.
    essay.show();
    QCoreApplication::sendPostedEvents();
    rv::RichViewEdit *editor = essay.Editor();
    editor->setFocus();
    const qreal width = editor->textWidth();
    rv::IncrementalLayout layout;
    rv::FormattedData kept;
    layout.format(editor->data(), editor->document().styles(), width, 96, kept);
    std::vector<QPointer<TKXEqEditor>> equations;
    for (int step = 0; step < kMaxEdits; ++step) {
        const std::vector<Painted> before = painted(kept);
        if (!edit(essay, script, equations))
            break;
        rv::RVData &items = editor->data();
        const rv::StyleSheet &sheet = editor->document().styles();
        layout.update(items, sheet, width, 96, kept);
        const rv::FormattedData fresh = freshFormat(items, sheet, width);
        expectFresh(editor->formatted(), fresh, "the editor's layout", step);
        expectFresh(kept, fresh, "an update after the edit", step);
        const qreal top = layout.changedTop(), bottom = layout.changedBottom();
        if (outside(before, top, bottom) != outside(painted(kept), top, bottom))
            fail("outside the changed band, the picture", step, "band top", long(top));
    }
    return 0;
}
