// Scripted kinds of named objects for the registry and protocol tests, and a
// guard that registers one as the creator of a tag for one test.
#pragma once

#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectKinds.h"

#include <QLabel>
#include <functional>

class TestObject : public TQMXNamedObject
{
    Q_OBJECT
public:
    explicit TestObject(TQMXObjectHolder *holder = nullptr) : TQMXNamedObject(holder) { Tag = QStringLiteral("var"); }

    QString Value; // attribute "value"
    bool MathVariable = false;
    int Calculations = 0;
    int ValueResets = 0;
    int Resets = 0;
    QStringList Notices;
    QStringList LoadedStates;
    std::function<void(TestObject &)> OnCalculate;
    std::function<xml::XmlElement(TestObject &, xml::XmlElement &)> OnSaveState;
    std::function<void(TestObject &)> OnImport;

    void ReadXml(const xml::XmlElement &e) override
    {
        TQMXNamedObject::ReadXml(e);
        Value = e.attribute("value");
        if (e.attribute("fail") == QLatin1String("1"))
            RaiseParseError(QStringLiteral("Cannot read ") + Name());
    }
    void WriteXml(xml::XmlElement &e) override
    {
        TQMXNamedObject::WriteXml(e);
        if (!Value.isEmpty())
            e.setAttribute("value", Value);
    }
    void Calculate() override
    {
        ++Calculations;
        if (OnCalculate)
            OnCalculate(*this);
    }
    void ResetValue() override { ++ValueResets; }
    void Reset() override { ++Resets; }
    void ObjectNameChanged(const QString &o, const QString &n) override { Notices << o + ">" + n; }
    void ImportFromExercise(TQMXProblem *) override
    {
        if (OnImport)
            OnImport(*this);
    }
    xml::XmlElement SaveState(xml::XmlElement &parent) override
    {
        return OnSaveState ? OnSaveState(*this, parent) : xml::XmlElement();
    }
    void LoadState(const xml::XmlElement &e) override { LoadedStates << e.attribute("v"); }
    TQMXValue GetPropValue(const QString &name) override
    {
        if (name == QLatin1String("value"))
            return Value;
        return TQMXNamedObject::GetPropValue(name);
    }
    bool HasProperty(const QString &name) const override
    {
        return name == QLatin1String("value") || TQMXNamedObject::HasProperty(name);
    }
    bool IsMathVariable() const override { return MathVariable; }
    QWidget *CreateControl(QWidget *, const QStringList &, const QString &) override
    {
        return new QLabel(Value);
    }
};

class DerivedTestObject : public TestObject
{
    Q_OBJECT
public:
    using TestObject::TestObject;
};

class OtherObject : public TQMXNamedObject
{
    Q_OBJECT
public:
    explicit OtherObject(TQMXObjectHolder *holder = nullptr) : TQMXNamedObject(holder) { Tag = QStringLiteral("var"); }
    QWidget *CreateControl(QWidget *, const QStringList &, const QString &) override { return nullptr; }
};

// Registers a creator for one kind while it lives, then puts back the one
// that was there.
class ScopedCreator
{
public:
    ScopedCreator(TQMXObjectKind kind, TQMXObjectCreator creator) : m_kind(kind), m_previous(ObjectCreator(kind))
    {
        InitProblemObjectKinds(); // so the folder's own creators do not replace ours later
        m_previous = ObjectCreator(kind);
        RegisterObjectCreator(kind, creator);
    }
    ~ScopedCreator() { RegisterObjectCreator(m_kind, m_previous); }
    ScopedCreator(const ScopedCreator &) = delete;
    ScopedCreator &operator=(const ScopedCreator &) = delete;

private:
    TQMXObjectKind m_kind;
    TQMXObjectCreator m_previous;
};

inline TQMXNamedObject *createTestObject(TQMXObjectHolder *holder) { return new TestObject(holder); }
