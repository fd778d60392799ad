/*
 * Binds the object tags of this folder to their classes, the answer kinds first and then the
 * display objects, and ends with the format tables.
 */
#include "answers/AnswerKinds.h"

#include "answers/AnswerFormats.h"

#include "answers/QMXAccountingTable.h"
#include "answers/QMXCollection.h"
#include "answers/QMXEssay.h"
#include "answers/QMXFillIn.h"
#include "answers/QMXFormula.h"
#include "answers/QMXInputField.h"
#include "answers/QMXMultChoice.h"
#include "answers/QMXTimeline.h"
#include "problem/QMXObjectKinds.h"

void InitAnswerKinds()
{
    RegisterObjectKind<TQMXInputField>(TQMXObjectKind::Field);
    RegisterObjectKind<TQMXMultChoice>(TQMXObjectKind::MultChoice);
    RegisterObjectKind<TQMXAccountingTable>(TQMXObjectKind::AccTable);
    RegisterObjectKind<TQMXFillIn>(TQMXObjectKind::FillIn);
    RegisterObjectKind<TQMXEssay>(TQMXObjectKind::Essay);
    // Display objects of this folder that take no answer.
    RegisterObjectKind<TQMXFormula>(TQMXObjectKind::Formula);
    // RegisterDisplayObjectKinds names this kind, formula and collection too, but skips a kind
    // that has a creator, so calling it after this adds nothing.
    RegisterObjectKind<TQMXTimeline>(TQMXObjectKind::Timeline);
    RegisterObjectKind<TQMXCollection>(TQMXObjectKind::Collection);
    RegisterAnswerFormats();
}
