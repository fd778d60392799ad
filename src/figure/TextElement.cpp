/*
 * Turns a text, an equation or a math-server picture into pixels and keeps the element's box equal
 * to the size of what it shows. Each drawing expands references, picks one of the three contents,
 * measures it in pixels, converts that to world units for the scales, and only then takes the
 * matrix and draws. The measured size in m_w and m_h links Draw to ApplyTransform, which undoes
 * rotation and scaling around the insertion point. An equation or picture that fails falls back to
 * plain error text, measured and drawn like any other.
 */
#include "figure/TextElement.h"

#include "figure/ShapePainter.h"
#include "figure/ViewPort.h"
#include "equation/KXEqDocument.h"
#include "graph/KXGeometry.h"
#include "platform/xml/XmlDom.h"
#include "problem/MathClient.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <QImage>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxFontSize = 1000;
}

TTextElement::TTextElement()
{
    HasBrush = false;
    SetScaleX(QStringLiteral("1.0"));
    SetScaleY(QStringLiteral("1.0"));
}

// Defined here because destroying m_client needs the full TMathClient, which the header only
// declares.
TTextElement::~TTextElement() = default;

// Turning the flag on clears the other one; turning it off leaves the other as it is, so both may
// be off, which means plain text.
void TTextElement::SetFormula(bool on)
{
    m_formula = on;
    if (on)
        m_mathImage = false;
}

void TTextElement::SetMathImage(bool on)
{
    m_mathImage = on;
    if (on)
        m_formula = false;
}

std::unique_ptr<TKXEqDocument> TTextElement::MakeDocument(const QString &text) const
{
    auto doc = std::make_unique<TKXEqDocument>();
    doc->SetInterpretFunctions(InterpretFunctions);
    if (TQMXProblem *problem = ElementProblem()) {
        doc->Numbers = problem->Numbers;
    }
    FontValue font = Font;
    font.color = TColor(ForeColor);
    doc->SetFont(font);
    try {
        doc->SetText(text);
    } catch (const std::exception &) {
        return nullptr;
    }
    return doc;
}

const QImage *TTextElement::RequestPicture(const QString &text, bool &pending)
{
    // One client serves all drawings of the element. It is also the context of the connection, so
    // the lambda holding this is disconnected when the client is destroyed.
    if (!m_client) {
        m_client = std::make_unique<TMathClient>();
        QObject::connect(m_client.get(), &TMathClient::ImageArrived, m_client.get(), [this] { RequestRedraw(); });
    }
    if (TQMXProblem *problem = ElementProblem()) {
        if (!problem->Host.MathServerURL.isEmpty())
            m_client->SetServerURL(problem->Host.MathServerURL);
        if (problem->Host.HostControl)
            m_client->HostControl = problem->Host.HostControl;
        m_client->SrcId = problem->GetSourceTag();
    }
    m_client->SetEvaluate(MathImageOptions.Evaluate);
    m_client->SetPlot(MathImageOptions.IsPlot);
    m_client->SetPlotWidth(MathImageOptions.PlotWidth);
    m_client->SetPlotHeight(MathImageOptions.PlotHeight);
    return m_client->RequestImageAsync(text, pending);
}

void TTextElement::Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m)
{
    if (!Visible)
        return;
    // Expansion works on a copy, so Text keeps its references for the next drawing and for
    // WriteXml.
    QString text = Text;
    if (TQMXProblem *problem = ElementProblem())
        // Plain text shows a number as its formatted text ("$1,000"), not as
        // the equation markup of formatted values.
        text = problem->ExprContext()->ExpandReferencesEx(Text, m_formula     ? erSymbolicEq
                                                                : m_mathImage ? erParenthesize
                                                                              : erFormattedText);
    std::unique_ptr<TKXEqDocument> doc;
    const QImage *picture = nullptr;
    if (m_formula) {
        doc = MakeDocument(text);
        if (!doc)
            text = QStringLiteral("!ERROR");
    } else if (m_mathImage) {
        bool pending = false;
        picture = RequestPicture(text, pending);
        if (pending)
            return; // drawn again when the reply comes
        if (!picture)
            text = QStringLiteral("!Error");
    }
    QSize size;
    if (doc)
        size = QSize(doc->GetWidth(), doc->GetHeight());
    else if (picture)
        size = picture->size();
    else {
        painter.SetFont(Font);
        size = painter.TextExtent(text);
    }
    // Nothing to show (an empty text, an empty picture): no box to size.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    double w, h;
    // The world height comes back negative for a positive pixel height because y points up. At 2
    // pixels per unit, 100 x 40 pixels give 50 and -20, so m_h becomes 20.
    viewport.DeviceSizeToWorld(size.width(), size.height(), w, h);
    m_w = w;
    m_h = std::fabs(h);
    SetScaleX(FormatTrimmedFloat(m_w));
    SetScaleY(FormatTrimmedFloat(m_h));
    TAbstractElement::Draw(painter, viewport, m);
    // Local (0, 0) is the bottom-left corner, while the painter wants the top-left. With the
    // corner at y 200 and a height of 40 pixels, top is 160.
    const QPoint corner = DevicePoint(m, viewport, 0, 0);
    const int x = corner.x(), top = corner.y() - size.height();
    if (doc)
        painter.DrawEquation(x, top, *doc);
    else if (picture)
        painter.DrawImage(x, top, *picture);
    else {
        painter.SetForeColor(ForeColor);
        painter.TextOut(x, top, text);
    }
}

