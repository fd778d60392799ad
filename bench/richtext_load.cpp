// Loads a problem text of about 20 KB of rich-text XML (paragraphs in several
// styles, a table, controls) into a document and lays it out; beside it, in
// the same process, Qt's own HTML loader reads and lays out the same text
// written as HTML (controls as inline images of their size). Run with
// --benchmark_enable_random_interleaving=true to alternate the two.
#include "platform/richview/RVLayout.h"
#include "richtext/RichViewXML.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

QApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_richtext_load";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *a;
}

// The same paragraphs as problemText, in HTML.
QString problemHtml()
{
    QString s = QStringLiteral("<html><body>");
    int n = 0;
    int size = 0;
    while (size < 20 * 1024) {
        const QString para =
            QStringLiteral("<p%1>The company&apos;s net income for year %2 was reported as <b>$12,500 &amp; change</b>"
                           " after taxes; compute the return on equity &lt;in percent&gt; using "
                           "<img width=\"60\" height=\"20\" src=\"f%2\"/>"
                           "<a href=\"help%2\" style=\"color:blue\"><u> the formula</u></a></p>\r\n")
                .arg(n % 2 ? QStringLiteral(" align=\"center\" style=\"margin-top:6px\"") : QString())
                .arg(n);
        s += para;
        size += para.size();
        if (n % 10 == 5)
            s += QStringLiteral("<table><tr><td>Assets</td><td>100</td></tr><tr><td>Liabilities</td><td>40</td></tr>"
                                "</table>\r\n");
        ++n;
    }
    return s + QStringLiteral("</body></html>");
}

QString problemText()
{
    QString s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<rvxml>\r\n<style>"
                "<font/><font bold=\"1\" name=\"Bold\"/><font jump=\"1\" color=\"clBlue\" underline=\"1\" name=\"Link\"/>"
                "<para/><para align=\"center\" spacebefore=\"6\" name=\"Center\"/></style>\r\n<document>\r\n";
    int n = 0;
    while (s.size() < 20 * 1024) {
        s += QStringLiteral("<text parastyleno=\"%1\">The company&apos;s net income for year %2 was reported as </text>"
                            "<text textstyleno=\"1\" br=\"0\">$12,500 &amp; change</text>"
                            "<text br=\"0\"> after taxes; compute the return on equity &lt;in percent&gt; using </text>"
                            "<control data=\"field%2\" br=\"0\">f%2</control>"
                            "<text textstyleno=\"2\" br=\"0\" hint=\"help%2\"> the formula</text>\r\n")
                 .arg(n % 2)
                 .arg(n);
        if (n % 10 == 5)
            s += "<table rows=\"2\" cols=\"2\"><row><cell><text>Assets</text></cell><cell><text>100</text></cell></row>"
                 "<row><cell><text>Liabilities</text></cell><cell><text>40</text></cell></row></table>\r\n";
        ++n;
    }
    return s + "</document>\r\n</rvxml>\r\n";
}

void BM_LoadAndLayout(benchmark::State &state)
{
    app();
    const QString text = problemText();
    for (auto _ : state) {
        rv::Document doc;
        TRichViewXML x;
        x.Document = &doc;
        x.OnLoadControl = [](TRichViewXML *, QString &, const QString &s) -> QWidget * {
            auto *l = new QLabel(s);
            l->resize(60, 20);
            return l;
        };
        x.LoadFromString(text);
        auto fd = rv::Layout::format(doc.data(), doc.styles(), 600);
        benchmark::DoNotOptimize(fd);
        state.PauseTiming();
        // The document's controls go by deleteLater: free them now, so no
        // iteration leaves its labels behind.
        doc.data().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_LoadAndLayout)->Unit(benchmark::kMillisecond);

// The peer: QTextDocument::setHtml and a layout at the same width.
void BM_QtHtmlLoadAndLayout(benchmark::State &state)
{
    app();
    const QString html = problemHtml();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(html);
        doc.setTextWidth(600);
        benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * html.size());
    state.counters["bytes"] = double(html.size());
}
BENCHMARK(BM_QtHtmlLoadAndLayout)->Unit(benchmark::kMillisecond);

} // namespace
