/*
 * Keeps a list of expressions and turns it into a flat list of values on first use. Evaluate fills
 * m_value, and the length, item and text accessors read from it; changing the elements or calling
 * ResetValue empties it, so the next access evaluates again. Properties go through PropValue,
 * which GetPropValue converts for Qt and GetPropText turns into text. CreateControl makes a label
 * that remembers its property path, and PrepareControl later fills it through GetPropText.
 */
#include "problem/QMXArray.h"

#include "expr/QMXExpression.h"
#include "expr/QMXValueKinds.h"
#include "problem/AttrParsers.h"
#include "problem/QMXEquationControls.h"
#include "problem/QMXObjectKinds.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlacedControls.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXVariable.h"
#include "problem/ViewTextFont.h"

#include <QLocale>
#include <cmath>

namespace {

// The property path a label was made for travels with the label, so the
// label can be prepared where no control record exists (inside a collection).
constexpr const char *kPropPathProperty = "qmxArrayPropPath";

QColor toColor(QMXColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Used for the zero-based access of GetElementValue; PropValue reports its own errors as
// QbException.
[[noreturn]] void raiseBadIndex() { throw EVariantError(QStringLiteral("Variant or safe array index out of bounds")); }

TQMXNamedObject *createArray(TQMXObjectHolder *holder) { return new TQMXArray(holder); }

} // namespace

TQMXArray::TQMXArray(TQMXObjectHolder *holder) : TQMXNamedObject(holder) { Tag = QStringLiteral("array"); }

TQMXArray::~TQMXArray() = default;

TQMXExpression *TQMXArray::GetElement(int index) const
{
    return index >= 0 && index < GetElementCount() ? m_elements[size_t(index)].get() : nullptr;
}

void TQMXArray::BindElement(TQMXExpression &expression)
{
    // Without a problem the expression gets a null context; SetProblem binds it again later.
    expression.Problem = Problem() ? Problem()->ExprContext() : nullptr;
}

void TQMXArray::AddElement(const QString &text, int index)
{
    auto expression = std::make_unique<TQMXExpression>();
    BindElement(*expression);
    expression->SetText(text);
    // With three elements, index 1 inserts before the second, while -1 or 7 appends.
    if (index < 0 || index > GetElementCount())
        m_elements.push_back(std::move(expression));
    else
        m_elements.insert(m_elements.begin() + index, std::move(expression));
    // The kept values no longer match the elements, so they must be dropped.
    m_value = Variant();
}

void TQMXArray::DeleteElement(int index)
{
    if (index < 0 || index >= GetElementCount())
        return;
    m_elements.erase(m_elements.begin() + index);
    m_value = Variant();
}

void TQMXArray::SetProblem(TQMXProblem *problem)
{
    // The base call comes first because BindElement asks Problem() for the new problem.
    TQMXNamedObject::SetProblem(problem);
    for (auto &e : m_elements)
        BindElement(*e);
}

void TQMXArray::Clear()
{
    TQMXNamedObject::Clear();
    m_elements.clear();
    m_value = Variant();
}

void TQMXArray::ResetValue()
{
    TQMXNamedObject::ResetValue();
    m_value = Variant();
}

// ---- XML ----

void TQMXArray::ReadXml(const xml::XmlElement &element)
{
    TQMXNamedObject::ReadXml(element);
    m_elements.clear();
    m_value = Variant();
    Format = element.attribute("format");
    for (const xml::XmlElement &data : element.childElements("data"))
        AddElement(data.attribute("expr"));
    // Blank elements are removed from the end only. From "3", "", "5", "" the first three stay, so
    // "5" keeps its position.
    while (!m_elements.empty() && m_elements.back()->Text().trimmed().isEmpty())
        m_elements.pop_back();
}

void TQMXArray::WriteXml(xml::XmlElement &element)
{
    TQMXNamedObject::WriteXml(element);
    if (!Format.isEmpty())
        element.setAttribute("format", Format);
    for (const auto &e : m_elements)
        element.appendElement(QStringLiteral("data")).setAttribute("expr", e->Text());
}

// ---- values ----

Variant TQMXArray::FormatItem(const Variant &item)
{
    const TQMXData *data = VarQMXDataPayload(item);
    // Text items, a blank mask or a missing problem leave the item as it is.
    if ((!item.isPlainNumber() && !data) || Format.trimmed().isEmpty() || !Problem())
        return item;
    const double x = data ? data->Number : item.toDouble();
    // The result carries the masked text for display and the unrounded number for calculation.
    return VarQMXDataCreate(Problem()->ExprContext()->FormatNumber(x, Format), x);
}

void TQMXArray::Evaluate()
{
    // Format is applied while the list is filled, so a later change of it shows after ResetValue.
    if (!m_value.isEmpty())
        return;
    VariantArray items;
    items.reserve(m_elements.size());
    for (const auto &e : m_elements) {
        // A failing expression becomes a single NaN item, so one bad element does not stop the
        // others.
        try {
            const Variant v = e->Evaluate();
            // Arrays are flattened by one level: the elements 1 and an array of three values give
            // a length of 4.
            if (v.isArray()) {
                for (const Variant &item : v.items())
                    items.push_back(FormatItem(item));
            } else {
                items.push_back(FormatItem(v));
            }
        } catch (const std::exception &) {
            items.emplace_back(std::nan(""));
        }
    }
    m_value = Variant(std::move(items));
}

int TQMXArray::GetLength()
{
    Evaluate();
    return int(m_value.items().size());
}

Variant TQMXArray::GetElementValue(int index)
{
    Evaluate();
    // The index counts from 0 here, but from 1 in PropValue.
    if (index < 0 || index >= int(m_value.items().size()))
        raiseBadIndex();
    return m_value.items()[size_t(index)];
}

bool TQMXArray::HasProperty(const QString &propName) const
{
    if (propName.compare(QLatin1String("length"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    // Any whole number counts as a property, even one outside the list; the range is checked in
    // PropValue.
    QLocale::c().toInt(propName, &ok);
    return ok;
}

Variant TQMXArray::PropValue(const QString &propName)
{
    Evaluate();
    if (propName.isEmpty())
        return m_value;
    const int count = int(m_value.items().size());
    if (propName.compare(QLatin1String("length"), Qt::CaseInsensitive) == 0)
        return Variant(count);
    int n = 0;
    bool ok = false;
    try {
        // The index may itself be an expression: "1+1" evaluates to 2 and picks the second item. A
        // result such as 2.5, or a failure while evaluating, ends in the "not an integer" error.
        auto index = TQMXExpression::CreateExpanding(Problem() ? Problem()->ExprContext() : nullptr);
        index->SetText(propName);
        n = QLocale::c().toInt(index->Evaluate().toString().trimmed(), &ok);
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok)
        throw QbException(QStringLiteral("Array index is not an integer"));
    // Positions run from 1 to count, so an empty list refuses every index.
    if (n < 1 || n > count)
        throw QbException(QStringLiteral("Array index is out of bounds"));
    return m_value.items()[size_t(n - 1)];
}

TQMXValue TQMXArray::GetPropValue(const QString &propName) { return qmxToQVariant(PropValue(propName)); }

QString TQMXArray::GetPropText(const QString &propName)
{
    const Variant v = PropValue(propName);
    if (!v.isArray())
        return v.toString();
    QStringList texts;
    for (const Variant &item : v.items()) {
        // Items are converted one at a time, so an item without a text form leaves a mark in its
        // place and the rest still show.
        try {
            texts << item.toString();
        } catch (const std::exception &) {
            texts << QStringLiteral("!!ERROR");
        }
    }
    return texts.join(QLatin1Char(','));
}

// ---- control ----

QWidget *TQMXArray::CreateControl(QWidget *view, const QStringList &, const QString &propPath)
{
    auto *label = new TQMXEqLabel;
    TKXEqNumberSettings settings;
    if (TQMXProblem *p = Problem()) {
        settings.Style = p->Numbers;
    }
    settings.InterpretFunctions = false;
    label->ApplyNumberSettings(settings);
    if (FontValue font; ViewTextFont(view, font))
        label->SetEqFont(font);
    label->setProperty(kPropPathProperty, propPath);
    label->SetAutoSize(true);
    return label;
}

void TQMXArray::PrepareControl(QWidget *, QWidget *control, int &)
{
    auto *label = qobject_cast<TQMXEqLabel *>(control);
    if (!label)
        return;
    label->setEnabled(false);
    label->setFocusPolicy(Qt::NoFocus);
    const QString propPath = label->property(kPropPathProperty).toString();
    TQMXProblem *p = Problem();
    TQMXControlInfo *info = nullptr;
    // An earlier failure may have left the label in text mode, so it is reset before new text is
    // set.
    label->SetTextMode(false);
    try {
        if (p && (p->Modes.EditMode || p->Modes.TextEditMode)) {
            // The control record is looked up in the edit modes alone. During play info stays null
            // and an error reaches the user through the mark and the tooltip.
            if (TQMXObjectManager *manager = p->ObjectManager())
                info = manager->FindControlInfo(control);
            if (info)
                info->ErrorText.clear();
            label->SetTransparent(false);
            label->SetColor(toColor(p->DisplaySettings.EditOutputColor));
            label->SetText(p->Modes.ShowObjectNames
                               ? QLatin1Char('~') + Name() + (propPath.isEmpty() ? QString() : QLatin1Char('.') + propPath)
                               : GetPropText(propPath));
        } else {
            label->SetColor(Qt::white);
            label->SetTransparent(true);
            label->SetText(GetPropText(propPath));
        }
        label->setToolTip(QString());
    } catch (const std::exception &e) {
        const QString message = dynamic_cast<const QbException *>(&e) ? static_cast<const QbException &>(e).message()
                                                                        : QString::fromUtf8(e.what());
        // Shown as plain text: the mark is no equation.
        label->SetTextMode(true);
        label->SetText(QStringLiteral("!ERROR"));
        if (info)
            info->ErrorText = message;
        label->setToolTip(message);
    }
    // info is set only where p was checked, so p needs no second test here.
    if (info && p->Modes.EditMode)
        TQMXPlacedControls::UpdateHint(info);
}

void RegisterArrayKind()
{
    // An existing creator is kept, so calling this again changes nothing.
    if (!ObjectCreator(TQMXObjectKind::Array))
        RegisterObjectCreator(TQMXObjectKind::Array, &createArray);
}
