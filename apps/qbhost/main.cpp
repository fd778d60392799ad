// qbhost: plays the part of the course web page. It loads the in-process
// server library, creates the control through the library's class factory,
// sets its properties from PARAM values (command line or a host page),
// connects an event sink that prints every event as one JSON line, runs a
// script of calls, and shows the control in a window or renders it to PNG.
#include "qbhost/HostOptions.h"
#include "qbhost/HostPage.h"
#include "qbhost/HostPointer.h"
#include "qbhost/HostScreen.h"
#include "qbhost/HostWidgets.h"
#include "qbhost/HostXInput.h"
#include "platform/com/ComObject.h"
#include "platform/com/PropertyBag.h"
#include "platform/ui/UiService.h"
#include "player/QuillbrightTypes.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPointer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QKeySequence>
#include <QLibrary>
#include <QPainter>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

void emitJson(const QJsonObject &o)
{
    out() << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << '\n';
    out().flush();
}

QJsonValue toJson(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? -1 : 0;
    case QMetaType::Short: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UShort: case QMetaType::UInt: return v.toLongLong();
    case QMetaType::Double: case QMetaType::Float: return v.toDouble();
    case QMetaType::UnknownType: return QJsonValue();
    default: return v.toString();
    }
}

// Receives the control's events and prints each as a JSON line.
class JsonEventSink final : public ComObject<JsonEventSink, IQbDispatch>
{
public:
    ~JsonEventSink() override = default;
    // Lives on main()'s stack: the last release frees nothing.
    void lastReleased() {}
    // The event interface is served by plain dispatch.
    void *queryOther(const Guid &iid)
    {
        return iid == Quillbright::iidIQuillbrightEvents() ? static_cast<IQbDispatch *>(this) : nullptr;
    }
    HResult GetIDsOfNames(const QString &name, DispId *id) override
    {
        *id = Quillbright::eventId(name);
        return *id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
    }
    HResult Invoke(DispId id, unsigned, QVariantList &args, QVariant *, ExcepInfo *) override
    {
        const QString name = Quillbright::eventName(id);
        QJsonArray a;
        for (const QVariant &v : args)
            a.append(toJson(v));
        emitJson({{QStringLiteral("event"), name.isEmpty() ? QString::number(id) : name},
                  {QStringLiteral("dispid"), id},
                  {QStringLiteral("args"), a}});
        seen.append(name);
        return S_OK;
    }
    QStringList seen;
};

// Answers the control's message boxes: from the script's queued answers;
// otherwise from the library's own dialogs when a window is shown, or with
// the default button when running without one. Every box is printed.
class HostUiService final : public UiService
{
public:
    UiService *fallback = nullptr;
    bool interactive = false;
    std::deque<int> answers;

    int messageDlg(const QString &text, MsgKind kind, MsgButtons buttons, const QString &caption, QWidget *parent) override
    {
        int r = 0;
        if (!answers.empty()) {
            r = answers.front();
            answers.pop_front();
        } else if (interactive && fallback) {
            r = fallback->messageDlg(text, kind, buttons, caption, parent);
        } else {
            r = buttons.testFlag(mbCancel) ? mrCancel : buttons.testFlag(mbOK) ? mrOk : buttons.testFlag(mbNo) ? mrNo : mrCancel;
        }
        emitJson({{QStringLiteral("messageBox"), text}, {QStringLiteral("caption"), caption}, {QStringLiteral("answer"), r}});
        return r;
    }
    int choiceDlg(const QString &text, const QString &caption, const QStringList &buttons, int defaultIndex,
                  QWidget *parent) override
    {
        int r = defaultIndex;
        if (!answers.empty()) {
            r = answers.front();
            answers.pop_front();
        } else if (interactive && fallback) {
            r = fallback->choiceDlg(text, caption, buttons, defaultIndex, parent);
        }
        emitJson({{QStringLiteral("choiceBox"), text},
                  {QStringLiteral("buttons"), QJsonArray::fromStringList(buttons)},
                  {QStringLiteral("answer"), r}});
        return r;
    }
    // Runs the script's commands for the next modal form, when it has any.
    std::function<bool(QDialog *, int &)> modalRunner;
    int execModal(QDialog *dialog) override
    {
        if (int r = 0; modalRunner && modalRunner(dialog, r))
            return r;
        if (interactive && fallback && answers.empty())
            return fallback->execModal(dialog);
        int r = mrCancel;
        if (!answers.empty()) {
            r = answers.front();
            answers.pop_front();
        }
        QJsonObject o{{QStringLiteral("modalForm"), QString::fromLatin1(dialog->metaObject()->className())},
                      {QStringLiteral("answer"), r}};
        // A form that keeps its text as plain text shows it in the log.
        if (const QVariant text = dialog->property("plainText"); text.isValid())
            o.insert(QStringLiteral("text"), text.toString());
        emitJson(o);
        return r;
    }
    // Save dialogs take the script's queued paths; without one they are
    // cancelled (or shown, when a window is).
    std::deque<QString> fileNames;
    QString saveFileName(const QString &caption, const QString &filter, const QString &defaultSuffix,
                         QWidget *parent) override
    {
        if (interactive && fallback && fileNames.empty())
            return fallback->saveFileName(caption, filter, defaultSuffix, parent);
        QString path;
        if (!fileNames.empty()) {
            path = fileNames.front();
            fileNames.pop_front();
        }
        emitJson({{QStringLiteral("saveFileDialog"), caption}, {QStringLiteral("filter"), filter},
                  {QStringLiteral("answer"), path}});
        return path;
    }
};

