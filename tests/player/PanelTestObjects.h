// Stand-ins for the variable and the answer field in the panel tests, until
// the real kinds are registered: a variable that draws a whole number when
// values are computed (or keeps the exercise's value when it is shared with
// a guided solution), and a field that holds a typed text and grades it
// against the value its solution names ("~x"). Install them for a test
// with ScopedPanelObjects.
#pragma once

#include "platform/random/Random.h"
#include "problem/QMXInputObject.h"
#include "problem/QMXObjectHolder.h"
#include "problem/QMXObjectKinds.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QLabel>
#include <ostream>

// Readable failure messages for the texts the panel tests compare.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']'; }

class DrawnVar : public TQMXNamedObject
{
public:
    explicit DrawnVar(TQMXObjectHolder *holder) : TQMXNamedObject(holder) { Tag = QStringLiteral("var"); }
    int Value = 0;
    bool Imported = false;

    void Calculate() override
    {
        if (!Imported)
            Value = 1 + Random::global().nextInt(100000);
    }
    void Regenerate() override { Value = 1 + Random::global().nextInt(100000); }
    void ImportFromExercise(TQMXProblem *exercise) override
    {
        if (auto *source = dynamic_cast<DrawnVar *>(exercise->ObjectManager()->FindObject(Name()))) {
            Value = source->Value;
            Imported = true;
        }
    }
    QString GetValueText() override { return QString::number(Value); }
    TQMXValue GetPropValue(const QString &) override { return Value; }
    QString GetPropText(const QString &) override { return QString::number(Value); }
    QWidget *CreateControl(QWidget *, const QStringList &, const QString &) override { return new QLabel; }
};

class TypedField : public TQMXInputObject
{
public:
    explicit TypedField(TQMXObjectHolder *holder) : TQMXInputObject(holder) { Tag = QStringLiteral("field"); }
    QString Response;

    // What typing into the field's editor does.
    void Type(const QString &text)
    {
        Response = text;
        SetEmpty(text.trimmed().isEmpty());
    }
    QString Expected()
    {
        if (GetSolutionCount() == 0 || !Problem())
            return {};
        QString s = GetSolution(0)->Text.trimmed();
        if (s.startsWith(QLatin1Char('~')))
            return Problem()->ObjectManager()->GetObjectText(s.mid(1));
        return s;
    }
    TQMXValue GetResponse() override { return Response; }
    TQMXValue GetOutput() override { return Expected(); }
    TQMXGradeCode Grade(TQMXControlInfo *info) override
    {
        TQMXInputObject::Grade(info);
        if (Empty)
            return gcEmpty;
        Correct = Response.trimmed() == Expected();
        Score = Correct ? GetMaxPoints() : 0;
        return Correct ? gcCorrect : gcIncorrect;
    }
    void ShowCorrectAnswer(TQMXControlInfo *info) override
    {
        TQMXInputObject::ShowCorrectAnswer(info);
        if (Problem())
            Problem()->AnswersShown = true;
    }
    void ClearInput(TQMXControlInfo *info) override
    {
        TQMXInputObject::ClearInput(info);
        Response.clear();
        Empty = true;
    }
    void Reset() override
    {
        TQMXInputObject::Reset();
        Response.clear();
    }
    QWidget *CreateControl(QWidget *, const QStringList &, const QString &) override { return new QLabel; }
};

// Registers the two stand-ins for the lifetime of a scope.
class ScopedPanelObjects
{
public:
    ScopedPanelObjects()
        : m_var(ObjectCreator(TQMXObjectKind::Var)), m_field(ObjectCreator(TQMXObjectKind::Field))
    {
        RegisterObjectCreator(TQMXObjectKind::Var, [](TQMXObjectHolder *h) -> TQMXNamedObject * { return new DrawnVar(h); });
        RegisterObjectCreator(TQMXObjectKind::Field,
                              [](TQMXObjectHolder *h) -> TQMXNamedObject * { return new TypedField(h); });
    }
    ~ScopedPanelObjects()
    {
        RegisterObjectCreator(TQMXObjectKind::Var, m_var);
        RegisterObjectCreator(TQMXObjectKind::Field, m_field);
    }

private:
    TQMXObjectCreator m_var, m_field;
};

inline TQMXNamedObject *findObject(TQMXProblem *p, const char *name)
{
    return p ? p->ObjectManager()->FindObject(QLatin1String(name)) : nullptr;
}
inline TypedField *field(TQMXProblem *p, const char *name) { return dynamic_cast<TypedField *>(findObject(p, name)); }
inline DrawnVar *var(TQMXProblem *p, const char *name) { return dynamic_cast<DrawnVar *>(findObject(p, name)); }
