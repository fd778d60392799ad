/*
 * Builds a figure from XML, keeps its elements as children and paints them on controls or for
 * print. Loading makes the known child elements through a tag table, and CheckReferences warns
 * about names and formulas in their texts. DrawInto prepares a control and calls Draw, which maps
 * the figure's size one to one onto the bitmap, clears it and paints the children. RequestRedraw
 * gathers requests and repaints the live controls later, from the event loop.
 */
#include "figure/QMXFigure.h"

#include "figure/ArcElement.h"
#include "figure/EllipseElement.h"
#include "figure/FigureControl.h"
#include "figure/GR32ShapePainter.h"
#include "figure/LineElement.h"
#include "figure/PictureElement.h"
#include "figure/PolyElement.h"
#include "figure/RectangleElement.h"
#include "figure/TextElement.h"
#include "problem/QMXProblemContext.h"
#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"
#include "problem/QMXMarkupChecks.h"
#include "problem/QMXProblem.h"
#include "utils/KXQuote.h"

#include <QSet>
#include <QTimer>
#include <cmath>
#include <functional>
#include <optional>

namespace {

using ElementMaker = std::unique_ptr<TAbstractElement> (*)();
// Gives every element type a plain function of the same signature, so that the table below can
// hold pointers to them.
template <class T> std::unique_ptr<TAbstractElement> make() { return std::make_unique<T>(); }

struct ElementKind {
    const char *tag;
    ElementMaker create;
};
// The element tags of the "figure" element, compared without regard to case.
constexpr ElementKind kElementKinds[] = {
    {"line", &make<TLineElement>},         {"rectangle", &make<TRectangleElement>},
    {"ellipse", &make<TEllipseElement>},   {"arc", &make<TArcElement>},
    {"polyline", &make<TPolylineElement>}, {"polygon", &make<TPolygonElement>},
    {"text", &make<TTextElement>},         {"picture", &make<TPictureElement>},
};

// Takes the text of a QbException as the QString it already is; for other exceptions what() is
// read as UTF-8.
QString exceptionMessage(const std::exception &e)
{
    if (const auto *qe = dynamic_cast<const QbException *>(&e))
        return qe->message();
    return QString::fromUtf8(e.what());
}

} // namespace

TQMXFigure::TQMXFigure(TQMXObjectHolder *holder) : TQMXNamedObject(holder)
{
    Tag = QStringLiteral("figure");
}

TQMXFigure::~TQMXFigure() = default;

void TQMXFigure::SetProblem(TQMXProblem *problem)
{
    TQMXNamedObject::SetProblem(problem);
    // The figure is itself the root element of its tree, so it gets the problem along with its
    // children. Elements added later get it in ReadElement.
    SetElementProblem(problem);
    for (const auto &child : Children())
        child->SetElementProblem(problem);
}

TAbstractElement *TQMXFigure::ReadElement(const xml::XmlElement &child)
{
    for (const ElementKind &kind : kElementKinds) {
        if (child.tagName().compare(QLatin1String(kind.tag), Qt::CaseInsensitive) != 0)
            continue;
        // The element joins the tree before it is read, so its parent is already set while its
        // name and attributes are handled. If reading throws, it is taken out and destroyed again,
        // and the caller sees the error without a half-read child left behind.
        TAbstractElement *element = AddChild(kind.create());
        try {
            element->SetUniqueName(child.attribute("name"), false);
            element->ReadXml(child);
            element->SetElementProblem(Problem());
        } catch (...) {
            RemoveChild(element);
            throw;
        }
        // Colours, words and numbers that do not read are named by the
        // format check (FigureFormats.cpp).
        return element;
    }
    // "devsettings" (settings of the drawing tool) and unknown elements are
    // skipped; the format check names the latter.
    return nullptr;
}

void TQMXFigure::ReadXml(const xml::XmlElement &element)
{
    TQMXNamedObject::ReadXml(element);
    SetElementProblem(Problem());
    Version = element.attribute("version");
    AntialiasShapes = AttrToBool(element.attribute("aashapes"), true);
    AntialiasText = AttrToBool(element.attribute("aatext"), true);
    Width = AttrToInt(element.attribute("width"), 100);
    Height = AttrToInt(element.attribute("height"), 100);
    // The picture is at least one and at most kMaxSide pixels a side.
    for (const char *name : {"width", "height"}) {
        const QString text = element.attribute(name);
        const std::optional<std::int32_t> value = ParseAttrInteger(text);
        // This check warns but does not correct: Width and Height keep the values read above. A
        // width of 0 is reported here, while text that does not parse as an integer passes in
        // silence.
        if (value && (*value < 1 || *value > TFigureControl::kMaxSide))
            Warn(QStringLiteral("Figure %1: invalid %2=\"%3\"; the size must be a whole number from 1 to %4.")
                     .arg(Name(), QLatin1String(name), text, QString::number(TFigureControl::kMaxSide)));
    }
    for (const xml::XmlElement &child : element.childElements())
        ReadElement(child);
}

