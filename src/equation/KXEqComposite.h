// The base of every node kind that holds equation content: its children are
// its argument rows, one TKXEqRow per argument, in argument order. Its text
// is "@" + command + "{" + the arguments joined by ";" + "}".
//
// TKXEqStack adds up and down caret movement between argument rows stacked
// one above the other.
#pragma once

#include "equation/KXEqArgReader.h"
#include "equation/KXEqRow.h"

// The overrides a composite kind with its own drawing declares: measure,
// placement of its rows, drawing, markup, command name and copy, and its
// class name.
#define KXEQ_DRAWN_KIND(Class)                                                                                         \
    TKXEqMetrics Measure() override;                                                                                   \
    void PlaceChildren() override;                                                                                     \
    void Draw(Canvas &canvas) override;                                                                                \
    void WriteXml(QStringList &lines, int depth) const override;                                                       \
    QString GetCommandName() const override;                                                                           \
    std::unique_ptr<TKXEqNode> Clone() const override;                                                                 \
    QString ClassName() const override { return QStringLiteral(#Class); }

class TKXEqComposite : public TKXEqList, public TKXEqArgsReadable
{
public:
    TKXEqComposite() = default;

    TKXEqRow *GetArg(int i) const;
    int ArgCount() const { return GetCount(); }
    void AddArg(TKXEqRow *row) { Add(row); }
    // Appends `count` empty argument rows.
    void AddEmptyArgs(int count);

    virtual QString GetCommandName() const = 0;

    TKXEqRow *GetLastRow() override;
    TKXEqRow *GetFirstRow() override;
    bool GetCaretHome(TKXEqRow *&row, int &pos) override;
    // Deletes nothing: the row selects the whole node, and a second
    // deletion removes it.
    void DeleteSelection(TKXEqCaretEvent &event) override { event.extending = true; }
    void SetContent(const TKXEqNodeList &nodes) override;
    TKXEqNode *NodeAt(int x, int y) override;
    QString GetText() const override;

    // "{" row {";" row} "}" with entry.minArgs to entry.maxArgs rows. The
    // rows fill the existing argument rows first; more are appended, and
    // existing rows left unread beyond the last one read are removed.
    void ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry) override;

protected:
    // Clones of the argument rows into `target` (which has none).
    void CloneArgsInto(TKXEqComposite &target) const { ClonedChildrenInto(target); }
    // Writes the argument rows at depth + 1.
    void WriteArgsXml(QStringList &lines, int depth) const;
    // The argument row nearest to (x, y), in the composite's coordinates.
    TKXEqRow *NearestArg(int x, int y);
};

class TKXEqStack : public TKXEqComposite
{
public:
    virtual TKXEqRow *GetRowAbove(int index);
    virtual TKXEqRow *GetRowBelow(int index);

private:
    TKXEqRow *nearestRow(int index, bool above);
};

// Registers the scripts, fractions and roots.
void RegisterEqCompositeKinds(class TKXEqRegistry &registry);
