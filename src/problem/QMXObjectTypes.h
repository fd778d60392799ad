// Small types shared by the named objects, the object manager and grading:
// the grade codes, the record of a placed control, the random-value groups,
// and the exceptions of value generation. They live here, below the
// expression engine's users, so the value passes and grading can name them
// without depending on the classes that raise or fill them.
#pragma once

#include "platform/core/Exception.h"
#include "platform/hosted/HostedControl.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

class QWidget;
class TQMXNamedObject;
class TQMXElement;

// The result of grading one placed control.
enum TQMXGradeCode : std::uint8_t {
    gcCorrect = 0,
    gcEmpty = 1,
    gcIncomplete = 2,
    gcBadFormat = 3,
    gcNotSimplified = 4,
    gcIncorrect = 5,
    gcIncorrectWithMessage = 6,
    gcWrongObjectCount = 7,
    gcManualGrade = 8,
};

// What grading one placed control found. An answer object's grading answers
// it without writing its own state; the object takes it in one place
// (TQMXInputObject::Grade).
struct TQMXGrade {
    TQMXGradeCode Code = gcCorrect;
    QString Message;    // what the feedback tells of it (the record's GradeMessage)
    double Score = 0;   // the points earned
    // False for a record that holds no answer (a label or panel of the
    // object): only its code is answered, and the object keeps its grade.
    bool Counts = true;
};

// A value draw that does not satisfy a variable's constraints: the value
// passes retry with new random values.
QB_DECLARE_EXCEPTION(TQMXConstraintException, QbException);
// Content that no retry can mend: the value passes stop.
QB_DECLARE_EXCEPTION(TQMXConstraintFatalException, QbException);

// One object control placed in problem text. The control belongs to the
// rich-text item that hosts it, so every reference here is weak.
struct TQMXControlInfo {
    hosted::WidgetRef Control;
    QPointer<TQMXNamedObject> NamedObject;
    TQMXElement *Step = nullptr; // the step shown when the control was made
    QString PropPath;            // "output", "response", ...; empty for the object itself
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    QString GradeMessage;        // left by the object's Grade for the feedback
    hosted::WidgetRef View;      // the rich-text view the control was made for
    QString ErrorText;           // why the control is an error label; empty otherwise

    std::unique_ptr<TQMXControlInfo> Clone() const { return std::make_unique<TQMXControlInfo>(*this); }
    // The placed control as a T, for showing the object's state on it;
    // nullptr when it is gone or of another class. Grading never asks:
    // the answer is in the object.
    // (W is QWidget, named as a parameter so that the widget class need be
    // complete only where a control is asked for.)
    template <class T, class W = QWidget>
    T *ControlAs() const
    {
        const QPointer<W> &control = Control;
        return dynamic_cast<T *>(control.data());
    }
};

// A random-value group: every variable of the group draws the same position
// of its inclusion list.
struct TQMXGroupInfo {
    QString Name;
    int Index = 0; // the chosen position
    int Count = 0; // the number of initial values of the group
};
