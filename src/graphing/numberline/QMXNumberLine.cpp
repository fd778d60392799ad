// The number-line content object: its element, its views and how they are
// filled. Its intervals: QMXNumberLinePlot.cpp.
#include "graphing/numberline/QMXNumberLine.h"

#include "expr/QMXExpression.h"
#include "graph/KXCustomGraph.h"
#include "graph/KXNumberLine.h"
#include "graph/KXNumberLinePlot.h"
#include "graphing/xy/QMXXYLabel.h"
#include "platform/richview/RVData.h"
#include "platform/richview/RVItem.h"
#include "platform/richview/RichView.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"
#include "problem/ViewTextFont.h"
#include "utils/KXErrors.h"

#include <utility>

namespace {

const TColor kAxisColor = RGBColor(102, 102, 102);
// Room for the brackets of interval notation.
constexpr int kIntervalNotationHeight = 44;
// Interval notation's brackets reach above the tick labels' usual place.
constexpr int kIntervalNotationLabelMargin = 4;

// The rich-text item hosting the control, or null.
rv::ControlItem *hostItem(QWidget *view, QWidget *control)
{
    // A view of another class gives null here, and the result is then null as well.
    auto *rich = qobject_cast<rv::RichView *>(view);
    rv::ControlItem *found = nullptr;
    if (rich && control)
        rv::forEachControl(rich->data(), [&](rv::ControlItem &item, const rv::ItemLocation &) {
            // Returning true continues the walk over the items, and false ends it at the match.
            if (item.control() != control)
                return true;
            found = &item;
            return false;
        });
    return found;
}

} // namespace

TQMXNumberLine::TQMXNumberLine(TQMXObjectHolder *holder) : TQMXXYGraphBase(holder)
{
    Tag = QStringLiteral("NumberLine");
    // Clear sets the same three texts again, so a changed default belongs in both places.
    Minimum = TQMXExpression::CreateExpanding(ExprContext(), QStringLiteral("-10"));
    Maximum = TQMXExpression::CreateExpanding(ExprContext(), QStringLiteral("10"));
    TickSpacing = TQMXExpression::CreateExpanding(ExprContext(), QStringLiteral("1"));
}

TQMXNumberLine::~TQMXNumberLine()
{
    // The views belong to their hosts; they may outlive the object, and
    // their parts call back into nothing of it.
}

void TQMXNumberLine::SetProblem(TQMXProblem *problem)
{
    // The axis expressions got their context in the constructor, possibly before the object had
    // its present problem. They are pointed at the new context here, so that their variables are
    // looked up in the right place.
    TQMXXYGraphBase::SetProblem(problem);
    for (TQMXExpression *e : {Minimum.get(), Maximum.get(), TickSpacing.get()})
        e->Problem = ExprContext();
}

TQMXNumberLinePlot *TQMXNumberLine::AddPlot()
{
    m_plots.push_back(std::make_unique<TQMXNumberLinePlot>(this));
    return m_plots.back().get();
}

TQMXXYLabel *TQMXNumberLine::AddLabel()
{
    m_labels.push_back(std::make_unique<TQMXXYLabel>(this));
    return m_labels.back().get();
}

// ---- XML ----

void TQMXNumberLine::readAxis(const xml::XmlElement &element)
{
    // The mere presence of the element moves the spacing from the -2 left by Clear to -1, unless
    // the attribute gives another value.
    LabelSpacing = AttrToInt(element.attribute("labelspacing"), -1);
    // An end the element leaves out keeps its default: an axis of 0..0
    // would draw nothing.
    const auto read = [&element](const char *name, TQMXExpression &setting) {
        if (element.hasAttribute(name))
            setting.SetText(element.attribute(name));
    };
    read("min", *Minimum);
    read("max", *Maximum);
    read("tickspacing", *TickSpacing);
}

void TQMXNumberLine::ReadXml(const xml::XmlElement &element)
{
    TQMXXYGraphBase::ReadXml(element);
    // Must come before the children are read: it removes plots and labels of an earlier read, and
    // it restores the axis defaults that readAxis leaves alone when an attribute is absent.
    Clear();
    for (const xml::XmlElement &child : element.childElements()) {
        if (child.hasTag("axis"))
            readAxis(child);
        else if (child.hasTag("plot"))
            AddPlot()->ReadXml(child);
        else if (child.hasTag("label"))
            AddLabel()->ReadXml(child);
    }
}

void TQMXNumberLine::WriteXml(xml::XmlElement &element)
{
    TQMXXYGraphBase::WriteXml(element);
    xml::XmlElement axis = element.appendElement(QStringLiteral("axis"));
    // The "axis" element is written in every case, and without this attribute it reads back as -1.
    // The default of -2 therefore has to be written out, or a saved line would change its labels.
    if (LabelSpacing != -1)
        axis.setAttribute("labelspacing", QString::number(LabelSpacing));
    axis.setAttribute("min", Minimum->Text());
    axis.setAttribute("max", Maximum->Text());
    axis.setAttribute("tickspacing", TickSpacing->Text());
    for (const auto &plot : m_plots) {
        xml::XmlElement child = element.appendElement(QStringLiteral("plot"));
        plot->WriteXml(child);
    }
    for (const auto &label : m_labels) {
        xml::XmlElement child = element.appendElement(QStringLiteral("label"));
        label->WriteXml(child);
    }
}

