// A text of a figure: plain text in a font, an equation in the equation
// text language, or the math server's picture of an expression. References
// to problem objects are expanded before drawing. The element measures its
// content on every drawing and sizes its upright box to it; its insertion
// point is a fraction of that box ((0.5, 0.5) centres the content).
//
// The math server's picture never blocks drawing: the first drawing asks
// for it in the background and draws nothing for the element; when the
// reply comes, the figure draws again from the client's cache.
#pragma once

#include "figure/AbstractElement.h"
#include "platform/graphics/FontValue.h"

#include <memory>

class TMathClient;
class TKXEqDocument;

struct TMathImageOptions
{
    bool Evaluate = false;
    bool IsPlot = false;
    int PlotWidth = 0;
    int PlotHeight = 0;
};

class TTextElement : public TAbstractElement
{
public:
    TTextElement();
    ~TTextElement() override;

    QString Text;
    FontValue Font{QStringLiteral("Times New Roman"), 10};
    bool InterpretFunctions = false;
    TMathImageOptions MathImageOptions;

    bool Formula() const { return m_formula; }
    bool MathImage() const { return m_mathImage; }
    // Formula and math image exclude each other.
    void SetFormula(bool on);
    void SetMathImage(bool on);

    // The client of the math-server picture, once the element has asked.
    TMathClient *Client() const { return m_client.get(); }

    QString GetElementName() const override { return QStringLiteral("Text"); }
    void Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m) override;
    // Keeps the content upright at its measured size, its insertion point
    // where the matrix puts it.
    void ApplyTransform(TMatrix3x3 &m) override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &parent) override;
    void LoadFromVKL(const QStringList &fields, double height) override;

private:
    // The picture, or null with `pending` set while the reply is on its way.
    const QImage *RequestPicture(const QString &text, bool &pending);
    std::unique_ptr<TKXEqDocument> MakeDocument(const QString &text) const;

    bool m_formula = false;
    bool m_mathImage = false;
    double m_w = 1;
    double m_h = 1;
    std::unique_ptr<TMathClient> m_client;
};