// A relative address (no scheme, not absolute) of the properties that name
// content becomes the absolute path of a file beside the page.
QString resolveAgainstPage(const QString &name, const QString &value, const QDir &pageDir)
{
    static const QStringList addressProperties{QStringLiteral("Source"), QStringLiteral("GetNavigationListURL"),
                                               QStringLiteral("GetExerciseURL")};
    if (value.isEmpty() || !addressProperties.contains(name, Qt::CaseInsensitive))
        return value;
    if (QUrl(value).scheme().size() > 1 || QDir::isAbsolutePath(value))
        return value;
    return QDir::cleanPath(pageDir.absoluteFilePath(value));
}

int answerCode(const QString &word, bool *ok)
{
    static const QList<QPair<QString, int>> words{
        {QStringLiteral("ok"), mrOk},     {QStringLiteral("cancel"), mrCancel}, {QStringLiteral("abort"), mrAbort},
        {QStringLiteral("retry"), mrRetry}, {QStringLiteral("ignore"), mrIgnore}, {QStringLiteral("yes"), mrYes},
        {QStringLiteral("no"), mrNo},     {QStringLiteral("close"), mrClose}};
    for (const auto &w : words)
        if (w.first.compare(word, Qt::CaseInsensitive) == 0) {
            *ok = true;
            return w.second;
        }
    return word.toInt(ok);
}

// A wait command fails after this long without its event: a safety net
// against a hang, far above what any event takes in the sanitizer build on
// a loaded machine (and below the tests' own limit on a whole run).
constexpr int kWaitLimitMs = 10 * 60 * 1000;

void runEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// The widget that gets the keys a user types: the application's focus
// widget, else the focus widget of the host window.
QWidget *keyTarget(QWidget *window)
{
    if (QWidget *w = QApplication::focusWidget())
        return w;
    return window ? window->focusWidget() : nullptr;
}

// Sends one key press and release as the keyboard would: the event goes
// to the focus widget and, when not accepted, up to its parents.
void sendKey(QWidget *target, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    if (guard) {
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(guard, &release);
    }
    QCoreApplication::processEvents();
}

// Gives the activation back to the page's window when another top-level
// window (a popup, a dialog) hides and leaves no window active and none
// other shown.
class ReactivateAfterPopups : public QObject
{
public:
    explicit ReactivateAfterPopups(QWidget *window) : m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Hide)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->isWindow() && w != m_window)
            QTimer::singleShot(0, this, [this] {
                if (m_window && m_window->isVisible() && !QApplication::activeWindow() && !otherWindowShown())
                    QApplication::setActiveWindow(m_window);
            });
        return false;
    }

private:
    bool otherWindowShown() const
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [this](QWidget *w) {
            return w != m_window && w->isVisible() && w->windowType() != Qt::ToolTip;
        });
    }

    QPointer<QWidget> m_window;
};

bool renderTo(QWidget *window, const QString &file)
{
    QCoreApplication::processEvents();
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    window->render(&image);
    // Drop-down lists and hover popups are windows of their own: draw the
    // visible ones where they lie over the host window.
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (QWidget *top : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = top->windowType();
        if (top != window && top->isVisible() && (type == Qt::Tool || type == Qt::ToolTip || type == Qt::Popup))
            top->render(&image, top->mapToGlobal(QPoint(0, 0)) - origin);
    }
    return image.save(file, "PNG");
}

struct Host {
    IQbDispatch *control = nullptr;
    JsonEventSink *sink = nullptr;
    HostUiService *ui = nullptr;
    QWidget *window = nullptr;
    int failures = 0;
    // Commands for the next modal form (the script's "modal" lines).
    QStringList modalScript;
    // Events before this index of the sink's log were waited for already.
    qsizetype waitedUpTo = 0;
    hostpointer::Pointer pointer{};

    // The target and the point of a pointer command: words[1] names the
    // target; the point, when pointAt is given and words[*pointAt] exists, is
    // read from it, else it is the target's centre.
    bool pointerTarget(const QStringList &words, std::optional<qsizetype> pointAt, QWidget *&target, QPoint &point)
    {
        const QString verb = words[0].toLower();
        target = hostpointer::findWidget(window, words[1]);
        if (!target) {
            fail({{verb, words[1]}}, QStringLiteral("no widget named %1").arg(words[1]));
            return false;
        }
        // A student can only point at what is on screen.
        if (!target->isVisible()) {
            fail({{verb, words[1]}}, QStringLiteral("%1 is not shown").arg(words[1]));
            return false;
        }
        point = target->rect().center();
        if (pointAt && *pointAt < words.size() && !hostpointer::parsePoint(words[*pointAt], point)) {
            fail({{verb, words[1]}}, QStringLiteral("not a point: %1 (X,Y)").arg(words[*pointAt]));
            return false;
        }
        return true;
    }

    void done(const QString &verb, const QString &name, QPoint at)
    {
        emitJson({{verb, name}, {QStringLiteral("x"), at.x()}, {QStringLiteral("y"), at.y()}, {QStringLiteral("ok"), true}});
    }