void TQMXNumberLine::Clear()
{
    TQMXXYGraphBase::Clear();
    while (!m_labels.empty())
        m_labels.pop_back();
    while (!m_plots.empty())
        m_plots.pop_back();
    Minimum->SetText(QStringLiteral("-10"));
    Maximum->SetText(QStringLiteral("10"));
    TickSpacing->SetText(QStringLiteral("1"));
    // This is the value for a description without an "axis" element; readAxis replaces it when
    // there is one.
    LabelSpacing = -2;
}

// ---- views ----

TKXCustomGraph *TQMXNumberLine::GetGraphControl() const
{
    // CreateControl chooses between the two pointers by the same test, so a view made while
    // printing is found only while printing. The pointers turn null by themselves when a view is
    // destroyed.
    return Problem() && Problem()->Modes.Printing ? m_printView.data() : m_screenView.data();
}

QWidget *TQMXNumberLine::CreateControl(QWidget *view, const QStringList &, const QString &)
{
    // The object only tracks the view and does not own it. A second view made in the same mode
    // takes over the pointer, and GetGraphControl then no longer returns the first.
    auto *line = graph::NewNumberLineView();
    line->setObjectName(Name());
    (Problem() && Problem()->Modes.Printing ? m_printView : m_screenView) = line;
    line->Model()->SetColor(Colors::clWhite);
    FontValue font;
    if (ViewTextFont(view, font))
        line->setFont(font.toQFont());
    // The hosting item stretches it across the text column.
    line->resize(1, graph::kNumberLineHeight);
    // The line itself takes no input; an answer placing its point enables it.
    line->setEnabled(false);
    return line;
}

int TQMXNumberLine::PlaceControlItem(QWidget *view, QWidget *control)
{
    auto *line = qobject_cast<TKXCustomGraph *>(control);
    if (!line)
        return TQMXNamedObject::PlaceControlItem(view, control);
    // The width belongs to the hosting item, not to the control, so it has to be looked up in the
    // document. If no item hosts the control, the view is still filled.
    if (rv::ControlItem *item = hostItem(view, control))
        item->percentWidth = 100;
    SetupGraph(line);
    return 0;
}

void TQMXNumberLine::PrepareControl(QWidget *, QWidget *control, int &)
{
    // Filling again evaluates the axis and plot expressions anew, so the view follows changed
    // variables.
    if (auto *line = qobject_cast<TKXCustomGraph *>(control))
        SetupGraph(line);
}

int TQMXNumberLine::ViewHeight() const
{
    // One visible plot in interval notation is enough for the taller view; a hidden one does not
    // count.
    for (const auto &plot : m_plots)
        if (plot->Visible && plot->IntervalNotation)
            return kIntervalNotationHeight;
    return graph::kNumberLineHeight;
}

// May run many times on the same view, so whatever an earlier run could have left on the axis or
// among the parts is cleared or set again.
void TQMXNumberLine::SetupGraph(TKXCustomGraph *view)
{
    if (!view)
        return;
    // Answer labels and markers (tagged -1, or draggable) stay.
    view->ClearParts(-1);
    TKXGraphAxis *axis = view->Model()->AxisX();
    // Only the face name is replaced; the other properties of the axis' label font are kept.
    FontValue labelFont = axis->GetLabelFont();
    labelFont.name = QStringLiteral("Arial");
    axis->SetLabelFont(labelFont);
    axis->SetLabelSpacing(LabelSpacing);
    double minimum = EvaluateSetting(*Minimum, QStringLiteral("min"));
    double maximum = EvaluateSetting(*Maximum, QStringLiteral("max"));
    // With min 10 and max -10 the warning names the ends as written, and the swap after it gives a
    // range from -10 to 10. Equal ends are not swapped and cause no warning.
    if (minimum > maximum) {
        // Reversed ends: the line is drawn from the smaller to the larger,
        // and the author reads why once.
        const QString warning = QStringLiteral("[Warning] Number line <%1>: min %2 is above max %3; the ends are "
                                               "swapped.")
                                    .arg(Name(), QString::number(minimum), QString::number(maximum));
        // Compares the whole text, so other numbers or another name are logged again. The text is
        // kept when the range becomes valid, and the same reversed range returning later stays
        // silent.
        if (warning != m_rangeWarning) {
            m_rangeWarning = warning;
            Log(warning);
        }
        std::swap(minimum, maximum);
    }
    axis->SetRange(minimum, maximum);
    axis->SetTickSpacing(EvaluateSetting(*TickSpacing, QStringLiteral("tick spacing")));
    axis->SetColor(kAxisColor);
    // Reset first because the axis outlives a single setup: without this, the margin of 4 would
    // remain after the last plot in interval notation was hidden or removed.
    axis->SetTickLabelMargin(0);
    for (const auto &plot : m_plots)
        if (plot->Visible) {
            plot->CreateNumberLinePart(view);
            if (plot->IntervalNotation)
                axis->SetTickLabelMargin(kIntervalNotationLabelMargin);
        }
    for (const auto &label : m_labels)
        if (label->Visible)
            label->CreateGraphPartOn(view);
    // The width is left as it is, since the hosting item determines it. The height is set anew
    // because the plots may have changed between the two heights.
    view->resize(view->width(), ViewHeight());
}
