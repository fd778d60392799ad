// Objects with real controls for the display tests: an answer field (a line
// edit graded against a fixed answer) and a variable shown through the
// variable display.
#pragma once

#include "problem/QMXInputObject.h"
#include "problem/QMXObjectHolder.h"
#include "problem/QMXObjectKinds.h"
#include "problem/QMXVariableDisplay.h"
#include "problem/TestObjects.h"

#include <QLabel>
#include <QLineEdit>

class DisplayField : public TQMXInputObject
{
    Q_OBJECT
public:
    explicit DisplayField(TQMXObjectHolder *holder) : TQMXInputObject(holder) { Tag = QStringLiteral("field"); }
    QString Answer = QStringLiteral("5");

    TQMXValue GetResponse() override { return Text(); }
    TQMXValue GetOutput() override { return Answer; }
    TQMXGrade Judge(TQMXControlInfo *) override
    {
        const QString t = Text();
        return AllOrNothing(t.isEmpty() ? gcEmpty : t.trimmed() == Answer ? gcCorrect : gcIncorrect);
    }
    QWidget *CreateControl(QWidget *, const QStringList &, const QString &propPath) override
    {
        if (!propPath.isEmpty()) {
            auto *label = new QLabel(Answer);
            label->resize(40, 18);
            return label;
        }
        auto *edit = new QLineEdit;
        edit->resize(80, 22);
        m_edits.append(edit);
        return edit;
    }
    QString Text() const
    {
        for (const auto &e : m_edits)
            if (e)
                return e->text();
        return {};
    }
    QList<QPointer<QLineEdit>> m_edits;
};

class DisplayVariable : public TQMXNamedObject, public IQMXVariableDisplaySource
{
    Q_OBJECT
public:
    explicit DisplayVariable(TQMXObjectHolder *holder) : TQMXNamedObject(holder) { Tag = QStringLiteral("var"); }
    QString Value = QStringLiteral("0.05");
    QWidget *CreateControl(QWidget *view, const QStringList &, const QString &) override
    {
        return TQMXVariableDisplay::CreateControl(Problem(), view);
    }
    void PrepareControl(QWidget *, QWidget *control, int &) override
    {
        TQMXVariableDisplay::PrepareControl(Problem(), control, *this);
    }
    QString VariableName() const override { return Name(); }
    QString GetDisplayText() override { return Value; }
    QString GetEqText() override { return Value; }
    bool IsMathVariable() const override { return false; }
    bool IsSymbolicVariable() const override { return false; }
};

// Makes answer fields and variables of the objects above while it lives,
// then puts back the creators that were there, so the other tests of the
// suite meet the folders' own objects.
class DisplayTestKinds
{
    ScopedCreator m_field{TQMXObjectKind::Field,
                          [](TQMXObjectHolder *h) -> TQMXNamedObject * { return new DisplayField(h); }};
    ScopedCreator m_var{TQMXObjectKind::Var,
                        [](TQMXObjectHolder *h) -> TQMXNamedObject * { return new DisplayVariable(h); }};
};
