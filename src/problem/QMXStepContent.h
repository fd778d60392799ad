// The bridge between problem text (rich-text XML, root "rvxml") and the
// rich-text views that show it: reading text into a view with the controls
// of the objects it names and its math symbols, appending a step's content by
// the step's line mode, writing a view's content back with object references,
// and laying all shown steps into one view per frame for printing.
#pragma once

#include <QString>
#include <QList>

class QWidget;
class TQMXProblem;
class TRichViewXML;
namespace rv {
class RichView;
class StyleSheet;
}

namespace TQMXStepContent {

// Index of the first text style whose name equals `name` (any case); -1.
int FindTextStyleByName(const rv::StyleSheet &sheet, const QString &name);
// Escapes text for rich-text XML and makes each line its own text run.
QString TextToXmlTextRuns(const QString &text);

// Gives a reader the problem's hooks: object controls through the object
// manager, symbol elements as symbol items, symbol items written as "qmxsym",
// controls written as object references.
void AttachHandlers(TQMXProblem &problem, TRichViewXML &reader, rv::RichView *view);

// Appends content to a view by the line mode (0 addblank, 1 nextline,
// 2 sameline) and answers the number of items the view had before (after an
// added blank line). The view's controls are placed; with `format` the view
// is formatted.
int AppendStepContent(TQMXProblem &problem, rv::RichView *view, const QString &xml, bool format, int lineMode);
// Reads the text (when not empty) into the view, places its controls and
// formats it.
void LoadRichTextXml(TQMXProblem &problem, rv::RichView *view, const QString &xml);
// The view's content as rich-text XML with style names and object
// references, without background or style definitions.
QString SaveRichTextXml(TQMXProblem &problem, rv::RichView *view);

// Lays the problem's shown steps (the controller's display actions up to the
// current step) into one view per layout frame; views[i] prints frame i.
void FillPrintViews(TQMXProblem &problem, const QList<rv::RichView *> &views);

} // namespace TQMXStepContent