    // The target and the points of a drag ("VERB TARGET [X,Y] X,Y"): from
    // the first point (the target's centre without one) to the last.
    bool dragTarget(const QStringList &words, QWidget *&target, QPoint &from, QPoint &to)
    {
        if (!pointerTarget(words, words.size() == 4 ? std::optional<qsizetype>(2) : std::nullopt, target, from))
            return false;
        if (!hostpointer::parsePoint(words.last(), to)) {
            fail({{words[0].toLower(), words[1]}}, QStringLiteral("not a point: %1 (X,Y)").arg(words.last()));
            return false;
        }
        return true;
    }

    void dragged(const QString &verb, const QString &name, QPoint from, QPoint to)
    {
        emitJson({{verb, name}, {QStringLiteral("from"), QStringLiteral("%1,%2").arg(from.x()).arg(from.y())},
                  {QStringLiteral("to"), QStringLiteral("%1,%2").arg(to.x()).arg(to.y())}, {QStringLiteral("ok"), true}});
    }

    // click, hover, drag and wheel; false when the words are none of these.
    bool runPointer(const QString &cmd, const QStringList &w)
    {
        QWidget *target = nullptr;
        QPoint at;
        if (cmd == QLatin1String("menu") && (w.size() == 2 || w.size() == 3)) {
            if (!pointerTarget(w, 2, target, at))
                return true;
            pointer.contextMenu(target, at);
            done(cmd, w[1], at);
            return true;
        }
        if (cmd == QLatin1String("choose") && w.size() >= 2) {
            const QString item = w.mid(1).join(QLatin1Char(' '));
            if (!hostpointer::chooseMenuItem(item))
                fail({{cmd, item}}, QStringLiteral("no menu item %1 is shown").arg(item));
            else
                emitJson({{cmd, item}, {QStringLiteral("ok"), true}});
            return true;
        }
        if ((cmd == QLatin1String("click") || cmd == QLatin1String("hover") || cmd == QLatin1String("dblclick")) &&
            (w.size() == 2 || w.size() == 3)) {
            if (!pointerTarget(w, 2, target, at))
                return true;
            if (cmd == QLatin1String("click"))
                pointer.click(target, at);
            else if (cmd == QLatin1String("dblclick"))
                pointer.doubleClick(target, at);
            else
                pointer.hover(target, at);
            done(cmd, w[1], at);
            return true;
        }
        if (cmd == QLatin1String("drag") && (w.size() == 3 || w.size() == 4)) {
            QPoint to;
            if (!dragTarget(w, target, at, to))
                return true;
            pointer.drag(target, at, to);
            dragged(cmd, w[1], at, to);
            return true;
        }
        if (cmd == QLatin1String("wheel") && (w.size() == 3 || w.size() == 4)) {
            bool ok = false;
            const int delta = w[2].toInt(&ok);
            if (!ok) {
                fail({{cmd, w[1]}}, QStringLiteral("not a wheel delta: %1").arg(w[2]));
                return true;
            }
            if (!pointerTarget(w, 3, target, at))
                return true;
            pointer.wheel(target, at, delta);
            done(cmd, w[1], at);
            return true;
        }
        return false;
    }

    // xclick, xdrag, xwheel, xkey and xtype: a person's input on the X display
    // (the server's own pointer and keyboard); false when the words are
    // none of these.
    bool runPerson(const QString &cmd, const QStringList &w)
    {
        QWidget *target = nullptr;
        QPoint at;
        QString error;
        if (cmd == QLatin1String("xclick") && (w.size() == 2 || w.size() == 3)) {
            if (!pointerTarget(w, 2, target, at))
                return true;
            if (!hostxinput::click(target->mapToGlobal(at), kWaitLimitMs, error))
                fail({{cmd, w[1]}}, error);
            else
                done(cmd, w[1], at);
            return true;
        }
        if (cmd == QLatin1String("xdrag") && (w.size() == 3 || w.size() == 4)) {
            QPoint to;
            if (!dragTarget(w, target, at, to))
                return true;
            if (!hostxinput::drag(target->mapToGlobal(at), target->mapToGlobal(to), kWaitLimitMs, error))
                fail({{cmd, w[1]}}, error);
            else
                dragged(cmd, w[1], at, to);
            return true;
        }
        if (cmd == QLatin1String("xwheel") && (w.size() == 3 || w.size() == 4)) {
            bool ok = false;
            const int notches = w[2].toInt(&ok);
            if (!ok || notches == 0) {
                fail({{cmd, w[1]}}, QStringLiteral("not a number of notches: %1").arg(w[2]));
                return true;
            }
            if (!pointerTarget(w, 3, target, at))
                return true;
            if (!hostxinput::wheel(target->mapToGlobal(at), notches, kWaitLimitMs, error))
                fail({{cmd, w[1]}}, error);
            else
                done(cmd, w[1], at);
            return true;
        }
        const bool keys = cmd == QLatin1String("xkey") && w.size() == 2;
        if (keys || (cmd == QLatin1String("xtype") && w.size() >= 2)) {
            const QString what = keys ? w[1] : w.mid(1).join(QLatin1Char(' '));
            if (!(keys ? hostxinput::key(what, window, kWaitLimitMs, error)
                       : hostxinput::type(what, window, kWaitLimitMs, error)))
                fail({{cmd, what}}, error);
            else
                emitJson({{cmd, what}, {QStringLiteral("ok"), true}});
            return true;
        }
        return false;
    }

