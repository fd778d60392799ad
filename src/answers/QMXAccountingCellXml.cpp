// Reading and writing the "cell" element of an accounting table row.
#include "answers/QMXAccountingCell.h"

#include "platform/xml/XmlDom.h"
#include "utils/KXStrUtils.h"

#include <QRect>

namespace {
const QString kOne = QStringLiteral("1");
}

// Every field read here is assigned, an absent attribute giving its default, so nothing is left
// from an earlier read. The student's answer, the pairing and the link list are not touched.
void TQMXAccountingCell::ReadXml(const xml::XmlElement &element)
{
    Text = element.attribute("text");
    Type = TQMXCellType(AttrToEnum(element.attribute("type"), CellTypeWords(), ctText));
    List = element.attribute("list");
    ListItem = AttrToInt(element.attribute("listitem"), -1);
    Indent = AttrToInt(element.attribute("indent"), 0);
    ConditionalIndent = AttrToBool(element.attribute("conditionalindent"), false);
    Underline = TQMXCellUnderline(AttrToEnum(element.attribute("underline"), CellUnderlineWords(), cuNone));
    Bold = AttrToBool(element.attribute("bold"), false);
    Italic = AttrToBool(element.attribute("italic"), false);
    Align = TQMXCellAlign(AttrToEnum(element.attribute("align"), CellAlignWords(), caLeft));
    LeaderDots = AttrToBool(element.attribute("showell"), false);
    Format = element.attribute("format");
    IsNumber = AttrToBool(element.attribute("isnumber"), false);
    IgnoreNegative = AttrToBool(element.attribute("ignorenegative"), false);
    Group = element.attribute("group");
    LinksText = element.attribute("links");
    Fill = AttrToColor(element.attribute("fill"), clNone);
    BorderColor = AttrToColor(element.attribute("bordercolor"), 0);
    ColSpan = AttrToInt(element.attribute("colspan"), 0);
    Border = {};
    if (element.hasAttribute("border")) {
        // Stored top,left,bottom,right; the rectangle reader raises the
        // content error for any other form.
        const QRect r = StringToRect(element.attribute("border"));
        // QRect's own bottom() and right() are one less than these sums, so the edges are computed
        // from the size: y 1 with height 2 gives Bottom 3, where bottom() would give 2.
        Border.Top = r.y();
        Border.Left = r.x();
        Border.Bottom = r.y() + r.height();
        Border.Right = r.x() + r.width();
    }
}

// Leaves out what equals the default in ReadXml, so a default changed there must change here too.
// The student's answer and the Correct flag are not written.
void TQMXAccountingCell::WriteXml(xml::XmlElement &element) const
{
    // The enum value is the index of its word, so the word list must keep the order of the enum.
    if (Type != ctText)
        element.setAttribute("type", CellTypeWords().at(Type));
    if ((Type == ctText || Type == ctInputField) && !Text.isEmpty())
        element.setAttribute("text", Text);
    if (Type == ctLookup || Type == ctInputList) {
        if (!List.isEmpty())
            element.setAttribute("list", List);
        // Item 0 is a real choice; only a negative index means none, and it reads back as -1.
        if (ListItem >= 0)
            element.setAttribute("listitem", QString::number(ListItem));
        // MatchGroups compares trimmed names, so dropping the outer blanks changes no pairing.
        if (!Group.trimmed().isEmpty())
            element.setAttribute("group", Group.trimmed());
    }
    // A negative indent is not written and reads back as 0.
    if (Indent > 0)
        element.setAttribute("indent", QString::number(Indent));
    if (ConditionalIndent)
        element.setAttribute("conditionalindent", kOne);
    if (Underline != cuNone)
        element.setAttribute("underline", CellUnderlineWords().at(Underline));
    if (Bold)
        element.setAttribute("bold", kOne);
    if (Italic)
        element.setAttribute("italic", kOne);
    if (Align != caLeft)
        element.setAttribute("align", CellAlignWords().at(Align));
    if (LeaderDots)
        element.setAttribute("showell", kOne);
    if (!Format.isEmpty())
        element.setAttribute("format", Format);
    if (IsNumber)
        element.setAttribute("isnumber", kOne);
    if (IgnoreNegative)
        element.setAttribute("ignorenegative", kOne);
    if (Fill != clNone)
        element.setAttribute("fill", ColorToAttr(Fill));
    if (BorderColor != 0)
        element.setAttribute("bordercolor", ColorToAttr(BorderColor));
    if (ColSpan != 0)
        element.setAttribute("colspan", QString::number(ColSpan));
    // The order must stay top, left, bottom, right, as ReadXml takes it apart: Top 1 and Bottom 2
    // alone give "1,0,2,0".
    if (!Border.IsZero())
        element.setAttribute("border", QStringLiteral("%1,%2,%3,%4")
                                           .arg(Border.Top).arg(Border.Left).arg(Border.Bottom).arg(Border.Right));
    // Written from the live links, not from LinksText, so the addresses follow cells that have
    // moved. Their order matters: PropagateMatch pairs the links of two cells by position.
    if (!m_links.isEmpty()) {
        QStringList addresses;
        for (const TQMXAccountingCell *link : m_links)
            addresses << link->Address();
        element.setAttribute("links", addresses.join(QLatin1Char(',')));
    }
}
