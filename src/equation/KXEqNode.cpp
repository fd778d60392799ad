#include "equation/KXEqNode.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqRow.h"

#include <QPainter>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace {

// The @INPUT nodes of a subtree, in tree order. The document's list must
// follow whole subtrees: a composite holding a field is inserted, removed
// and freed as one.
void collectInputNodes(TKXEqNode *node, TKXEqNodeList &out)
{
    if (node->IsInputNode())
        out.append(node);
    if (node->IsList()) {
        for (TKXEqNode *child : static_cast<TKXEqList *>(node)->GetChildren())
            collectInputNodes(child, out);
    }
}

void forgetInputNodes(TKXEqDocument *doc, TKXEqNode *node)
{
    if (!doc)
        return;
    TKXEqNodeList inputs;
    collectInputNodes(node, inputs);
    for (TKXEqNode *n : inputs)
        doc->RemoveInputNode(n);
}

// Changes made while some node measures are normalisation (merging and
// splitting text runs, pairing brackets), not edits of the content.
int g_measureDepth = 0;

// Nodes being measured or placed by a layout pass: a node asked for a size
// it does not hold meanwhile is measured with the style of its parent
// rather than by laying the tree out again from its root.
int g_layoutDepth = 0;

struct DepthScope
{
    explicit DepthScope(int &depth) : m_depth(depth) { ++m_depth; }
    ~DepthScope() { --m_depth; }
    DepthScope(const DepthScope &) = delete;
    DepthScope &operator=(const DepthScope &) = delete;
    int &m_depth;
};

// The last edit stamp handed out (see TKXEqNode::EditStamp).
quint64 g_lastEditStamp = 0;

// The clock of the children's changes (see TKXEqList::ChangeClock).
quint64 g_changeClock = 0;

// A list's change log holds at most this many entries.
constexpr size_t kMaxChangeEntries = 16;

// Nodes being painted. Paint only reads the sizes and places that the
// layout pass left; a node asked for metrics it does not hold while painting
// answers none rather than measuring (see GetMetrics).
int g_paintDepth = 0;

// Marks a paint of a subtree for as long as it lives (also when the paint
// throws).
struct PaintScope
{
    PaintScope() { ++g_paintDepth; }
    ~PaintScope() { --g_paintDepth; }
    PaintScope(const PaintScope &) = delete;
    PaintScope &operator=(const PaintScope &) = delete;
};

// The part of the device a paint can change, in the coordinates the canvas
// draws in (its origin applied): the bounds of the painter's clip. Unset
// when the canvas draws through no painter or the painter is not clipped.
std::optional<QRect> g_paintShown;

// Sets the shown part for one paint and puts the outer one back after it.
struct ShownScope
{
    explicit ShownScope(Canvas &canvas) : m_saved(g_paintShown)
    {
        g_paintShown.reset();
        if (auto *painterCanvas = dynamic_cast<PainterCanvas *>(&canvas)) {
            QPainter &painter = painterCanvas->painter();
            if (painter.hasClipping())
                g_paintShown = painter.clipBoundingRect().toAlignedRect();
        }
    }
    ~ShownScope() { g_paintShown = m_saved; }
    ShownScope(const ShownScope &) = delete;
    ShownScope &operator=(const ShownScope &) = delete;
    std::optional<QRect> m_saved;
};

// False when the box (in the canvas's logical coordinates), widened by
// `margin`, lies wholly outside the shown part of the device.
bool mayShow(const Canvas &canvas, QRect box, int margin)
{
    if (!g_paintShown)
        return true;
    box.adjust(-margin, -margin, margin, margin);
    if (const int mirror = canvas.mirrorWidth(); mirror > 0)
        box = QRect(QPoint(mirror - 1 - box.right(), box.top()), QPoint(mirror - 1 - box.left(), box.bottom()));
    return box.translated(canvas.origin()).intersects(*g_paintShown);
}
} // namespace

int EqRound(double v)
{
    return int(std::nearbyint(v)); // the default rounding mode: halves to even
}