    // slide, select, prop and until; false when the words are none of these.
    bool runForm(const QString &cmd, const QStringList &w)
    {
        const bool known = (cmd == QLatin1String("slide") && w.size() == 3) ||
                           (cmd == QLatin1String("select") && w.size() >= 3) ||
                           (cmd == QLatin1String("prop") && w.size() == 3) ||
                           (cmd == QLatin1String("until") && (w.size() == 4 || w.size() == 5));
        if (!known)
            return false;
        QWidget *target = hostpointer::findWidget(window, w[1]);
        if (!target) {
            fail({{cmd, w[1]}}, QStringLiteral("no widget named %1").arg(w[1]));
            return true;
        }
        QString error;
        if (cmd == QLatin1String("slide")) {
            bool ok = false;
            const int position = w[2].toInt(&ok);
            if (!ok)
                fail({{cmd, w[1]}}, QStringLiteral("not a position: %1").arg(w[2]));
            else if (!hostwidgets::slide(target, position, error))
                fail({{cmd, w[1]}}, error);
            else
                emitJson({{cmd, w[1]}, {QStringLiteral("position"), position}, {QStringLiteral("ok"), true}});
        } else if (cmd == QLatin1String("select")) {
            const QString item = w.mid(2).join(QLatin1Char(' '));
            if (!hostwidgets::select(target, item, error))
                fail({{cmd, w[1]}}, error);
            else
                emitJson({{cmd, w[1]}, {QStringLiteral("item"), item}, {QStringLiteral("ok"), true}});
        } else if (cmd == QLatin1String("prop")) {
            QString value;
            if (!hostwidgets::property(target, w[2], value))
                fail({{cmd, w[1]}, {QStringLiteral("name"), w[2]}}, QStringLiteral("no property %1").arg(w[2]));
            else
                emitJson({{cmd, w[1]}, {QStringLiteral("name"), w[2]}, {QStringLiteral("value"), value}});
        } else {
            // Runs events until the property reads the value; past the
            // safety limit the command fails rather than hang.
            const QPointer<QWidget> guard(target);
            QString value;
            bool expired = false;
            QTimer safety;
            safety.setSingleShot(true);
            QObject::connect(&safety, &QTimer::timeout, [&expired] { expired = true; });
            safety.start(w.size() == 5 ? w[4].toInt() : kWaitLimitMs);
            while (guard && !(hostwidgets::property(guard, w[2], value) && value == w[3]) && !expired)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            if (guard && value == w[3])
                emitJson({{cmd, w[1]}, {QStringLiteral("name"), w[2]}, {QStringLiteral("value"), value},
                          {QStringLiteral("ok"), true}});
            else
                fail({{cmd, w[1]}, {QStringLiteral("name"), w[2]}, {QStringLiteral("value"), value}},
                     guard ? QStringLiteral("timed out") : QStringLiteral("%1 went away").arg(w[1]));
        }
        return true;
    }

    void typeText(const QString &text)
    {
        // One key a character, as a keyboard sends them: a character
        // outside the basic plane is one key of two code units.
        for (qsizetype i = 0; i < text.size(); ++i) {
            QWidget *target = keyTarget(window);
            if (!target)
                return fail({{QStringLiteral("type"), text}}, QStringLiteral("no widget has the focus"));
            const QChar ch = text[i];
            const bool pair = ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            // Printable ASCII keys share their code with the upper-case letter.
            const ushort u = ch.toUpper().unicode();
            const int key = u < 0x80 ? int(u) : int(Qt::Key_unknown);
            sendKey(target, key, Qt::NoModifier, text.mid(i, pair ? 2 : 1));
            if (pair)
                ++i;
        }
        emitJson({{QStringLiteral("type"), text}, {QStringLiteral("ok"), true}});
    }

    void pasteText(const QString &text)
    {
        QWidget *target = keyTarget(window);
        if (!target)
            return fail({{QStringLiteral("paste"), text}}, QStringLiteral("no widget has the focus"));
        QGuiApplication::clipboard()->setText(text);
        sendKey(target, Qt::Key_V, Qt::ControlModifier, QString());
        emitJson({{QStringLiteral("paste"), text}, {QStringLiteral("ok"), true}});
    }

