/*
 * Turns the type word of a required object into a normalized kind, and matches drawn objects
 * against that kind, the label and the line style. Reading passes the word through SDKindOfWord,
 * and the later steps compare the stored kind exactly, so code that sets Kind directly must use a
 * normalized word. SDKindShapeWords then expands the kind into shape words, which both Accepts and
 * CreateStandIn work from.
 */
#include "graphing/grapher/QMXSDObject.h"

#include "graphing/shapes/EditObjectKinds.h"
#include "graphing/shapes/QMXXYGraphEditObject.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"

#include <algorithm>

namespace {

const QLatin1String kLineOrCurve("lineorcurve");

} // namespace

QString SDKindOfWord(const QString &word)
{
    if (word.compare(kLineOrCurve, Qt::CaseInsensitive) == 0)
        return kLineOrCurve;
    // A word without a shape and a shape that is not requirable both end as "line". Otherwise the
    // registry's own spelling is returned, not the caller's.
    const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(DrawnShapes::KindOfWord(word));
    return shape && shape->requirable ? QString::fromLatin1(shape->word) : QStringLiteral("line");
}

QStringList SDKindWords()
{
    QStringList words;
    for (int kind = 0; kind < DrawnShapes::Count(); ++kind) {
        const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(kind);
        // Kinds that share a word are listed once.
        if (shape->requirable && !words.contains(QLatin1String(shape->word), Qt::CaseInsensitive))
            words << QString::fromLatin1(shape->word);
    }
    words << kLineOrCurve;
    return words;
}

QStringList SDKindShapeWords(const QString &kind)
{
    if (kind == kLineOrCurve)
        return {QStringLiteral("line"), QStringLiteral("curve3"), QStringLiteral("curve4")};
    return {kind};
}

bool TQMXSDObject::Accepts(TQMXXYGraphEditObject &drawn) const
{
    // Without RequireLabel a stored label has no influence on the match.
    if (RequireLabel && drawn.Label.compare(Label, Qt::CaseInsensitive) != 0)
        return false;
    // "lineorcurve" asks for the class only: a flat parabola is no line
    // there, and any four-point curve is a curve.
    const QStringList words = SDKindShapeWords(Kind);
    // Only "lineorcurve" expands to more than one word, so the count selects the test: class
    // membership for it, the wider StandsFor for a single kind.
    const bool accepted = words.size() > 1 ? std::any_of(words.begin(), words.end(),
                                                         [&](const QString &w) { return drawn.IsKind(w); })
                                           : drawn.StandsFor(Kind);
    if (!accepted)
        return false;
    // The style must agree both ways: a dashed object is refused where a solid one is asked for. A
    // drawn value other than 1 counts as solid.
    return Dashed == (drawn.Dashed == 1);
}

std::unique_ptr<TQMXXYGraphEditObject> TQMXSDObject::CreateStandIn(IQMXEditObjectOwner *owner) const
{
    std::unique_ptr<TQMXXYGraphEditObject> object = CreateEditObjectOfType(SDKindShapeWords(Kind).front(), owner);
    if (object)
        object->Name = Name;
    return object;
}

void TQMXSDObject::ReadXml(const xml::XmlElement &element)
{
    Name = element.attribute("name");
    Kind = SDKindOfWord(element.attribute("type"));
    RequireLabel = AttrToBool(element.attribute("requirelabel"), false);
    Dashed = AttrToBool(element.attribute("dashed"), false);
    ShowPoints = AttrToBool(element.attribute("showpoints"), false);
    Label = element.attribute("label");
}

void TQMXSDObject::WriteXml(xml::XmlElement &element) const
{
    element.setAttribute("name", Name);
    element.setAttribute("type", Kind);
    if (RequireLabel)
        element.setAttribute("requirelabel", QStringLiteral("1"));
    if (Dashed)
        element.setAttribute("dashed", QStringLiteral("1"));
    if (ShowPoints)
        element.setAttribute("showpoints", QStringLiteral("1"));
    if (!Label.trimmed().isEmpty())
        element.setAttribute("label", Label.trimmed());
}
