// The item kinds of rich-text XML that are no pictures: text, breaks,
// hosted controls, list markers and tabs, with the checkpoint and defaults
// elements; and the attributes every item has.
#include "richtext/RVXMLItemRegistry.h"

#include "richtext/RVXMLValues.h"

#include <QWidget>

using namespace rv;
using namespace rvxml;

namespace {

// Turns rich-text XML elements into document items and items back into element attributes, for
// texts, breaks, controls, markers and tabs. RegisterRVXMLItemKinds ties an element name to a
// reader, a test of which items the element stands for, and a writer. A reader builds its item,
// lays the attributes over the starting values in document order and hands the item to
// InsertReadItem; the writers mostly leave out what equals the defaults. Element order matters
// when reading: readDefaults changes the ctx.Defaults that later elements start from, and
// readCheck attaches to the item before ctx.Index instead of making one.
int findText(const TRVXMLReadContext &ctx, const QString &name) { return ctx.Sheet ? ctx.Sheet->findTextStyleByName(name) : -1; }
// Gives -1 without a sheet, which settleParaNo later replaces by the default paragraph style.
int findPara(const TRVXMLReadContext &ctx, const QString &name) { return ctx.Sheet ? ctx.Sheet->findParaStyleByName(name) : -1; }

// A word other than the two known ones leaves the current alignment, so a default set beforehand
// survives a bad value.
VAlign readVAlign(const QString &v, VAlign current)
{
    switch (wordIndex(v, {"baseline", "middle"})) {
    case 0: return VAlign::Baseline;
    case 1: return VAlign::Middle;
    default: return current;
    }
}

} // namespace

// ---------------------------------------------------------------- attributes of every item

