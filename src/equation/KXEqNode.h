// The node base of every equation tree, the child-list node, and the
// metrics record.
//
// Layout runs in two passes before anything is drawn. Measuring goes down
// the tree with the style (the font) passed as a value: a parent measures
// each child with the style it gives that child (ChildStyle: smaller for
// scripts and limits), and the child answers its size for that style and
// keeps both, with the font it draws in (OwnStyle: bold function words,
// the Symbol font for glyphs). Nothing changes another node's font. Placing
// then sets the children's offsets once per invalidation (PlaceChildren),
// top down. Paint only draws: it never measures anew nor changes the model.
//
// Every change to a node's content calls InvalidateUpward, which drops the
// caches of the node and of each ancestor still holding them, so a change
// to one leaf re-measures only its ancestor chain: the other children keep
// their sizes because the style they are given is the same as before.
//
// Coordinates are integer pixels; a node's origin is its top-left corner and
// its baseline lies `ascent` below it. (left, top) is the node's offset in
// its parent, as the last layout pass placed it: reading it never lays
// anything out, so owners lay out (UpdateLayout) before they ask.
#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontValue.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/core/Exception.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;
class TKXEqList;
class TKXEqRow;
class TKXEqDocument;
class TKXEqNode;

using TKXEqNodeList = QList<TKXEqNode *>;

QB_DECLARE_EXCEPTION(EKXEqError, QbException);

// The size of a measured node. `emSize` is the width of "m" in the node's
// font for text-like nodes; the layout rules of the children are written in
// percentages of it.
struct TKXEqMetrics
{
    int descent = 0;
    int ascent = 0;
    int width = 0;
    int emSize = 0;
    bool operator==(const TKXEqMetrics &) const = default;
};

// The kinds of caret request a row answers (see KXEqRowEdit.h).
enum class TKXEqCaretKind : quint8 { Delete, Left, Right, Up, Down, Home, End, NextField, PreviousField };

// A caret request: position and anchor of the selection in the caret units
// of `row`; handlers replace `row` with the row the caret moves to.
// `extending` selects instead of moving (Shift held, or a deletion that
// answers by selecting a structure whole); `changed` is set by a node that
// changed the model.
struct TKXEqCaretEvent
{
    int pos = 0;
    int anchor = 0;
    bool changed = false;
    TKXEqCaretKind kind = TKXEqCaretKind::Delete;
    TKXEqRow *row = nullptr;
    bool extending = false;
};

// How a node sits against the node before it in a row.
enum class TKXEqScriptKind { None, Superscript, Subscript };

// Rounding of the layout rules: nearest integer, halves to even.
int EqRound(double v);

// The style of scripts, limits and small fractions: two thirds of the size
// (rounded), never below 8 points.
FontValue EqScriptStyle(const FontValue &style);

class TKXEqNode
{
public:
    TKXEqNode();
    virtual ~TKXEqNode();
    TKXEqNode(const TKXEqNode &) = delete;
    TKXEqNode &operator=(const TKXEqNode &) = delete;

