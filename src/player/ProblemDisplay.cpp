#include "ProblemDisplay.h"

#include "platform/xml/XmlDom.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemView.h"
#include "problem/QMXWindows.h"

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

void appendStep(const TQMXStep &step, QString &html)
{
    const QString text = richTextToPlain(step.Content);
    html += QStringLiteral("<p><b>%1</b><br>%2</p>")
                .arg(step.Name().toHtmlEscaped(), text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

} // namespace

void TPlainProblemDisplay::Display(TQMXProblem &problem, QWidget *host)
{
    auto *view = new QTextBrowser(host);
    view->setObjectName(QStringLiteral("PlainProblemView"));
    view->setReadOnly(true);
    view->setOpenLinks(false);
    view->setFrameShape(QFrame::NoFrame);
    QString title = problem.MetaValue(QStringLiteral("title"));
    if (title.isEmpty())
        title = problem.SourceId.isEmpty() ? QStringLiteral("Problem") : problem.SourceId;
    QString html = QStringLiteral("<h2>%1</h2>").arg(title.toHtmlEscaped());
    QStringList meta;
    for (const QString &line : problem.Meta())
        meta << line.toHtmlEscaped();
    if (!meta.isEmpty())
        html += QStringLiteral("<p style='color:#555'>%1</p>").arg(meta.join(QStringLiteral("<br>")));
    if (const TQMXWindowManager *windows = problem.GetWindowManager())
        for (int w = 0; w < windows->GetWindowCount(); ++w)
            if (const TQMXWindow *window = windows->GetWindow(w))
                for (int i = 0; i < window->GetStepCount(); ++i)
                    if (const TQMXStep *step = window->GetStep(i))
                        appendStep(*step, html);
    view->setHtml(html);
    if (!host->layout()) {
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    host->layout()->addWidget(view);
    view->show();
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
    page->resize(host->size());
    page->show();
    problem.SeparatedFrames = true;
    problem.FrameBevelColor = RGBColor(195, 189, 213);
    return new TQMXProblemView(&problem, page);
}

} // namespace

void TRichProblemDisplay::Display(TQMXProblem &problem, QWidget *host) { makePage(problem, host)->Display(); }

void TRichProblemDisplay::Redisplay(TQMXProblem &problem, QWidget *host) { makePage(problem, host)->Redisplay(); }

std::unique_ptr<TProblemDisplay> CreateDefaultProblemDisplay() { return std::make_unique<TRichProblemDisplay>(); }