FontValue EqScriptStyle(const FontValue &style)
{
    FontValue f = style;
    f.size = std::max(EqRound(f.size * 0.66), 8);
    return f;
}

const FontValue &TKXEqNode::DefaultEquationFont()
{
    static const FontValue font(QStringLiteral("Times New Roman"), 20);
    return font;
}

TKXEqNode::TKXEqNode() : m_style(DefaultEquationFont()), m_font(DefaultEquationFont())
{
    m_editStamp = ++g_lastEditStamp;
}

TKXEqNode::~TKXEqNode()
{
    if (m_parent && !m_freedByParent)
        m_parent->Remove(this);
}

// ---- caches ---------------------------------------------------------------

const TKXEqMetrics *TKXEqNode::GetMetrics(const FontValue &style)
{
    const FontValue &inherited = m_ownFont ? *m_ownFont : style;
    if (m_metrics && inherited == m_style)
        return &*m_metrics;
    // Measuring while painting would change the model (measuring normalises
    // rows) under the painter: the caller lays out before it paints.
    if (m_measuring || g_paintDepth > 0)
        return nullptr;
    // Measured again in another style: the sizes the parent kept change.
    if (m_metrics && m_parent)
        m_parent->NoteChange(m_parent->IndexOfChild(this));
    m_style = inherited;
    m_font = OwnStyle(inherited);
    m_metrics.reset();
    m_laidOut = false;
    m_treeLaidOut = false;
    m_measuring = true;
    const DepthScope measuring(g_measureDepth);
    const DepthScope layout(g_layoutDepth);
    try {
        MeasureChildren();
        m_metrics = Measure();
    } catch (...) {
        m_measuring = false;
        throw;
    }
    m_measuring = false;
    return &*m_metrics;
}

FontValue TKXEqNode::StyleFromParent() const
{
    return m_parent->ChildStyle(this);
}

const TKXEqMetrics *TKXEqNode::GetMetrics()
{
    if (m_metrics)
        return &*m_metrics;
    if (m_measuring || g_paintDepth > 0)
        return nullptr;
    if (!m_parent)
        return GetMetrics(DefaultEquationFont());
    if (g_layoutDepth == 0) {
        // Only the parent knows the style: the tree is laid out from its
        // root, which measures what the edits left unmeasured.
        TKXEqNode *root = m_parent;
        while (root->m_parent)
            root = root->m_parent;
        root->UpdateLayout();
        if (m_metrics)
            return &*m_metrics;
    }
    return GetMetrics(StyleFromParent());
}

void TKXEqNode::EnsureLayout()
{
    GetMetrics();
    if (!m_laidOut && m_metrics) {
        m_laidOut = true;
        const DepthScope placing(g_layoutDepth);
        PlaceChildren();
    }
}

int TKXEqNode::GetWidth()
{
    const TKXEqMetrics *m = GetMetrics();
    return m ? m->width : 0;
}

int TKXEqNode::GetAscent()
{
    const TKXEqMetrics *m = GetMetrics();
    return m ? m->ascent : 0;
}

int TKXEqNode::GetDescent()
{
    const TKXEqMetrics *m = GetMetrics();
    return m ? m->descent : 0;
}

int TKXEqNode::GetEmSize()
{
    const TKXEqMetrics *m = GetMetrics();
    return m ? m->emSize : 0;
}

void TKXEqNode::DropCaches()
{
    m_editStamp = ++g_lastEditStamp;
    m_metrics.reset();
    m_laidOut = false;
    m_treeLaidOut = false;
    if (m_parent)
        m_parent->NoteChange(m_parent->IndexOfChild(this));
}

void TKXEqNode::Invalidate()
{
    DropCaches();
}

void TKXEqNode::InvalidateUpward()
{
    DropCaches();
    if (m_parent && m_parent->HasMetrics()) {
        m_parent->InvalidateUpward();
        return;
    }
    if (g_measureDepth == 0) {
        // The walk stops here; the document at the root still hears of the
        // edit. It is found from document to document, not node by node,
        // so building a deep tree stays linear.
        for (TKXEqDocument *doc = m_document; doc; doc = doc->m_parent ? doc->m_parent->m_document : nullptr) {
            if (!doc->m_parent) {
                doc->ContentEdited();
                break;
            }
        }
    }
}