namespace rvxml {

// Table A: attributes every item has. Returns whether the name was one of them.
bool readCommonAttr(const QString &name, const QString &value, Item &item, const TRVXMLReadContext &ctx)
{
    // Names are compared exactly, so callers must pass them in lower case. A tag of the kind the
    // document does not use is recognised but its value dropped.
    if (name == QLatin1String("tag")) {
        if (ctx.TagsAreStrings)
            item.tag.text = value;
    } else if (name == QLatin1String("tagnumber")) {
        if (!ctx.TagsAreStrings)
            readInt(value, item.tag.number);
    } else if (name == QLatin1String("parastyleno")) {
        readInt(value, item.paraNo);
    } else if (name == QLatin1String("parastyle")) {
        item.paraNo = findPara(ctx, value);
    } else if (name == QLatin1String("hint")) {
        item.hint = value;
    } else if (name == QLatin1String("br")) {
        // "br" and "newpara" overwrite each other's flags, so the later attribute wins. For an
        // item that is not full width, br="0" then newpara="0" ends with newLine true and
        // sameAsPrev false; the reverse order ends with sameAsPrev true and newLine false.
        if (value == QLatin1String("0")) {
            item.sameAsPrev = true;
            item.newLine = false;
            item.pageBreakBefore = false;
        } else if (value == QLatin1String("1"))
            item.sameAsPrev = false;
    } else if (name == QLatin1String("newpara")) {
        if (value == QLatin1String("0")) {
            // A full-width item ignores newpara="0", yet the name still counts as recognised.
            if (!item.isFullWidth()) {
                item.newLine = true;
                item.sameAsPrev = false;
            }
        } else if (value == QLatin1String("1"))
            item.newLine = false;
    } else
        return false;
    // True means the name is known, not that the value was used; callers rely on it to stop trying
    // further attribute tables.
    return true;
}

bool readHtmlImageSizeAttr(const QString &name, const QString &value, RectItem &item)
{
    if (name != QLatin1String("htmlimagesize"))
        return false;
    // The attribute says the size is written while the field says it is not, hence the two
    // negations. The field changes only if readSwitch accepts the value.
    bool size = !item.noHtmlImageSize;
    if (readSwitch(value, size))
        item.noHtmlImageSize = !size;
    return true;
}

// Table B: further attributes of the non-text kinds.
bool readRectAttr(const QString &name, const QString &value, Item &item)
{
    // Handled before the cast because the flag belongs to Item itself, so it also works for items
    // that are not a RectItem.
    if (name == QLatin1String("deleteprotect")) {
        readSwitch(value, item.deleteProtect);
        return true;
    }
    auto *r = dynamic_cast<RectItem *>(&item);
    if (!r)
        return false;
    // A spacing that cannot be parsed becomes 1 instead of keeping the item's earlier value.
    if (name == QLatin1String("valign"))
        r->vAlign = readVAlign(value, r->vAlign);
    else if (name == QLatin1String("vshift"))
        readInt(value, r->vShift);
    else if (name == QLatin1String("vshiftabs"))
        readSwitch(value, r->vShiftAbs);
    else if (name == QLatin1String("spacing"))
        r->spacing = parseInt(value).value_or(1);
    else
        return false;
    return true;
}

// Call this after the attributes are read: -1 then means that no usable style was given and takes
// the document default. The substitution must come before the mapping, so that the default number
// goes through ParaMap as well.
void settleParaNo(Item &item, TRVXMLReadContext &ctx)
{
    if (item.paraNo == -1)
        item.paraNo = ctx.Defaults->ParaStyleNo;
    item.paraNo = mapStyle(ctx.ParaMap, item.paraNo, ctx, "paragraph");
}

void writeCommonAttr(TXMLTag &node, const Item &item, const TRVXMLWriteContext &ctx)
{
    if (ctx.TagsAreStrings) {
        if (!item.tag.text.isEmpty())
            node.Attr.Add(QStringLiteral("tag"), item.tag.text);
    } else if (item.tag.number != 0)
        node.Attr.Add(QStringLiteral("tagnumber"), QString::number(item.tag.number));
    // An item that continues the previous one's line gets no paragraph style. With a default of 0,
    // an item of style 2 gets parastyleno="2", but with sameAsPrev set it gets only br="0".
    if (!item.sameAsPrev && item.paraNo != ctx.Defaults.ParaStyleNo) {
        if (ctx.UseStyleNames && ctx.Sheet)
            node.Attr.Add(QStringLiteral("parastyle"), ctx.Sheet->para(item.paraNo).styleName);
        else
            node.Attr.Add(QStringLiteral("parastyleno"), QString::number(item.paraNo));
    }
    if (!item.hint.isEmpty())
        node.Attr.Add(QStringLiteral("hint"), item.hint);
    // At most one of the two is written, so the reader's dependence on attribute order does not
    // arise for written documents.
    if (item.sameAsPrev)
        node.Attr.Add(QStringLiteral("br"), QStringLiteral("0"));
    else if (item.newLine)
        node.Attr.Add(QStringLiteral("newpara"), QStringLiteral("0"));
}

void writeRectAttr(TXMLTag &node, const Item &item, const TRVXMLWriteContext &ctx, bool spacing)
{
    if (item.deleteProtect)
        node.Attr.Add(QStringLiteral("deleteprotect"), QStringLiteral("1"));
    const auto *r = dynamic_cast<const RectItem *>(&item);
    if (!r)
        return;
    // The reader knows only two alignment words, so any alignment other than middle is reduced to
    // baseline before it is compared with the default.
    const VAlign va = r->vAlign == VAlign::Middle ? VAlign::Middle : VAlign::Baseline;
    if (va != ctx.Defaults.VAlign)
        node.Attr.Add(QStringLiteral("valign"), va == VAlign::Middle ? QStringLiteral("middle") : QStringLiteral("baseline"));
    if (r->vShift != 0)
        node.Attr.Add(QStringLiteral("vshift"), QString::number(r->vShift));
    if (r->vShiftAbs)
        node.Attr.Add(QStringLiteral("vshiftabs"), QStringLiteral("1"));
    // Written even when it has a common value, unlike the attributes above; the caller decides
    // whether the kind has a spacing at all.
    if (spacing)
        node.Attr.Add(QStringLiteral("spacing"), QString::number(r->spacing));
}

} // namespace rvxml

