// What grading the current step found, before anything of it is shown. The
// object manager's grading step makes it without touching a control; its
// display step shows it through the problem's feedback and finishes the
// controls.
#pragma once

#include "problem/QMXObjectTypes.h"

#include <QList>
#include <QPointer>
#include <QString>

struct TQMXVerdict {
    // One graded placed control and its code. The records stay valid until
    // the controls of the step change (a popup may run the event loop).
    struct Graded {
        TQMXControlInfo *Info = nullptr;
        TQMXGradeCode Code = gcCorrect;
    };

    TQMXGradeCode Code = gcCorrect;            // of the first control that is not correct
    TQMXControlInfo *Failing = nullptr;        // that control's record
    QPointer<TQMXNamedObject> FailingObject;   // and its object
    QString Message;                           // what its grading left for the feedback
    bool LastTry = false;                      // the answers are shown after this feedback
    bool TriesUsedUp = false;                  // the final message instead of feedback
    int TryLimit = 0;                          // the largest maximum of tries of the controls
    QList<Graded> Controls;                    // every graded control, in order

    bool IsCorrect() const { return Code == gcCorrect; }
};