void TKXEqNode::UpdateLayout()
{
    if (m_treeLaidOut)
        return;
    EnsureLayout();
    m_treeLaidOut = m_laidOut;
}

void TKXEqNode::SetPosition(int x, int y)
{
    m_left = x;
    m_top = y;
}

QPoint TKXEqNode::AbsolutePoint(int x, int y) const
{
    QPoint p(x, y);
    for (const TKXEqNode *n = this; n; n = n->m_parent)
        p += QPoint(n->m_left, n->m_top);
    return p;
}

// ---- fonts ----------------------------------------------------------------

void TKXEqNode::SetFont(const FontValue &font)
{
    m_ownFont = font;
    m_font = font;
    // The children are measured again only where the style they are given
    // changes. A font is not content: a document reads the same text again
    // only when a node above it changed.
    DropCaches();
    if (m_parent)
        m_parent->InvalidateUpward();
}

// ---- painting and hit testing --------------------------------------------

void TKXEqNode::PaintOwn(Canvas &canvas, bool asList)
{
    // A node the layout pass has not reached has no sizes or places to
    // draw with: that is a fault of the caller, which lays out first.
    if (!m_laidOut)
        return;
    // The canvas holds the font of the nearest ancestor; a node drawing in
    // another one selects it for its subtree.
    std::optional<CanvasStateSaver> saver;
    if (canvas.font() != m_font || canvas.pen().color != m_font.color) {
        saver.emplace(canvas);
        canvas.setFont(m_font);
        canvas.pen().color = m_font.color;
    }
    if (asList)
        static_cast<TKXEqList *>(this)->PaintChildren(canvas);
    Draw(canvas);
}

void TKXEqNode::Paint(Canvas &canvas)
{
    UpdateLayout();
    const PaintScope painting;
    const ShownScope shown(canvas);
    PaintLaidOut(canvas);
}

void TKXEqNode::PaintLaidOut(Canvas &canvas)
{
    PaintOwn(canvas, false);
}

bool TKXEqNode::ContainsPoint(int x, int y)
{
    return x >= 0 && x < GetWidth() && y >= 0 && y < GetHeight();
}

TKXEqNode *TKXEqNode::NodeAt(int x, int y)
{
    return ContainsPoint(x - GetLeft(), y - GetTop()) ? this : nullptr;
}

QRect TKXEqNode::GetCaretRect(int pos)
{
    const QPoint abs = GetAbsolutePos();
    const int x = pos > 0 ? abs.x() + GetWidth() - 1 : abs.x() - 1;
    return QRect(x, abs.y(), 1, GetHeight());
}

int TKXEqNode::CaretPosAt(int x, int y)
{
    const QPoint abs = GetAbsolutePos();
    return 2 * (x - abs.x()) > GetWidth() ? 1 : 0;
}

QRect TKXEqNode::GetSelectionRect(int a, int b)
{
    const QPoint abs = GetAbsolutePos();
    return QRect(abs, QSize(GetWidth(), GetHeight()));
}

TKXEqNode *TKXEqNode::InsertSiblings(const TKXEqNodeList &nodes, int pos)
{
    if (!m_parent || nodes.isEmpty())
        return nullptr;
    if (pos == 0)
        m_parent->InsertBefore(nodes, this);
    else
        m_parent->InsertAfter(nodes, this);
    return nodes.first();
}

bool TKXEqNode::GetCaretHome(TKXEqRow *&row, int &pos)
{
    if (!m_parent || !m_parent->IsRow())
        return false;
    auto *r = static_cast<TKXEqRow *>(m_parent);
    const int index = r->IndexOf(this);
    int p = 0;
    for (int i = 0; i <= index; ++i)
        p += r->GetChild(i)->GetCaretLength();
    row = r;
    pos = p;
    return true;
}

