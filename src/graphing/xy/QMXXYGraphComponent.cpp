/*
 * Holds what the axis graphs and their components share: reporting and text expansion through the
 * owning problem, the common XML attributes, expression building, point lists and the bookkeeping
 * of view parts. A component reaches its problem through its graph, and both fall back to a plain
 * result when that link is null. Coordinates are kept as expressions on reading and evaluated
 * later; ExpandPoint then turns the evaluated values into points. View parts belong to the
 * control, so the component keeps guarded pointers to them, added by RememberPart and deleted by
 * DropParts.
 */
#include "graphing/xy/QMXXYGraphComponent.h"

#include "graphing/xy/QMXXYGraphBase.h"
#include "graphing/xy/QMXXYLabel.h"
#include "problem/QMXKindFormat.h"
#include "problem/QMXMarkupChecks.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "platform/core/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

// ---- the graph base ----

IQMXExprContext *TQMXXYGraphBase::ExprContext() const { return Problem() ? Problem()->ExprContext() : nullptr; }

void TQMXXYGraphBase::Log(const QString &text) const
{
    if (Problem())
        Problem()->LogMessage(text);
}

void TQMXXYGraphBase::Warn(const QString &text)
{
    (Problem() ? Problem()->Messages() : Messages()).append(QStringLiteral("[Warning] ") + text);
}

QString TQMXXYGraphBase::Expand(const QString &text, int flags) const
{
    if (!Problem() || text.isEmpty())
        return text;
    return Problem()->ExprContext()->ExpandReferencesEx(text, flags);
}

void TQMXXYGraphBase::LogError(const QString &context, const std::exception &error) const
{
    Log(context);
    // A QbException carries its message as a QString; other exceptions offer only the bytes of
    // what(), read here as UTF-8.
    const auto *qe = dynamic_cast<const QbException *>(&error);
    Log(qe ? qe->message() : QString::fromUtf8(error.what()));
}

// The 0 goes on into the caller's setting: when xmax fails and xmin is 0, the axis gets the range
// 0 to 0, which CheckAxisRange then logs as well.
double TQMXXYGraphBase::EvaluateSetting(TQMXExpression &expression, const QString &settingName) const
{
    try {
        return expression.EvaluateDouble();
    } catch (const std::exception &e) {
        LogError(QStringLiteral("Error in object %1 setting %2").arg(Name(), settingName), e);
        return 0;
    }
}

void TQMXXYGraphBase::CheckReferences()
{
    QSet<QString> seen;
    const QString head = ObjectWarningHead(*this);
    for (int i = 0; i < GetLabelCount(); ++i)
        if (const TQMXXYLabel *label = GetLabel(i); label->Formula)
            WarnEquationText(*this, head, "text=\"%1\" of <label>", label->Text, "!ERROR", seen);
}

// ---- components ----

void TQMXXYGraphComponent::WriteXml(xml::XmlElement &element) const
{
    // Only what differs from the defaults is written, and ReadXml restores the same defaults:
    // without "hide" the component is visible. A change to one side needs the same change on the
    // other.
    if (!Visible)
        element.setAttribute("hide", QStringLiteral("1"));
    if (!LabelText.trimmed().isEmpty())
        element.setAttribute("label", LabelText.trimmed());
    if (!TitleText.trimmed().isEmpty())
        element.setAttribute("title", TitleText.trimmed());
}

void TQMXXYGraphComponent::ReadXml(const xml::XmlElement &element)
{
    Visible = !AttrToBool(element.attribute("hide"), false);
    // The label keeps its outer spaces until it is written, while the title loses them here.
    LabelText = element.attribute("label");
    TitleText = element.attribute("title").trimmed();
}

std::unique_ptr<TQMXExpression> TQMXXYGraphComponent::NewExpression(const QString &text) const
{
    auto expression = TQMXExpression::CreateExpanding(m_graph ? m_graph->ExprContext() : nullptr);
    expression->SetText(text);
    return expression;
}