    // ---- the virtual protocol ----
    // The node's size in its drawing font (GetFont), which is set before
    // Measure runs; the children have been measured already
    // (MeasureChildren), so their sizes are read from their caches.
    virtual TKXEqMetrics Measure() = 0;
    virtual void PlaceChildren() = 0;
    // Draws the node's own marks with its origin at the canvas origin.
    virtual void Draw(Canvas &canvas) = 0;
    virtual void Invalidate();
    virtual void InvalidateUpward();
    virtual void UpdateLayout();
    virtual void SetPosition(int x, int y);
    // (x, y) in node coordinates.
    virtual bool ContainsPoint(int x, int y);
    // (x, y) in the parent's coordinates.
    virtual TKXEqNode *NodeAt(int x, int y);
    virtual QRect GetCaretRect(int pos);
    // x in document coordinates.
    virtual int CaretPosAt(int x, int y);
    virtual TKXEqRow *GetLastRow() { return nullptr; }
    virtual TKXEqRow *GetFirstRow() { return nullptr; }
    // Inserts the nodes (taking ownership) beside this node: before it for
    // pos 0, else after it. Returns the first inserted node.
    virtual TKXEqNode *InsertSiblings(const TKXEqNodeList &nodes, int pos);
    virtual QString GetTypeName() const { return ClassName(); }
    virtual void DeleteSelection(TKXEqCaretEvent &event) {}
    virtual int GetCaretLength() { return 1; }
    virtual bool IsEmpty() const { return false; }
    virtual bool IsNumber() const { return false; }
    virtual bool GetCaretHome(TKXEqRow *&row, int &pos);
    virtual QRect GetSelectionRect(int a, int b);
    virtual void SplitAt(int pos) {}
    virtual std::unique_ptr<TKXEqNode> Clone() const = 0;
    virtual void WriteXml(QStringList &lines, int depth) const = 0;
    virtual QString GetText() const = 0;
    virtual bool IsMatched() const { return true; }
    virtual bool IsComplete() const { return true; }
    virtual bool IsInteger() const { return false; }

    // ---- kind queries the row and the document ask of every node ----
    virtual QString ClassName() const = 0;
    virtual bool IsList() const { return false; }
    virtual bool IsRow() const { return false; }
    // Scripts are placed against the node before them (see TKXEqRow).
    virtual TKXEqScriptKind ScriptKind() const { return TKXEqScriptKind::None; }
    // A plain fraction answers its numerator and denominator rows, so a row
    // can write an integer followed by it as a mixed number.
    virtual bool GetFractionParts(const TKXEqNode *&numerator, const TKXEqNode *&denominator) const { return false; }
    // Embedded @INPUT fields answer true; the document keeps a list of them.
    virtual bool IsInputNode() const { return false; }
    // The control of an @INPUT field, made on demand.
    virtual QWidget *InputControl() { return nullptr; }
    // The offset an embedded control asks for its baseline.
    virtual void SetInputBaselineOffset(int offset) {}

    // ---- non-virtual operations ----
    // Measure, then paint: brings the node's layout up to date (measuring
    // and placing what an edit invalidated), then paints the subtree, which
    // only reads the sizes and places that pass left.
    void Paint(Canvas &canvas);
    // The size of the node measured with `style`, the style its parent
    // passes down: the cached size when the node was measured with the same
    // style since its last invalidation, else measured now. Null while the
    // node's own Measure runs.
    const TKXEqMetrics *GetMetrics(const FontValue &style);
    // The cached metrics. A node without them is measured on demand: a
    // root with its own font (or the default equation font); a node inside
    // a tree by laying the tree out from its root, or, while its parent
    // measures, with the style the parent gives it. Null while the node's
    // own Measure runs and while painting (see PaintLaidOut).
    const TKXEqMetrics *GetMetrics();
    bool HasMetrics() const { return m_metrics.has_value(); }
    // A number no other node holds, renewed whenever the node's caches are
    // dropped: whatever drops them for a change in the node or below it
    // renews it too, so a node holding the number it held at some moment
    // (and laid out then) is unchanged since.
    quint64 EditStamp() const { return m_editStamp; }
    // Measures the node and places its children (not their children).
    void EnsureLayout();
    int GetWidth();
    int GetAscent();
    int GetDescent();
    int GetEmSize();
    int GetHeight() { return GetAscent() + GetDescent(); }
    int EmPercent(int p) { return EqRound(double(p) * GetEmSize() / 100.0); }
    static int Percent(int p, int value) { return EqRound(double(p) * value / 100.0); }
    // The place the last layout pass gave the node in its parent; reading
    // it lays nothing out.
    int GetLeft() const { return m_left; }
    int GetTop() const { return m_top; }
    // (x, y) of the node in the coordinates of its root, from the places
    // of the last layout pass.
    QPoint AbsolutePoint(int x, int y) const;
    QPoint GetAbsolutePos() const { return AbsolutePoint(0, 0); }