void TKXEqNode::SetSubtreeDocument(TKXEqNode *node, TKXEqDocument *doc)
{
    if (node->m_document == doc || node->m_isDocument)
        return; // already so below, or a document of its own
    node->m_document = doc;
    if (node->IsList())
        for (TKXEqNode *child : static_cast<TKXEqList *>(node)->m_children)
            SetSubtreeDocument(child, doc);
}

TKXEqRow *TKXEqNode::GetParentRow() const
{
    for (TKXEqList *p = m_parent; p; p = p->m_parent) {
        if (p->IsRow())
            return static_cast<TKXEqRow *>(p);
    }
    return nullptr;
}

// ---- TKXEqList --------------------------------------------------------------

TKXEqList::~TKXEqList()
{
    FreeChildren();
}

void TKXEqList::PaintLaidOut(Canvas &canvas)
{
    PaintOwn(canvas, true);
}

void TKXEqList::PaintChildren(Canvas &canvas)
{
    // Children wholly outside the part of the device the painter may change
    // are skipped, so painting a window onto a large equation costs what
    // the window shows. Marks may stand a little outside their node's box
    // (italic overhangs, the hooks of brackets): the box is widened by the
    // font's size first.
    const int margin = std::max(8, canvas.font().pixelSize());
    auto from = m_children.cbegin();
    auto to = m_children.cend();
    if (g_paintShown && IsRow() && canvas.mirrorWidth() <= 0) {
        // A row places its children left to right, each where the one
        // before it ends: the shown ones are found by their places.
        const int left = g_paintShown->left() - canvas.origin().x() - margin;
        const int right = g_paintShown->right() - canvas.origin().x() + margin;
        from = std::partition_point(from, to, [left](const TKXEqNode *c) {
            return c->m_left + (c->m_metrics ? c->m_metrics->width : 0) < left;
        });
        to = std::partition_point(from, to, [right](const TKXEqNode *c) { return c->m_left <= right; });
    }
    for (auto it = from; it != to; ++it) {
        TKXEqNode *child = *it;
        if (!mayShow(canvas, QRect(child->GetLeft(), child->GetTop(), child->GetWidth(), child->GetHeight()), margin))
            continue;
        const QPoint saved = canvas.origin();
        canvas.translate(child->GetLeft(), child->GetTop());
        try {
            child->PaintLaidOut(canvas);
        } catch (...) {
            canvas.setOrigin(saved);
            throw;
        }
        canvas.setOrigin(saved);
    }
}

void TKXEqList::Invalidate()
{
    TKXEqNode::Invalidate();
    for (TKXEqNode *child : m_children)
        child->Invalidate();
}

void TKXEqList::UpdateLayout()
{
    // Subtrees no edit has reached since the last pass are skipped, so an
    // edit costs the path from the root to it and the children along it.
    if (m_treeLaidOut)
        return;
    EnsureLayout();
    if (!m_laidOut)
        return;
    const DepthScope placing(g_layoutDepth);
    // The children before the first change since the last whole pass are
    // laid out still.
    const int from = std::min(FirstChangeSince(m_layoutClock), GetCount());
    for (int i = from; i < GetCount(); ++i) {
        if (TKXEqNode *child = m_children.at(i); !child->m_treeLaidOut)
            child->UpdateLayout();
    }
    // Placing a hosted control can make its owner drop layout again (a
    // nested editor that changes size): the subtree counts as laid out only
    // when nothing of it was dropped meanwhile.
    const int check = std::min(from, FirstChangeSince(m_layoutClock));
    m_treeLaidOut = m_laidOut && std::all_of(m_children.begin() + std::min(check, GetCount()), m_children.end(),
                                             [](const TKXEqNode *c) { return c->m_treeLaidOut; });
    if (m_treeLaidOut)
        m_layoutClock = ChangeClock();
}

void TKXEqList::MeasureChildren()
{
    MeasureChildList(false);
}

void TKXEqList::MeasureChildList(bool onlyUnmeasured, int from)
{
    // Children measured before are as complete as they were then: when all
    // were, only the others are asked.
    const bool askAll = !onlyUnmeasured || !m_childrenComplete;
    bool complete = true;
    for (int i = askAll ? 0 : std::max(from, 0); i < GetCount(); ++i) {
        TKXEqNode *child = m_children.at(i);
        const bool measure = !onlyUnmeasured || !child->m_metrics;
        if (measure)
            child->GetMetrics(ChildStyle(child));
        if ((measure || askAll) && complete)
            complete = child->IsComplete();
    }
    m_childrenComplete = complete;
}