// The expression keeps the address `value`, not the number behind it. The caller changes the
// variable and evaluates again without a new parse, so the variable must live as long as the
// expression.
std::unique_ptr<TQMXExpression> TQMXXYGraphComponent::NewVariableExpression(const QString &symbol,
                                                                           const double *value) const
{
    auto expression = NewExpression();
    // The callback is stored inside the expression it points to, so a plain pointer is enough; it
    // lets the callback read the whole text when a symbol is refused.
    TQMXExpression *self = expression.get();
    TQMXProblem *problem = m_graph ? m_graph->Problem() : nullptr;
    expression->OnSymbolCreated = [symbol, self, problem](TQMXExprSymbolicVar *, const QString &name) {
        // With the symbol "x", both "x" and "X" pass; "t" throws, and the message names t and x.
        if (name.compare(symbol, Qt::CaseInsensitive) == 0)
            return;
        // "~aa" where only "a" exists reads as a's value followed by the
        // letter "a": the author is told of the whole name written.
        if (problem)
            if (const QStringList unknown = problem->ExprContext()->UnknownReferences(self->Text()); !unknown.isEmpty())
                throw QbException(QStringLiteral("Variable <%1> does not exist.").arg(unknown.first()));
        throw QbException(QStringLiteral("Invalid variable name: %1. Expression must be a function of %2.")
                              .arg(name, symbol));
    };
    expression->OnGetSymbolValue = [value](TQMXExprSymbolicVar *, const QString &, Variant &result) {
        result = Variant(*value);
    };
    expression->SymbolReal = value;
    return expression;
}

TColor TQMXXYGraphComponent::ReadColor(const xml::XmlElement &element, const char *name, TColor defaultValue,
                                       bool checked) const
{
    // A missing and an empty attribute are treated alike: the default, without a warning.
    const QString text = element.attribute(name);
    if (text.isEmpty())
        return defaultValue;
    if (std::optional<QMXColor> value = ParseAttrColor(text))
        return TColor(*value);
    if (m_graph && !checked)
        m_graph->Warn(QStringLiteral("Graph %1: invalid colour %2=\"%3\"; the default is used.")
                         .arg(m_graph->Name(), QLatin1String(name), text));
    return defaultValue;
}

double TQMXXYGraphComponent::EvaluateReal(TQMXExpression &expression) { return expression.EvaluateDouble(); }

void TQMXXYGraphComponent::EvaluateInto(TQMXExpression &expression, double &value)
{
    try {
        // The assignment happens only after the evaluation returned, so an exception leaves the
        // old value in place.
        value = EvaluateReal(expression);
    } catch (const std::exception &) {
    }
}

QString TQMXXYGraphComponent::ExpandedTitle() const
{
    // Trimming comes after the expansion, so blanks that a reference brings in at either end go
    // too.
    return m_graph ? m_graph->Expand(TitleText).trimmed() : TitleText.trimmed();
}

TColor TQMXXYGraphComponent::MapColor(TColor color) const { return m_graph ? m_graph->MapColor(color) : color; }

bool TQMXXYGraphComponent::ExpandPoint(const Variant &x, const Variant &y, std::vector<TKXGraphPt> &out, size_t limit)
{
    // A full list answers false before the coordinates are looked at, so nothing is converted for
    // points that have no room.
    if (out.size() >= limit)
        return false;
    if (!x.isArray() && !y.isArray()) {
        out.push_back({x.toDouble(), y.toDouble()});
        return true;
    }
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Arrays are paired by index. For x = [1, 2, 3] and y = [4, 5], n is 3 and the points are (1,
    // 4), (2, 5), (3, NaN). A coordinate that is no array is repeated: y = 7 gives (1, 7), (2, 7),
    // (3, 7).
    const int n = std::max(x.highBound(), y.highBound()) + 1;
    const size_t room = limit - out.size();
    // The clamp to 0 comes before the cast, since a negative int would become a huge size_t. With
    // room for 2 of 3 points, 2 are appended and the result is false.
    const size_t count = std::min(size_t(std::max(n, 0)), room);
    auto item = [nan](const Variant &v, size_t k) {
        if (!v.isArray())
            return v.toDouble();
        return k < v.items().size() ? v.items()[k].toDouble() : nan;
    };
    for (size_t k = 0; k < count; ++k)
        out.push_back({item(x, k), item(y, k)});
    return count == size_t(std::max(n, 0));
}

// ---- data points ----

TQMXXYPlotDataPoint::TQMXXYPlotDataPoint(const TQMXXYGraphComponent *component)
    : X(component->NewExpression()), Y(component->NewExpression())
{
}

void TQMXXYPlotDataPoint::WriteXml(xml::XmlElement &element) const
{
    element.setAttribute("x", X->Text());
    element.setAttribute("y", Y->Text());
}

void TQMXXYPlotDataPoint::ReadXml(const xml::XmlElement &element)
{
    X->SetText(element.attribute("x"));
    Y->SetText(element.attribute("y"));
}

bool TQMXXYPlotDataPoint::IsEmptyPoint() const { return X->Text().trimmed().isEmpty() && Y->Text().trimmed().isEmpty(); }

// The length is tested after a whole point is added, so no point is cut in two. Points written
// "{1, 2}" take 6 characters, then 8 each with the separator: the seventh brings the text to 54,
// and "..." ends it, even if no point follows.
QString PointListCaption(const std::vector<std::unique_ptr<TQMXXYPlotDataPoint>> &points)
{
    QString text;
    for (const auto &pt : points) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += QLatin1Char('{') + pt->X->Text() + QStringLiteral(", ") + pt->Y->Text() + QLatin1Char('}');
        if (text.size() > 50) {
            text += QStringLiteral("...");
            break;
        }
    }
    return text;
}

