// A student's hands on the answers that take typing, pasting and drawing:
// the input is a script of mouse and keyboard actions played on a problem
// that holds an essay, an accounting table, a drawing grapher on its graph
// and an answer field, shown in the player's frames. Actions pick a control
// and click into it (or insert an equation into the essay), type runs of
// characters, press editing keys, paste text from the clipboard, and press,
// move and release the mouse on it (drawing on the graph, picking tools on
// the palette). Afterwards the work is saved as review data, read back into
// a fresh copy of the problem and shown again, as a page reopening it does.
// The problem is kept small so that a run is quick: the kinds answered by
// clicks alone have review_data_kinds and problem_display.
#include "fuzz/FuzzSupport.h"

#include "equation/KXEqEditorProvider.h"
#include "player/ProblemDisplay.h"
#include "qbhost/HostPointer.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <iterator>

namespace {

// The placed controls, by reference, as answer_input.qmx names them. The
// last picks the essay and inserts an equation at its caret, as the symbol
// palette's buttons do when the essay has the focus: the typing that
// follows goes into the equation.
const char *const kTargets[] = {"ES1", "AT1", "drawing", "SDG1", "S1", "ES1"};
constexpr std::size_t kEssayEquation = std::size(kTargets) - 1;

// Editing keys; drop-downs and menus that run a nested event loop are left
// out (a real list is opened by a click on it instead).
constexpr int kKeys[] = {Qt::Key_Return, Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Backspace, Qt::Key_Delete,
                         Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,      Qt::Key_Home,
                         Qt::Key_End,    Qt::Key_Escape, Qt::Key_Space, Qt::Key_Z,         Qt::Key_A,
                         Qt::Key_C,      Qt::Key_X,      Qt::Key_Minus, Qt::Key_Period,    Qt::Key_Comma};

constexpr int kMaxActions = 48;

class Script
{
public:
    Script(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_pos >= m_size; }
    std::uint8_t next() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    QString run()
    {
        const int n = next() % 40;
        QString text;
        for (int i = 0; i < n && !atEnd(); ++i) {
            const std::uint8_t c = next();
            text += c == 0 ? QChar(u'\n') : QChar(c);
        }
        return text;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Keys go where the keyboard sends them: the focus widget of the
// application or, when the offscreen window is not the active one, the
// host's own focus widget (a click into the essay puts it on the editor
// inside the control, not on the control).
QWidget *g_host = nullptr;

QWidget *keyTarget(QWidget *fallback)
{
    if (QWidget *f = QApplication::focusWidget())
        return f;
    if (QWidget *f = g_host ? g_host->focusWidget() : nullptr)
        return f;
    return fallback;
}

void sendKey(QWidget *w, int key, Qt::KeyboardModifiers modifiers, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

void typeRun(QWidget *fallback, const QString &text)
{
    for (QChar c : text) {
        QWidget *w = keyTarget(fallback);
        if (!w)
            return;
        if (c == u'\n')
            sendKey(w, Qt::Key_Return, Qt::NoModifier);
        else
            sendKey(w, c.isLetterOrNumber() ? QChar(c).toUpper().unicode() : int(Qt::Key_unknown), Qt::NoModifier,
                    QString(c));
    }
}

QPoint pointIn(QWidget *w, Script &script)
{
    const int x = script.next() * std::max(1, w->width()) / 256;
    const int y = script.next() * std::max(1, w->height()) / 256;
    return QPoint(x, y);
}

void play(QWidget &host, Script &script, hostpointer::Pointer &pointer, QPointer<QWidget> &target)
{
    const std::uint8_t op = script.next();
    switch (op % 8) {
    case 0: { // pick a control and click into it
        const std::size_t pick = script.next() % std::size(kTargets);
        target = hostpointer::findWidget(&host, QString::fromLatin1(kTargets[pick]));
        if (!target)
            return;
        pointer.click(target, pointIn(target, script));
        if (pick == kEssayEquation)
            if (auto *essay = dynamic_cast<IKXEqEditorProvider *>(target.data()))
                essay->InsertEquationEditor();
        return;
    }
    case 1:
    case 2: // the most common input: typed characters
        typeRun(target, script.run());
        return;
    case 3: {
        const std::uint8_t k = script.next();
        Qt::KeyboardModifiers modifiers;
        if (k & 0x80)
            modifiers |= Qt::ShiftModifier;
        if (k & 0x40)
            modifiers |= Qt::ControlModifier;
        if (QWidget *w = keyTarget(target))
            sendKey(w, kKeys[(k & 0x3f) % std::size(kKeys)], modifiers);
        return;
    }
    case 4: { // a paste of text from the clipboard
        QGuiApplication::clipboard()->setText(script.run());
        if (QWidget *w = keyTarget(target))
            sendKey(w, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    case 5: // a drag: drawing a line, moving a point or a handle
        if (target) {
            const QPoint from = pointIn(target, script);
            pointer.drag(target, from, pointIn(target, script));
        }
        return;
    case 6: // a click where the pointer is now: a point of a shape, a tool
        if (target)
            pointer.click(target, pointIn(target, script));
        return;
    default:
        if (target)
            pointer.hover(target, pointIn(target, script));
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    static const QByteArray problemBytes = fuzz::fixture("fuzz/answer_input.qmx");
    QByteArray saved;
    {
        TQMXProblem problem;
        problem.Modes.Recording = true;
        try {
            problem.LoadFromBytes(problemBytes);
        } catch (const QbException &) {
            return 0;
        }
        QWidget host;
        host.resize(900, 900);
        host.show();
        QApplication::setActiveWindow(&host);
        try {
            const std::unique_ptr<TProblemDisplay> display = CreateDefaultProblemDisplay();
            display->Display(problem, &host);
            QCoreApplication::processEvents();
            hostpointer::Pointer pointer;
            QPointer<QWidget> target;
            Script script(data, size);
            g_host = &host;
            for (int i = 0; i < kMaxActions && !script.atEnd(); ++i) {
                play(host, script, pointer, target);
                // Work the action queued (a resize, a redisplay) runs before
                // the next one, as between a student's keystrokes.
                QCoreApplication::processEvents();
            }
            // The answers kept as the player keeps them when the student
            // leaves the question (an essay's draft becomes its answer).
            problem.StoreResponses();
            saved = problem.SaveReviewDataToBytes();
        } catch (const QbException &) {
        }
        g_host = nullptr;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The saved work read back and shown again, as a page reopening it does:
    // the essay's controls become equations again.
    if (!saved.isEmpty()) {
        TQMXProblem again;
        if (fuzz::loadWithReview(again, problemBytes, saved, 0)) {
            QWidget host;
            host.resize(900, 900);
            host.show();
            try {
                const std::unique_ptr<TProblemDisplay> display = CreateDefaultProblemDisplay();
                display->Display(again, &host);
                QCoreApplication::processEvents();
            } catch (const QbException &) {
            }
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
