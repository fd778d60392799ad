// Fixture owner and helpers for the edit-object tests: a stand-in for the
// drawing grapher that owns named edit objects on fixed axis ranges (0 to 10
// unless a test changes them), evaluates point texts as expressions, and
// wires rule expressions to the objects the way the grapher does.
#pragma once

#include "expr/QMXExpression.h"
#include "expr/QMXValueKinds.h"
#include "graphing/shapes/EditObjectKinds.h"
#include "graphing/shapes/QMXXYGraphEditObject.h"

#include <QMap>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

namespace graphingtest {

struct XY {
    double x;
    double y;
};

class FixtureOwner : public IQMXEditObjectOwner
{
public:
    TQMXAxisRanges Ranges;
    bool HasGraph = true;
    // Other drawing graphers of the problem, by name.
    QMap<QString, FixtureOwner *> Graphers;

    bool GetAxisRanges(TQMXAxisRanges &ranges) override
    {
        if (!HasGraph)
            return false;
        ranges = Ranges;
        return true;
    }
    double EvaluatePointText(const QString &text) override
    {
        return TQMXExpression::CreateWithText(nullptr, text)->Evaluate().toDouble();
    }
    TQMXXYGraphEditObject *FindEditObject(const QString &name) override
    {
        for (const auto &object : m_objects)
            if (object->Name.compare(name, Qt::CaseInsensitive) == 0)
                return object.get();
        return nullptr;
    }
    TQMXXYGraphEditObject *FindGrapherEditObject(const QString &grapherName, const QString &name) override
    {
        FixtureOwner *other = Graphers.value(grapherName.toLower());
        return other ? other->FindEditObject(name) : nullptr;
    }

    // A new object of the type word ("point" makes a plain one-point object,
    // "polyline" a plain object with the points as given), named and owned.
    TQMXXYGraphEditObject *Add(const QString &type, const QString &name, std::initializer_list<XY> points)
    {
        std::unique_ptr<TQMXXYGraphEditObject> object = CreateEditObjectOfType(type, this);
        if (!object) {
            object = std::make_unique<TQMXXYGraphEditObject>(this);
            object->TypeName = type;
        }
        object->Name = name;
        for (const XY &p : points) {
            TKXGraphExprPt *pt = object->AddPoint();
            pt->SetX(p.x);
            pt->SetY(p.y);
        }
        m_objects.push_back(std::move(object));
        return m_objects.back().get();
    }
    template <class T> T *AddAs(const QString &type, const QString &name, std::initializer_list<XY> points)
    {
        return dynamic_cast<T *>(Add(type, name, points));
    }

    // The value of a rule expression whose "@" references reach these objects.
    Variant Evaluate(const QString &text)
    {
        auto expression = TQMXExpression::CreateWithText(nullptr, text);
        expression->SetOnCheckObject([this](TQMXExprObject *, const QString &objectName, int argCount,
                                            const QString &property) {
            TQMXXYGraphEditObject *object = FindEditObject(objectName);
            if (!object)
                throw EQMXEditObjectError(QStringLiteral("Object <%1> not found in list of available objects.").arg(objectName));
            if (!property.trimmed().isEmpty())
                object->CheckProperty(property, argCount);
        });
        expression->SetOnGetObjectValue([this](TQMXExprObject *, const QString &objectName, const QString &property,
                                               const Variant &args, Variant &result) {
            if (property.isEmpty()) {
                result = Variant(QLatin1Char('@') + objectName);
                return;
            }
            FindEditObject(objectName)->EvaluateProperty(property, args, result);
        });
        return expression->Evaluate();
    }
    // Whether a rule holds: every error counts as not holding.
    bool RuleHolds(const QString &text)
    {
        try {
            return Evaluate(text).toBool();
        } catch (const std::exception &) {
            return false;
        }
    }

private:
    std::vector<std::unique_ptr<TQMXXYGraphEditObject>> m_objects;
};

inline Variant Pair(double x, double y) { return VarOrderedPairCreate(Variant(x), Variant(y)); }
inline Variant Ref(const QString &name) { return Variant(QLatin1Char('@') + name); }

// Evaluates a property with the arguments given.
inline Variant Prop(TQMXXYGraphEditObject *object, const QString &name, VariantArray args = {})
{
    Variant result;
    object->EvaluateProperty(name, args.empty() ? Variant() : Variant(std::move(args)), result);
    return result;
}

// The message of the exception the call raises, or empty.
template <class F> QString ErrorOf(F &&f)
{
    try {
        f();
    } catch (const QbException &e) {
        return e.message();
    }
    return QString();
}

} // namespace graphingtest
