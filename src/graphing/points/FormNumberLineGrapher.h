// The enlarged number line: the number line bigger than the problem text
// draws it, in a modal window, always with a point marker in number-line
// mode. The caller fills the view (TQMXNumberLine::SetupGraph) and copies
// its marker in before showing the window, and copies the marker back only
// when the student closes it with OK; Cancel or closing the window leaves
// the marker in the text as it was.
//
// It works as the enlarged XY graph does (FormXYGrapher.h); besides, the
// position label shows "-&inf;" or "&inf;" for a point past an end, and
// Delete turns a selected plotted point back into a tracking one.
#pragma once

#include "graphing/xy/FormXYGrapher.h"

class TKXCustomGraph;

class TFrmNumberLineGrapher : public TFrmXYGrapher
{
    Q_OBJECT
public:
    explicit TFrmNumberLineGrapher(QWidget *parent = nullptr);

    TKXCustomGraph *View() const;
    // "&inf;", "-&inf;", or the number by the format (empty: "#").
    QString FormatValue(double value) const;

    void GraphKeyDown(int &key) override;
    // The position label shows the value; X itself is not changed (the
    // marker rests ten pixels beyond an end it passed).
    void MarkerMoved(double x, double y) override;
};
