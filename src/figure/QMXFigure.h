// The "figure" object of problem text: a vector picture built of elements
// (lines, rectangles, arcs, ellipses, polygons, polylines, texts, pictures),
// read from and written to the "figure" element or read from VKL text. It
// is the root group of its elements; its world is Width x Height pixels
// with y upwards from the bottom edge. Each placed control is drawn when it
// is prepared, and again when a math-server picture of a text arrives.
// Figures only display; they are not graded.
#pragma once

#include "figure/PartElement.h"
#include "problem/QMXNamedObject.h"

#include <QList>
#include <QPointer>
#include <initializer_list>

class TFigureControl;
class TGR32ShapePainter;
class TViewPort;

class TQMXFigure : public TQMXNamedObject, public TPartElement
{
    Q_OBJECT
public:
    explicit TQMXFigure(TQMXObjectHolder *holder = nullptr);
    ~TQMXFigure() override;

    QString Version;
    int Width = 100;
    int Height = 100;
    bool AntialiasShapes = true;
    bool AntialiasText = true;

    QString GetElementName() const override { return QStringLiteral("Model"); }
    void SetProblem(TQMXProblem *problem) override;

    // Attributes of every figure, then the elements in document order;
    // an element that cannot be read fails the whole figure.
    void ReadXml(const xml::XmlElement &element) override;
    // Every attribute, defaults included, then one child per element.
    void WriteXml(xml::XmlElement &element) override;
    // The VKL figure text: one element per line, added to the figure.
    void LoadFromText(const QString &text) override;
    void LoadFromLines(const QStringList &lines, int firstIndex) override;
    void Clear() override;

    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    bool IsDisplayObject() const override { return true; }

    // Draws the whole figure into the control. A drawing error is logged;
    // what was drawn before it stays. Never raises.
    void DrawInto(TFigureControl &control);
    // Draws the figure with the painter on a surface of Width x Height.
    void Draw(TGR32ShapePainter &painter, TViewPort &vp);
    // The last drawing error, empty when the last drawing succeeded.
    const QString &DrawError() const { return m_drawError; }
    // Draws every live control again, once, from the event loop.
    void RequestRedraw() override;
    // Warns of a text element that names a variable the problem does not
    // have, or shows an equation the equation reader cannot read.
    void CheckReferences() override;

private:
    TAbstractElement *ReadElement(const xml::XmlElement &child);

    QList<QPointer<TFigureControl>> m_figureControls;
    QString m_drawError;
    bool m_redrawQueued = false;
};
