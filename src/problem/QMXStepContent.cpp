/*
 * Carries problem text between rich-text XML and the views that show it. Reading and saving both
 * go through a TRichViewXML whose hooks AttachHandlers sets, so a control or symbol is written in
 * a form the read hooks accept again. Loading, appending and printing share readInto, which
 * reports to the problem log what the reader passed over; placed controls are refreshed after the
 * text is in. Printing replays the display actions in order and appends the steps to the view of
 * their frame, following taken detours, until the current step is done.
 */
#include "problem/QMXStepContent.h"

#include <algorithm>

#include "platform/richview/RichView.h"
#include "problem/QMXController.h"
#include "problem/QMXDetour.h"
#include "problem/QMXLayoutManager.h"
#include "problem/QMXRVSymbolItemInfo.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlacedControls.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStyleSection.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"
#include "richtext/RichViewXML.h"

#include <QSet>

namespace TQMXStepContent {

int FindTextStyleByName(const rv::StyleSheet &sheet, const QString &name)
{
    // The first match wins, so of two styles whose names differ just in case the one with the
    // lower number is found.
    for (size_t i = 0; i < sheet.textStyles.size(); ++i)
        if (sheet.textStyles[i].styleName.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString TextToXmlTextRuns(const QString &text)
{
    // Escaping comes first, since afterwards it would turn the inserted run tags into visible
    // text. The caller supplies the outer text element: "a<b\r\nc" becomes "a&lt;b</text><text>c".
    // A lone line feed does not split the run.
    QString s = text.toHtmlEscaped();
    s.replace(QLatin1String("\r\n"), QLatin1String("&#13;&#10;"));
    s.replace(QLatin1String("&#13;&#10;"), QLatin1String("</text><text>"));
    return s;
}

void AttachHandlers(TQMXProblem &problem, TRichViewXML &reader, rv::RichView *view)
{
    // The hooks keep plain pointers to the object manager and the view, so the reader must not be
    // used after either is gone.
    TQMXObjectManager *manager = problem.ObjectManager();
    reader.OnLoadControl = [manager, view](TRichViewXML *, QString &name, const QString &data) -> QWidget * {
        return TQMXPlacedControls::CreateControl(*manager, view, name, data);
    };
    reader.OnSaveControl = [manager](TRichViewXML *, const QString &name, QWidget *control) {
        return TQMXPlacedControls::SaveControlData(*manager, name, control);
    };
    reader.OnUnknownTag = [view](TRichViewXML *, const TXMLTag &node, rv::RVData &, int, QString &text,
                                 std::unique_ptr<rv::Item> &item) {
        // A "symbol" element holds the character itself, and its first character is turned into an
        // entity; a "qmxsym" element already holds the symbol's text, as the save hook below
        // writes it.
        QString symbol;
        if (node.HasName("symbol") && !node.Text.isEmpty())
            symbol = TQMXRVSymbolItemInfo::EntityForSymbolChar(node.Text.at(0));
        else if (node.HasName("qmxsym"))
            symbol = node.Text;
        // With no symbol found, text and item stay as the reader passed them.
        if (symbol.isEmpty())
            return;
        // An unknown style name gives -1, which is raised to 0, so the symbol falls back to the
        // first text style.
        int style = 0;
        if (view && node.Attr.Find(QStringLiteral("textstyle")))
            style = std::max(0, FindTextStyleByName(view->styles(), node.Attr.Value(QStringLiteral("textstyle"))));
        text = symbol;
        item = std::make_unique<TQMXRVSymbolItemInfo>(symbol, style);
    };
    reader.OnUnknownItem = [view](TRichViewXML *, rv::RVData &, int, rv::Item &item, TXMLTag &node) {
        auto *symbol = dynamic_cast<TQMXRVSymbolItemInfo *>(&item);
        if (!symbol)
            return;
        node.Name = QStringLiteral("qmxsym");
        node.Text = symbol->Text();
        const int style = symbol->TextStyleNo();
        // Style 0 is left out because reading without the attribute gives 0 again; the upper bound
        // guards against a number beyond the sheet.
        if (style != 0 && view && style < int(view->styles().textStyles.size()))
            node.Attr.Add(QStringLiteral("textstyle"), view->styles().textStyles[size_t(style)].styleName);
    };
}

namespace {

// Answers false when the reader's bounds left part of the text out; the
// problem log then holds a warning.
bool readInto(TQMXProblem &problem, rv::RichView *view, const QString &xml, bool format)
{
    TRichViewXML reader;
    if (format)
        reader.setRichView(view);
    else
        reader.Document = &view->document();
    reader.StyleLoadingMode = slmMerge;
    reader.LoadBackground = false;
    AttachHandlers(problem, reader, view);
    reader.LoadFromString(xml);
    const QString where = problem.CurrentStep ? QStringLiteral("Step <%1>").arg(problem.CurrentStep->Name())
                                              : QStringLiteral("Rich text");
    // What the reader passed over (a picture file it could not read, a style
    // it does not know) reaches the author, once, instead of leaving a gap.
    QStringList warnings = reader.Warnings;
    // Text cut short gets the step's own message below, not the reader's.
    if (reader.CutShort && !warnings.isEmpty())
        warnings.removeLast();
    // A warning counts as logged when an entry ends with it, so anything the log puts in front of
    // the line does not defeat the comparison.
    for (const QString &warning : std::as_const(warnings)) {
        const QString line = QStringLiteral("[Warning] %1: %2.").arg(where, warning);
        const bool logged = std::any_of(problem.Log().begin(), problem.Log().end(),
                                        [&line](const QString &l) { return l.endsWith(line); });
        if (!logged)
            problem.LogMessage(line);
    }
    if (!reader.CutShort)
        return true;
    problem.LogMessage(QStringLiteral("[Warning] %1 is too large or too deeply nested to be read whole; the rest of "
                                      "it is not shown.")
                           .arg(where));
    return false;
}

} // namespace

int AppendStepContent(TQMXProblem &problem, rv::RichView *view, const QString &xml, bool format, int lineMode)
{
    if (!view)
        return 0;
    rv::RVData &data = view->data();
    // From here on count is the index of the first new item. With 5 items and line mode 0 the
    // blank paragraph makes it 6, and the new text starts at item 6. An empty view gets no blank
    // line.
    int count = data.count();
    if (count > 0 && lineMode == 0) {
        data.addEmptyParagraph();
        ++count;
    }
    // A step whose text was cut may have lost answer controls: it waits for
    // input instead of passing as if it had none.
    if (!xml.trimmed().isEmpty() && !readInto(problem, view, xml, false) && problem.CurrentStep)
        problem.CurrentStep->HasGradedControls = problem.CurrentStep->CutShort = true;
    // Joins the first new item to the paragraph before it. When nothing was added, count would
    // point past the last item, hence the size check.
    if (count > 0 && lineMode == 2 && data.count() > count)
        data.continueParagraph(count);
    TQMXPlacedControls::RefreshControls(*problem.ObjectManager(), view, nullptr);
    if (!format)
        return count;
    view->format();
    return count;
}

void LoadRichTextXml(TQMXProblem &problem, rv::RichView *view, const QString &xml)
{
    // The view is not cleared here, and a cut text shows up just in the log: the current step's
    // flags are left alone, unlike in AppendStepContent.
    if (!view)
        return;
    if (!xml.trimmed().isEmpty())
        readInto(problem, view, xml, false);
    TQMXPlacedControls::RefreshControls(*problem.ObjectManager(), view, nullptr);
    view->format();
}

QString SaveRichTextXml(TQMXProblem &problem, rv::RichView *view)
{
    if (!view)
        return {};
    // Text refers to styles by name, so the names must be unique and settled before writing. This
    // renames styles in the view's own sheet, not in a copy.
    NormalizeStyleNames(view->styles());
    TRichViewXML writer;
    writer.Document = &view->document();
    writer.SaveBackground = false;
    writer.SaveStyles = false;
    writer.UseStyleNames = true;
    AttachHandlers(problem, writer, view);
    return writer.SaveToString();
}

void FillPrintViews(TQMXProblem &problem, const QList<rv::RichView *> &views)
{
    if (problem.ProblemType == qmxSocraticEx) {
        problem.FillSocraticPrintViews(views);
        return;
    }
    TQMXController *controller = problem.GetController();
    TQMXLayoutManager *layout = problem.GetLayoutManager();
    if (!controller || !layout)
        return;
    TQMXStep *current = problem.CurrentStep;
    bool stop = false;
    QSet<TQMXStep *> printed; // a damaged detour chain must not loop
    // A std::function, so that the lambda can call itself for the steps of a detour.
    std::function<void(TQMXStep *)> print = [&](TQMXStep *step) {
        if (stop || !step || printed.contains(step))
            return;
        printed.insert(step);
        // The steps of a taken detour stand in for this step: its own content is not printed, and
        // it does not end the run itself.
        if (step->DetourTaken && step->Detour()) {
            TQMXDetour *detour = step->Detour();
            for (int i = 0; i < detour->GetStepCount() && !stop; ++i)
                print(dynamic_cast<TQMXStep *>(problem.FindStep(detour->GetDetourStep(i)->StepName)));
            return;
        }
        // A step whose window has no frame or view is not printed, but can still end the run
        // below.
        const int frame = layout->FrameIndexOfWindow(step->GetWindow());
        if (frame >= 0 && frame < views.size() && views[frame]) {
            if (step->ClearFrame)
                views[frame]->clear();
            // The views are left unformatted, so formatting them is up to the caller. The step's
            // line mode has the same numbers as the lineMode parameter.
            AppendStepContent(problem, views[frame], step->Content, false, int(step->NewLineMode));
        }
        if (step == current)
            stop = true;
    };
    // Actions that do not display a step are passed over. Without a current step nothing sets
    // stop, and the display actions are followed to the end.
    for (int i = 0; i < controller->GetActionCount() && !stop; ++i)
        if (auto *display = dynamic_cast<TQMXDisplayAction *>(controller->GetAction(i)))
            print(dynamic_cast<TQMXStep *>(problem.FindStep(display->StepName)));
}

} // namespace TQMXStepContent