TKXEqNode *TKXEqList::NodeAt(int x, int y)
{
    const int lx = x - GetLeft();
    const int ly = y - GetTop();
    if (!ContainsPoint(lx, ly))
        return nullptr;
    for (TKXEqNode *child : m_children) {
        if (child->ContainsPoint(lx - child->GetLeft(), ly - child->GetTop()))
            return child->NodeAt(lx, ly);
    }
    return this;
}

bool TKXEqList::IsMatched() const
{
    return std::all_of(m_children.begin(), m_children.end(), [](const TKXEqNode *c) { return c->IsMatched(); });
}

bool TKXEqList::IsComplete() const
{
    // Measuring found it, and every change of a row's children since would
    // have dropped the metrics: fractions ask it of their rows at each
    // measure, which must not walk the whole subtree again.
    if (HasMetrics())
        return m_childrenComplete;
    return std::all_of(m_children.begin(), m_children.end(), [](const TKXEqNode *c) { return c->IsComplete(); });
}

void TKXEqList::SetContent(const TKXEqNodeList &nodes) {}

void TKXEqList::Clear()
{
    FreeChildren();
    InvalidateUpward();
}

int TKXEqList::IndexOf(const TKXEqNode *node) const
{
    return node && node->m_parent == this ? IndexOfChild(node) : -1;
}

int TKXEqList::IndexOfChild(const TKXEqNode *child) const
{
    const int count = GetCount();
    const auto holds = [&](int i) { return i >= 0 && i < count && m_children.at(i) == child; };
    if (holds(child->m_indexHint))
        return child->m_indexHint;
    for (int i = m_numberedUpTo; i < count; ++i)
        m_children.at(i)->m_indexHint = i;
    m_numberedUpTo = count;
    if (holds(child->m_indexHint))
        return child->m_indexHint;
    return int(m_children.indexOf(const_cast<TKXEqNode *>(child)));
}

quint64 TKXEqList::ChangeClock()
{
    return g_changeClock;
}

void TKXEqList::NoteChange(int index)
{
    index = std::max(index, 0);
    ++g_changeClock;
    while (!m_changes.empty() && m_changes.back().second >= index)
        m_changes.pop_back();
    if (m_changes.empty() && index <= m_forgottenIndex) {
        // This change is at or before everything forgotten, and it is
        // newer: it answers for all of it.
        m_forgottenClock = 0;
        m_forgottenIndex = std::numeric_limits<int>::max();
    }
    m_changes.emplace_back(g_changeClock, index);
    if (m_changes.size() > kMaxChangeEntries) {
        // The oldest entry is forgotten: a reader from before it is told
        // the lowest index forgotten, early but never late.
        m_forgottenClock = m_changes.front().first;
        m_forgottenIndex = std::min(m_forgottenIndex, m_changes.front().second);
        m_changes.erase(m_changes.begin());
    }
}

int TKXEqList::FirstChangeSince(quint64 clock) const
{
    if (clock == 0)
        return 0;
    if (clock < m_forgottenClock)
        return std::min(m_forgottenIndex, m_changes.front().second);
    const auto it = std::upper_bound(m_changes.begin(), m_changes.end(), clock,
                                     [](quint64 c, const std::pair<quint64, int> &e) { return c < e.first; });
    return it == m_changes.end() ? std::numeric_limits<int>::max() : it->second;
}

