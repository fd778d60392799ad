// A problem holding one accounting table "AT1" (and whatever objects come
// before it), with a stand-in for the accounting grid placed for it.
#pragma once

#include "answers/QMXAccountingGridView.h"
#include "answers/QMXAccountingTable.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QWidget>

// Records what the table asks of its grid. Like the real grid, its in-place
// editor pushes what is typed into its cell (Type).
class FakeAccountingGrid : public QWidget, public IQMXAccountingGridView
{
public:
    TQMXAccountingTable *Table = nullptr;
    bool Output = false, Response = false;
    QString EditorText;
    int EditorCol = -1, EditorRow = -1; // the cell the editor shows; -1: hidden
    int FocusedCol = -1, FocusedRow = -1;
    bool Locked = false;
    int Refreshes = 0;

    bool IsOutputCopy() const override { return Output; }
    bool IsResponseCopy() const override { return Response; }
    void Type(int col, int row, const QString &text)
    {
        EditorCol = col;
        EditorRow = row;
        EditorText = text;
        if (TQMXAccountingCell *cell = Table->GetCell(col, row))
            cell->SetTypedText(text);
    }
    void HideEditorKeepingText() override { EditorCol = EditorRow = -1; }
    void FocusCellForEditing(int col, int row) override
    {
        FocusedCol = col;
        FocusedRow = row;
    }
    void ReturnToFirstInputCell() override {}
    void LockEditing() override { Locked = true; }
    void RefreshCells() override { ++Refreshes; }
};

struct AccountingSetup {
    TQMXProblem problem;
    TQMXAccountingTable *table = nullptr;
    FakeAccountingGrid grid;
    TQMXControlInfo info;

    explicit AccountingSetup(const QByteArray &tableXml, const QByteArray &objectsBefore = {})
    {
        problem.LoadFromBytes("<qmx><objects>" + objectsBefore + tableXml +
                              "</objects><windows/><layout/><controller/></qmx>");
        problem.ObjectManager()->ComputeValues();
        table = qobject_cast<TQMXAccountingTable *>(problem.ObjectManager()->FindObject(QStringLiteral("AT1")));
        grid.Table = table;
        info.Control = &grid;
        info.NamedObject = table;
    }
    TQMXAccountingCell *cell(const char *address) const
    {
        int col = -1, row = -1;
        ParseCellAddress(QString::fromLatin1(address), col, row);
        return table->GetCell(col, row);
    }
    // Grades, then shows the grade on the grid, as the object manager does.
    TQMXGradeCode grade()
    {
        const TQMXGradeCode code = table->Grade(&info);
        table->ShowGrade(&info, code);
        return code;
    }
};
