/*
 * Shows a problem inside a host widget in one of two ways: as read-only HTML built from the text
 * shown so far, or through a problem view on a new white page. The plain way runs the problem's
 * own display call first and renders afterwards, because rendering reads what that call left in
 * the problem's frame sink. The rich way makes its page and view on each call and leaves the rest
 * to the view.
 */
#include "player/ProblemDisplay.h"

#include "platform/xml/XmlDom.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXProblem.h"
#include "display/QMXProblemView.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The readable text of one rich-text XML string: one line per item of its
// "document" (an item with br="0" continues the line); the raw text when it
// cannot be read as XML.
QString richTextToPlain(const QString &rich)
{
    if (rich.trimmed().isEmpty())
        return {};
    try {
        xml::XmlParseOptions options;
        options.maxBytes = 4 * 1024 * 1024;
        const xml::XmlDocument doc = xml::XmlDocument::parse(rich, options);
        const xml::XmlElement root = doc.documentElement();
        if (root.isNull())
            return rich;
        xml::XmlElement body = root.firstChildElement("document");
        if (body.isNull())
            return root.textContent().trimmed();
        QString out;
        // Items after the first start a new line unless br is "0": the items "a", "b" with br="0"
        // and "c" give the line "ab" and then the line "c".
        for (const xml::XmlElement &item : body.childElements()) {
            if (!out.isEmpty() && item.attribute("br") != QLatin1String("0"))
                out += QLatin1Char('\n');
            out += item.textContent();
        }
        return out.trimmed();
    } catch (const QbException &) {
        return rich;
    }
}

void appendText(const QString &heading, const QString &rich, QString &html)
{
    const QString text = richTextToPlain(rich);
    // A heading without text still gets its paragraph; a piece with neither adds nothing, so blank
    // content leaves no gap.
    if (text.isEmpty() && heading.isEmpty())
        return;
    html += QStringLiteral("<p>");
    if (!heading.isEmpty())
        html += QStringLiteral("<b>%1</b><br>").arg(heading.toHtmlEscaped());
    // The text is escaped before its line breaks become tags; in the other order the tags would be
    // escaped too and show as text.
    html += text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</p>");
}

} // namespace

void TPlainProblemDisplay::Display(TQMXProblem &problem, QWidget *host)
{
    problem.Display();
    Render(problem, host);
}

void TPlainProblemDisplay::Redisplay(TQMXProblem &problem, QWidget *host)
{
    problem.Redisplay();
    Render(problem, host);
}

void TPlainProblemDisplay::ProblemChanged(TQMXProblem &problem, QWidget *host)
{
    // Refreshes a view that already stands in the host but does not create one, so a change
    // reported before the first display has no effect.
    if (host && host->findChild<QTextBrowser *>(QStringLiteral("PlainProblemView"), Qt::FindDirectChildrenOnly))
        Render(problem, host);
}

void TPlainProblemDisplay::Render(TQMXProblem &problem, QWidget *host)
{
    // The browser is found again by its object name among the direct children, so repeated renders
    // refill one view instead of stacking new ones.
    auto *view = host->findChild<QTextBrowser *>(QStringLiteral("PlainProblemView"), Qt::FindDirectChildrenOnly);
    const bool fresh = !view;
    if (fresh) {
        view = new QTextBrowser(host);
        view->setObjectName(QStringLiteral("PlainProblemView"));
        view->setReadOnly(true);
        view->setOpenLinks(false);
        view->setFrameShape(QFrame::NoFrame);
    }
    QString title = problem.MetaValue(QStringLiteral("title"));
    if (title.isEmpty())
        title = problem.Host.SourceId.isEmpty() ? QStringLiteral("Problem") : problem.Host.SourceId;
    QString html = QStringLiteral("<h2>%1</h2>").arg(title.toHtmlEscaped());
    if (!problem.NotTestItemLabel.isEmpty())
        html += QStringLiteral("<p>%1</p>").arg(problem.NotTestItemLabel.toHtmlEscaped());
    // What the problem has shown so far, frame by frame. A problem whose
    // script showed nothing (or that is shown through another sink) lists
    // all its steps.
    auto *recorded = dynamic_cast<TQMXRecordingFrameSink *>(&problem.FrameSink());
    const TQMXWindowManager *windows = problem.GetWindowManager();
    const int windowCount = windows ? windows->GetWindowCount() : 0;
    bool shownAny = false;
    // One window with recorded content is enough to switch all windows to recorded content.
    // Without a recording sink the loop ends at once and the steps are listed instead.
    for (int w = 0; recorded && w < windowCount; ++w)
        if (TQMXWindow *window = windows->GetWindow(w); window && !recorded->Content(window).isEmpty())
            shownAny = true;
    for (int w = 0; w < windowCount; ++w) {
        TQMXWindow *window = windows->GetWindow(w);
        if (!window)
            continue;
        // shownAny can be true only when a recording sink was found, so recorded is not null in
        // this branch.
        if (shownAny) {
            for (const QString &piece : recorded->Content(window))
                appendText(QString(), piece, html);
        } else {
            for (int i = 0; i < window->GetStepCount(); ++i)
                if (const TQMXStep *step = window->GetStep(i))
                    appendText(step->Name(), step->Content, html);
        }
    }
    view->setHtml(html);
    if (fresh) {
        if (!host->layout()) {
            auto *layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        host->layout()->addWidget(view);
        view->show();
    }
}

namespace {

// A white page panel filling the host; the problem view lives on it and goes
// with it when the panel clears its display.
TQMXProblemView *makePage(TQMXProblem &problem, QWidget *host)
{
    auto *page = new QWidget(host);
    page->setObjectName(QStringLiteral("ProblemPage"));
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, Qt::white);
    page->setPalette(pal);
    if (!host->layout()) {
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    host->layout()->addWidget(page);
    // The layout sets the page's size only when it is activated, so the page takes the host's size
    // now, before the view is displayed on it.
    page->resize(host->size());
    page->show();
    problem.DisplaySettings.SeparatedFrames = true;
    problem.DisplaySettings.FrameBevelColor = RGBColor(195, 189, 213);
    return new TQMXProblemView(&problem, page);
}

} // namespace

void TRichProblemDisplay::Display(TQMXProblem &problem, QWidget *host) { makePage(problem, host)->Display(); }

void TRichProblemDisplay::Redisplay(TQMXProblem &problem, QWidget *host) { makePage(problem, host)->Redisplay(); }

std::unique_ptr<TProblemDisplay> CreateDefaultProblemDisplay() { return std::make_unique<TRichProblemDisplay>(); }