void TKXEqList::Insert(TKXEqNode *node, int index)
{
    if (!node)
        return;
    if (node->m_parent)
        node->m_parent->Remove(node);
    const int at = index < 0 || index >= GetCount() ? GetCount() : index;
    m_children.insert(at, node);
    // The node's hint is exact, and so is that of the child it went
    // before, which insertions before a given node ask for next.
    node->m_indexHint = at;
    if (at + 1 < GetCount())
        m_children.at(at + 1)->m_indexHint = at + 1;
    // Appending after numbered children keeps them numbered; an insertion
    // before others moves them on.
    m_numberedUpTo = m_numberedUpTo == at && at == GetCount() - 1 ? at + 1 : std::min(m_numberedUpTo, at);
    NoteChange(at);
    node->m_parent = this;
    node->m_freedByParent = false;
    SetSubtreeDocument(node, GetDocument());
    if (TKXEqDocument *doc = GetDocument()) {
        TKXEqNodeList inputs;
        collectInputNodes(node, inputs);
        for (TKXEqNode *n : inputs) {
            doc->RemoveInputNode(n);
            doc->AddInputNode(n);
        }
    }
    node->InvalidateUpward();
}

void TKXEqList::InsertAtChecked(TKXEqNode *node, int after)
{
    const int index = after + 1;
    if (index < 0 || index > GetCount()) {
        delete node;
        throw EKXEqError(QStringLiteral("Could not add child to list at this position."));
    }
    Insert(node, index == GetCount() ? -1 : index);
}

void TKXEqList::InsertAfter(const TKXEqNodeList &nodes, const TKXEqNode *ref)
{
    const int at = IndexOf(ref);
    if (at < 0)
        return;
    for (int i = 0; i < nodes.size(); ++i)
        InsertAtChecked(nodes[i], at + i);
}

void TKXEqList::InsertBefore(const TKXEqNodeList &nodes, const TKXEqNode *ref)
{
    const int at = IndexOf(ref);
    if (at < 0)
        return;
    for (int i = 0; i < nodes.size(); ++i)
        Insert(nodes[i], at + i);
}

void TKXEqList::AddAll(const TKXEqNodeList &nodes)
{
    for (TKXEqNode *n : nodes)
        Add(n);
}

TKXEqNode *TKXEqList::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    TKXEqNode *node = m_children.at(index);
    forgetInputNodes(GetDocument(), node);
    node->m_parent = nullptr;
    node->m_indexHint = -1;
    SetSubtreeDocument(node, nullptr);
    m_children.removeAt(index);
    m_numberedUpTo = std::min(m_numberedUpTo, index);
    // The child that moves into the gap is the one most often asked for
    // next (removals one after another at the same place).
    if (index < GetCount())
        m_children.at(index)->m_indexHint = index;
    NoteChange(index);
    if (g_measureDepth == 0 && IsRow()) {
        // The nodes the removal brings together may form one text run now:
        // the row's next measure normalises only around children holding
        // no metrics, so the leaves on either side of the gap drop theirs.
        for (int i : {index - 1, index}) {
            if (TKXEqNode *side = m_children.value(i); side && !side->IsList()) {
                side->m_indexHint = i;
                side->DropCaches();
            }
        }
    }
    InvalidateUpward();
    return node;
}

TKXEqNode *TKXEqList::Remove(TKXEqNode *node)
{
    return RemoveAt(IndexOf(node));
}

void TKXEqList::FreeChildren()
{
    // The fields of the subtree leave the document's list once, where the
    // freeing starts: a list its parent frees was covered by the parent
    // (or by the document, which empties its list before freeing), so
    // freeing a deep tree stays linear.
    TKXEqDocument *doc = m_children.isEmpty() || m_freedByParent ? nullptr : GetDocument();
    if (doc && !doc->InputNodes().isEmpty()) {
        for (TKXEqNode *child : m_children)
            forgetInputNodes(doc, child);
    }
    const TKXEqNodeList children = std::move(m_children);
    m_children.clear();
    m_numberedUpTo = 0;
    NoteChange(0);
    for (TKXEqNode *child : children) {
        child->m_freedByParent = true;
        delete child;
    }
}

void TKXEqList::CopyChildrenFrom(const TKXEqList &other)
{
    FreeChildren();
    for (const TKXEqNode *child : other.m_children)
        Add(child->Clone());
}

void TKXEqList::ClonedChildrenInto(TKXEqList &target) const
{
    for (const TKXEqNode *child : m_children)
        target.Add(child->Clone());
}
