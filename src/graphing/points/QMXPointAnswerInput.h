// What the point answers ("xycursor", "nlcursor") share in taking input on
// their graph: the keys Enter and Delete, and the status line.
#pragma once

#include <QString>

class TQMXInputObject;
class TQMXXYPointCursor;

// Enter plots a tracking marker (the answer is no longer empty) or, with a
// plotted one, submits the problem unless it is checking; Delete does
// nothing. Both are consumed (key set to 0); other keys pass.
void PointAnswerKeyDown(TQMXXYPointCursor *marker, TQMXInputObject &answer, int &key);
// The status line for the marker (empty without one). `moveText` is the
// advice while the plotted marker has the focus, without the full stop: a
// test item ends it there, otherwise it goes on to "then click Check Answer".
QString PointAnswerPrompt(const TQMXXYPointCursor *marker, bool testItem, const QString &moveText);
