/*
 * Reads a pie chart from XML into settings and slices, writes it back, and fills graph controls
 * from it. ReadXml starts from Clear and passes child elements to readLegend and readPiece;
 * WriteXml is its mirror and leaves out some attributes that hold their default. AddChartPart
 * gives a control its pie, which SetupChart must find there before it can fill it. Slice values
 * are kept as expressions and evaluated only in SetupChart.
 */
#include "graphing/charts/QMXPieChart.h"

#include "expr/QMXExpression.h"
#include "graph/KXCustomGraph.h"
#include "graphing/charts/ChartContent.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"

namespace {

// AttrToEnum's result is used as the enum value and WriteXml indexes the lists with it, so the
// order of both lists must follow the enums: "medium" at position 1 is SizeMedium.
const QStringList kSizeWords = {QStringLiteral("small"), QStringLiteral("medium"), QStringLiteral("large")};
const QStringList kAlignWords = {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("top"),
                                 QStringLiteral("bottom")};
constexpr int kPieRadius[] = {30, 60, 100};
constexpr int kLegendFontSize = 10;

} // namespace

const QStringList &TQMXPieChart::LabelFormatWords()
{
    // Stored files use these words at these positions: "fraction" stands for
    // the decimal share and "decimal" for the fraction.
    static const QStringList words = {QStringLiteral("percent"), QStringLiteral("fraction"),
                                      QStringLiteral("decimal"), QStringLiteral("datavalues"),
                                      QStringLiteral("lableonly")};
    return words;
}

TQMXPieChart::TQMXPieChart(TQMXObjectHolder *holder) : TQMXChart(holder)
{
    Tag = QStringLiteral("piechart");
}

// Defined here, where TQMXExpression is complete: the header only forward-declares it, and the
// unique_ptr in each piece needs the full type to delete it.
TQMXPieChart::~TQMXPieChart() = default;

void TQMXPieChart::SetProblem(TQMXProblem *problem)
{
    // The base takes the new problem first; only then is ExprContext() asked for the context that
    // each slice's expression must be switched to.
    TQMXXYGraphBase::SetProblem(problem);
    for (const auto &piece : m_pieces)
        piece->Value->Problem = ExprContext();
}

// The chart owns the piece. The returned pointer survives further AddPiece calls, since the vector
// moves only the unique_ptrs, but it dangles after Clear. Value is set here, and the other methods
// use it without a null check.
TQMXPiePiece *TQMXPieChart::AddPiece()
{
    auto piece = std::make_unique<TQMXPiePiece>();
    piece->Value = TQMXExpression::CreateExpanding(ExprContext());
    m_pieces.push_back(std::move(piece));
    return m_pieces.back().get();
}

// Size is a public int, so it is clamped before it indexes the radii: a Size of 5 becomes 2 and
// gives 2 * 100 = 200.
int TQMXPieChart::PieSize() const { return 2 * kPieRadius[std::clamp(Size, 0, 2)]; }

// ---- XML ----

// A chart with nothing to show is an author's slip (a misspelt <data>):
// the student would see an empty circle.
void TQMXPieChart::CheckReferences()
{
    if (m_pieces.empty())
        Warn(QStringLiteral("Pie chart <%1> has no <data> slices; it shows an empty circle.").arg(Name()));
}

void TQMXPieChart::ReadXml(const xml::XmlElement &element)
{
    TQMXXYGraphBase::ReadXml(element);
    // Without this a second read would append its slices to the old ones, and a chart with no
    // <legend> would keep the previous legend.
    Clear();
    Size = AttrToEnum(element.attribute("size"), kSizeWords, SizeSmall);
    Title = element.attribute("title");
    OutlineColor = TColor(AttrToColor(element.attribute("outlinecolor"), clBlack));
    for (const xml::XmlNode &node : element.children()) {
        if (!node.isElement()) {
            if (Problem())
                Problem()->ReportUnknownNode(node);
            continue;
        }
        const xml::XmlElement child = node.toElement();
        if (child.hasTag("legend"))
            readLegend(child);
        else if (child.hasTag("data"))
            readPiece(child);
    }
}

void TQMXPieChart::readLegend(const xml::XmlElement &element)
{
    Legend.Visible = AttrToBool(element.attribute("visible"), true);
    Legend.LegendAlign = TKXPieLegendAlign(AttrToEnum(element.attribute("align"), kAlignWords, lpRight));
    // A <legend> without "labelformat" gets position 1, "fraction", while a chart with no <legend>
    // at all keeps lfPercent. WriteXml therefore has to write this attribute even for percent.
    Legend.LabelFormat = TKXPieLegendLabelFormat(AttrToEnum(element.attribute("labelformat"), LabelFormatWords(), 1));
    // The fallback for both spacings is the current value, which after Clear is the default in
    // TQMXPieLegend.
    Legend.LabelSpacing = AttrToInt(element.attribute("labelspacing"), Legend.LabelSpacing);
    Legend.LegendSpacing = AttrToInt(element.attribute("spacing"), Legend.LegendSpacing);
    Legend.ValueFormat = element.attribute("valueformat");
}

