/*
 * Keeps a figure element's name, drawing colours and placement. The setters write text into
 * expressions that the transform object points to, and drawing multiplies the resulting matrix
 * into the one passed down by the caller. Naming and redraw requests go through the parent, so an
 * element without one has no name clashes and its redraw requests end there. The placement
 * attributes are read and written by a matching pair of methods.
 */
#include "figure/AbstractElement.h"

#include "figure/PartElement.h"
#include "figure/ShapePainter.h"
#include "figure/ViewPort.h"
#include "expr/QMXExpression.h"
#include "graph/KXGeometry.h"
#include "platform/xml/XmlDom.h"
#include "problem/QMXElement.h"
#include "problem/QMXNamedObject.h"

#include <cmath>

namespace {
std::unique_ptr<TQMXExpression> constant(const char *text)
{
    return TQMXExpression::CreateWithText(nullptr, QString::fromLatin1(text));
}
} // namespace

TAbstractElement::TAbstractElement()
    : m_cosine(constant("1")), m_sine(constant("0")), m_translationX(constant("0")), m_translationY(constant("0")),
      m_originX(constant("0")), m_originY(constant("0")), m_scaleX(constant("1")), m_scaleY(constant("1")),
      m_positionX(constant("0")), m_positionY(constant("0")), m_rotation(constant("0"))
{
    // The transform gets raw pointers to these expressions, so they must live as long as it does
    // and setters must change their text in place, never replace the objects. m_rotation is not
    // passed: the matrix sees an angle only through the cosine and sine.
    m_transform = std::make_unique<TTransformMatrix>(m_cosine.get(), m_sine.get(), m_scaleX.get(), m_scaleY.get(),
                                                     m_translationX.get(), m_translationY.get(), m_originX.get(),
                                                     m_originY.get(), m_positionX.get(), m_positionY.get());
}

TAbstractElement::~TAbstractElement() = default;

void TAbstractElement::UsePositionFromOrigin()
{
    // The origin expressions fill the last two slots as well, so from here on the position setters
    // no longer move the element.
    m_transform = std::make_unique<TTransformMatrix>(m_cosine.get(), m_sine.get(), m_scaleX.get(), m_scaleY.get(),
                                                     m_translationX.get(), m_translationY.get(), m_originX.get(),
                                                     m_originY.get(), m_originX.get(), m_originY.get());
}

