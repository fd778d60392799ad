/*
 * Turns a problem's objects into plain texts for display. The grid and the array functions pick
 * objects by type from the object manager's list, while InputLines walks the placed controls and
 * lets one InputWriter collect styled lines for each graded object. Values are read through calls
 * that may throw, so each row, block or item is built in its own try and a failure becomes text
 * through CurrentErrorMessage.
 */
#include "player/VarListContent.h"

#include "answers/KXCustomGrid.h"
#include "answers/QMXAccountingTable.h"
#include "answers/QMXFillIn.h"
#include "answers/QMXInputField.h"
#include "answers/QMXMultChoice.h"
#include "equation/KXEqGlyphTables.h"
#include "expr/QMXEvaluator.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/grapher/QMXSDObject.h"
#include "graphing/grapher/QMXSDRule.h"
#include "graphing/points/QMXXYCursor.h"
#include "problem/QMXArray.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXStep.h"
#include "problem/QMXVariable.h"
#include "platform/core/Exception.h"

#include <exception>

namespace VarList {

namespace {

// Texts joined by CR LF (solutions, constraints) as separate lines.
QStringList splitLines(const QString &text)
{
    // Splitting an empty text would give one empty line; returning none keeps a blank line out of
    // the blocks that addAll writes.
    if (text.isEmpty())
        return {};
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return unified.split(QLatin1Char('\n'));
}

QString joinedLines(const QString &text) { return splitLines(text).join(QLatin1Char('\n')); }

// Up to 15 significant digits without trailing zeros, so a score of 2.5 reads "Earned: 2.5".
QString pointsText(const TQMXNamedObject &object)
{
    return QStringLiteral("Points: %1 Earned: %2").arg(object.GetMaxPoints()).arg(QString::number(object.Score, 'g', 15));
}

// The cast also accepts classes derived from T. The list's order is kept, and a problem without an
// object manager gives an empty list.
template <class T>
QList<T *> objectsOf(TQMXProblem &problem)
{
    QList<T *> found;
    if (TQMXObjectManager *manager = problem.ObjectManager())
        for (TQMXNamedObject *object : manager->Holder()->Objects())
            if (auto *typed = qobject_cast<T *>(object))
                found << typed;
    return found;
}

// The field's solution texts, each with its references expanded to the
// values as the problem's text shows them ("12,000", not the equation form
// of the number) when `expand` is set; a text that fails to expand stays
// as written.
QString solutionsText(TQMXInputField &field, bool expand)
{
    TQMXProblem *problem = field.Problem();
    QStringList lines;
    for (int i = 0; i < field.GetSolutionCount(); ++i) {
        QString text = field.GetSolution(i)->Text;
        // Without a problem there is no expression context to expand in, so the text is shown as
        // written.
        if (expand && problem) {
            try {
                text = problem->ExprContext()->ExpandReferencesEx(text, erFormattedText);
            } catch (const std::exception &) {
                text = field.GetSolution(i)->Text;
            }
        }
        lines << text;
    }
    return lines.join(QLatin1Char('\n'));
}

// The cells of one row after "Name"; stops at the first failure, which
// the caller shows under "Values".
void fillRow(QStringList &row, TQMXNamedObject &object, bool expand)
{
    // Cells are written one after another into the caller's row, so those filled before an
    // exception stay. If reading the constraints throws, "Common" is already set, but the value in
    // "Values" is replaced by the message in VariableRows.
    if (auto *variable = qobject_cast<TQMXVariable *>(&object)) {
        row[colValues] = variable->GetValue().toString();
        row[colCommon] = object.Common ? QStringLiteral("yes") : QString();
        row[colConstraints] = joinedLines(variable->GetConstraintsText());
        row[colGroup] = variable->Group;
    } else if (auto *field = qobject_cast<TQMXInputField *>(&object)) {
        row[colValues] = solutionsText(*field, expand);
        row[colCommon] = object.Common ? QStringLiteral("yes") : QString();
        // Answer objects show their points in the column where variables show constraints.
        row[colConstraints] = pointsText(object);
    } else {
        // Reached by the accounting tables, whose "Values" and "Group" cells stay empty.
        row[colCommon] = object.Common ? QStringLiteral("yes") : QString();
        row[colConstraints] = pointsText(object);
    }
}

// ---- "Current Inputs" ----

class InputWriter
{
public:
    // The lines in display order. Every method only appends, so whatever a block wrote before an
    // exception stays in the list.
    QList<Line> Lines;

