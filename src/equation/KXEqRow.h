// A horizontal row of nodes on one baseline. Before measuring its children,
// a row normalises them: nested rows are flattened, adjacent text runs are
// joined and split again into tokens, and brackets are paired and stretched
// over what they enclose. Superscripts are raised and subscripts lowered
// against the node before them.
//
// Normalising is the same whether it covers the whole row or only the
// children an edit reached: a run of texts splits into the same tokens
// however often it is joined and split again. So, once a row has been
// normalised, it normalises again only the children holding no metrics
// (those an edit made or changed, and the leaves beside a removed child)
// together with the whole text runs touching them, and keeps its other
// children measured; a typed key in a long row costs about what it touches.
// The row is normalised whole again when the document's tokenizer settings
// changed since (see TKXEqDocument::TokenizerStamp) and while merging is
// suspended.
#pragma once

#include "equation/KXEqNode.h"

#include <QVector>

#include <optional>
#include <utility>
#include <vector>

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
    // The row's text is written segment by segment: the segment that starts at
    // child i (one child's text, or a whole number with the fraction after
    // it as a mixed number), and in `next` the child the next segment starts
    // at. Besides its own children, a segment reads only the blank children
    // after a whole number and the one child beyond them, or the one child
    // after a function word.
    QString TextSegment(int i, int &next) const;
    // True for the children a mixed number may hold between its whole
    // number and its fraction.
    static bool IsBlankChild(const TKXEqNode *child);
    QString ClassName() const override { return QStringLiteral("TKXEqRow"); }
    bool IsRow() const override { return true; }

    int BoxMargin() const { return m_boxMargin; }
    bool MergingSuspended() const { return m_mergingSuspended; }
    void SetMergingSuspended(bool on) { m_mergingSuspended = on; }
    // Entry i is the caret position where child i starts; the last entry is
    // the row's caret length. Empty until measured.
    const QVector<int> &CaretPositions() const { return m_caretPositions; }
    // The caret positions are those of the children as they are now: the
    // row is measured and nothing changed in it since.
    bool HasCaretPositions() const { return HasMetrics() && m_caretPositions.size() == GetCount() + 1; }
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
    // The three normalisation steps over the children [from, to); each
    // answers where the stretch ends once it has run.
    int FlattenRows(int from, int to);
    int MergeTexts(int from, int to);
    int RetokenizeTexts(int from, int to);
    int Normalise(int from, int to);
    // Pairs and stretches the brackets from child `start` on (none may stand
    // before it) and answers the index of the first one, or the count.
    int MatchBrackets(int start);
    // How many children from the start are the nodes the last measure
    // measured, unchanged since; at most `limit`.
    int UnchangedPrefix(int limit) const;
    // Normalises the children holding no metrics, from child `start` on,
    // and the text runs that touch them.
    void NormaliseChanged(int start);
    // The effective ascent of `child` against the previous effective ascent.
    static int EffectiveAscent(TKXEqNode *child, int prev, int &descentContribution);

    int m_boxMargin = 0;
    QVector<int> m_caretPositions;
    int m_searchHint = 0;
    bool m_mergingSuspended = false;
    // The tokenizer settings the row was last normalised with (0: never).
    quint64 m_normalisedWith = 0;
    // The style the children were last measured with.
    std::optional<FontValue> m_childStyle;

    // Running totals of the last measure: entry i holds the width, the
    // effective ascent of the child before, and the largest ascent and
    // descent of the children before child i; the last entry holds the
    // row's. With each child measured then and its edit stamp, a measure
    // starts again at the first child that is not the same node unchanged,
    // and placing at the first child measured again, so a key typed at the
    // end of a long row does not walk the whole row.
    struct RunningTotals
    {
        int width = 0;
        int prev = 0;
        int ascent = 0;
        int descent = 0;
    };
    std::vector<RunningTotals> m_totals;
    std::vector<std::pair<const TKXEqNode *, quint64>> m_measuredChildren;
    bool m_totalsValid = false;
    // The change clock when the last measure ended (see
    // TKXEqList::FirstChangeSince): every child held metrics then, and the
    // entries above were the children as they were.
    quint64 m_measuredClock = 0;
    // The first bracket among the children the last measure measured.
    int m_firstBracket = 0;
    // The first child placing has to place again, and the row's ascent the
    // children were last placed against.
    int m_placeFrom = 0;
    std::optional<int> m_placedAscent;
};