// ---------------------------------------------------------------- the kinds

namespace {

// Alters the shared defaults in place: an attribute that is absent keeps the value from before,
// and items already read are not revisited.
void readDefaults(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    TRVXMLDefaults &d = *ctx.Defaults;
    for (const auto &a : node.Attr) {
        const QString name = a->Name.toLower();
        if (name == QLatin1String("textstyleno"))
            readInt(a->Value, d.TextStyleNo);
        else if (name == QLatin1String("parastyleno"))
            readInt(a->Value, d.ParaStyleNo);
        else if (name == QLatin1String("textstyle"))
            d.TextStyleNo = findText(ctx, a->Value);
        else if (name == QLatin1String("parastyle"))
            d.ParaStyleNo = findPara(ctx, a->Value);
        else if (name == QLatin1String("valign"))
            d.VAlign = readVAlign(a->Value, d.VAlign);
        else if (name == QLatin1String("breakwidth"))
            readInt(a->Value, d.BreakWidth);
        else if (name == QLatin1String("breakcolor"))
            d.BreakColor = readColor(a->Value);
    }
    // Only -2 is turned into style 0 here. A -1, as findText gives without a sheet, stays and is
    // dealt with by the item readers.
    if (d.TextStyleNo == -2)
        d.TextStyleNo = 0;
    if (d.ParaStyleNo == -2)
        d.ParaStyleNo = 0;
}

void readText(const TXMLTag &node, bool wide, TRVXMLReadContext &ctx)
{
    auto item = std::make_unique<TextItem>();
    item->unicode = wide;
    int textNo = ctx.Defaults->TextStyleNo;
    item->paraNo = ctx.Defaults->ParaStyleNo;
    for (const auto &a : node.Attr) {
        const QString name = a->Name.toLower();
        if (name == QLatin1String("textstyleno"))
            readInt(a->Value, textNo);
        else if (name == QLatin1String("textstyle"))
            textNo = findText(ctx, a->Value);
        else
            readCommonAttr(name, a->Value, *item, ctx);
    }
    // A style that came out as -1 falls back to the default before mapping. With a default of 3
    // and no sheet, textstyle="Title" gives -1, then 3, and 3 is what TextMap maps.
    if (textNo == -1)
        textNo = ctx.Defaults->TextStyleNo;
    item->styleNo = mapStyle(ctx.TextMap, textNo, ctx, "text");
    // A text item needs a text style number of 0 or more, so a negative mapping result becomes
    // style 0.
    if (item->styleNo < 0)
        item->styleNo = 0;
    settleParaNo(*item, ctx);
    // A wide element whose content was stored as narrow text still loads, since Text is used when
    // WideText is empty.
    const QString text = wide ? (node.WideText.isEmpty() ? node.Text : node.WideText) : node.Text;
    item->setText(text);
    InsertReadItem(std::move(item), text, ctx);
}

// A check element follows the item it marks, and is dropped when there is no item before it.
void readCheck(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    Item *prev = ctx.Data->item(ctx.Index - 1);
    if (!prev)
        return;
    Checkpoint cp;
    cp.name = node.Text;
    for (const auto &a : node.Attr) {
        const QString name = a->Name.toLower();
        if (name == QLatin1String("tag") && ctx.TagsAreStrings)
            cp.tag.text = a->Value;
        else if (name == QLatin1String("tagnumber") && !ctx.TagsAreStrings)
            readInt(a->Value, cp.tag.number);
        else if (name == QLatin1String("vis"))
            readSwitch(a->Value, cp.raiseEvent);
    }
    // Replaces the whole checkpoint, so of two check elements after the same item the last one
    // counts.
    prev->checkpoint = cp;
}

void readBreak(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    auto item = std::make_unique<BreakItem>();
    item->width = ctx.Defaults->BreakWidth;
    item->color = ctx.Defaults->BreakColor;
    // Of the attributes in readRectAttr a break takes only deleteprotect; vertical alignment,
    // shift and spacing are ignored.
    for (const auto &a : node.Attr) {
        const QString name = a->Name.toLower();
        if (name == QLatin1String("width"))
            readInt(a->Value, item->width);
        else if (name == QLatin1String("color"))
            item->color = readColor(a->Value);
        else if (!readCommonAttr(name, a->Value, *item, ctx) && name == QLatin1String("deleteprotect"))
            readSwitch(a->Value, item->deleteProtect);
    }
    // Bounds the default width as well as one from the element, since it runs after the loop: 5000
    // becomes 1000 and -3 becomes 0.
    item->width = std::clamp(item->width, 0, 1000);
    item->text = node.Text;
    InsertReadItem(std::move(item), node.Text, ctx);
}

void readControl(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    auto item = std::make_unique<ControlItem>(nullptr, 0);
    // The marks differ on purpose: findText can return -1, so -2 is needed to tell "no style name
    // given" from "name not found".
    int textNo = -1, namedNo = -2;
    item->paraNo = ctx.Defaults->ParaStyleNo;
    item->vAlign = ctx.Defaults->VAlign;
    QString name = node.Text;
    bool hadData = false;
    // Controls come only from the loading handler: streamed class data in a
    // document is never turned into a live object.
    auto obtain = [&](const QString &data) {
        if (!ctx.LoadControl)
            return;
        // The item lets go of its present control before the handler runs, which matters when an
        // element has more than one data attribute.
        item->setControl(nullptr);
        item->setControl(ctx.LoadControl(name, data));
    };
    for (const auto &a : node.Attr) {
        const QString an = a->Name.toLower();
        if (an == QLatin1String("data")) {
            hadData = true;
            obtain(a->Value);
        } else if (an == QLatin1String("class"))
            ;
        else if (an == QLatin1String("textstyleno"))
            readInt(a->Value, textNo);
        else if (an == QLatin1String("textstyle"))
            namedNo = findText(ctx, a->Value);
        else if (!readCommonAttr(an, a->Value, *item, ctx))
            readRectAttr(an, a->Value, *item);
    }
    // A number is the document's own, mapped into the sheet as a text's is;
    // without one the control takes the document's default text style, so a
    // value in the text shows in the font of the words around it.
    item->textStyleNo = namedNo != -2 ? namedNo : mapStyle(ctx.TextMap, textNo == -1 ? ctx.Defaults->TextStyleNo : textNo, ctx, "text");
    // Without a data attribute the handler is still asked once, by name alone; hadData prevents a
    // second request when data was present, even if that gave no control.
    if (!hadData)
        obtain(QString());
    // No control means no item: the element is skipped and the half-built item is freed on return.
    // This is also the outcome when no LoadControl handler is set.
    if (!item->control())
        return;
    // Catches both a name that was not found and a number beyond the sheet, before applyTextStyle
    // uses it. In a sheet of 4 styles, 7 is reported and becomes 0. Without a sheet there is
    // nothing to check against, so the number stays.
    if (ctx.Sheet && (item->textStyleNo < 0 || item->textStyleNo >= int(ctx.Sheet->textStyles.size()))) {
        ctx.warn(QStringLiteral("Unknown text style %1 of control %2, style 0 used").arg(item->textStyleNo).arg(name));
        item->textStyleNo = 0;
    }
    settleParaNo(*item, ctx);
    item->text = name;
    if (ctx.Sheet)
        item->applyTextStyle(*ctx.Sheet);
    InsertReadItem(std::move(item), name, ctx);
}

void readMarker(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    auto item = std::make_unique<MarkerItem>();
    item->paraNo = 0;
    // The marker's own names are tried first, then the common ones, then those of RectItem; a name
    // unknown to all three is ignored.
    for (const auto &a : node.Attr) {
        const QString name = a->Name.toLower();
        const QString &v = a->Value;
        if (name == QLatin1String("style"))
            item->listNo = ctx.Sheet ? ctx.Sheet->findListStyleByName(v) : -1;
        else if (name == QLatin1String("styleno"))
            readInt(v, item->listNo);
        else if (name == QLatin1String("level"))
            readInt(v, item->level);
        else if (name == QLatin1String("start"))
            readInt(v, item->startFrom);
        else if (name == QLatin1String("usestart"))
            readSwitch(v, item->reset);
        else if (!readHtmlImageSizeAttr(name, v, *item) && !readCommonAttr(name, v, *item, ctx))
            readRectAttr(name, v, *item);
    }
    // A negative number stands for no list and must not be mapped.
    if (item->listNo >= 0)
        item->listNo = mapStyle(ctx.ListMap, item->listNo, ctx, "list");
    // Levels are zero-based and limited to nine: 12 becomes 8 and -1 becomes 0.
    item->level = std::clamp(item->level, 0, 8);
    settleParaNo(*item, ctx);
    item->text = node.Text;
    InsertReadItem(std::move(item), node.Text, ctx);
}

void readTab(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    auto item = std::make_unique<TabItem>();
    item->paraNo = 0;
    for (const auto &a : node.Attr) {
        const QString name = a->Name.toLower();
        // A number belongs to the document and is mapped into the sheet, while a name already
        // yields a sheet index and bypasses the map. A name that is not found gives style 0. With
        // neither, the item keeps its initial style, not the document's default text style.
        if (name == QLatin1String("textstyleno")) {
            int no = item->textStyleNo;
            readInt(a->Value, no);
            item->textStyleNo = mapStyle(ctx.TextMap, no, ctx, "text");
        } else if (name == QLatin1String("textstyle"))
            item->textStyleNo = std::max(0, findText(ctx, a->Value));
        else if (!readCommonAttr(name, a->Value, *item, ctx))
            readRectAttr(name, a->Value, *item);
    }
    settleParaNo(*item, ctx);
    item->text = node.Text;
    InsertReadItem(std::move(item), node.Text, ctx);
}

void writeTextStyleRef(TXMLTag &node, int no, const TRVXMLWriteContext &ctx)
{
    if (ctx.UseStyleNames && ctx.Sheet)
        node.Attr.Add(QStringLiteral("textstyle"), ctx.Sheet->text(no).styleName);
    else
        node.Attr.Add(QStringLiteral("textstyleno"), QString::number(no));
}

// The sheet's style decides, not the item's own unicode flag that readText sets. Without a sheet
// every text is written as a "text" element.
bool isWideText(const Item &item, const TRVXMLWriteContext &ctx)
{
    return item.isText() && ctx.Sheet && ctx.Sheet->text(item.styleNo).unicode;
}

// Serves both "text" and "utext"; Wide tells the tree which escaping to use. Leaving out a style
// equal to the default works because readText starts from the default style.
void writeText(TXMLTag &node, const Item &item, const TRVXMLWriteContext &ctx)
{
    node.Wide = isWideText(item, ctx);
    if (item.styleNo != ctx.Defaults.TextStyleNo)
        writeTextStyleRef(node, item.styleNo, ctx);
    writeCommonAttr(node, item, ctx);
}

void writeBreak(TXMLTag &node, const Item &item, const TRVXMLWriteContext &ctx)
{
    // The cast is unchecked, so this writer must stay registered with a test that admits only
    // BreakItem. The other writers that cast rely on the same pairing.
    const auto &br = static_cast<const BreakItem &>(item);
    writeCommonAttr(node, item, ctx);
    if (item.deleteProtect)
        node.Attr.Add(QStringLiteral("deleteprotect"), QStringLiteral("1"));
    if (br.width != ctx.Defaults.BreakWidth)
        node.Attr.Add(QStringLiteral("width"), QString::number(br.width));
    if (br.color != ctx.Defaults.BreakColor)
        node.Attr.Add(QStringLiteral("color"), colorText(br.color));
}

void writeControl(TXMLTag &node, const Item &item, const TRVXMLWriteContext &ctx)
{
    const auto &c = static_cast<const ControlItem &>(item);
    writeCommonAttr(node, item, ctx);
    writeRectAttr(node, item, ctx, true);
    if (item.styleNo == rvsQMXControl)
        writeTextStyleRef(node, c.textStyleNo, ctx);
    // The handler gets the control pointer without a null test, so it must accept null. The class
    // name written otherwise is informative only: readControl ignores it and relies on the
    // element's text to obtain the control.
    if (ctx.SaveControl)
        node.Attr.Add(QStringLiteral("data"), ctx.SaveControl(item.text, c.control()));
    else if (c.control())
        node.Attr.Add(QStringLiteral("class"), QString::fromLatin1(c.control()->metaObject()->className()));
}

void writeMarker(TXMLTag &node, const Item &item, const TRVXMLWriteContext &ctx)
{
    const auto &m = static_cast<const MarkerItem &>(item);
    writeCommonAttr(node, item, ctx);
    writeRectAttr(node, item, ctx, false);
    // Falls back to the number when the sheet has no such list, so a marker without a list keeps
    // its negative number.
    if (ctx.UseStyleNames && ctx.Sheet && ctx.Sheet->list(m.listNo))
        node.Attr.Add(QStringLiteral("style"), ctx.Sheet->list(m.listNo)->styleName);
    else
        node.Attr.Add(QStringLiteral("styleno"), QString::number(m.listNo));
    if (m.level != 0)
        node.Attr.Add(QStringLiteral("level"), QString::number(m.level));
    if (m.noHtmlImageSize)
        node.Attr.Add(QStringLiteral("htmlimagesize"), QStringLiteral("0"));
    if (m.startFrom != 0)
        node.Attr.Add(QStringLiteral("start"), QString::number(m.startFrom));
    if (m.reset)
        node.Attr.Add(QStringLiteral("usestart"), QStringLiteral("1"));
}

void writeTab(TXMLTag &node, const Item &item, const TRVXMLWriteContext &ctx)
{
    writeCommonAttr(node, item, ctx);
    writeRectAttr(node, item, ctx, false);
    // Written without comparing it to the default, because readTab does not fall back on the
    // default text style.
    writeTextStyleRef(node, static_cast<const TabItem &>(item).textStyleNo, ctx);
}


} // namespace