// A refused name is not the stem of the new one: a line asking for the taken name "Edge" becomes
// "Line1", or "Line_1" with the underscore. An empty name is stored as it is, with no validity or
// clash check.
void TAbstractElement::SetUniqueName(const QString &name, bool addUnderscore)
{
    const auto taken = [this](const QString &candidate) {
        if (!m_parent)
            return false;
        // The element itself is skipped, so setting its current name again is no clash.
        for (const auto &child : m_parent->Children())
            if (child.get() != this && child->ElementName().compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    const QString display = GetElementName();
    if (name.isEmpty() || (name.compare(display, Qt::CaseInsensitive) != 0 && !taken(name))) {
        if (!name.isEmpty() && !TQMXNamedObject::IsValidName(name))
            throw TQMXParseException(QStringLiteral("''%1'' is not a valid component name").arg(name));
        m_name = name;
        return;
    }
    const QString base = addUnderscore ? display + QLatin1Char('_') : display;
    for (int n = 1; n <= 1000; ++n) {
        const QString candidate = base + QString::number(n);
        if (!taken(candidate)) {
            m_name = candidate;
            return;
        }
    }
    throw TQMXParseException(QStringLiteral("Can not figure out a unique name."));
}

void TAbstractElement::SetRotation(const QString &text)
{
    m_rotation->SetText(text);
    // The angle is in degrees, and the factor is pi/180. The matrix follows a new angle only
    // because both texts are rewritten here: "30" stores 0.866 and 0.5.
    const double radians = EvaluateNumber(*m_rotation) * 0.017453292519943295769;
    m_cosine->SetText(FormatTrimmedFloat(std::cos(radians)));
    m_sine->SetText(FormatTrimmedFloat(std::sin(radians)));
}

QString TAbstractElement::Rotation() const { return m_rotation->Text(); }
void TAbstractElement::SetScaleX(const QString &text) { m_scaleX->SetText(text); }
void TAbstractElement::SetScaleY(const QString &text) { m_scaleY->SetText(text); }
QString TAbstractElement::ScaleX() const { return m_scaleX->Text(); }
QString TAbstractElement::ScaleY() const { return m_scaleY->Text(); }
void TAbstractElement::SetTranslationX(const QString &text) { m_translationX->SetText(text); }
void TAbstractElement::SetTranslationY(const QString &text) { m_translationY->SetText(text); }
QString TAbstractElement::TranslationX() const { return m_translationX->Text(); }
QString TAbstractElement::TranslationY() const { return m_translationY->Text(); }
// Numbers pass through their formatted text, so the getters return the rounded value rather than
// the exact double given.
void TAbstractElement::SetOriginX(double value) { m_originX->SetText(FormatTrimmedFloat(value)); }
void TAbstractElement::SetOriginY(double value) { m_originY->SetText(FormatTrimmedFloat(value)); }
double TAbstractElement::GetOriginX() const { return EvaluateNumber(*m_originX); }
double TAbstractElement::GetOriginY() const { return EvaluateNumber(*m_originY); }
void TAbstractElement::SetPositionX(double value) { m_positionX->SetText(FormatTrimmedFloat(value)); }
void TAbstractElement::SetPositionY(double value) { m_positionY->SetText(FormatTrimmedFloat(value)); }
double TAbstractElement::GetPositionX() const { return EvaluateNumber(*m_positionX); }
double TAbstractElement::GetPositionY() const { return EvaluateNumber(*m_positionY); }
QString TAbstractElement::CosineText() const { return m_cosine->Text(); }
QString TAbstractElement::SineText() const { return m_sine->Text(); }

void TAbstractElement::Draw(TShapePainter &painter, TViewPort &, TMatrix3x3 &m)
{
    if (HasPen)
        painter.SetPen(ForeColor);
    if (HasBrush)
        painter.SetBrush(BackColor);
    // Changes the caller's matrix in place. Kinds that draw after this step therefore use m with
    // their own transform included, and a caller that needs the old matrix must keep a copy.
    ApplyTransform(m);
}

void TAbstractElement::ApplyTransform(TMatrix3x3 &m) { m_transform->ApplyTo(m); }

void TAbstractElement::RequestRedraw()
{
    if (m_parent)
        m_parent->RequestRedraw();
}

void TAbstractElement::LoadFromVKL(const QStringList &fields, double)
{
    // value(0) yields an empty string for an empty list, so a blank line still ends in this
    // exception.
    throw TQMXParseException(
        QStringLiteral("Unexpected element in Figure VKL <%1>").arg(fields.value(0).trimmed().toUpper()));
}

void TAbstractElement::ReadPlacement(const xml::XmlElement &e)
{
    SetTranslationX(AttrToStr(e.attribute("shiftx"), QStringLiteral("0")));
    SetTranslationY(AttrToStr(e.attribute("shifty"), QStringLiteral("0")));
    // The attribute names cross over: "originx" holds the position, while "insertx" holds the
    // origin. WritePlacement uses the same mapping, so change both together.
    SetPositionX(AttrToFloat(e.attribute("originx"), 0));
    SetPositionY(AttrToFloat(e.attribute("originy"), 0));
    SetOriginX(AttrToFloat(e.attribute("insertx"), 0));
    SetOriginY(AttrToFloat(e.attribute("inserty"), 0));
}

void TAbstractElement::WritePlacement(xml::XmlElement &e) const
{
    // The shifts are written as their raw text, which keeps an expression such as "1+2"
    // unevaluated.
    e.setAttribute("shiftx", TranslationX());
    e.setAttribute("shifty", TranslationY());
    e.setAttribute("originx", FormatTrimmedFloat(GetPositionX()));
    e.setAttribute("originy", FormatTrimmedFloat(GetPositionY()));
    e.setAttribute("insertx", FormatTrimmedFloat(GetOriginX()));
    e.setAttribute("inserty", FormatTrimmedFloat(GetOriginY()));
}

QPoint DevicePoint(const TMatrix3x3 &m, const TViewPort &viewport, double x, double y)
{
    double wx, wy;
    // The matrix takes the point to world coordinates first, as the viewport converts only from
    // those.
    TransformPoint(m, x, y, wx, wy);
    return viewport.WorldToDevice(wx, wy);
}