    void pressKeys(const QString &keys)
    {
        QString name = keys;
        if (name.compare(QLatin1String("Enter"), Qt::CaseInsensitive) == 0)
            name = QStringLiteral("Return");
        const QKeySequence seq = QKeySequence::fromString(name, QKeySequence::PortableText);
        if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown)
            return fail({{QStringLiteral("key"), keys}}, QStringLiteral("not a key"));
        QWidget *target = keyTarget(window);
        if (!target)
            return fail({{QStringLiteral("key"), keys}}, QStringLiteral("no widget has the focus"));
        const QKeyCombination combo = seq[0];
        QString text;
        switch (combo.key()) {
        case Qt::Key_Return: text = QStringLiteral("\r"); break;
        case Qt::Key_Tab: text = QStringLiteral("\t"); break;
        case Qt::Key_Backspace: text = QStringLiteral("\b"); break;
        case Qt::Key_Escape: text = QStringLiteral("\x1b"); break;
        default: break;
        }
        if (combo.keyboardModifiers() & Qt::ControlModifier)
            text.clear();
        sendKey(target, combo.key(), combo.keyboardModifiers(), text);
        emitJson({{QStringLiteral("key"), keys}, {QStringLiteral("ok"), true}});
    }

    void fail(QJsonObject o, const QString &message)
    {
        o.insert(QStringLiteral("error"), message);
        emitJson(o);
        ++failures;
    }

    void invoke(const QString &verb, const QString &name, unsigned kind, QVariantList args)
    {
        QJsonObject o{{verb, name}};
        DispId id = 0;
        HResult hr = control->GetIDsOfNames(name, &id);
        if (failed(hr))
            return fail(o, QStringLiteral("unknown member (%1)").arg(hresultText(hr)));
        QVariant result;
        ExcepInfo excep;
        hr = control->Invoke(id, kind, args, &result, &excep);
        if (failed(hr)) {
            o.insert(QStringLiteral("result"), hresultText(hr));
            return fail(o, excep.description.isEmpty() ? hresultText(hr) : excep.description);
        }
        if (kind != InvokePropertyPut)
            o.insert(QStringLiteral("value"), toJson(result));
        o.insert(QStringLiteral("result"), hresultText(hr));
        emitJson(o);
    }

    // Runs events until the control has raised the named event since the
    // previous wait (or since the start) and takes that event off the log, so
    // an event raised inside an earlier command, a download waited out
    // within a key press for one, is not missed, and two waits want two
    // events. limitMs is a safety limit: past it the command fails rather
    // than hangs.
    bool waitFor(const QString &event, int limitMs)
    {
        auto take = [&] {
            for (qsizetype i = waitedUpTo; i < sink->seen.size(); ++i)
                if (sink->seen[i].compare(event, Qt::CaseInsensitive) == 0) {
                    waitedUpTo = i + 1;
                    return true;
                }
            return false;
        };
        bool expired = false;
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [&expired] { expired = true; });
        safety.start(std::max(limitMs, 0));
        while (!take()) {
            if (expired)
                return false;
            // Sleeps until an event arrives; the safety timer is one.
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    // Shows the modal form (without a loop of its own) and runs the queued
    // "modal" commands against it: pointer and key commands find its
    // widgets first. A form that a command closed answers as closed; one
    // still open after the commands answers with a queued answer, else
    // Cancel.
    bool runModal(QDialog *dialog, int &result)
    {
        if (modalScript.isEmpty())
            return false;
        QStringList script;
        script.swap(modalScript);
        QPointer<QDialog> form(dialog);
        QWidget *saved = window;
        window = dialog;
        dialog->setResult(-1);
        dialog->show();
        QApplication::setActiveWindow(dialog);
        QCoreApplication::processEvents();
        const QString cls = QString::fromLatin1(dialog->metaObject()->className());
        emitJson({{QStringLiteral("modalForm"), cls}, {QStringLiteral("shown"), true}});
        for (const QString &line : script) {
            if (!form || !form->isVisible())
                break;
            run(line);
        }
        window = saved;
        if (form && form->isVisible()) {
            result = mrCancel;
            if (!ui->answers.empty()) {
                result = ui->answers.front();
                ui->answers.pop_front();
            }
            form->hide();
        } else {
            const int r = form ? form->result() : mrCancel;
            result = r == QDialog::Accepted ? mrOk : r <= 0 ? mrCancel : r;
        }
        emitJson({{QStringLiteral("modalForm"), cls}, {QStringLiteral("answer"), result}});
        return true;
    }

    void run(const QString &line)
    {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            return;
        const QStringList w = QProcess::splitCommand(trimmed);
        if (w.isEmpty())
            return;
        const QString cmd = w[0].toLower();
        QVariantList rest;
        for (int i = 2; i < w.size(); ++i)
            rest << w[i];
        if (cmd == QLatin1String("get") && w.size() == 2)
            invoke(QStringLiteral("get"), w[1], InvokePropertyGet, {});
        else if (cmd == QLatin1String("put") && w.size() == 3)
            invoke(QStringLiteral("put"), w[1], InvokePropertyPut, rest);
        else if (cmd == QLatin1String("call") && w.size() >= 2)
            invoke(QStringLiteral("call"), w[1], InvokeMethod | InvokePropertyGet, rest);
        else if (cmd == QLatin1String("answer") && w.size() == 2) {
            bool ok = false;
            const int code = answerCode(w[1], &ok);
            if (!ok)
                return fail({{QStringLiteral("answer"), w[1]}}, QStringLiteral("not an answer"));
            ui->answers.push_back(code);
        } else if (cmd == QLatin1String("modal") && w.size() >= 2) {
            modalScript << trimmed.mid(w[0].size()).trimmed();
        } else if (cmd == QLatin1String("savefile") && w.size() == 2) {
            ui->fileNames.push_back(w[1]);
        } else if (cmd == QLatin1String("sleep") && w.size() == 2) {
            runEventsFor(w[1].toInt());
        } else if (cmd == QLatin1String("wait") && (w.size() == 2 || w.size() == 3)) {
            if (waitFor(w[1], w.size() == 3 ? w[2].toInt() : kWaitLimitMs))
                emitJson({{QStringLiteral("wait"), w[1]}, {QStringLiteral("ok"), true}});
            else
                fail({{QStringLiteral("wait"), w[1]}}, QStringLiteral("timed out"));
        } else if (cmd == QLatin1String("type") && w.size() >= 2) {
            typeText(w.mid(1).join(QLatin1Char(' ')));
        } else if (cmd == QLatin1String("paste") && w.size() >= 2) {
            pasteText(w.mid(1).join(QLatin1Char(' ')));
        } else if (cmd == QLatin1String("key") && w.size() == 2) {
            pressKeys(w[1]);
        } else if (runPointer(cmd, w) || runPerson(cmd, w)) {
        } else if (cmd == QLatin1String("text") && w.size() == 2) {
            // What a widget shows: a label's or a button's text, else its
            // accessible name.
            QWidget *target = hostpointer::findWidget(window, w[1]);
            if (!target)
                return fail({{QStringLiteral("text"), w[1]}}, QStringLiteral("no widget named %1").arg(w[1]));
            QString text = target->accessibleName();
            if (auto *label = qobject_cast<QLabel *>(target))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(target); button && text.isEmpty())
                text = button->text();
            else if (const QVariant plain = target->property("plainText"); plain.isValid())
                text = plain.toString(); // a feedback popup's message
            QJsonObject o{{QStringLiteral("text"), w[1]}, {QStringLiteral("value"), text},
                          {QStringLiteral("visible"), target->isVisible()}};
            hostwidgets::addItems(target, o);
            emitJson(o);
        } else if (runForm(cmd, w)) {
        } else if (cmd == QLatin1String("focus") && (w.size() == 1 || w.size() == 2)) {
            if (w.size() == 2) {
                QWidget *target = hostpointer::findWidget(window, w[1]);
                if (!target)
                    return fail({{QStringLiteral("focus"), w[1]}}, QStringLiteral("no widget named %1").arg(w[1]));
                target->setFocus(Qt::OtherFocusReason);
                QCoreApplication::processEvents();
            }
            QWidget *f = keyTarget(window);
            emitJson({{QStringLiteral("focus"), f ? QString::fromLatin1(f->metaObject()->className()) : QString()},
                      {QStringLiteral("name"), f ? f->objectName() : QString()}});
        } else if (cmd == QLatin1String("shot") && (w.size() == 2 || w.size() == 3)) {
            QWidget *target = w.size() == 3 ? hostpointer::findWidget(window, w[2]) : window;
            if (!target)
                return fail({{QStringLiteral("shot"), w[1]}}, QStringLiteral("no widget named %1").arg(w[2]));
            if (!renderTo(target, w[1]))
                fail({{QStringLiteral("shot"), w[1]}}, QStringLiteral("cannot write"));
            else
                emitJson({{QStringLiteral("shot"), w[1]}, {QStringLiteral("ok"), true}});
        } else if (cmd == QLatin1String("screen") && w.size() == 2) {
            QString error;
            const QJsonObject shown = hostscreen::saveShown(window, w[1], kWaitLimitMs, error);
            if (shown.isEmpty())
                fail({{QStringLiteral("screen"), w[1]}}, error);
            else
                emitJson(shown);
        } else if (cmd == QLatin1String("resize") && w.size() == 2) {
            QSize size;
            if (!parseHostSize(w[1], size))
                return fail({{QStringLiteral("resize"), w[1]}}, QStringLiteral("wants WxH"));
            window->resize(size);
            QCoreApplication::processEvents();
            emitJson({{QStringLiteral("resize"), w[1]}, {QStringLiteral("ok"), true}});
        } else if (cmd == QLatin1String("emailgraph") && w.size() == 2) {
            emailGraph(w[1]);
        } else {
            fail({{QStringLiteral("command"), trimmed}}, QStringLiteral("unknown command"));
        }
    }

    // Hands the picture of the graph TARGET to the control's graph upload,
    // as the stand-alone grapher's e-mail command does. Both are reached
    // through Qt's meta-object system: the host shares no class with the
    // library.
    void emailGraph(const QString &targetName)
    {
        const QJsonObject what{{QStringLiteral("emailgraph"), targetName}};
        QWidget *target = hostpointer::findWidget(window, targetName);
        if (!target)
            return fail(what, QStringLiteral("no widget named %1").arg(targetName));
        QImage picture;
        if (target->metaObject()->indexOfMethod("Picture()") < 0 ||
            !QMetaObject::invokeMethod(target, "Picture", Qt::DirectConnection, Q_RETURN_ARG(QImage, picture)))
            return fail(what, QStringLiteral("%1 is not a graph").arg(targetName));
        QWidget *control = nullptr;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (w->metaObject()->indexOfMethod("EmailGraphPicture(QImage)") >= 0) {
                control = w;
                break;
            }
        if (!control)
            return fail(what, QStringLiteral("the control takes no graph pictures"));
        bool stored = false;
        QMetaObject::invokeMethod(control, "EmailGraphPicture", Qt::DirectConnection, Q_RETURN_ARG(bool, stored),
                                  Q_ARG(QImage, picture));
        QJsonObject result = what;
        result[QStringLiteral("ok")] = stored;
        emitJson(result);
    }
};

