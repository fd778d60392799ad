#include "problem/QMXGraphFormula.h"

#include "equation/KXEqDocument.h"
#include "graph/KXGraphFormula.h"
#include "platform/graphics/Canvas.h"

#include <QPainter>

namespace {

// One formula: the document is read and measured once when it is made;
// painting only draws the laid-out nodes.
class TQMXGraphFormula final : public TKXGraphFormula
{
public:
    TQMXGraphFormula(const QString &text, const TKXGraphFormulaSettings &settings)
    {
        m_doc.SetInterpretFunctions(settings.InterpretFunctions);
        m_doc.Numbers = settings.Numbers;
        m_doc.SetFont(settings.Font);
        m_doc.SetText(text); // raises on a syntax error: the label shows "!ERROR"
        m_doc.UpdateLayout();
    }

    QSize Size() const override { return QSize(m_doc.GetWidth(), m_doc.GetHeight()); }

    void Paint(Bitmap32 &bmp, int x, int y) override
    {
        PainterCanvas canvas(bmp.painter());
        canvas.setOrigin(QPoint(x, y));
        m_doc.Paint(canvas);
    }

private:
    mutable TKXEqDocument m_doc;
};

} // namespace

void InstallGraphFormulaFactory()
{
    SetGraphFormulaFactory([](const QString &text, const TKXGraphFormulaSettings &settings) {
        return std::unique_ptr<TKXGraphFormula>(std::make_unique<TQMXGraphFormula>(text, settings));
    });
}
