// The graph model: settings, the lists of parts, clearing and copying parts,
// the state of the draggable points, hit testing and the conversions from
// percent of the picture.
#include "graph/GraphModel.h"

#include "graph/KXChart.h"
#include "graph/KXGraphBlob.h"
#include "graph/KXGraphLabel.h"
#include "graph/KXGraphPart.h"
#include "graph/OwnedParts.h"
#include "graph/KXPixelLines.h"
#include "graph/KXStoreChange.h"

#include <QPointer>
#include <QVariant>

using graphstore::store;

namespace graph {

namespace {
// Upper limit of a hit, in the units DistanceTo returns. The tests use a strict less-than, so
// exactly 3.5 already misses.
constexpr double kPickDistance = 3.5;
// The distance a hit shape is credited with in HintPartAt, whatever its real one, so that a plot
// has to come closer than this to take the hint from it.
constexpr double kShapeHintDistance = 1.75;
} // namespace

// Builds the axes in the body because each is handed this model. The alternate Y axis is made like
// Y but starts hidden, at the maximum end and without a grid, so a plain graph shows one vertical
// axis.
GraphModel::GraphModel(QObject *parent) : QObject(parent)
{
    m_titleFont = m_font;
    m_axisX = std::make_unique<TKXGraphAxis>(this, 0);
    m_axisY = std::make_unique<TKXGraphAxis>(this, 1);
    m_altAxisY = std::make_unique<TKXGraphAxis>(this, 1);
    m_altAxisY->SetVisible(false);
    m_altAxisY->SetLocation(aoMaximum);
    m_altAxisY->SetShowGrid(false);
}

GraphModel::~GraphModel()
{
    // Parts leave quietly, and none of them outlives the axes.
    m_destroying = true;
    // Must happen here, while the lists and axes still exist: QObject's own destructor deletes
    // leftover children only after the members of this class are gone, and a leaving part still
    // reaches RemovePart. With m_destroying set, that call drops the references but emits nothing.
    DeleteOwnedParts(this);
}

GraphModel *GraphModel::Of(QObject *owner)
{
    if (!owner)
        return nullptr;
    if (auto *model = qobject_cast<GraphModel *>(owner))
        return model;
    if (auto *part = qobject_cast<TKXGraphPart *>(owner))
        return part->GetGraph();
    // A host is an interface class, not a QObject, so qobject_cast cannot find it and a cross cast
    // by dynamic_cast is needed.
    if (auto *host = dynamic_cast<GraphModelHost *>(owner))
        return host->HostedModel();
    return nullptr;
}

void GraphModel::AdjustPlotRect(const TextMeasure &measure, TKXRect &rect)
{
    // Asked even when the chart is hidden, as in LayoutChart; only DrawChart tests for visibility.
    if (m_chart)
        m_chart->AdjustPlotRect(measure, rect);
}

void GraphModel::DrawChart(Bitmap32 &bmp)
{
    if (m_chart && m_chart->GetVisible())
        m_chart->DrawChart(bmp);
}

void GraphModel::LayoutChart(const TextMeasure &measure, GraphLayout &layout)
{
    if (m_chart)
        m_chart->LayoutChart(measure, layout);
}

// ---- settings ---------------------------------------------------------------

#define QB_GRAPH_SETTER(Name, field, Type)                                                                            \
    void GraphModel::Set##Name(Type value)                                                                             \
    {                                                                                                                  \
        if (store(field, value))                                                                                       \
            Changed();                                                                                                 \
    }
// Each setter calls Changed() only when store returns true, so the layout is marked stale and the
// views are told only in that case.
QB_GRAPH_SETTER(Isotropic, m_isotropic, bool)
QB_GRAPH_SETTER(SquareGraph, m_squareGraph, bool)
QB_GRAPH_SETTER(AlignPlotTop, m_alignPlotTop, bool)
QB_GRAPH_SETTER(AutoAdjustMargins, m_autoAdjustMargins, bool)
QB_GRAPH_SETTER(Color, m_color, TColor)
QB_GRAPH_SETTER(MajorTickLength, m_majorTickLength, int)
QB_GRAPH_SETTER(MinorTickLength, m_minorTickLength, int)
QB_GRAPH_SETTER(ShowGrid, m_showGrid, bool)
QB_GRAPH_SETTER(GridColor, m_gridColor, TColor)
QB_GRAPH_SETTER(ShowOutline, m_showOutline, bool)
QB_GRAPH_SETTER(OutlineColor, m_outlineColor, TColor)
QB_GRAPH_SETTER(ClipFunctions, m_clipFunctions, bool)
QB_GRAPH_SETTER(Title, m_title, const QString &)
QB_GRAPH_SETTER(TitleFont, m_titleFont, const FontValue &)
QB_GRAPH_SETTER(TitlePosition, m_titlePosition, TKXGraphTitlePosition)
#undef QB_GRAPH_SETTER

void GraphModel::SetMargins(int left, int top, int right, int bottom)
{
    // The four sides are stored as one rectangle, so a change to several of them sends a single
    // signal.
    if (store(m_margins, TKXRect{left, top, right, bottom}))
        Changed();
}

void GraphModel::SetExtraMargins(int left, int top, int right, int bottom)
{
    if (store(m_extraMargins, TKXRect{left, top, right, bottom}))
        Changed();
}

void GraphModel::SetTitleMargins(int left, int right)
{
    if (left == m_titleMarginLeft && right == m_titleMarginRight)
        return;
    // Both values are in place before Changed() runs, so a slot connected directly never sees one
    // new margin beside one old one.
    m_titleMarginLeft = left;
    m_titleMarginRight = right;
    Changed();
}

// Exchanges the owning pointers, so everything set on an axis travels with its object and only the
// orientation is set anew. A pointer taken from AxisX() before the call is the Y axis afterwards
// and has to be fetched again. The alternate Y axis is untouched, and a second call puts the two
// back.
void GraphModel::SwapAxes()
{
    std::swap(m_axisX, m_axisY);
    m_axisX->SetOrientation(0);
    m_axisY->SetOrientation(1);
    Changed();
}

void GraphModel::Changed()
{
    // Set before the signal, so that a view asking NeedsLayout() from its slot already gets true.
    m_dirty = true;
    if (!m_destroying)
        emit changed();
}

// ---- parts ------------------------------------------------------------------

QList<TKXGraphPart *> *GraphModel::listOf(TKXGraphPartKind kind)
{
    switch (kind) {
    case TKXGraphPartKind::Plot:
        return &m_plots;
    case TKXGraphPartKind::Region:
        return &m_regions;
    case TKXGraphPartKind::Label:
        return &m_labels;
    case TKXGraphPartKind::Shape:
        return &m_shapes;
    case TKXGraphPartKind::Blob:
        return &m_blobs;
    // These kinds are filed in no list. InsertPart takes the null to mean that there is nothing to
    // append to.
    case TKXGraphPartKind::Other:
    case TKXGraphPartKind::Chart:
        break;
    }
    return nullptr;
}

void GraphModel::InsertPart(TKXGraphPart *part)
{
    // A chart is inserted from its base's constructor, before it is a chart:
    // it makes itself the model's chart once it is one (AttachChart).
    if (part->Kind() == TKXGraphPartKind::Chart)
        return;
    QList<TKXGraphPart *> *list = listOf(part->Kind());
    // Inserting a part twice keeps one entry. Entries stay in order of arrival, which the hit
    // tests rely on to choose between overlapping parts.
    if (list && !list->contains(part))
        list->append(part);
    Changed();
}

// Runs while a part is leaving, so it only compares and passes on the pointer and calls nothing on
// the part itself. A new member that points to a part needs its own reset here, or it would dangle
// once the part is freed.
void GraphModel::RemovePart(TKXGraphPart *part)
{
    // Every reference goes, whatever list the part was filed in.
    for (QList<TKXGraphPart *> *list : {&m_plots, &m_regions, &m_labels, &m_shapes, &m_blobs})
        list->removeAll(part);
    if (m_dragBlob == part)
        m_dragBlob = nullptr;
    if (m_focusedBlob == part)
        m_focusedBlob = nullptr;
    if (m_mouseBlob == part)
        m_mouseBlob = nullptr;
    if (m_hoverLabel && static_cast<TKXGraphPart *>(m_hoverLabel) == part)
        m_hoverLabel = nullptr;
    if (m_clickedPlot == part)
        m_clickedPlot = nullptr;
    if (static_cast<TKXGraphPart *>(m_chart) == part)
        m_chart = nullptr;
    m_layers.removeOwnedBy(part);
    if (!m_destroying) {
        // Sent after every reference has been dropped, so handlers find the model already without
        // the part. They should use the pointer only to compare it.
        emit partRemoved(part);
        Changed();
    }
}

void GraphModel::ForgetBlob(TKXGraphBlob *blob)
{
    RemovePart(blob);
}

int GraphModel::GetPartCount() const
{
    // Counts the same five lists that GetPart walks, so indexes from 0 to the count less one give
    // a part. A chart and parts of kind Other are not included.
    return int(m_regions.size() + m_shapes.size() + m_plots.size() + m_labels.size() + m_blobs.size());
}

// Treats the lists as one long sequence, taking the size of each list passed off the index. With 2
// regions, 1 shape and 3 plots, index 4 becomes 2 after the regions and 1 after the shapes, which
// is the second plot.
TKXGraphPart *GraphModel::GetPart(int index) const
{
    if (index < 0)
        return nullptr;
    for (const QList<TKXGraphPart *> *list : {&m_regions, &m_shapes, &m_plots, &m_labels, &m_blobs}) {
        if (index < list->size())
            return list->at(index);
        index -= int(list->size());
    }
    return nullptr;
}

TKXGraphLabel *GraphModel::GetLabel(int i) const
{
    // value() gives null for an index out of range. The cast holds because parts are filed by the
    // kind they report.
    return static_cast<TKXGraphLabel *>(m_labels.value(i));
}

TKXGraphBlob *GraphModel::GetBlob(int i) const
{
    return static_cast<TKXGraphBlob *>(m_blobs.value(i));
}

QList<TKXGraphPart *> GraphModel::PartsOfKind(TKXGraphPartKind kind) const
{
    // The cast only lets the non-const listOf be reused, and nothing is written through it. The
    // kind has to be one that has a list.
    return *const_cast<GraphModel *>(this)->listOf(kind);
}

void GraphModel::ClearParts(int keepTag, const std::function<void()> &beforeShapes)
{
    // Works from a guarded copy because each deletion shrinks the member list it was given. A part
    // that went along with its owner reads as null and is skipped.
    const auto freeList = [keepTag](const QList<TKXGraphPart *> &list) {
        // Freeing one part may free parts it owns: hold them by guarded pointers.
        QList<QPointer<TKXGraphPart>> guarded(list.begin(), list.end());
        for (const QPointer<TKXGraphPart> &part : guarded)
            if (part && (keepTag == 0 || part->GetTag() != keepTag))
                delete part.data();
    };
    freeList(m_regions);
    freeList(m_plots);
    freeList(m_labels);
    if (beforeShapes)
        beforeShapes();
    freeList(m_shapes);
    // Reached even when nothing was freed, so a call always marks the layout stale.
    Changed();
}

void GraphModel::CopyParts(QObject *source, const QList<int> &tags, QObject *owner)
{
    if (!source)
        return;
    // A copy of the child list, so clones added to the same source during the loop are not cloned
    // in turn.
    QList<QObject *> owned = source->children();
    // The parent test limits this to a real host. Of() also answers for a part, giving the graph
    // it sits in, and without the test copying from a part would take that whole graph's children.
    if (GraphModel *hosted = Of(source); hosted && hosted != source && hosted->parent() == source)
        owned += hosted->children();
    for (QObject *child : owned) {
        auto *part = qobject_cast<TKXGraphPart *>(child);
        if (!part || !tags.contains(part->GetTag()))
            continue;
        std::unique_ptr<TKXGraphPart> copy = part->Clone();
        // release() gives up the pointer as SetOwner passes the clone to its new owner; a null
        // clone is skipped.
        if (copy)
            copy.release()->SetOwner(owner ? owner : this);
    }
}

// ---- draggable points ---------------------------------------------------------

TKXGraphBlob *GraphModel::GetDragBlob() const
{
    return static_cast<TKXGraphBlob *>(m_dragBlob);
}

void GraphModel::SetDragBlob(TKXGraphBlob *blob)
{
    // A blob that is not filed in this graph counts as null, so the stored pointer always refers
    // to a listed blob and RemovePart can clear it.
    m_dragBlob = blob && m_blobs.contains(blob) ? blob : nullptr;
}

TKXGraphBlob *GraphModel::GetFocusedBlob() const
{
    return static_cast<TKXGraphBlob *>(m_focusedBlob);
}

TKXGraphBlob *GraphModel::GetMouseBlob() const
{
    return static_cast<TKXGraphBlob *>(m_mouseBlob);
}

void GraphModel::SetFocusedBlob(TKXGraphBlob *blob)
{
    // Handlers may free blobs: each step checks that its blob is still here.
    if (QPointer<TKXGraphBlob> old = GetFocusedBlob()) {
        // Cleared before the notice, so a handler that asks for the focused blob gets none, and
        // one that sets the focus again does not notify the old blob twice.
        m_focusedBlob = nullptr;
        old->DoFocusLost();
    }
    if (!blob || blob->GetGraph() != this || !m_blobs.contains(blob))
        return;
    // The gained handler may free the blob, so the move below goes through this guarded pointer
    // instead of the raw argument.
    QPointer<TKXGraphBlob> gained(blob);
    m_focusedBlob = blob;
    blob->DoFocusGained();
    if (gained)
        gained->MoveTo(gbFocus, gained->GetLocationX(), gained->GetLocationY());
}

void GraphModel::SetMouseBlob(TKXGraphBlob *blob)
{
    m_mouseBlob = blob && m_blobs.contains(blob) ? blob : nullptr;
}

// Vertical steps are in the sense of graph values: Up adds to y although pixel rows grow downward.
// An arrow key counts as used whatever StepBy achieves, while a missing, hidden or immovable blob
// leaves the key to the caller.
bool GraphModel::StepFocusedBlob(int key)
{
    TKXGraphBlob *blob = GetFocusedBlob();
    if (!blob || !blob->GetVisible() || !blob->CanMove)
        return false;
    switch (key) {
    case Qt::Key_Left:
        blob->StepBy(-1, 0);
        return true;
    case Qt::Key_Up:
        blob->StepBy(0, 1);
        return true;
    case Qt::Key_Right:
        blob->StepBy(1, 0);
        return true;
    case Qt::Key_Down:
        blob->StepBy(0, -1);
        return true;
    default:
        return false;
    }
}

// ---- hit testing --------------------------------------------------------------

TKXGraphBlob *GraphModel::BlobAt(int x, int y) const
{
    // Blobs are tested in graph units, so the pixel is converted first, through the main axes and
    // not the alternate one.
    const double gx = AxisX()->PixelToValue(x);
    const double gy = AxisY()->PixelToValue(y);
    TKXGraphBlob *mouse = GetMouseBlob();
    for (TKXGraphPart *part : PartsOfKind(TKXGraphPartKind::Blob)) {
        auto *blob = static_cast<TKXGraphBlob *>(part);
        // The mouse blob is held back so that it cannot hide the other blobs near the pointer.
        if (blob == mouse || !blob->GetVisible())
            continue;
        if (TKXGraphBlob *hit = blob->HitTest(gx, gy))
            return hit;
    }
    // Returned without a hit test, since this blob follows the pointer.
    return mouse && mouse->GetVisible() ? mouse : nullptr;
}

void GraphModel::PickPlot(int x, int y)
{
    TKXGraphPart *best = nullptr;
    double bestDistance = kPickDistance;
    for (TKXGraphPart *plot : PartsOfKind(TKXGraphPartKind::Plot)) {
        const double d = plot->DistanceTo(x, y);
        // A negative distance means no hit. The strict comparison keeps the earlier of equals:
        // distances 2.0, 1.2 and 1.2 pick the second plot.
        if (d >= 0 && d < bestDistance) {
            best = plot;
            bestDistance = d;
        }
    }
    // Also clears the former choice when no plot was near enough.
    m_clickedPlot = best;
}

TKXGraphLabel *GraphModel::LabelAt(double x, double y) const
{
    const QList<TKXGraphPart *> labels = PartsOfKind(TKXGraphPartKind::Label);
    // Goes backwards because later labels lie on top; the first hit is the answer.
    for (auto it = labels.rbegin(); it != labels.rend(); ++it)
        if (auto *label = static_cast<TKXGraphLabel *>(*it); label->HitTest(x, y))
            return label;
    return nullptr;
}

TKXGraphPart *GraphModel::HintPartAt(int x, int y) const
{
    TKXGraphPart *best = nullptr;
    double bestDistance = -1;
    const QList<TKXGraphPart *> shapes = PartsOfKind(TKXGraphPartKind::Shape);
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        if ((*it)->Hint.isEmpty())
            continue;
        const double d = (*it)->DistanceTo(x, y);
        if (d >= 0 && d < kPickDistance) {
            best = *it;
            // The search stops at the topmost hinted shape in reach, without looking for a nearer
            // one. Its credited distance decides against the plots: a shape hit at 0.5 loses to a
            // plot at 1.0 but wins over one at 1.9.
            bestDistance = kShapeHintDistance;
            break;
        }
    }
    const QList<TKXGraphPart *> plots = PartsOfKind(TKXGraphPartKind::Plot);
    for (auto it = plots.rbegin(); it != plots.rend(); ++it) {
        if ((*it)->Hint.isEmpty())
            continue;
        const double d = (*it)->DistanceTo(x, y);
        // A negative bestDistance means nothing has been found yet. As the plots are walked
        // backwards, the later of two equally near plots wins here, unlike in PickPlot.
        if (d >= 0 && d < kPickDistance && (bestDistance < 0 || d < bestDistance)) {
            best = *it;
            bestDistance = d;
        }
    }
    return best;
}