void RegisterRVXMLItemKinds(TRVXMLItemRegistry &registry)
{
    // The tests of "text" and "utext" are complementary, so a text item matches exactly one of
    // them.
    registry.Register({QStringLiteral("text"), [](const TXMLTag &n, TRVXMLReadContext &c) { readText(n, false, c); },
                       [](const Item &i, const TRVXMLWriteContext &c) { return i.isText() && !isWideText(i, c); },
                       writeText});
    registry.Register({QStringLiteral("utext"), [](const TXMLTag &n, TRVXMLReadContext &c) { readText(n, true, c); },
                       isWideText, writeText});
    // "check" and "default" have no item test and no writer, as no item corresponds to them; code
    // that goes through the registry to write must allow for null here.
    registry.Register({QStringLiteral("check"), readCheck, nullptr, nullptr});
    registry.Register({QStringLiteral("default"), readDefaults, nullptr, nullptr});
    registry.Register({QStringLiteral("break"), readBreak, WritesItemOfClass<BreakItem>, writeBreak});
    registry.Register({QStringLiteral("control"), readControl, WritesItemOfClass<ControlItem>, writeControl});
    registry.Register({QStringLiteral("marker"), readMarker, WritesItemOfClass<MarkerItem>, writeMarker});
    registry.Register({QStringLiteral("tab"), readTab, WritesItemOfClass<TabItem>, writeTab});
}
