/*
 * Builds the marks and the popup a graph shows for a locked answer. Both kinds of label carry the
 * tag -1, which is how the clearing function later finds them among the graph's other labels. The
 * popup is kept in the caller's guarded pointer, which opening and closing both update.
 */
#include "graphing/points/QMXPointAnswerLabel.h"

#include "graph/KXCustomGraph.h"
#include "graph/KXGraphLabel.h"
#include "problem/AttrParsers.h"

namespace {

const TColor kWrongLabelColor = RGBColor(191, 35, 36);
const TColor kLabelBackground = RGBColor(154, 176, 216);

} // namespace

TKXGraphLabel *NewPointAnswerLabel(TKXCustomGraph *graph, bool correct)
{
    auto *label = new TKXGraphLabel(graph);
    label->SetTag(-1);
    label->SetSymbolSize(4);
    label->SetSymbol(grCircle);
    label->SetFillSymbol(true);
    label->SetSymbolColor(correct ? Colors::clBlack : kWrongLabelColor);
    label->SetSymbolBackground(kLabelBackground);
    return label;
}

TKXGraphLabel *NewResponseLabel(TKXCustomGraph *graph)
{
    auto *label = new TKXGraphLabel(graph);
    label->SetTag(-1);
    label->SetSymbolSize(4);
    label->SetSymbol(grCircle);
    label->SetFillSymbol(false);
    label->SetSymbolColor(kWrongLabelColor);
    return label;
}

void ClearPointAnswerLabels(TKXCustomGraph *graph)
{
    if (!graph)
        return;
    // Only the tag decides, so answer labels and response rings go together while labels with
    // other tags stay.
    for (TKXGraphPart *part : graph->Model()->PartsOfKind(TKXGraphPartKind::Label))
        if (part->GetTag() == -1)
            delete part;
}

void OpenResponseHint(QPointer<TfrmResponseHint> &hint, TKXCustomGraph *graph, TKXGraphLabel *label,
                      const QString &response)
{
    CloseResponseHint(hint);
    auto *popup = new TfrmResponseHint(nullptr);
    popup->setObjectName(QStringLiteral("frmResponseHint"));
    hint = popup;
    popup->setWindowTitle(QStringLiteral("You answered..."));
    popup->SetInterpretFunctions(false);
    popup->SetResponse(response);
    const TKXGraphLabel::Anchor anchor = label->GetAnchor();
    // Graph and label must not be null here. The offset keeps the popup off the dot: an anchor at
    // (40, 25) puts its corner at graph position (50, 35), then mapped to the screen.
    popup->move(graph->mapToGlobal(QPoint(anchor.X + 10, anchor.Y + 10)));
    popup->show();
}

void CloseResponseHint(QPointer<TfrmResponseHint> &hint)
{
    // The popup may be in the middle of an event of its own.
    if (hint) {
        hint->hide();
        hint->deleteLater();
    }
    hint.clear();
}