    // The font the node draws in, as the last measuring set it from the
    // style passed down (before the first measuring: the own font, else the
    // default equation font).
    const FontValue &GetFont() const { return m_font; }
    // An own font replaces the style passed down by the parent: owners set
    // the font of a document this way.
    bool HasOwnFont() const { return m_ownFont.has_value(); }
    void SetFont(const FontValue &font);
    TextMetric GetTextMetrics() const { return TextMetrics::metrics(GetFont()); }
    static TextMetric GetTextMetrics(const FontValue &font) { return TextMetrics::metrics(font); }
    QSize GetTextExtent(const QString &text) const { return TextMetrics::extent(GetFont(), text); }

    TKXEqList *Parent() const { return m_parent; }
    // The nearest document at or above the node; kept by every insertion
    // and removal, so it is answered without a walk.
    TKXEqDocument *GetDocument() const { return m_document; }
    TKXEqRow *GetParentRow() const;

    // "Times New Roman" at 20 points: the font of a node without an own font
    // and without a parent.
    static const FontValue &DefaultEquationFont();

protected:
    // The font the node draws in when its parent passes `inherited`: the
    // style itself, unless the kind draws in a font of its own.
    virtual FontValue OwnStyle(const FontValue &inherited) const { return inherited; }
    // Measures every child with the style it is given, before Measure
    // (lists; rows normalise their children first).
    virtual void MeasureChildren() {}
    // Paints the subtree from the last layout pass. It never measures: a
    // node asked for sizes it has not cached answers zero (see GetMetrics),
    // and a node the pass has not placed paints nothing.
    virtual void PaintLaidOut(Canvas &canvas);
    // Draws with the own font selected (when there is one): the shared part
    // of PaintLaidOut for leaves and lists.
    void PaintOwn(Canvas &canvas, bool asList);
    void DropCaches();
    // A document is its own document, and the document of the nodes below
    // it down to the next document.
    void MakeDocument(TKXEqDocument *self)
    {
        m_document = self;
        m_isDocument = true;
    }

private:
    friend class TKXEqList;
    // Sets the document of the subtree, stopping at nested documents.
    static void SetSubtreeDocument(TKXEqNode *node, TKXEqDocument *doc);
    // The style a node inside a tree is measured with when asked for its
    // size while its parent measures.
    FontValue StyleFromParent() const;
    TKXEqList *m_parent = nullptr;
    TKXEqDocument *m_document = nullptr;
    bool m_isDocument = false;
    std::optional<TKXEqMetrics> m_metrics;
    bool m_measuring = false;
    int m_left = 0;
    int m_top = 0;
    std::optional<FontValue> m_ownFont;
    // The style the cached metrics were measured with, and the font drawn
    // in: results of the last measuring, like the metrics.
    FontValue m_style;
    FontValue m_font;
    bool m_freedByParent = false;
    // The node's index in its parent when it was last numbered (see
    // TKXEqList::IndexOfChild); checked before use.
    mutable int m_indexHint = -1;
    quint64 m_editStamp = 0;
    // The node's children are placed.
    bool m_laidOut = false;
    // The node and its whole subtree are measured and placed; whatever
    // drops a node's layout drops this of every ancestor as well.
    bool m_treeLaidOut = false;
};

// A node that owns an ordered list of children.
class TKXEqList : public TKXEqNode
{
public:
    TKXEqList() = default;
    ~TKXEqList() override;

    void Invalidate() override;
    void UpdateLayout() override;
    TKXEqNode *NodeAt(int x, int y) override;
    bool IsMatched() const override;
    bool IsComplete() const override;
    bool IsList() const override { return true; }

    virtual void PaintChildren(Canvas &canvas);
    // The style the list passes down to `child`: its own font, unless the
    // kind sets some children smaller.
    virtual FontValue ChildStyle(const TKXEqNode *child) const { return GetFont(); }
    // Composites put the nodes into their first argument row.
    virtual void SetContent(const TKXEqNodeList &nodes);
    // Caret movement across a child (row editing); false when not handled.
    virtual bool CaretLeftFrom(TKXEqNode *child, TKXEqCaretEvent &event) { return false; }
    virtual bool CaretRightFrom(TKXEqNode *child, TKXEqCaretEvent &event) { return false; }
    virtual void Clear();