    void add(const QString &text, Line::Style style = Line::Plain) { Lines.append({text, style}); }
    void addAll(const QString &crlfText)
    {
        for (const QString &line : splitLines(crlfText))
            add(line);
    }
    // The name is put in by text replacement, not by printf formatting, so a percent sign in a
    // name comes out unchanged.
    void title(const char *format, const TQMXNamedObject &object)
    {
        add(QString::fromLatin1(format).replace(QLatin1String("%s"), object.Name()), Line::Bold);
        add({});
    }
    // Writes its heading even when no message follows; a caller that wants no empty section has to
    // test first, as grapher does. The default message may be null and is listed only when it
    // names steps.
    void conditionalMessages(TQMXAnswerKeyHolder &key)
    {
        add(QStringLiteral("Conditional Messages"), Line::Underline);
        for (int i = 0; i < key.GetWrongMessageCount(); ++i) {
            const TQMXMessage *message = key.GetWrongMessage(i);
            add(message->Condition + QStringLiteral(": ") + message->GetStepsCommaText());
        }
        const TQMXMessage *fallback = key.GetDefaultWrongMessage();
        if (fallback && fallback->NamesSteps())
            add(QStringLiteral("Default: ") + fallback->GetStepsCommaText());
    }

    void inputField(TQMXInputField &field)
    {
        title("Input Field: %s", field);
        add(QStringLiteral("Answer Rule"), Line::Underline);
        add(AnswerRuleDescription(field.Rule));
        add({});
        add(QStringLiteral("Solutions"), Line::Underline);
        // Always expanded here, whatever the grid's expand setting. The texts come joined by line
        // feeds and are split again, so a solution that itself holds several lines takes several
        // lines in the list.
        addAll(solutionsText(field, true));
        add({});
        conditionalMessages(field);
        add({});
        add({});
    }
    void multipleChoice(TQMXMultChoice &choice)
    {
        title("Multiple Choice: %s", choice);
        add(QStringLiteral("Correct Choice"), Line::Underline);
        add(choice.GetPropText(QString()));
        add({});
        add({});
    }
    // Shared by the two cursor kinds. The caller passes the title format, as the object is seen
    // here only through its base class.
    void pointAnswer(const char *format, TQMXInputObject &cursor)
    {
        title(format, cursor);
        add(QStringLiteral("Solutions"), Line::Underline);
        QString solutions;
        cursor.GetSolutionValuesText(solutions);
        // A point answer writes an infinite value as the equation entity
        // "&inf;"; the list shows the sign the equation views draw.
        addAll(EqEntitiesAsCharacters(solutions));
        add({});
        conditionalMessages(cursor);
        add({});
        add({});
    }
    void grapher(TQMXSDGrapher &grapher)
    {
        title("SD Grapher: %s", grapher);
        add(QStringLiteral("Objects Required to be Drawn"), Line::Underline);
        for (int i = 0; i < grapher.GetRequiredObjectCount(); ++i) {
            const TQMXSDObject *required = grapher.GetRequiredObject(i);
            QString line = required->Name + QStringLiteral(": ") + required->Kind;
            if (required->RequireLabel)
                line += QStringLiteral(" - labeled ") + required->Label;
            add(line);
        }
        add({});
        add(QStringLiteral("Validation Rules"), Line::Underline);
        for (int i = 0; i < grapher.GetRuleCount(); ++i) {
            const TQMXSDMessage &rule = *grapher.GetRule(i)->Message;
            QString line = rule.Condition;
            if (rule.NamesSteps())
                line += QStringLiteral(": ") + rule.GetStepsCommaText();
            add(line);
        }
        const TQMXMessage *fallback = grapher.GetDefaultWrongMessage();
        // Tested before the call because conditionalMessages would write its heading in any case.
        if (grapher.GetWrongMessageCount() > 0 || (fallback && fallback->NamesSteps())) {
            add({});
            conditionalMessages(grapher);
            add({});
            add({});
        }
    }
    void fillIn(TQMXFillIn &fillIn)
    {
        title("Fill-in the Blank: %s", fillIn);
        add(QStringLiteral("Solutions"), Line::Underline);
        add(fillIn.GetOutput().toString());
        add({});
        conditionalMessages(fillIn);
        add({});
        add({});
    }
    void accountingTable(TQMXAccountingTable &table, const TQMXControlInfo &info)
    {
        title("Accounting Table: %s", table);
        add(QStringLiteral("Solutions"), Line::Underline);
        // The grid placed for the table knows its current cell.
        int currentCol = -1, currentRow = -1;
        // When the control is gone or is another kind of widget the cast gives null and both
        // indexes stay -1, which matches no cell, so no row gets the "***" mark.
        if (auto *grid = dynamic_cast<TKXCustomGrid *>(info.Control.data())) {
            currentCol = grid->Col();
            currentRow = grid->Row();
        }
        for (int col = 0; col < table.GetColCount(); ++col) {
            // The heading waits for the column's first listed cell, so a column without input
            // cells or solutions leaves no trace in the list.
            bool columnShown = false;
            for (int row = 0; row < table.GetRowCount(); ++row) {
                TQMXAccountingCell *cell = table.GetCell(col, row);
                if (!cell || !cell->IsInput())
                    continue;
                const QString text = cellSolution(*cell);
                if (text.isEmpty())
                    continue;
                if (!columnShown) {
                    add(QStringLiteral("Column %1").arg(col + 1), Line::Bold);
                    columnShown = true;
                }
                // Indexes count from 0 and the texts from 1: the current cell at column 0, row 2
                // is listed under "Column 1" as "***Row 3: " and its solution.
                QString line = col == currentCol && row == currentRow ? QStringLiteral("***") : QString();
                line += QStringLiteral("Row %1: ").arg(row + 1) + text;
                if (!cell->Group.isEmpty())
                    line += QStringLiteral(" (Group: ") + cell->Group + QLatin1Char(')');
                if (cell->GetLinkCount() > 0) {
                    QStringList links;
                    // Each entry carries its own trailing space before the comma is added: links
                    // to column indexes 1 and 3 read "[Linked to: col-2 ,col-4 ]".
                    for (int i = 0; i < cell->GetLinkCount(); ++i)
                        links << QStringLiteral("col-%1 ").arg(cell->GetLink(i)->GetColIndex() + 1);
                    line += QStringLiteral(" [Linked to: ") + links.join(QLatin1Char(',')) + QLatin1Char(']');
                }
                add(line);
            }
        }
    }