// After the base transform m may be turned and scaled. A correction n is built and applied after
// it: move the insertion point to the origin, turn back, scale to m_w by m_h, move back.
void TTextElement::ApplyTransform(TMatrix3x3 &m)
{
    TAbstractElement::ApplyTransform(m);
    const TMatrix3x3 m1 = m;
    const TDecomposition d = DecomposeTransform(m1);
    double ox, oy;
    TransformPoint(m1, GetOriginX(), GetOriginY(), ox, oy);
    const double rad = -d.Angle * 0.017453292519943295769;
    const double c = std::cos(rad), s = std::sin(rad);
    TMatrix3x3 n;
    n.m[0][0] = c;
    n.m[0][1] = s;
    n.m[1][0] = -s;
    n.m[1][1] = c;
    n.m[2][0] = -ox * c + oy * s;
    n.m[2][1] = -ox * s - oy * c;
    // With the rotation undone the box edges lie along the axes, so plain coordinate differences
    // give its size. A width of 100 against an m_w of 50 makes fx 0.5.
    const TMatrix3x3 u = MatrixMultiply(m1, n);
    double x0, y0, x1, y1, x2, y2;
    TransformPoint(u, 0, 0, x0, y0);
    TransformPoint(u, 1, 0, x1, y1);
    TransformPoint(u, 0, 1, x2, y2);
    const double wU = std::fabs(x1 - x0), hU = std::fabs(y2 - y0);
    // A degenerate box (a zero scale) keeps its scale on that axis.
    const double fx = wU > 1e-12 ? m_w / wU : 1, fy = hU > 1e-12 ? m_h / hU : 1;
    // The scaling includes the translation row and comes before ox and oy are added back; the
    // other way round, the insertion point would shift.
    for (int r = 0; r < 3; ++r) {
        n.m[r][0] *= fx;
        n.m[r][1] *= fy;
    }
    n.m[2][0] += ox;
    n.m[2][1] += oy;
    m = MatrixMultiply(m1, n);
}

void TTextElement::ReadXml(const xml::XmlElement &e)
{
    ReadPlacement(e);
    Font.name = AttrToStr(e.attribute("fontname"), QStringLiteral("Arial"));
    // A size beyond any page would make text pictures of gigabytes.
    Font.size = std::clamp(AttrToInt(e.attribute("fontsize"), 10), -kMaxFontSize, kMaxFontSize);
    ForeColor = AttrToColor(e.attribute("color"), clBlack);
    Text = AttrToStr(e.attribute("value"), QStringLiteral("[empty]"));
    SetFormula(AttrToBool(e.attribute("formula"), false));
    InterpretFunctions = AttrToBool(e.attribute("intfuncs"), false);
    // Set after the formula flag, so an element with both attributes on becomes a math image.
    SetMathImage(AttrToBool(e.attribute("mathimage"), false));
    MathImageOptions.IsPlot = AttrToBool(e.attribute("isplot"), false);
    MathImageOptions.Evaluate = AttrToBool(e.attribute("meval"), false);
    MathImageOptions.PlotWidth = AttrToInt(e.attribute("plotwidth"), 0);
    MathImageOptions.PlotHeight = AttrToInt(e.attribute("plotheight"), 0);
    Font.style = fsNone;
    Font.setStyleFlag(fsBold, AttrToBool(e.attribute("bold"), false));
    Font.setStyleFlag(fsItalic, AttrToBool(e.attribute("italic"), false));
    Font.setStyleFlag(fsUnderline, AttrToBool(e.attribute("underline"), false));
    Font.setStyleFlag(fsStrikeOut, AttrToBool(e.attribute("strikeout"), false));
}

void TTextElement::WriteXml(xml::XmlElement &parent)
{
    xml::XmlElement e = parent.appendElement(QStringLiteral("text"));
    e.setAttribute("name", ElementName());
    WritePlacement(e);
    e.setAttribute("fontname", Font.name);
    e.setAttribute("fontsize", QString::number(Font.size));
    e.setAttribute("value", Text);
    e.setAttribute("color", ColorToAttr(ForeColor));
    // Flags are written only when on and plot sizes only when positive; the defaults in ReadXml,
    // false and 0, stand for what is left out.
    const QString one = QStringLiteral("1");
    if (m_formula)
        e.setAttribute("formula", one);
    if (InterpretFunctions)
        e.setAttribute("intfuncs", one);
    if (m_mathImage)
        e.setAttribute("mathimage", one);
    if (MathImageOptions.IsPlot)
        e.setAttribute("isplot", one);
    if (MathImageOptions.Evaluate)
        e.setAttribute("meval", one);
    if (MathImageOptions.PlotWidth > 0)
        e.setAttribute("plotwidth", QString::number(MathImageOptions.PlotWidth));
    if (MathImageOptions.PlotHeight > 0)
        e.setAttribute("plotheight", QString::number(MathImageOptions.PlotHeight));
    const std::pair<const char *, FontStyle> styles[] = {
        {"bold", fsBold}, {"italic", fsItalic}, {"underline", fsUnderline}, {"strikeout", fsStrikeOut}};
    for (const auto &[word, flag] : styles)
        if (Font.style & flag)
            e.setAttribute(word, one);
}