void TQMXPieChart::readPiece(const xml::XmlElement &element)
{
    TQMXPiePiece *piece = AddPiece();
    piece->Description = element.attribute("desc");
    piece->Color = TColor(AttrToColor(element.attribute("color"), clRed));
    piece->Value->SetText(element.attribute("value"));
}

void TQMXPieChart::WriteXml(xml::XmlElement &element)
{
    TQMXXYGraphBase::WriteXml(element);
    if (Size != SizeSmall)
        element.setAttribute("size", kSizeWords.value(Size));
    if (OutlineColor != 0)
        element.setAttribute("outlinecolor", ColorToAttr(QMXColor(OutlineColor)));
    element.setAttribute("title", Title);
    xml::XmlElement legend = element.appendElement(QStringLiteral("legend"));
    legend.setAttribute("visible", Legend.Visible ? QStringLiteral("true") : QStringLiteral("false"));
    if (Legend.LegendAlign != lpRight)
        legend.setAttribute("align", kAlignWords.value(Legend.LegendAlign));
    legend.setAttribute("labelformat", LabelFormatWords().value(Legend.LabelFormat));
    // The 5 here and the 10 below must equal the defaults in TQMXPieLegend. If that default became
    // 8, a spacing of 5 would be left out here and read back as 8.
    if (Legend.LabelSpacing != 5)
        legend.setAttribute("labelspacing", QString::number(Legend.LabelSpacing));
    if (Legend.LegendSpacing != 10)
        legend.setAttribute("spacing", QString::number(Legend.LegendSpacing));
    if (!Legend.ValueFormat.trimmed().isEmpty())
        legend.setAttribute("valueformat", Legend.ValueFormat.trimmed());
    for (const auto &piece : m_pieces) {
        xml::XmlElement data = element.appendElement(QStringLiteral("data"));
        data.setAttribute("desc", piece->Description);
        data.setAttribute("color", ColorToAttr(QMXColor(piece->Color)));
        // The expression's text is stored, not its result, so the variables in it survive saving.
        data.setAttribute("value", piece->Value->Text());
    }
}

void TQMXPieChart::Clear()
{
    TQMXXYGraphBase::Clear();
    while (!m_pieces.empty())
        m_pieces.pop_back();
    Size = SizeSmall;
    OutlineColor = 0;
    Title.clear();
    Legend = TQMXPieLegend();
}

// ---- views ----

void TQMXPieChart::AddChartPart(TKXCustomGraph *control)
{
    // The pointer is not kept; SetupChart finds the part again through TKXPieChart::Of.
    new TKXPieChart(control->Model());
}

void TQMXPieChart::SetupChart(TKXCustomGraph *control)
{
    TKXPieChart *view = control ? TKXPieChart::Of(control->Model()) : nullptr;
    if (!view)
        return;
    graph::GraphModel *m = control->Model();
    // The view pointer fetched above is used after this call, so Clear must leave the chart part
    // in the model.
    control->Clear();
    const QString fontName = ChartFontName(Problem());
    FontValue titleFont = m->GetTitleFont();
    titleFont.name = fontName;
    titleFont.size = kLegendFontSize;
    m->SetTitleFont(titleFont);
    m->SetTitlePosition(tpTop);
    m->SetTitle(Expand(Title));
    // Changed as a copy and set back whole, so legend and font fields not assigned here keep the
    // view's own values.
    TKXPieLegend legend = view->Legend();
    legend.LegendAlign = Legend.LegendAlign;
    legend.LabelFormat = Legend.LabelFormat;
    legend.LabelSpacing = Legend.LabelSpacing;
    legend.LegendSpacing = Legend.LegendSpacing;
    legend.Visible = Legend.Visible;
    legend.ValueFormat = Legend.ValueFormat;
    legend.LabelFont.name = fontName;
    legend.LabelFont.size = kLegendFontSize;
    view->SetLegend(legend);
    view->SetPieSize(PieSize());
    for (const auto &piece : m_pieces) {
        // The slice gets its colours and text before its value is evaluated, so one that fails is
        // still in the view with its caption, and the loop goes on to the next.
        auto *slice = new TKXPiePiece(view);
        slice->SetColor(piece->Color);
        slice->SetOutlineColor(OutlineColor);
        slice->SetText(Expand(piece->Description));
        try {
            slice->SetPieValue(piece->Value->EvaluateDouble());
        } catch (const std::exception &e) {
            // A slice whose value fails takes no part of the pie; the author
            // reads why (the legend would show it as 0).
            LogError(QStringLiteral("Error creating pie slice <%1> for graph %2.").arg(piece->Description, Name()), e);
        }
    }
    // Comes last, because the view takes its size from the title, legend, pie size and slices set
    // above.
    control->FitChart();
}
