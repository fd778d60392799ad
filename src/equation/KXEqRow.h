// A horizontal row of nodes on one baseline. Before measuring its children,
// a row normalises them: nested rows are flattened, adjacent text runs are
// joined and split again into tokens, and brackets are paired and stretched
// over what they enclose. Superscripts are raised and subscripts lowered
// against the node before them.
#pragma once

#include "equation/KXEqNode.h"

#include <QVector>

class TKXEqTextParser;

class TKXEqRow : public TKXEqList
{
public:
    // Box rows (margin 15) are placeholders the editor makes for mixed
    // numbers and pairs; every other row has margin 0.
    explicit TKXEqRow(int boxMargin = 0) : m_boxMargin(boxMargin) {}

    TKXEqMetrics Measure() override;
    void PlaceChildren() override;
    void Draw(Canvas &canvas) override;
    void Invalidate() override;
    void InvalidateUpward() override;
    bool ContainsPoint(int x, int y) override;
    TKXEqNode *NodeAt(int x, int y) override;
    TKXEqRow *GetLastRow() override { return this; }
    TKXEqRow *GetFirstRow() override { return this; }
    TKXEqNode *InsertSiblings(const TKXEqNodeList &nodes, int pos) override;
    int GetCaretLength() override;
    bool IsEmpty() const override { return GetCount() == 0; }
    bool IsNumber() const override { return GetCount() == 1 && GetChild(0)->IsNumber(); }
    bool IsInteger() const override { return GetCount() == 1 && GetChild(0)->IsInteger(); }
    bool IsComplete() const override { return GetCount() > 0 && TKXEqList::IsComplete(); }
    bool GetCaretHome(TKXEqRow *&row, int &pos) override;
    std::unique_ptr<TKXEqNode> Clone() const override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetText() const override;
    QString ClassName() const override { return QStringLiteral("TKXEqRow"); }
    bool IsRow() const override { return true; }

    int BoxMargin() const { return m_boxMargin; }
    bool MergingSuspended() const { return m_mergingSuspended; }
    void SetMergingSuspended(bool on) { m_mergingSuspended = on; }
    // Entry i is the caret position where child i starts; the last entry is
    // the row's caret length. Empty until measured.
    const QVector<int> &CaretPositions() const { return m_caretPositions; }
    void SetSearchHint(int i) { m_searchHint = i; }
    // The child holding caret position `pos` and the offset inside it.
    int ChildAtCaretPos(int pos, int &offset);

    // The normalisation steps, in the order measuring runs them.
    void FlattenRows();
    void MergeTexts();
    void RetokenizeTexts();
    void MatchBrackets();

    // Sets a tokenizer up from the document's number and function settings.
    static void SetupTokenizer(TKXEqTextParser &tokenizer, TKXEqDocument *doc);

protected:
    // Normalises the children (the first three steps), then measures them.
    void MeasureChildren() override;

private:
    // The effective ascent of `child` against the previous effective ascent.
    static int EffectiveAscent(TKXEqNode *child, int prev, int &descentContribution);

    int m_boxMargin = 0;
    QVector<int> m_caretPositions;
    int m_searchHint = 0;
    bool m_mergingSuspended = false;
};
