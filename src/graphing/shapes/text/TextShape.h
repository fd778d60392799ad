// The free text a student places on a graph: its tool and its row
// (RegisterShapes_text). The drawn text object is the tool core's
// TGraphTextObject (GraphLabels.h), which object labels share; the edit
// object that grades it is QMXXYGraphEditText.h beside it.
#pragma once

#include "graphing/tools/GraphTools.h"

// One click places a text, which the student then types in place.
class TTextGraphTool : public TFixedClicksTool
{
public:
    TTextGraphTool() : TFixedClicksTool(1) {}
};
