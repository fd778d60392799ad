// What the point answers ("xycursor", "nlcursor") show on their graph once
// the input is locked: the answer label (a dot at the student's point when
// it is right, at the correct point when it is wrong) and, while the
// pointer is over a wrong answer's label, a "You answered..." popup.
#pragma once

#include "equation/frmResponseHint.h"

#include <QPointer>

class TKXCustomGraph;
class TKXGraphLabel;

// A new answer label on the graph: tagged -1, a filled circle of size 4,
// black when correct, dark red otherwise, on a light blue background.
TKXGraphLabel *NewPointAnswerLabel(TKXCustomGraph *graph, bool correct);
// The ring that marks a wrong answer's own point: tagged -1 like the answer
// label, an open dark red circle of size 4.
TKXGraphLabel *NewResponseLabel(TKXCustomGraph *graph);
// Frees every label of the graph tagged -1 (earlier answer labels).
void ClearPointAnswerLabels(TKXCustomGraph *graph);
// Opens the popup beside the label with the response text; the caller
// keeps it in `hint` (an earlier one is closed first).
void OpenResponseHint(QPointer<TfrmResponseHint> &hint, TKXCustomGraph *graph, TKXGraphLabel *label,
                      const QString &response);
void CloseResponseHint(QPointer<TfrmResponseHint> &hint);