void TQMXFigure::CheckReferences()
{
    if (!Problem())
        return;
    // A text shown as an equation (formula="1") that the equation reader
    // cannot read shows as "!ERROR": named at load, once a text.
    QSet<QString> formulaTexts;
    const QString head = QStringLiteral("Figure %1: ").arg(Name());
    // The walk is a std::function because it calls itself for nested groups, which a lambda held
    // in auto could not do by name. The set of formula texts is shared by the whole walk, not
    // started anew for a group.
    std::function<void(const TPartElement &)> walk = [&](const TPartElement &part) {
        for (const auto &child : part.Children()) {
            if (auto *text = dynamic_cast<const TTextElement *>(child.get())) {
                for (const QString &name : Problem()->ExprContext()->UnknownReferences(text->Text))
                    Warn(QStringLiteral("Figure %1: the text \"%2\" names <%3>, which is not a variable of the problem.")
                             .arg(Name(), text->Text, name));
                if (text->Formula())
                    WarnEquationText(*this, head, "the formula text \"%1\"", text->Text, "!ERROR", formulaTexts);
            }
            if (auto *group = dynamic_cast<const TPartElement *>(child.get()))
                walk(*group);
        }
    };
    walk(*this);
}

void TQMXFigure::WriteXml(xml::XmlElement &element)
{
    TQMXNamedObject::WriteXml(element);
    // The version written is this fixed one, not the Version that was read.
    element.setAttribute("version", QStringLiteral("0.9"));
    element.setAttribute("name", Name());
    element.setAttribute("width", QString::number(Width));
    element.setAttribute("height", QString::number(Height));
    element.setAttribute("aashapes", AntialiasShapes ? QStringLiteral("true") : QStringLiteral("false"));
    element.setAttribute("aatext", AntialiasText ? QStringLiteral("true") : QStringLiteral("false"));
    // Children are written in list order, which is also the order of drawing, so overlapping
    // elements keep their stacking after a reload.
    for (const auto &child : Children())
        child->WriteXml(element);
}

void TQMXFigure::Clear()
{
    TQMXNamedObject::Clear();
    ClearChildren();
}

QWidget *TQMXFigure::CreateControl(QWidget *, const QStringList &, const QString &)
{
    // The control is made without a parent, whatever widget is passed in, and starts disabled and
    // hidden. The list does not own it: its entries are guarded pointers that turn null when the
    // control is destroyed.
    auto *control = new TFigureControl();
    control->setEnabled(false);
    control->hide();
    m_figureControls.append(control);
    return control;
}

void TQMXFigure::PrepareControl(QWidget *, QWidget *control, int &verticalShift)
{
    verticalShift = 0;
    // A widget of another type is left alone; the shift is 0 either way.
    if (auto *figureControl = qobject_cast<TFigureControl *>(control))
        DrawInto(*figureControl);
}

void TQMXFigure::DrawInto(TFigureControl &control)
{
    control.SetFigureSize(Width, Height);
    if (!control.PrintDrawer) {
        // The control can outlive the figure, so the drawer holds a guarded pointer and draws
        // nothing once the figure is gone. Printing uses a viewport of its own and leaves the
        // control's untouched.
        QPointer<TQMXFigure> self(this);
        control.PrintDrawer = [self](TGR32ShapePainter &painter) {
            TViewPort vp;
            if (self)
                self->Draw(painter, vp);
        };
    }
    Draw(control.Painter(), control.ViewPort());
    // Painting on the buffer is ended before the widget is asked to repaint from it.
    control.Buffer().endPaint();
    control.update();
}

void TQMXFigure::Draw(TGR32ShapePainter &painter, TViewPort &vp)
{
    vp.DeviceLeft = 0;
    vp.DeviceTop = 0;
    // Window and world have the same size, so one figure unit is one pixel: a 200 by 100 figure
    // shows x from 0 to 200 and y from 0 to 100.
    vp.WindowWidth = Width;
    vp.WindowHeight = Height;
    vp.WorldLeft = 0;
    vp.WorldBottom = 0;
    vp.WorldWidth = Width;
    vp.WorldHeight = Height;
    vp.Mode = TViewPortMode::Isotropic;
    painter.AntialiasShapes = AntialiasShapes;
    painter.AntialiasText = AntialiasText;
    painter.Clear();
    // Cleared on every drawing, so the message tells about the latest attempt alone.
    m_drawError.clear();
    TMatrix3x3 m;
    try {
        // The call names the base class because this two-argument Draw hides the inherited one
        // with a matrix.
        TPartElement::Draw(painter, vp, m);
    } catch (const std::exception &e) {
        // What was drawn before the error stays; the text around the
        // figure is placed as usual.
        m_drawError = exceptionMessage(e);
        if (TQMXProblem *problem = Problem())
            problem->LogMessage(QStringLiteral("Error drawing figure %1: %2").arg(Name(), m_drawError));
    }
}

void TQMXFigure::RequestRedraw()
{
    // Several changes in a row lead to one repaint: the first call queues the timer and later ones
    // return here until it fires.
    if (m_redrawQueued)
        return;
    m_redrawQueued = true;
    // With the figure as context object, the timer does not fire after the figure is destroyed.
    QTimer::singleShot(0, this, [this] {
        // Reset before drawing, so a request made during the repaint queues another one instead of
        // being lost.
        m_redrawQueued = false;
        // Drops the entries of controls destroyed since the last repaint, which keeps the list
        // from growing.
        m_figureControls.removeAll(nullptr);
        for (const QPointer<TFigureControl> &control : std::as_const(m_figureControls))
            if (control)
                DrawInto(*control);
    });
}
