// An answer object whose grade is scripted, for the grading and flow tests.
#pragma once

#include "problem/QMXInputObject.h"
#include "problem/QMXObjectHolder.h"

#include <QLabel>

class ScriptedAnswer : public TQMXInputObject
{
public:
    explicit ScriptedAnswer(TQMXObjectHolder *holder) : TQMXInputObject(holder)
    {
        Tag = QStringLiteral("field");
        SetObjectKind(TQMXObjectKind::Field);
        // The factory binds the objects it makes; these are made directly.
        if (holder)
            SetProblem(holder->Problem());
    }
    TQMXGradeCode Code = gcCorrect;
    // Left for the feedback when not empty.
    QString Message;
    QString Response = QStringLiteral("7");
    QString Answer = QStringLiteral("5");
    // How often the display step showed this answer's grade.
    int ShownGrades = 0;

    TQMXValue GetResponse() override { return Response; }
    void ShowGrade(TQMXControlInfo *, TQMXGradeCode) override { ++ShownGrades; }
    TQMXValue GetOutput() override { return Answer; }
    TQMXGrade Judge(TQMXControlInfo *) override { return AllOrNothing(Code, Message); }
    xml::XmlElement SaveState(xml::XmlElement &parent) override
    {
        xml::XmlElement e = parent.appendElement(QStringLiteral("field"));
        e.setAttribute("response", Response);
        return e;
    }
    void LoadState(const xml::XmlElement &e) override { Response = e.attribute("response"); }
    QWidget *CreateControl(QWidget *, const QStringList &, const QString &) override { return new QLabel; }
};
