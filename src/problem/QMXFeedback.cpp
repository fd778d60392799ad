/*
 * Delivers feedback without a rich-text display. A message gathers the content of its steps, has
 * control tags replaced by their objects' texts, is reduced to plain text and goes to the ui
 * service's message dialog. The frame sink keeps the content pieces of each window in memory, yet
 * still has the problem place a step's controls. The condition evaluator turns an expression into
 * a yes or no.
 */
#include "problem/QMXFeedback.h"

#include "equation/KXEqGlyphTables.h"
#include "expr/QMXExpression.h"
#include "problem/QMXProblemContext.h"
#include "platform/ui/UiService.h"
#include "problem/QMXMessage.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"

#include <QRegularExpression>

// ---- feedback through the ui service ----

QString TQMXUiFeedback::PlainText(const QString &markup)
{
    QString text = markup;
    // Tags go while entities are still encoded. In the other order "a &lt; b &gt; c" would first
    // become "a < b > c" and then lose everything from "<" to ">".
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // Ampersands come last so that nothing is decoded twice: "&amp;lt;" gives "&lt;", not "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    return lines.join(QLatin1Char('\n')).trimmed();
}

QString TQMXUiFeedback::ResolveControls(const QString &markup) const
{
    // A message box cannot host controls: each control placed in the markup
    // shows its object's text (the correct answer, the response) instead.
    static const QRegularExpression controlRe(QStringLiteral("<control[^>]*data=\"name='([^']*)'\"[^>]*/>"));
    // Object texts are escaped as they are put in, because PlainText runs over the result
    // afterwards: a bare "x<3" with a ">" further on would be cut out as a tag.
    QString out;
    qsizetype last = 0;
    for (auto it = controlRe.globalMatch(markup); it.hasNext();) {
        QRegularExpressionMatch m = it.next();
        out += markup.mid(last, m.capturedStart() - last);
        QString value;
        // An object whose text cannot be had leaves the value empty, so only its own place in the
        // message is blank and the rest still appears.
        try {
            if (m_problem)
                value = m_problem->ObjectManager()->GetObjectText(m.captured(1));
        } catch (const std::exception &) {
        }
        // The control draws its text as an equation: entities such as
        // "&inf;" read as the characters it shows.
        out += EqEntitiesAsCharacters(value).toHtmlEscaped();
        last = m.capturedEnd();
    }
    return out + markup.mid(last);
}

int TQMXUiFeedback::show(const QString &text, bool modal)
{
    int result = Ui::service().messageDlg(text, MsgKind::Information, mbOK);
    // The dialog is called in the same way for both cases; a non-modal caller just gets 0 instead
    // of the button.
    return modal ? result : 0;
}

QString TQMXUiFeedback::MessageText(const TQMXMessage *message) const
{
    QStringList parts;
    for (const QString &name : message->Steps) {
        // A name that finds no step adds nothing, not even a blank line, and without a problem the
        // whole text is empty.
        if (auto *step = dynamic_cast<TQMXStep *>(m_problem ? m_problem->FindStep(name) : nullptr))
            parts << PlainText(ResolveControls(step->Content));
    }
    return parts.join(QLatin1Char('\n'));
}

int TQMXUiFeedback::ShowMessage(TQMXMessage *message, bool modal) { return show(MessageText(message), modal); }

int TQMXUiFeedback::ShowPopupMessage(const QString &markup, int, bool modal)
{
    return show(PlainText(ResolveControls(markup)), modal);
}
int TQMXUiFeedback::ShowTryAgain(bool modal) { return show(QStringLiteral("Please try again."), modal); }
int TQMXUiFeedback::ShowCorrect() { return show(QStringLiteral("Correct!"), true); }

int TQMXUiFeedback::ConfirmHint(const QString &markup)
{
    return Ui::service().messageDlg(PlainText(markup), MsgKind::Confirmation, mbOK | mbCancel, {}, nullptr);
}

// ---- recording frame sink ----

TQMXRecordingFrameSink::Frame &TQMXRecordingFrameSink::frame(TQMXWindow *window)
{
    for (Frame &f : m_frames)
        if (f.Window == window)
            return f;
    // Makes the window's frame on first use. A later append may move the frames, so callers use
    // the returned reference at once and do not keep it.
    m_frames.append(Frame{window, {}});
    return m_frames.last();
}

void TQMXRecordingFrameSink::ClearContent(TQMXWindow *window) { frame(window).Pieces.clear(); }

void TQMXRecordingFrameSink::AppendContent(TQMXWindow *window, const QString &content, int, TQMXStep *step)
{
    frame(window).Pieces.append(content);
    if (step && m_problem)
        m_problem->PlaceStepControls(step, content);
}

void TQMXRecordingFrameSink::RemoveLastContent(TQMXWindow *window)
{
    Frame &f = frame(window);
    if (!f.Pieces.isEmpty())
        f.Pieces.removeLast();
}

QStringList TQMXRecordingFrameSink::Content(TQMXWindow *window) const
{
    // Searches by itself because frame would add an entry, which a const read must not do; a
    // window without a frame gives an empty list.
    for (const Frame &f : m_frames)
        if (f.Window == window)
            return f.Pieces;
    return {};
}

// ---- conditions ----

bool TQMXExprConditionEvaluator::ConditionHolds(TQMXProblem *problem, const QString &text)
{
    // Evaluated in the problem's expression context, so that "~S1" and
    // "~k" name the problem's objects and variables.
    try {
        TQMXExpression condition(problem ? problem->ExprContext() : nullptr);
        condition.EmptyAsZero = true;
        condition.SetText(text);
        return condition.Evaluate().toBool();
    } catch (...) {
        // A condition that fails to parse or evaluate counts as not met, and the caller cannot
        // tell this from a plain false.
        return false;
    }
}