// The page's parameters for the control's property bag and the class it
// names: the page file's, then the --param and --source ones. False (with
// the reason written) when the page cannot be read.
bool readBagValues(const HostOptions &options, Guid &clsid, QList<QPair<QString, QString>> &bagValues, QTextStream &err)
{
    if (!options.pageFile.isEmpty()) {
        QFile f(options.pageFile);
        if (!f.open(QIODevice::ReadOnly)) {
            err << "qbhost: cannot read " << options.pageFile << "\n";
            return false;
        }
        QString error;
        const HostPage page = parseHostPage(QString::fromUtf8(f.readAll()), &error);
        if (!error.isEmpty()) {
            err << "qbhost: " << options.pageFile << ": " << error << "\n";
            return false;
        }
        if (!page.classId.isEmpty())
            clsid = Guid(QStringLiteral("{") + page.classId + QStringLiteral("}"));
        bagValues = page.params;
        // As a browser resolves the page's relative addresses against the
        // page, a relative Source or list address names a file beside it.
        const QDir pageDir = QFileInfo(options.pageFile).absoluteDir();
        for (auto &p : bagValues)
            p.second = resolveAgainstPage(p.first, p.second, pageDir);
    }
    bagValues += options.params;
    if (!options.source.isEmpty())
        bagValues.append({QStringLiteral("Source"), options.source});
    return true;
}