    int GetCount() const { return int(m_children.size()); }
    TKXEqNode *GetChild(int i) const { return m_children.value(i); }
    int IndexOf(const TKXEqNode *node) const;
    TKXEqNode *LastChild() const { return m_children.isEmpty() ? nullptr : m_children.last(); }
    const TKXEqNodeList &GetChildren() const { return m_children; }

    // ---- where the children changed ----
    // A clock every change of any list's children advances. Whatever keeps
    // something per child (sizes, copies, text) notes the clock when it
    // brings that up to date, and later asks FirstChangeSince for the first
    // child that may differ: the children before it are the same nodes,
    // with the same edit stamps, measured and laid out as they were then.
    // So a key typed into a long row costs what lies after the change, not
    // the whole row.
    static quint64 ChangeClock();
    // At or before the first child that was inserted, removed, had its
    // caches dropped or was measured in another style since `clock`; 0 for
    // clock 0 (nothing noted yet), INT_MAX when nothing changed since.
    int FirstChangeSince(quint64 clock) const;

    // Takes ownership; detaches the node from its old parent first. A
    // negative index or one past the end appends.
    void Insert(TKXEqNode *node, int index);
    void Insert(std::unique_ptr<TKXEqNode> node, int index) { Insert(node.release(), index); }
    void Add(TKXEqNode *node) { Insert(node, -1); }
    void Add(std::unique_ptr<TKXEqNode> node) { Insert(node.release(), -1); }
    // Inserts at after + 1; raises when that is beyond the end.
    void InsertAtChecked(TKXEqNode *node, int after);
    void InsertAfter(const TKXEqNodeList &nodes, const TKXEqNode *ref);
    void InsertBefore(const TKXEqNodeList &nodes, const TKXEqNode *ref);
    void AddAll(const TKXEqNodeList &nodes);
    // Detaches and returns the node; the caller owns it.
    TKXEqNode *RemoveAt(int index);
    TKXEqNode *Remove(TKXEqNode *node);
    void FreeChildren();
    void CopyChildrenFrom(const TKXEqList &other);

protected:
    void MeasureChildren() override;
    // Measures the children with the style each is given; with
    // `onlyUnmeasured`, only those holding no metrics (the others were
    // measured with the style they would be given now), looking from child
    // `from` on (the caller knows those before it hold theirs).
    void MeasureChildList(bool onlyUnmeasured, int from = 0);
    void PaintLaidOut(Canvas &canvas) override;
    void ClonedChildrenInto(TKXEqList &target) const;

private:
    friend class TKXEqNode;
    // The index of `child`, which this list holds: its hint when that is
    // right, else after numbering the children whose hints may be stale.
    int IndexOfChild(const TKXEqNode *child) const;
    // Notes a change at child `index` (see FirstChangeSince).
    void NoteChange(int index);
    TKXEqNodeList m_children;
    // The children before this index hold their index as their hint: an
    // insertion or removal lowers it, and numbering lazily raises it again,
    // so building a list never numbers its tail once per insertion.
    mutable int m_numberedUpTo = 0;
    // (clock, index) of the changes noted, both rising: an entry answers
    // for every change since the entry before it (a change at a lower index
    // replaces those after it). The oldest entries are forgotten, so the log
    // stays short however many changes a list sees: a reader from before
    // the last one forgotten is told the lowest index forgotten.
    std::vector<std::pair<quint64, int>> m_changes;
    quint64 m_forgottenClock = 0;
    int m_forgottenIndex = std::numeric_limits<int>::max();
    // The clock when the children were last all laid out.
    quint64 m_layoutClock = 0;
    // Every child complete, as the last measuring found (see IsComplete).
    bool m_childrenComplete = true;
};