// ---- conversions ------------------------------------------------------------

int GraphModel::PercentToPixelX(double x) const
{
    // Relies on the size of the last layout, so the model has to be laid out first. In a picture
    // 400 wide, 25 percent is pixel 100.
    return GuardedRound(x * 0.01 * m_layout.Size.width());
}

int GraphModel::PercentToPixelY(double y) const
{
    // Percent counts up from the bottom edge while rows count down from the top: 25 percent of a
    // height of 200 is row 150.
    return m_layout.Size.height() - GuardedRound(y * 0.01 * m_layout.Size.height());
}

TFixed GraphModel::PercentToFixedX(double x) const
{
    // Not rounded to a whole pixel first, so the fraction is passed on to Fixed.
    return Fixed(x * 0.01 * m_layout.Size.width());
}

TFixed GraphModel::PercentToFixedY(double y) const
{
    return Fixed(m_layout.Size.height() - y * 0.01 * m_layout.Size.height());
}

void GraphModel::DrawVertGuide32(Bitmap32 &bmp, int lineStyle, TColor32 c, double x) const
{
    ApplyLineStyle(bmp, TKXGRLineStyle(lineStyle), c);
    // Converted once and used for both ends, which keeps the guide exactly vertical. It spans the
    // Y axis from maximum to minimum.
    const TFixed fx = m_axisX->ValueToFixed(x);
    bmp.lineFS(fx, m_axisY->ValueToFixed(m_axisY->GetMaximum()), fx, m_axisY->ValueToFixed(m_axisY->GetMinimum()),
               false);
    // Puts the bitmap back to solid, not to whatever style it had before, so a caller drawing in
    // another style must set it again.
    ApplyLineStyle(bmp, grSolid, c);
}

void GraphModel::DrawHorzGuide32(Bitmap32 &bmp, int lineStyle, TColor32 c, double y) const
{
    ApplyLineStyle(bmp, TKXGRLineStyle(lineStyle), c);
    // The value is read on the main Y axis, so a value of the alternate axis has to be converted
    // before the call.
    const TFixed fy = m_axisY->ValueToFixed(y);
    bmp.lineFS(m_axisX->ValueToFixed(m_axisX->GetMinimum()), fy, m_axisX->ValueToFixed(m_axisX->GetMaximum()), fy,
               false);
    ApplyLineStyle(bmp, grSolid, c);
}

} // namespace graph