// The server library and the entry points the host calls.
struct ServerLibrary {
    QLibrary library;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
    QbxSetUiServiceFn setUi = nullptr;
    QbxSetLoadReporterFn setLoadReporter = nullptr;
    QbxSetLogReporterFn setLogReporter = nullptr;

    // False (with the reason written) when it cannot be loaded or is no
    // in-process server.
    bool load(const QString &path, QTextStream &err)
    {
        library.setFileName(path);
        if (!library.load()) {
            err << "qbhost: cannot load " << path << ": " << library.errorString() << "\n";
            return false;
        }
        getClassObject = reinterpret_cast<DllGetClassObjectFn>(library.resolve("DllGetClassObject"));
        canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(library.resolve("DllCanUnloadNow"));
        setUi = reinterpret_cast<QbxSetUiServiceFn>(library.resolve("QbxSetUiService"));
        setLoadReporter = reinterpret_cast<QbxSetLoadReporterFn>(library.resolve("QbxSetLoadReporter"));
        setLogReporter = reinterpret_cast<QbxSetLogReporterFn>(library.resolve("QbxSetLogReporter"));
        if (!getClassObject || !canUnloadNow) {
            err << "qbhost: " << path << " is not an in-process server\n";
            return false;
        }
        return true;
    }

    // The library-only requests (--help-format, --register, --unregister):
    // their exit code, or -1 when none was asked for.
    int runLibraryRequest(const HostOptions &options, QTextStream &err)
    {
        if (options.helpFormat) {
            using FormatReferenceFn = const char *(*)();
            auto reference = reinterpret_cast<FormatReferenceFn>(library.resolve("QbxFormatReference"));
            if (!reference) {
                err << "qbhost: " << options.libraryPath << " has no format reference\n";
                return 1;
            }
            out() << QString::fromUtf8(reference());
            out().flush();
            return 0;
        }
        if (options.doRegister || options.doUnregister) {
            const char *fn = options.doRegister ? "DllRegisterServer" : "DllUnregisterServer";
            auto f = reinterpret_cast<DllRegisterServerFn>(library.resolve(fn));
            const HResult hr = f ? f() : E_NOTIMPL;
            emitJson({{QString::fromLatin1(fn), hresultText(hr)}});
            return failed(hr) ? 1 : 0;
        }
        return -1;
    }

    // The problem's diagnostics after every load and what it logs while it
    // runs go to the output as JSON lines; the dialogs go through ui.
    void connectHost(HostUiService &ui)
    {
        // After every load, the problem's diagnostics, so an author sees what
        // is wrong with a problem (an empty list: nothing).
        if (setLoadReporter)
            setLoadReporter([](const QString &, const QStringList &messages) {
                emitJson({{QStringLiteral("problemMessages"), QJsonArray::fromStringList(messages)}});
            });
        // And what the problem logs while it runs (a plot that cannot be drawn).
        if (setLogReporter)
            setLogReporter([](const QString &text) { emitJson({{QStringLiteral("problemLog"), text}}); });
        if (setUi)
            ui.fallback = setUi(&ui);
    }

    void disconnectHost()
    {
        if (setUi)
            setUi(nullptr);
        if (setLoadReporter)
            setLoadReporter(nullptr);
        if (setLogReporter)
            setLogReporter(nullptr);
    }
};

// A new control of the class; null (with the reason written) when the
// library makes none.
ComPtr<IQuillbright> createControl(const ServerLibrary &server, const Guid &clsid, QTextStream &err)
{
    ComPtr<IQbClassFactory> factory;
    HResult hr = server.getClassObject(clsid, IQbClassFactory::iid(), factory.out());
    if (failed(hr)) {
        err << "qbhost: no class factory for " << clsid.toString() << " (" << hresultText(hr) << ")\n";
        return {};
    }
    ComPtr<IQuillbright> control;
    hr = factory->CreateInstance(nullptr, IQuillbright::iid(), control.out());
    if (failed(hr)) {
        err << "qbhost: the control could not be created (" << hresultText(hr) << ")\n";
        return {};
    }
    return control;
}

// The page's parameters go to the control as its property bag (none: a new
// control's defaults).
void loadBag(IQbPersistPropertyBag *persist, const QList<QPair<QString, QString>> &bagValues)
{
    if (bagValues.isEmpty()) {
        persist->InitNew();
        return;
    }
    auto *bag = MemoryPropertyBag::create();
    for (const auto &p : bagValues)
        bag->Write(p.first, p.second);
    persist->Load(bag, nullptr);
    bag->Release();
}

// Runs the script file's lines, then the --do commands. False when the
// script cannot be read.
bool runScript(Host &host, const HostOptions &options, QTextStream &err)
{
    if (!options.scriptFile.isEmpty()) {
        QFile f(options.scriptFile);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            err << "qbhost: cannot read " << options.scriptFile << "\n";
            return false;
        }
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (const QString &l : lines)
            host.run(l);
    }
    for (const QString &c : options.commands)
        host.run(c);
    return true;
}

