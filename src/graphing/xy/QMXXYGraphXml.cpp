// Reading and writing the "xygraph" element.
#include "graphing/shapes/EditObjectKinds.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/xy/QMXDataGraph.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/shapes/QMXXYGraphEditObject.h"
#include "graphing/xy/QMXXYLabel.h"
#include "graphing/xy/QMXXYPlot.h"
#include "graphing/xy/QMXXYRegion.h"
#include "graphing/xy/QMXXYShape.h"
#include "problem/AttrParsers.h"

namespace {

// The position of a word in this list and those below is the number of its enum value, used for
// reading and writing alike. Inserting or reordering words changes what existing files mean.
const QStringList kSizeWords{QStringLiteral("small"), QStringLiteral("medium"), QStringLiteral("large"),
                             QStringLiteral("xlarge"), QStringLiteral("custom")};
const QStringList kStyleWords{QStringLiteral("normal"), QStringLiteral("ti82")};
const QStringList kZoomWords{QStringLiteral("None"), QStringLiteral("North-East"), QStringLiteral("North-West"),
                             QStringLiteral("South-East"), QStringLiteral("South-West")};
// The positions match Kind in TQMXXYGraphTick: 0 none, 1 minor, 2 major.
const QStringList kTickKindWords{QStringLiteral("none"), QStringLiteral("minor"), QStringLiteral("major")};
// Kinds of given objects that are kept as written until they can be made.
const QStringList kKeptObjectKinds{QStringLiteral("region"),   QStringLiteral("point"),     QStringLiteral("triangle"),
                                   QStringLiteral("rectangle"), QStringLiteral("polygon"),  QStringLiteral("curve3"),
                                   QStringLiteral("curve4"),    QStringLiteral("text")};
const QStringList kAlignWords{QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")};

// A missing or unknown word means zero, and writeOrigin writes nothing for zero, so the two agree
// on the default.
TKXGraphAxisOrigin readOrigin(const QString &text)
{
    if (text.compare(QLatin1String("min"), Qt::CaseInsensitive) == 0)
        return aoMinimum;
    if (text.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0)
        return aoMaximum;
    return aoZero;
}

void writeOrigin(xml::XmlElement &element, const char *name, TKXGraphAxisOrigin origin)
{
    if (origin == aoMinimum)
        element.setAttribute(name, QStringLiteral("min"));
    else if (origin == aoMaximum)
        element.setAttribute(name, QStringLiteral("max"));
}

QString readFormat(const QString &text) { return text.isEmpty() ? QStringLiteral("#.--") : text; }

// Leaves out the default that readFormat fills in for a missing attribute. Both functions must use
// the same text, or an omitted format would come back as a different one.
void writeFormat(xml::XmlElement &element, const char *name, const QString &format)
{
    if (format.compare(QLatin1String("#.--"), Qt::CaseInsensitive) != 0)
        element.setAttribute(name, format);
}

// Writes a flag only when it is on, so this suits only attributes whose reader takes a missing one
// as false.
void setFlag(xml::XmlElement &element, const char *name, bool on)
{
    if (on)
        element.setAttribute(name, QStringLiteral("1"));
}

bool isTag(const xml::XmlElement &element, const char *tag)
{
    return element.tagName().compare(QLatin1String(tag), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- ticks ----

TQMXXYGraphTick::TQMXXYGraphTick(TQMXXYGraph *graph)
    : Graph(graph), Value(TQMXExpression::CreateExpanding(graph ? graph->ExprContext() : nullptr))
{
}

// Unlike an axis format, an empty tick format stays empty here. A missing type gives none (0) and
// a missing align gives Center (2), the two values WriteXml leaves out.
void TQMXXYGraphTick::ReadXml(const xml::XmlElement &element)
{
    Value->SetText(element.attribute("value"));
    LabelText = element.attribute("label");
    Format = element.attribute("format");
    Kind = AttrToEnum(element.attribute("type"), kTickKindWords, 0);
    Align = AttrToEnum(element.attribute("align"), kAlignWords, 2);
    HideGrid = AttrToBool(element.attribute("hidegrid"), false);
}

void TQMXXYGraphTick::WriteXml(xml::XmlElement &element) const
{
    // The caller has already appended the element, so a tick without a value is written as a bare
    // one, and its label, format and other settings are not kept.
    if (Value->Text().isEmpty())
        return;
    element.setAttribute("value", Value->Text());
    if (!LabelText.isEmpty())
        element.setAttribute("label", LabelText);
    if (!Format.trimmed().isEmpty())
        element.setAttribute("format", Format);
    // value() answers an empty string for an index outside the list, where operator[] would be an
    // invalid access.
    if (Kind != 0)
        element.setAttribute("type", kTickKindWords.value(Kind));
    if (Align != 2)
        element.setAttribute("align", kAlignWords.value(Align));
    setFlag(element, "hidegrid", HideGrid);
}

// ---- axes ----

void TQMXXYGraph::ReadAxis(const xml::XmlElement &element, TQMXXYGraphAxisSettings &axis, const char *altName)
{
    // -1 stands for a label spacing that was not given, and WriteAxis leaves it out again.
    axis.LabelSpacing = AttrToInt(element.attribute("labelspacing"), -1);
    axis.Title = element.attribute("title");
    axis.Min->SetText(element.attribute("min"));
    axis.Max->SetText(element.attribute("max"));
    axis.TickSpacing->SetText(element.attribute("tickspacing"));
    // The attribute has another name on each axis: "below" for X and "vertical" for Y. ReadXml and
    // WriteXml must pass the same names.
    axis.AltTitle = AttrToBool(element.attribute(altName), false);
    axis.Format = readFormat(element.attribute("format"));
    axis.Location = readOrigin(element.attribute("location"));
    axis.LabelOrigin = readOrigin(element.attribute("labelorigin"));
    axis.EnlargedTicks = AttrToBool(element.attribute("enlargedticks"), false);
    // The enlarged settings count only together with this flag. Without it their attributes are
    // not looked at and the axis fields are left as they are, and WriteAxis likewise writes none
    // of them.
    if (axis.EnlargedTicks) {
        axis.HideTicksEnlarged = AttrToBool(element.attribute("hideticksenlarged"), false);
        axis.TickSpacingEnlarged->SetText(element.attribute("tickspacingenlarged"));
        axis.LabelSpacingEnlarged = AttrToInt(element.attribute("labelspacingenlarged"), -1);
        axis.FormatEnlarged = readFormat(element.attribute("formatenlarged"));
        axis.LabelOriginEnlarged = readOrigin(element.attribute("labeloriginenlarged"));
    }
}

void TQMXXYGraph::WriteAxis(xml::XmlElement &element, const TQMXXYGraphAxisSettings &axis, const char *altName,
                            bool y) const
{
    if (axis.LabelSpacing != -1)
        element.setAttribute("labelspacing", QString::number(axis.LabelSpacing));
    // The Y axis writes its enlarged label spacing next to the other one
    // too; it is read only with the enlarged ticks, so only then.
    if (y && axis.EnlargedTicks && axis.LabelSpacingEnlarged != -1)
        element.setAttribute("labelspacingenlarged", QString::number(axis.LabelSpacingEnlarged));
    // Title, limits and tick spacing are written even when empty, unlike the settings around them
    // that are left out at their defaults.
    element.setAttribute("title", axis.Title);
    element.setAttribute("min", axis.Min->Text());
    element.setAttribute("max", axis.Max->Text());
    element.setAttribute("tickspacing", axis.TickSpacing->Text());
    setFlag(element, altName, axis.AltTitle);
    writeFormat(element, "format", axis.Format);
    writeOrigin(element, "location", axis.Location);
    writeOrigin(element, "labelorigin", axis.LabelOrigin);
    if (axis.EnlargedTicks) {
        element.setAttribute("enlargedticks", QStringLiteral("1"));
        setFlag(element, "hideticksenlarged", axis.HideTicksEnlarged);
        element.setAttribute("tickspacingenlarged", axis.TickSpacingEnlarged->Text());
        // For the Y axis this repeats the attribute set further up, with the same value; for the X
        // axis it is the only place that writes it.
        if (axis.LabelSpacingEnlarged != -1)
            element.setAttribute("labelspacingenlarged", QString::number(axis.LabelSpacingEnlarged));
        writeFormat(element, "formatenlarged", axis.FormatEnlarged);
        writeOrigin(element, "labeloriginenlarged", axis.LabelOriginEnlarged);
    }
}

// ---- the element ----

QStringList TQMXXYGraph::DrawObjectTypeWords()
{
    // The words of the drawn shapes come first, then the kept kinds that are not among them in any
    // letter case, so no kept kind is listed twice.
    QStringList words = DrawnShapes::Words();
    for (const QString &kind : kKeptObjectKinds)
        if (!words.contains(kind, Qt::CaseInsensitive))
            words << kind;
    return words;
}

// Fills one list with two sorts of entry: objects made here and copies of elements that are kept
// as text. Sharing a list preserves their order for WriteXml. A child whose type is in neither
// group is dropped without a warning.
void TQMXXYGraph::ReadDrawObjects(const xml::XmlElement &element)
{
    for (const xml::XmlElement &child : element.childElements()) {
        if (!isTag(child, "object"))
            continue;
        // Making the object is tried first, so a kind in kKeptObjectKinds is kept as written only
        // when CreateEditObjectOfType answers null for it.
        if (std::unique_ptr<TQMXXYGraphEditObject> object = CreateEditObjectOfType(child.attribute("type"), this)) {
            object->ReadXml(child);
            m_drawObjects.emplace_back(std::move(object));
        } else if (kKeptObjectKinds.contains(child.attribute("type"), Qt::CaseInsensitive)) {
            // A given object of a kind not made here is kept as written.
            auto kept = std::make_unique<xml::XmlDocument>();
            // The kept document holds its own copy of the element, which WriteXml later copies out
            // again.
            kept->setRootCopy(child);
            m_drawObjects.emplace_back(std::move(kept));
        }
    }
}

void TQMXXYGraph::ReadXml(const xml::XmlElement &element)
{
    TQMXXYGraphBase::ReadXml(element);
    // The children below are added to lists, so without clearing first, a second read would add to
    // the plots, labels and ticks of the first.
    Clear();
    ShowGrid = AttrToBool(element.attribute("grid"), false);
    SizeKind = TQMXXYGraphSize(AttrToEnum(element.attribute("size"), kSizeWords, gsSmall));
    // The size fields go back to 230 unless the size word is "custom", so width and height
    // attributes beside any other size are ignored and are not written again.
    CustomWidth = CustomHeight = 230;
    if (SizeKind == gsCustom) {
        CustomWidth = AttrToInt(element.attribute("width"), 230);
        CustomHeight = AttrToInt(element.attribute("height"), 230);
    }
    Style = TQMXXYGraphStyle(AttrToEnum(element.attribute("style"), kStyleWords, gsNormal));
    Title = element.attribute("title");
    Anisotropic = AttrToBool(element.attribute("anisotropic"), false);
    SquareGraph = AttrToBool(element.attribute("squaregraph"), false);
    // A missing attribute means a button at the north-east; only an explicit "None" gives a graph
    // without one. WriteXml leaves out the same default.
    ZoomButton = TQMXZoomButtonPos(AttrToEnum(element.attribute("zoombtn"), kZoomWords, zbNorthEast));
    TitleAtTop = element.attribute("titlepos").compare(QLatin1String("top"), Qt::CaseInsensitive) == 0;
    const QString links = element.attribute("graphlinks");
    // Splitting an empty string gives a list with one empty entry, so the empty case is handled
    // apart to leave GraphLinks truly empty.
    GraphLinks = links.isEmpty() ? QStringList() : links.split(QLatin1Char(','));
    XMinArrow = AttrToBool(element.attribute("xminarrow"), false);
    XMaxArrow = AttrToBool(element.attribute("xmaxarrow"), false);
    YMinArrow = AttrToBool(element.attribute("yminarrow"), false);
    YMaxArrow = AttrToBool(element.attribute("ymaxarrow"), false);
    HideXAxis = AttrToBool(element.attribute("hidexaxis"), false);
    HideYAxis = AttrToBool(element.attribute("hideyaxis"), false);
    HideXTicks = AttrToBool(element.attribute("hidexticks"), false);
    HideYTicks = AttrToBool(element.attribute("hideyticks"), false);

    // Children may come in any order and mix of kinds. Tags are matched without regard to letter
    // case, and each kind goes to its own list in the order found.
    for (const xml::XmlElement &child : element.childElements()) {
        if (isTag(child, "xaxis")) {
            ReadAxis(child, XAxis, "below");
        } else if (isTag(child, "yaxis")) {
            ReadAxis(child, YAxis, "vertical");
        } else if (isTag(child, "plot")) {
            // An unknown type costs only that plot: the warning names the graph and the type, and
            // reading goes on. The skipped plot is not kept, so WriteXml cannot write it back.
            if (std::unique_ptr<TQMXXYPlot> plot = CreatePlotOfType(child.attribute("type"), this)) {
                // The plot is read before it is added, so an exception while reading leaves no
                // half-read plot in the graph.
                plot->ReadXml(child);
                AddPlot(std::move(plot));
            } else {
                Warn(QStringLiteral("Graph %1: unknown plot type <%2>; the plot is skipped.")
                         .arg(Name(), child.attribute("type")));
            }
        } else if (isTag(child, "label")) {
            auto label = std::make_unique<TQMXXYLabel>(this);
            label->ReadXml(child);
            AddLabel(std::move(label));
        } else if (isTag(child, "region")) {
            auto region = std::make_unique<TQMXXYRegion>(this);
            region->ReadXml(child);
            AddRegion(std::move(region));
        } else if (isTag(child, "shape")) {
            auto shape = std::make_unique<TQMXXYShape>(this);
            shape->ReadXml(child);
            AddShape(std::move(shape));
        } else if (isTag(child, "xtick")) {
            // Here the order is the other way round from the plots: the graph creates the tick
            // first, and it is then read in place.
            AddXTick()->ReadXml(child);
        } else if (isTag(child, "ytick")) {
            AddYTick()->ReadXml(child);
        } else if (isTag(child, "datagraph")) {
            // DataGraph creates the object if there is none yet; a second "datagraph" element
            // would be read into the same one.
            DataGraph()->ReadXml(child);
        } else if (isTag(child, "drawobjects")) {
            ReadDrawObjects(child);
        }
        // Any other element is skipped; the load check names it against
        // the graph's table, with the element it was likely meant to be.
    }
}

void TQMXXYGraph::WriteXml(xml::XmlElement &element)
{
    TQMXXYGraphBase::WriteXml(element);
    setFlag(element, "grid", ShowGrid);
    // Defaults are left out here and put back by ReadXml: small size, normal style and zoom button
    // at the north-east. Changing a default on one side alone would change graphs already saved.
    if (SizeKind != gsSmall)
        element.setAttribute("size", kSizeWords[SizeKind]);
    if (SizeKind == gsCustom) {
        element.setAttribute("width", QString::number(CustomWidth));
        element.setAttribute("height", QString::number(CustomHeight));
    }
    if (Style == gsTI82)
        element.setAttribute("style", QStringLiteral("ti82"));
    if (TitleAtTop)
        element.setAttribute("titlepos", QStringLiteral("top"));
    element.setAttribute("title", Title);
    setFlag(element, "anisotropic", Anisotropic);
    setFlag(element, "squaregraph", SquareGraph);
    if (ZoomButton != zbNorthEast)
        element.setAttribute("zoombtn", kZoomWords[ZoomButton]);
    // Names are joined as they stand, so a blank kept from reading "G1, G2" is written back
    // unchanged.
    if (!GraphLinks.isEmpty())
        element.setAttribute("graphlinks", GraphLinks.join(QLatin1Char(',')));
    // The four arrow settings are written whether on or off, unlike the flags that go through
    // setFlag.
    element.setAttribute("xminarrow", BoolToAttr(XMinArrow));
    element.setAttribute("xmaxarrow", BoolToAttr(XMaxArrow));
    element.setAttribute("yminarrow", BoolToAttr(YMinArrow));
    element.setAttribute("ymaxarrow", BoolToAttr(YMaxArrow));
    setFlag(element, "hidexaxis", HideXAxis);
    setFlag(element, "hideyaxis", HideYAxis);
    setFlag(element, "hidexticks", HideXTicks);
    setFlag(element, "hideyticks", HideYTicks);

    // Both axis elements are written for each graph, even when all their settings are defaults.
    xml::XmlElement xaxis = element.appendElement(QStringLiteral("xaxis"));
    WriteAxis(xaxis, XAxis, "below", false);
    xml::XmlElement yaxis = element.appendElement(QStringLiteral("yaxis"));
    WriteAxis(yaxis, YAxis, "vertical", true);
    // Works for each list whose entries point to something with a WriteXml method. The child is
    // appended first and then filled, so an entry that writes nothing still leaves an empty
    // element.
    auto writeAll = [&element](const auto &list, const QString &tag) {
        for (const auto &component : list) {
            xml::XmlElement child = element.appendElement(tag);
            component->WriteXml(child);
        }
    };
    // Children are grouped by kind here. A file that mixed plots and labels comes out regrouped,
    // while the order within each kind stays the same.
    writeAll(m_plots, QStringLiteral("plot"));
    writeAll(m_labels, QStringLiteral("label"));
    writeAll(m_regions, QStringLiteral("region"));
    writeAll(m_shapes, QStringLiteral("shape"));
    // A data graph that DataGraph created but nobody filled is empty, and so is not written.
    if (HasDataGraph()) {
        xml::XmlElement child = element.appendElement(QStringLiteral("datagraph"));
        m_dataGraph->WriteXml(child);
    }
    writeAll(m_xTicks, QStringLiteral("xtick"));
    writeAll(m_yTicks, QStringLiteral("ytick"));
    // Without entries there is no "drawobjects" element at all.
    if (!m_drawObjects.empty()) {
        xml::XmlElement objects = element.appendElement(QStringLiteral("drawobjects"));
        for (const auto &entry : m_drawObjects) {
            // An entry holds one of two things: an object that writes itself into a new "object"
            // element, or a kept document whose root is copied whole, tag and attributes included.
            // A third alternative in the variant would need a branch of its own, as std::get
            // throws on a mismatch.
            if (const auto *object = std::get_if<std::unique_ptr<TQMXXYGraphEditObject>>(&entry)) {
                xml::XmlElement child = objects.appendElement(QStringLiteral("object"));
                (*object)->WriteXml(child);
            } else {
                objects.appendCopy(std::get<std::unique_ptr<xml::XmlDocument>>(entry)->documentElement());
            }
        }
    }
}
