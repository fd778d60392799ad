// Formula labels show equation text. The equation engine sits beside the
// graph folder, not under it, so a graph asks for formulas through this
// hook, which the start-up of the folders above installs. A factory raises
// (any std::exception) for text it cannot read; the label then shows
// "!ERROR". Without a factory a formula label shows its text as plain text.
#pragma once

#include "graph/Bitmap32.h"
#include "platform/graphics/FontValue.h"
#include "utils/KXNumberStyle.h"

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class TKXGraphFormula
{
public:
    virtual ~TKXGraphFormula() = default;
    // Width and height of the laid-out formula in pixels.
    virtual QSize Size() const = 0;
    // Paints the formula with its top-left corner at (x, y).
    virtual void Paint(Bitmap32 &bmp, int x, int y) = 0;
};

struct TKXGraphFormulaSettings
{
    FontValue Font;
    bool InterpretFunctions = false;
    TKXNumberStyle Numbers;
};

using TKXGraphFormulaFactory =
    std::function<std::unique_ptr<TKXGraphFormula>(const QString &text, const TKXGraphFormulaSettings &settings)>;

// Installs (or with an empty function removes) the formula factory.
void SetGraphFormulaFactory(TKXGraphFormulaFactory factory);
const TKXGraphFormulaFactory &GraphFormulaFactory();