// The control's events go to the sink; the connection point, or null when
// the control has none.
ComPtr<IQbConnectionPoint> adviseEvents(IQuillbright *control, JsonEventSink &sink)
{
    ComPtr<IQbConnectionPoint> point;
    std::uint32_t cookie = 0;
    if (auto container = queryPtr<IQbConnectionPointContainer>(control)) {
        IQbConnectionPoint *p = nullptr;
        if (succeeded(container->FindConnectionPoint(Quillbright::iidIQuillbrightEvents(), &p))) {
            point = ComPtr<IQbConnectionPoint>::adopt(p);
            point->Advise(&sink, &cookie);
        }
    }
    return point;
}

// The --answer words as the dialog results the host answers with; false
// (with the reason written) for a word that is no result.
bool readAnswers(const HostOptions &options, HostUiService &ui, QTextStream &err)
{
    for (const QString &word : options.loadAnswers) {
        bool ok = false;
        const int code = answerCode(word, &ok);
        if (!ok) {
            err << "qbhost: --answer wants a result word, not " << word << "\n";
            return false;
        }
        ui.answers.push_back(code);
    }
    return true;
}

// After the script: the screenshot when one is asked for, else the window
// stays until it is closed (not offscreen, nor with --exit). The exit code.
int finishRun(QApplication &app, QWidget &window, const HostOptions &options, int failures, QTextStream &err)
{
    const QString &screenshot = options.screenshot;
    if (!screenshot.isEmpty()) {
        if (!renderTo(&window, screenshot)) {
            err << "qbhost: cannot write " << screenshot << "\n";
            return 1;
        }
        emitJson({{QStringLiteral("screenshot"), screenshot},
                  {QStringLiteral("width"), window.width()},
                  {QStringLiteral("height"), window.height()}});
    } else if (!options.exitAfterScript && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        app.exec();
    }
    return failures ? 3 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The arguments are read before the application object is made, so help
    // and argument errors need no display.
    const QStringList rawArgs = hostArguments(argc, argv);
    HostOptions options;
    options.libraryPath = QStringLiteral(QB_DEFAULT_LIBRARY);
    {
        QString error;
        if (!parseHostOptions(rawArgs, options, error)) {
            QTextStream err(stderr);
            err << "qbhost: " << error << "\n\n";
            printUsage(err);
            return 2;
        }
        if (options.help) {
            printUsage(out());
            return 0;
        }
    }
    // Rendering to a file, or a machine without a display: run offscreen.
    const bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || rawArgs.contains(QStringLiteral("-platform"));
    if (!platformChosen && (!options.screenshot.isEmpty() || !hasDisplay(rawArgs)))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qbhost"));
    QTextStream err(stderr);
    const QString &screenshot = options.screenshot;

    Guid clsid = Quillbright::clsidQuillbrightX();
    QList<QPair<QString, QString>> bagValues;
    if (!readBagValues(options, clsid, bagValues, err))
        return 1;

    ServerLibrary server;
    if (!server.load(options.libraryPath, err))
        return 1;
    if (const int rc = server.runLibraryRequest(options, err); rc >= 0)
        return rc;

    HostUiService ui;
    // Offscreen nobody can answer a dialog: the default buttons answer.
    ui.interactive = screenshot.isEmpty() && !options.exitAfterScript &&
                     QGuiApplication::platformName() != QLatin1String("offscreen");
    server.connectHost(ui);
    if (!readAnswers(options, ui, err))
        return 2;

    ComPtr<IQuillbright> control = createControl(server, clsid, err);
    if (!control)
        return 1;

    JsonEventSink sink;
    ComPtr<IQbConnectionPoint> point = adviseEvents(control.get(), sink);

    auto persist = queryPtr<IQbPersistPropertyBag>(control.get());
    if (persist)
        loadBag(persist.get(), bagValues);

    QWidget *widget = nullptr;
    if (auto view = queryPtr<IQbViewObject>(control.get()))
        view->GetWidget(&widget);
    const QPointer<QWidget> widgetGuard(widget);
    // The host's window: the control fills it.
    QWidget window;
    window.setWindowTitle(QStringLiteral("qbhost - QuillbrightX"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    if (widget)
        layout->addWidget(widget);
    window.resize(options.size);
    // The page shows the control before its scripts run, so typed keys
    // find the focused answer control.
    if (!screenshot.isEmpty())
        window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    // When a popup or dialog closes, a desktop's window manager gives the
    // activation back to the page's window (which gives the focus back to its
    // focus widget). The offscreen platform leaves no window active, so the
    // host does what the window manager would.
    ReactivateAfterPopups reactivate(&window);
    app.installEventFilter(&reactivate);

    Host host;
    host.control = control.get();
    host.sink = &sink;
    host.ui = &ui;
    host.window = &window;
    ui.modalRunner = [&host](QDialog *dialog, int &result) { return host.runModal(dialog, result); };
    if (!runScript(host, options, err))
        return 1;

    const int rc = finishRun(app, window, options, host.failures, err);

    // The page goes away: disconnect, release, and ask whether the
    // library may be unloaded.
    // The control's widget goes back to the control, which frees it.
    if (widgetGuard)
        widgetGuard->setParent(nullptr);
    // The sink stays connected until the last reference goes, so the
    // control's OnDestroy is printed too.
    persist.reset();
    control.reset();
    point.reset();
    emitJson({{QStringLiteral("canUnloadNow"), server.canUnloadNow() == S_OK}});
    server.disconnectHost();
    return rc;
}
