#include "equation/KXEqNode.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqRow.h"

#include <cfenv>
#include <cmath>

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
} // namespace

int EqRound(double v)
{
    return int(std::nearbyint(v)); // the default rounding mode: halves to even
}

const FontValue &TKXEqNode::DefaultEquationFont()
{
    static const FontValue font(QStringLiteral("Times New Roman"), 20);
    return font;
}

TKXEqNode::TKXEqNode() = default;

TKXEqNode::~TKXEqNode()
{
    if (m_parent && !m_freedByParent)
        m_parent->Remove(this);
}

// ---- caches ---------------------------------------------------------------

const TKXEqMetrics *TKXEqNode::GetMetrics()
{
    if (m_metrics)
        return &*m_metrics;
    // Measuring while painting would change the model (measuring normalises
    // rows) under the painter: the caller lays out before it paints.
    if (m_measuring || g_paintDepth > 0)
        return nullptr;
    m_measuring = true;
    m_laidOut = false;
    ++g_measureDepth;
    try {
        const TKXEqMetrics m = Measure();
        m_metrics = m;
    } catch (...) {
        --g_measureDepth;
        m_measuring = false;
        throw;
    }
    --g_measureDepth;
    m_measuring = false;
    return &*m_metrics;
}

void TKXEqNode::EnsureLayout()
{
    GetMetrics();
    if (!m_laidOut && m_metrics) {
        m_laidOut = true;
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
    m_metrics.reset();
    m_laidOut = false;
    if (m_parent)
        m_ownFont.reset();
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
        // The walk stops here; the document still hears of the edit.
        const TKXEqNode *root = this;
        while (root->m_parent)
            root = root->m_parent;
        if (root->m_isDocument)
            root->m_document->ContentEdited();
    }
}

void TKXEqNode::UpdateLayout()
{
    EnsureLayout();
}

void TKXEqNode::SetPosition(int x, int y)
{
    m_left = x;
    m_top = y;
}

int TKXEqNode::GetLeft()
{
    TKXEqNode *outer = nullptr;
    for (TKXEqNode *p = m_parent; p && !p->m_laidOut; p = p->m_parent)
        outer = p;
    if (outer)
        outer->UpdateLayout();
    return m_left;
}

int TKXEqNode::GetTop()
{
    GetLeft();
    return m_top;
}

QPoint TKXEqNode::AbsolutePoint(int x, int y)
{
    EnsureLayout();
    QPoint p(x, y);
    for (TKXEqNode *n = this; n; n = n->m_parent)
        p += QPoint(n->GetLeft(), n->GetTop());
    return p;
}

// ---- fonts ----------------------------------------------------------------

const FontValue &TKXEqNode::GetFont() const
{
    for (const TKXEqNode *n = this; n; n = n->m_parent) {
        if (n->m_ownFont)
            return *n->m_ownFont;
    }
    return DefaultEquationFont();
}

void TKXEqNode::SetFont(const FontValue &font)
{
    m_ownFont = font;
    Invalidate();
}

FontValue &TKXEqNode::OwnFont()
{
    if (!m_ownFont)
        CopyParentFont();
    return *m_ownFont;
}

void TKXEqNode::CopyParentFont()
{
    m_ownFont = m_parent ? m_parent->GetFont() : DefaultEquationFont();
}

void TKXEqNode::ShrinkFont()
{
    Invalidate();
    CopyParentFont();
    m_ownFont->size = std::max(EqRound(m_ownFont->size * 0.66), 8);
}

void TKXEqNode::ChangeFontSize(int change)
{
    Invalidate();
    CopyParentFont();
    m_ownFont->size = std::max(1, m_ownFont->size + change);
}

// ---- painting and hit testing --------------------------------------------

void TKXEqNode::PaintOwn(Canvas &canvas, bool asList)
{
    // A node the layout pass has not reached has no sizes or places to
    // draw with: that is a fault of the caller, which lays out first.
    if (!m_laidOut)
        return;
    std::optional<CanvasStateSaver> saver;
    if (m_ownFont) {
        saver.emplace(canvas);
        canvas.setFont(*m_ownFont);
        canvas.pen().color = m_ownFont->color;
    }
    if (asList)
        static_cast<TKXEqList *>(this)->PaintChildren(canvas);
    Draw(canvas);
}

void TKXEqNode::Paint(Canvas &canvas)
{
    UpdateLayout();
    const PaintScope painting;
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
    EnsureLayout();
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
    for (TKXEqNode *child : m_children) {
        const QPoint saved = canvas.origin();
        // The places the layout pass left; GetLeft would lay out anew.
        canvas.translate(child->RawLeft(), child->RawTop());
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
    TKXEqNode::UpdateLayout();
    for (TKXEqNode *child : m_children)
        child->UpdateLayout();
}

TKXEqNode *TKXEqList::NodeAt(int x, int y)
{
    EnsureLayout();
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
    return int(m_children.indexOf(const_cast<TKXEqNode *>(node)));
}

void TKXEqList::Insert(TKXEqNode *node, int index)
{
    if (!node)
        return;
    if (node->m_parent)
        node->m_parent->Remove(node);
    if (index < 0 || index >= GetCount())
        m_children.append(node);
    else
        m_children.insert(index, node);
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
    SetSubtreeDocument(node, nullptr);
    m_children.removeAt(index);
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