void WriteDataPoints(xml::XmlElement &element, const std::vector<std::unique_ptr<TQMXXYPlotDataPoint>> &points)
{
    // The "data" element is written even when every point is empty and skipped.
    xml::XmlElement data = element.appendElement(QStringLiteral("data"));
    for (const auto &pt : points)
        if (!pt->IsEmptyPoint()) {
            xml::XmlElement child = data.appendElement(QStringLiteral("pt"));
            pt->WriteXml(child);
        }
}

// Points are added to those the owner already has; nothing is cleared here. The result of addPoint
// is used at once, so it must not be null.
void ReadDataPoints(const xml::XmlElement &element, const std::function<TQMXXYPlotDataPoint *()> &addPoint)
{
    for (const xml::XmlElement &data : element.childElements()) {
        if (data.tagName().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
            continue;
        for (const xml::XmlElement &pt : data.childElements())
            if (pt.tagName().compare(QLatin1String("pt"), Qt::CaseInsensitive) == 0)
                addPoint()->ReadXml(pt);
    }
}

void TQMXXYGraphComponent::RememberPart(QObject *part)
{
    // Parts deleted along with their control leave null pointers behind; removing them here keeps
    // the list from growing with each new fill.
    std::erase_if(m_parts, [](const QPointer<QObject> &p) { return p.isNull(); });
    m_parts.emplace_back(part);
}

void TQMXXYGraphComponent::DropParts()
{
    // The list is taken out of the member first, so the loop runs over its own copy whatever a
    // part's destructor sets off. A part that is already gone reads as null, and deleting null
    // does nothing.
    const std::vector<QPointer<QObject>> parts = std::move(m_parts);
    m_parts.clear();
    for (const QPointer<QObject> &part : parts)
        delete part.data();
}

void TQMXXYGraphComponent::WriteSymbolAttributes(xml::XmlElement &element, TKXGRShape symbols, bool fill,
                                                 TColor color, TColor background)
{
    // The enum value is the index into ShapeNames, here and in ReadSymbolAttributes, so the names
    // must stay in the order of the enum.
    if (symbols != grNone)
        element.setAttribute("symbols", QLatin1String(ShapeNames[size_t(symbols)]));
    if (fill)
        element.setAttribute("fillsymbol", QStringLiteral("1"));
    if (color != 0)
        element.setAttribute("symbolcolor", ColorToAttr(QMXColor(color)));
    if (background != Colors::clWhite)
        element.setAttribute("symbolbg", ColorToAttr(QMXColor(background)));
}

void TQMXXYGraphComponent::ReadSymbolAttributes(const xml::XmlElement &element, TKXGRShape &symbols, bool &fill,
                                                TColor &color, TColor &background) const
{
    // A negative index, for a name that is not in the list, becomes 0 and so the first shape.
    symbols = TKXGRShape(std::max(0, NameIndex(ShapeNames, element.attribute("symbols"))));
    fill = AttrToBool(element.attribute("fillsymbol"), false);
    // Passing true for `checked` keeps ReadColor silent about a bad colour; the default is still
    // used.
    color = ReadColor(element, "symbolcolor", 0, true);
    background = ReadColor(element, "symbolbg", Colors::clWhite, true);
}