    // The step's name is shown even when it has no messages, so with a current step the list is
    // never empty.
    void currentStep(TQMXStep &step)
    {
        add(QStringLiteral("Current Step: ") + step.Name(), Line::Bold);
        if (step.GetWrongMessageCount() == 0)
            return;
        add(QStringLiteral("Step Conditional Messages"), Line::Underline);
        add({});
        for (int i = 0; i < step.GetWrongMessageCount(); ++i) {
            const TQMXMessage *message = step.GetWrongMessage(i);
            add(message->Condition + QStringLiteral(": ") + message->GetStepsCommaText());
        }
    }

private:
    // A cell whose correct text cannot be made returns an explanation instead, which is not empty,
    // so the cell is still listed and the rest of the table follows. The list item's text is read
    // outside the try; an exception there ends the table's block in InputLines.
    static QString cellSolution(TQMXAccountingCell &cell)
    {
        if (cell.Type == ctInputList)
            return cell.GetListItemText();
        try {
            return cell.GetCorrectText();
        } catch (...) {
            return QStringLiteral("Error converting correct answer to a number.");
        }
    }
};

// Writes nothing for a control without an object, one through which its object is not graded, or a
// kind not named below. The first matching cast decides. The general input object comes last
// because the XY cursor is one too, and only its kind tells a number line cursor from the others.
void addBlock(InputWriter &out, TQMXControlInfo &info)
{
    TQMXNamedObject *object = info.NamedObject;
    if (!object || !object->IsGraded(&info))
        return;
    if (auto *field = qobject_cast<TQMXInputField *>(object))
        out.inputField(*field);
    else if (auto *choice = qobject_cast<TQMXMultChoice *>(object))
        out.multipleChoice(*choice);
    else if (auto *cursor = qobject_cast<TQMXXYCursor *>(object))
        out.pointAnswer("XY-Cursor: %s", *cursor);
    else if (auto *grapher = qobject_cast<TQMXSDGrapher *>(object))
        out.grapher(*grapher);
    else if (auto *fillIn = qobject_cast<TQMXFillIn *>(object))
        out.fillIn(*fillIn);
    else if (auto *table = qobject_cast<TQMXAccountingTable *>(object))
        out.accountingTable(*table, info);
    else if (auto *input = qobject_cast<TQMXInputObject *>(object);
             input && object->ObjectKind() == TQMXObjectKind::NLCursor)
        out.pointAnswer("NumberLine Cursor: %s", *input);
}

} // namespace

QStringList ColumnTitles()
{
    return {QStringLiteral("Name"), QStringLiteral("Values"), QStringLiteral("Common"), QStringLiteral("Constraints"),
            QStringLiteral("Group")};
}

// Rethrows the current exception to sort it by type, so one catch (...) at the caller is enough.
// With no exception being handled, the bare throw would end the program through std::terminate.
QString CurrentErrorMessage()
{
    try {
        throw;
    } catch (const QbException &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QVector<QStringList> VariableRows(TQMXProblem &problem, bool expand)
{
    // Three passes over the object list, one per kind, give the grouping; a single pass would mix
    // the kinds.
    QList<TQMXNamedObject *> shown;
    for (TQMXVariable *v : objectsOf<TQMXVariable>(problem))
        shown << v;
    for (TQMXInputField *f : objectsOf<TQMXInputField>(problem))
        shown << f;
    for (TQMXAccountingTable *t : objectsOf<TQMXAccountingTable>(problem))
        shown << t;

    QVector<QStringList> rows;
    rows.reserve(shown.size());
    for (TQMXNamedObject *object : shown) {
        // Made with all its cells empty, so fillRow can assign by column index and skip those that
        // do not apply.
        QStringList row(ColumnCount);
        row[colName] = object->Name();
        try {
            fillRow(row, *object, expand);
        } catch (...) {
            row[colValues] = CurrentErrorMessage();
        }
        rows.append(std::move(row));
    }
    return rows;
}

QList<Line> InputLines(TQMXProblem &problem)
{
    InputWriter out;
    if (TQMXObjectManager *manager = problem.ObjectManager()) {
        for (int i = 0; i < manager->GetControlCount(); ++i) {
            // One object that cannot say what it expects does not hide
            // the others: its block ends with the error's message.
            try {
                addBlock(out, *manager->GetControlInfo(i));
            } catch (...) {
                out.add(CurrentErrorMessage());
            }
        }
    }
    // Stands outside the try blocks above: an exception from the step's messages leaves InputLines
    // and reaches its caller.
    if (problem.CurrentStep)
        out.currentStep(*problem.CurrentStep);
    if (out.Lines.isEmpty())
        out.add(QStringLiteral("There are no inputs currently active."));
    return out.Lines;
}

QStringList MetaLines(TQMXProblem &problem)
{
    // A copy of the problem's own lines, so the entries added below do not reach the problem.
    QStringList lines = problem.MetaData();
    lines << QString() << QStringLiteral("SourceId=") + problem.Host.SourceId;
    if (!problem.Host.ExerciseId.isEmpty())
        lines << QStringLiteral("ExerciseId=") + problem.Host.ExerciseId;
    return lines;
}

Items ArrayItems(TQMXProblem &problem)
{
    Items items;
    for (TQMXArray *array : objectsOf<TQMXArray>(problem)) {
        QString value;
        // Caught per array, so one that fails still gets its named entry and the following arrays
        // are listed.
        try {
            value = array->GetPropText(QString());
        } catch (...) {
            value = CurrentErrorMessage();
        }
        items.append({array->Name(), value});
    }
    return items;
}

Items ArrayElements(TQMXArray &array)
{
    Items items;
    // The length is read first in its own try, since without it there is nothing to loop over. An
    // array of length 0 gives an empty list, while a failing one gives a single item with no
    // index.
    int count = 0;
    try {
        count = array.GetLength();
    } catch (...) {
        // An array that cannot be evaluated shows why in place of its items.
        items.append({QString(), CurrentErrorMessage()});
        return items;
    }
    for (int i = 0; i < count; ++i) {
        QString value;
        // A failing element keeps its place and number: if the second of three fails, item "2"
        // holds the message and "3" still follows.
        try {
            value = array.GetElementValue(i).toString();
        } catch (...) {
            value = CurrentErrorMessage();
        }
        items.append({QString::number(i + 1), value});
    }
    return items;
}

} // namespace VarList
