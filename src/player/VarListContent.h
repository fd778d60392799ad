// What the variable inspector shows of a problem, worked out without
// widgets: the rows of its variables grid, the styled lines of "Current
// Inputs", the meta lines and the items of the arrays list and of one
// array's window. Every value comes from the problem and its objects
// through their own operations; nothing here changes the problem except
// that reading a variable draws its value when it has none.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class TQMXArray;
class TQMXProblem;

namespace VarList {

// Columns of the variables grid.
enum Column { colName, colValues, colCommon, colConstraints, colGroup, ColumnCount };
QStringList ColumnTitles();

// One row per variable, then per answer input field, then per accounting
// table, each kind in the order of the problem's object list. A row whose
// cells fail holds the error's message under "Values".
QVector<QStringList> VariableRows(TQMXProblem &problem, bool expand);

struct Line {
    enum Style { Plain, Bold, Underline };
    QString Text;
    Style Kind = Plain;
};
// "Current Inputs": a block for every placed control through which its
// object is graded, the current step's messages, or the one line that says
// nothing is active.
QList<Line> InputLines(TQMXProblem &problem);

// "Meta Data": name=value lines, an empty line, "SourceId=..." and, when
// set, "ExerciseId=...".
QStringList MetaLines(TQMXProblem &problem);

// Name and value text (or the error's message) of every array.
using Items = QList<QPair<QString, QString>>;
Items ArrayItems(TQMXProblem &problem);
// Index (from 1) and value text (or the error's message) of each element.
Items ArrayElements(TQMXArray &array);

// The message of the exception being handled; call only inside a catch.
QString CurrentErrorMessage();

} // namespace VarList
