/*
 * Registers the one row through which the registry can make a text's drawn object, tool and edit
 * object.
 */
#include "graphing/shapes/text/TextShape.h"

#include "graphing/shapes/text/QMXXYGraphEditText.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphLabels.h"

// The lambdas capture nothing, which lets them convert to the row's plain function pointers. Their
// return types must match those pointers exactly, hence the explicit base types.
void RegisterShapes_text()
{
    // A text cannot be required: there is nothing to grade in it.
    DrawnShapes::Register(
        {.word = "text",
         .toolName = "Text",
         .createObject = [](QObject *owner) -> IEditableGraphObject * { return new TGraphTextObject(owner); },
         .createTool = [] { return std::unique_ptr<TAbstractGraphTool>(new TTextGraphTool); },
         .createEdit = [](IQMXEditObjectOwner *owner) -> std::unique_ptr<TQMXXYGraphEditObject> {
             return std::make_unique<TQMXXYGraphEditText>(owner);
         },
         .requirable = false,
         .kind = okText,
         .button = {"btnText", "Text Drawing Tool", 10, true, true},
         .prompts = {"Click the graph to insert text."}});
}
