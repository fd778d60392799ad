// The node base of every equation tree, the child-list node, and the
// metrics record.
//
// Layout is two-phase: Measure answers the node's size (cached until the
// next invalidation), PlaceChildren sets the children's offsets once per
// invalidation, and Paint only draws: it never measures anew nor changes the
// model. Every change to a node's content calls InvalidateUpward, which drops
// the caches of the node and of each ancestor still holding them, so a
// change to one leaf re-measures only its ancestor chain.
//
// Coordinates are integer pixels; a node's origin is its top-left corner and
// its baseline lies `ascent` below it. (left, top) is the node's offset in
// its parent.
#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontValue.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/core/Exception.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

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

class TKXEqNode
{
public:
    TKXEqNode();
    virtual ~TKXEqNode();
    TKXEqNode(const TKXEqNode &) = delete;
    TKXEqNode &operator=(const TKXEqNode &) = delete;

    // ---- the virtual protocol ----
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
    virtual void CopyParentFont();
    virtual void ShrinkFont();
    virtual void ChangeFontSize(int change);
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
    // The cached metrics, measuring on demand; null while the node's own
    // Measure runs.
    const TKXEqMetrics *GetMetrics();
    bool HasMetrics() const { return m_metrics.has_value(); }
    void EnsureLayout();
    int GetWidth();
    int GetAscent();
    int GetDescent();
    int GetEmSize();
    int GetHeight() { return GetAscent() + GetDescent(); }
    int EmPercent(int p) { return EqRound(double(p) * GetEmSize() / 100.0); }
    static int Percent(int p, int value) { return EqRound(double(p) * value / 100.0); }
    // Positions are brought up to date before they are read.
    int GetLeft();
    int GetTop();
    int RawLeft() const { return m_left; }
    int RawTop() const { return m_top; }
    QPoint AbsolutePoint(int x, int y);
    QPoint GetAbsolutePos() { return AbsolutePoint(0, 0); }

    // Own font, else the parent's, else the default equation font.
    const FontValue &GetFont() const;
    bool HasOwnFont() const { return m_ownFont.has_value(); }
    void SetFont(const FontValue &font);
    FontValue &OwnFont(); // makes the own font from the parent's when missing
    TextMetric GetTextMetrics() const { return TextMetrics::metrics(GetFont()); }
    static TextMetric GetTextMetrics(const FontValue &font) { return TextMetrics::metrics(font); }
    QSize GetTextExtent(const QString &text) const { return TextMetrics::extent(GetFont(), text); }

    TKXEqList *Parent() const { return m_parent; }
    // The nearest document at or above the node; kept by every insertion
    // and removal, so it is answered without a walk.
    TKXEqDocument *GetDocument() const { return m_document; }
    TKXEqRow *GetParentRow() const;
    bool IsLaidOut() const { return m_laidOut; }

    // "Times New Roman" at 20 points: the font of a node without an own font
    // and without a parent.
    static const FontValue &DefaultEquationFont();

protected:
    // Paints the subtree from the last layout pass. It never measures: a
    // node asked for sizes it has not cached answers zero (see GetMetrics),
    // and a node the pass has not placed paints nothing.
    virtual void PaintLaidOut(Canvas &canvas);
    // Draws with the own font selected (when there is one): the shared part
    // of PaintLaidOut for leaves and lists.
    void PaintOwn(Canvas &canvas, bool asList);
    void DropCaches();
    void SetMetricsNoNotify(std::optional<TKXEqMetrics> m) { m_metrics = m; }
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
    TKXEqList *m_parent = nullptr;
    TKXEqDocument *m_document = nullptr;
    bool m_isDocument = false;
    std::optional<TKXEqMetrics> m_metrics;
    bool m_measuring = false;
    int m_left = 0;
    int m_top = 0;
    std::optional<FontValue> m_ownFont;
    bool m_freedByParent = false;
    bool m_laidOut = false;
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
    void PaintLaidOut(Canvas &canvas) override;
    void ClonedChildrenInto(TKXEqList &target) const;

private:
    friend class TKXEqNode;
    TKXEqNodeList m_children;
};
