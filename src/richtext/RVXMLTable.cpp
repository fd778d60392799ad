// The "table" element: a table item with "row" children holding "cell"
// children, whose items are read and written by the document item reader.
#include "platform/richview/RVTable.h"
#include "richtext/RVXMLItemRegistry.h"
#include "richtext/RVXMLValues.h"

using namespace rv;
using namespace rvxml;

namespace {

// A name's position is its bit number: readTableAttr and writeTable both use 1u << i, so
// "hidegridlines" at index 7 stands for mask 128. Moving or inserting a name changes which bit the
// names after it touch, and the reading loop has the length 12 written out.
constexpr const char *kOptionAttrs[] = {"editing", "rowsizing", "colsizing", "rowselect", "colselect",
                                        "rtfsavecellwidth", "rtfallowautofit", "hidegridlines",
                                        "overlappingcorners", "cellbelowborder", "ignorecontentwidth",
                                        "ignorecontentheight"};
// Position is the bit number here too, in the separate printOptions word: "printsplitrows" at
// index 1 is mask 2. The loops that read and write these names count to a literal 3.
constexpr const char *kPrintOptionAttrs[] = {"printhalftoneborders", "printsplitrows", "printwhiteback"};
// The writer compares options with this set bit by bit and leaves out those that agree. A left-out
// attribute keeps the bit a new TableItem starts with, so the two must agree for a table to come
// back unchanged.
constexpr unsigned kDefaultOptions = toEditing | toRowSizing | toColSizing | toRowSelect | toColSelect;
constexpr unsigned kDefaultPrintOptions = tpoHalftoneBorders | tpoRowsSplit;

// The index of the word is cast to the enumerator, so the list has to follow the order of
// TableBorderStyle: "color" gives 2. Case does not matter, and an unknown word leaves s as it was.
void readBorderStyle(const QString &v, TableBorderStyle &s)
{
    const int i = wordIndex(v, {"raised", "lowered", "color", "raisedcolor", "loweredcolor"});
    if (i >= 0)
        s = TableBorderStyle(i);
}
// Inverse of readBorderStyle: both lists must keep the same order. The value indexes the array
// directly, so s has to be one of the five styles.
const char *borderStyleWord(TableBorderStyle s)
{
    static const char *w[] = {"raised", "lowered", "color", "raisedcolor", "loweredcolor"};
    return w[int(s)];
}
// Works like readBorderStyle, for cells and for rows: the position in the list is the enumerator
// value and an unknown word keeps the current alignment.
void readCellVAlign(const QString &v, CellVAlign &a)
{
    const int i = wordIndex(v, {"top", "middle", "bottom", "default"});
    if (i >= 0)
        a = CellVAlign(i);
}
// Must list the words in the same order as readCellVAlign, since the value is used as the index
// without a range check.
const char *cellVAlignWord(CellVAlign a)
{
    static const char *w[] = {"top", "middle", "bottom", "default"};
    return w[int(a)];
}
// "backstyle" words are compared exactly.
void readBackStyle(const QString &v, BackgroundStyle &s)
{
    // The position is the enumerator value, so "tile" gives 2. With no match s keeps its value,
    // and "Tile" does not match.
    static const char *w[] = {"color", "stretch", "tile", "center"};
    for (int i = 0; i < 4; ++i)
        if (v == QLatin1String(w[i]))
            s = BackgroundStyle(i);
}
// Needs the same word order as readBackStyle. The reader is case-sensitive, so these spellings are
// the ones it takes back.
const char *backStyleWord(BackgroundStyle s)
{
    static const char *w[] = {"color", "stretch", "tile", "center"};
    return w[int(s)];
}

// Background picture attributes of a table or a cell. "backimgclass" makes a
// picture that "backimg" then fills.
struct BackImage {
    // Class name from the last "backimgclass", handed to the decoder when "backimg" arrives.
    QString cls;
    // True from an accepted "backimgclass" until the next "backimg". The state lives across calls,
    // so one BackImage must serve all attributes of one element and no others.
    bool held = false;
    // Both readers pass the names they don't handle themselves to this method, which makes it the
    // end of the chain: a name unknown here too is dropped without a warning.
    void attr(const QString &name, const QString &v, Picture &target, const TRVXMLReadContext &ctx)
    {
        if (name == QLatin1String("backimgclass")) {
            cls = v;
            // A class that is not accepted also cancels an earlier one, so the "backimg" that
            // follows is ignored.
            held = isPictureClass(v);
        } else if (name == QLatin1String("backimg")) {
            // Data that comes before its class is skipped, as there is nothing to say how to
            // decode it. The order of the attributes therefore matters.
            if (held) {
                // Decoding goes into a local picture, so that failed data leaves the target's
                // present picture alone.
                Picture p;
                if (pictureFromHex(v, cls, p))
                    target = std::move(p);
                // One class serves one "backimg", even when decoding failed; a second one needs
                // its own "backimgclass".
                held = false;
            }
        } else if (name == QLatin1String("backimgsource")) {
            Picture p;
            // The path has to pass safePath before the file is opened. A rejected path and a file
            // that cannot be loaded end the same way: a warning, the old picture stays and reading
            // goes on.
            if (!ctx.Files.safePath(v).isEmpty() && loadPictureFile(ctx.Files, v, p))
                target = std::move(p);
            else
                ctx.warn(QStringLiteral("Picture file %1 not read").arg(v));
        }
    }
};

// Reads one "cell" element into the cell at row r, column c: first the attributes, then the merge,
// then the content through a context of its own.
void readCell(const TXMLTag &node, TableItem &table, int r, int c, TRVXMLReadContext &ctx)
{
    TableCell *cell = table.cell(r, c);
    if (!cell)
        return;
    // The spans are gathered first and applied after the loop, because rowspan and colspan can
    // come in either order and the merge needs both. Starting at 1 means that a missing or
    // unreadable span merges nothing.
    int rowSpan = 1, colSpan = 1;
    BackImage back;
    for (const auto &a : node.Attr) {
        const QString n = a->Name.toLower();
        const QString &v = a->Value;
        // Numbers, switches and words that cannot be read keep the present value, but a bad colour
        // makes readColor raise ERichViewXMLError, which nothing here catches.
        if (n == QLatin1String("rowspan"))
            readInt(v, rowSpan);
        else if (n == QLatin1String("colspan"))
            readInt(v, colSpan);
        else if (n == QLatin1String("height"))
            readInt(v, cell->bestHeight);
        else if (n == QLatin1String("width"))
            readInt(v, cell->bestWidth);
        else if (n == QLatin1String("color"))
            cell->color = readColor(v);
        else if (n == QLatin1String("bordercolor"))
            cell->borderColor = readColor(v);
        else if (n == QLatin1String("borderlightcolor"))
            cell->borderLightColor = readColor(v);
        else if (n == QLatin1String("valign"))
            readCellVAlign(v, cell->vAlign);
        else if (n == QLatin1String("backstyle"))
            readBackStyle(v, cell->backgroundStyle);
        else if (n == QLatin1String("imagefilename"))
            cell->backgroundImageFileName = v;
        else if (n == QLatin1String("leftbordervisible"))
            readSwitch(v, cell->visibleBorders.left);
        else if (n == QLatin1String("rightbordervisible"))
            readSwitch(v, cell->visibleBorders.right);
        else if (n == QLatin1String("topbordervisible"))
            readSwitch(v, cell->visibleBorders.top);
        else if (n == QLatin1String("bottombordervisible"))
            readSwitch(v, cell->visibleBorders.bottom);
        else
            back.attr(n, v, cell->backgroundImage, ctx);
    }
    // Spans are clamped to the table by the merge.
    if (rowSpan > 1 || colSpan > 1)
        table.mergeCells(r, c, std::max(1, colSpan), std::max(1, rowSpan));
    // Whatever the cell holds by now is dropped, so the items read below fill an empty list. The
    // pointer was fetched before the merge, so this relies on mergeCells keeping the object at (r,
    // c) in place.
    cell->data.clear();
    // The copy carries over the style maps, files and callbacks of the outer read, while the
    // fields that describe the insert position are replaced. Changes to those fields during the
    // cell's read do not reach the caller's context.
    TRVXMLReadContext cellCtx = ctx;
    cellCtx.Data = &cell->data;
    cellCtx.Index = 0;
    // The outer pointer refers to an insert position in the surrounding document, which items
    // going into a cell must not move.
    cellCtx.CallerIndex = nullptr;
    cellCtx.FirstItem = false;
    cellCtx.IsCell = true;
    cellCtx.Added = 0;
    // The cell's children go through the general item reader, so a table inside a cell is handled
    // as an item of its own, with its own size check in readTable.
    ReadDocumentItems(node, cellCtx);
}

// One attribute of the "table" element (rows and cols are read first).
void readTableAttr(const QString &n, const QString &v, TableItem &table, BackImage &back, const TRVXMLReadContext &ctx)
{
    // readTable has already used these two, because the table cannot be constructed without its
    // size.
    if (n == QLatin1String("rows") || n == QLatin1String("cols"))
        return;
    // Attributes that belong to an item in general rather than to a table. "br" and "newpara" are
    // accepted here without effect.
    if (n == QLatin1String("tag") || n == QLatin1String("tagnumber") || n == QLatin1String("parastyleno")
        || n == QLatin1String("parastyle") || n == QLatin1String("hint") || n == QLatin1String("br")
        || n == QLatin1String("newpara")) {
        // Only the tag form that fits the document's tag mode is taken: with string tags
        // "tagnumber" is ignored, otherwise "tag" is. A "parastyle" without a style sheet gives
        // -1, which readTable later replaces by the default paragraph style.
        if (n == QLatin1String("tag") && ctx.TagsAreStrings)
            table.tag.text = v;
        else if (n == QLatin1String("tagnumber") && !ctx.TagsAreStrings)
            readInt(v, table.tag.number);
        else if (n == QLatin1String("parastyleno"))
            readInt(v, table.paraNo);
        else if (n == QLatin1String("parastyle"))
            table.paraNo = ctx.Sheet ? ctx.Sheet->findParaStyleByName(v) : -1;
        else if (n == QLatin1String("hint"))
            table.hint = v;
        return;
    }
    // An attribute that is absent leaves the value of the new TableItem, and of two attributes
    // that set the same field the later one wins. Colours raise an error when invalid; the other
    // kinds keep the old value.
    if (n == QLatin1String("deleteprotect"))
        readSwitch(v, table.deleteProtect);
    else if (n == QLatin1String("width"))
        readInt(v, table.bestWidth);
    else if (n == QLatin1String("bordercolor"))
        table.borderColor = readColor(v);
    else if (n == QLatin1String("borderlightcolor"))
        table.borderLightColor = readColor(v);
    else if (n == QLatin1String("borderstyle"))
        readBorderStyle(v, table.borderStyle);
    else if (n == QLatin1String("borderhspacing"))
        readInt(v, table.borderHSpacing);
    else if (n == QLatin1String("bordervspacing"))
        readInt(v, table.borderVSpacing);
    else if (n == QLatin1String("borderwidth"))
        readInt(v, table.borderWidth);
    else if (n == QLatin1String("cellbordercolor"))
        table.cellBorderColor = readColor(v);
    else if (n == QLatin1String("cellborderlightcolor"))
        table.cellBorderLightColor = readColor(v);
    else if (n == QLatin1String("cellborderstyle"))
        readBorderStyle(v, table.cellBorderStyle);
    else if (n == QLatin1String("cellborderwidth"))
        readInt(v, table.cellBorderWidth);
    else if (n == QLatin1String("cellhspacing"))
        readInt(v, table.cellHSpacing);
    else if (n == QLatin1String("cellpadding"))
        readInt(v, table.cellPadding);
    else if (n == QLatin1String("cellvspacing"))
        readInt(v, table.cellVSpacing);
    else if (n == QLatin1String("color"))
        table.color = readColor(v);
    else if (n == QLatin1String("houtermostrule"))
        readSwitch(v, table.hOutermostRule);
    else if (n == QLatin1String("hrulecolor"))
        table.hRuleColor = readColor(v);
    else if (n == QLatin1String("hrulewidth"))
        readInt(v, table.hRuleWidth);
    else if (n == QLatin1String("voutermostrule"))
        readSwitch(v, table.vOutermostRule);
    else if (n == QLatin1String("vrulecolor"))
        table.vRuleColor = readColor(v);
    else if (n == QLatin1String("vrulewidth"))
        readInt(v, table.vRuleWidth);
    else if (n == QLatin1String("headerrowcount"))
        readInt(v, table.headingRowCount);
    else if (n == QLatin1String("textsavecolsep"))
        table.textColSeparator = v;
    else if (n == QLatin1String("textsaverowsep"))
        table.textRowSeparator = v;
    else if (n == QLatin1String("imagefilename"))
        table.backgroundImageFileName = v;
    else if (n == QLatin1String("backstyle"))
        readBackStyle(v, table.backgroundStyle);
    else {
        // Option names are looked up in the two tables, and done stops both searches after a hit.
        bool done = false;
        for (int i = 0; i < 12 && !done; ++i)
            if (n == QLatin1String(kOptionAttrs[i])) {
                // "hidegridlines" with "1" sets bit 7, and "0" clears it. Another text changes no
                // bit, yet the name still counts as handled.
                readFlag(v, table.options, 1u << i);
                done = true;
            }
        for (int i = 0; i < 3 && !done; ++i)
            if (n == QLatin1String(kPrintOptionAttrs[i])) {
                readFlag(v, table.printOptions, 1u << i);
                done = true;
            }
        // What is left can only be a background picture attribute or an unknown name; back keeps
        // the picture class from one call to the next.
        if (!done)
            back.attr(n, v, table.backgroundImage, ctx);
    }
}

void readRows(const TXMLTag &node, TableItem &table, TRVXMLReadContext &ctx)
{
    // The n-th child stands for row n, the m-th child of a row for column m;
    // surplus rows and cells are ignored.
    int r = 0;
    for (const auto &rowNode : node.Items) {
        // The table keeps the size given by its attributes; child elements cannot enlarge it.
        if (r >= table.rowCount())
            break;
        // A child with another name is not read but still uses up a row number, because r advances
        // below for it as well.
        if (rowNode->HasName("row")) {
            readCellVAlign(rowNode->Attr.Value(QStringLiteral("valign")), table.rows[size_t(r)].vAlign);
            int c = 0;
            for (const auto &cellNode : rowNode->Items) {
                if (c >= table.colCount())
                    break;
                // A position without a cell is skipped but still counted. After a cell with
                // colspan 2 in column 0, the second child stands for the covered column 1 and the
                // third for column 2, which matches the placeholder elements written by
                // writeTable.
                if (cellNode->HasName("cell") && table.cell(r, c))
                    readCell(*cellNode, table, r, c, ctx);
                ++c;
            }
        }
        ++r;
    }
}

// Builds the table completely, attributes before rows, and hands it over at the end. An error
// raised on the way destroys the unfinished table through its unique_ptr, so nothing half-read is
// inserted.
void readTable(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    const auto rows = parseInt(node.Attr.Value(QStringLiteral("rows")));
    const auto cols = parseInt(node.Attr.Value(QStringLiteral("cols")));
    // A missing, unreadable, zero or negative size drops the element and its content without a
    // warning.
    if (!rows || !cols || *rows <= 0 || *cols <= 0)
        return;
    // The product is formed in 64 bits because two valid ints can exceed 32: 100000 x 100000 is
    // 10000000000. The check comes before the table is allocated.
    if (qint64(*rows) * qint64(*cols) > ctx.MaxTableCells) {
        ctx.warn(QStringLiteral("Table of %1 x %2 cells skipped").arg(*rows).arg(*cols));
        return;
    }
    auto table = std::make_unique<TableItem>(*rows, *cols);
    // Number used when the element names no paragraph style. It goes through the mapping below
    // like a number that was read.
    table->paraNo = 0;
    BackImage back;
    for (const auto &a : node.Attr)
        readTableAttr(a->Name.toLower(), a->Value, *table, back, ctx);
    readRows(node, *table, ctx);
    // The default replaces -1 before mapStyle, so the mapping gets a real style number.
    if (table->paraNo == -1)
        table->paraNo = ctx.Defaults->ParaStyleNo;
    table->paraNo = mapStyle(ctx.ParaMap, table->paraNo, ctx, "paragraph");
    // Text made of blanks alone, such as the line breaks between child elements, is dropped; other
    // text is kept untrimmed.
    table->text = node.Text.trimmed().isEmpty() ? QString() : node.Text;
    // Copied before the call because the table is moved in the same argument list. The order in
    // which arguments are evaluated is not fixed, so reading table->text there could go through an
    // emptied pointer.
    const QString text = table->text;
    InsertReadItem(std::move(table), text, ctx);
}

// Writes the picture either as a file reference or as class and hexadecimal data, the two forms
// BackImage reads. An empty picture leaves no attribute.
void writeBackImage(TXMLTag &node, const Picture &pic, const QString &fileBase, const TRVXMLWriteContext &ctx)
{
    if (pic.isEmpty())
        return;
    const QString cls = pic.className.isEmpty() ? QStringLiteral("TBitmap") : pic.className;
    // The class name is filled in on a copy, so that the document's own picture is not changed by
    // saving.
    Picture p = pic;
    p.className = cls;
    if (ctx.SaveImgToFiles)
        node.Attr.Add(QStringLiteral("backimgsource"),
                      savePictureFile(ctx.BaseFilePath, fileBase, pictureExtension(cls), pictureBytes(p)));
    else {
        // The class has to be added before the data: BackImage ignores a "backimg" that no
        // accepted class precedes.
        node.Attr.Add(QStringLiteral("backimgclass"), cls);
        node.Attr.Add(QStringLiteral("backimg"), toHex(pictureBytes(p)));
    }
}

// Writes values that differ from a plain cell, so an untouched cell gives an element without
// attributes. The omitted values must match those of a new cell, which is what the reader starts
// from.
void writeCell(TXMLTag &cn, const TableCell &cell, const TRVXMLWriteContext &ctx)
{
    auto cadd = [&](const char *name, const QString &v) { cn.Attr.Add(QLatin1String(name), v); };
    if (cell.rowSpan != 1)
        cadd("rowspan", QString::number(cell.rowSpan));
    if (cell.colSpan != 1)
        cadd("colspan", QString::number(cell.colSpan));
    if (cell.bestHeight != 0)
        cadd("height", QString::number(cell.bestHeight));
    if (cell.bestWidth != 0)
        cadd("width", QString::number(cell.bestWidth));
    if (cell.color != clNone)
        cadd("color", colorText(cell.color));
    if (cell.borderColor != clNone)
        cadd("bordercolor", colorText(cell.borderColor));
    if (cell.borderLightColor != clNone)
        cadd("borderlightcolor", colorText(cell.borderLightColor));
    if (cell.vAlign != CellVAlign::Default)
        cadd("valign", QLatin1String(cellVAlignWord(cell.vAlign)));
    if (cell.backgroundStyle != BackgroundStyle::Color)
        cadd("backstyle", QLatin1String(backStyleWord(cell.backgroundStyle)));
    if (!cell.backgroundImageFileName.isEmpty())
        cadd("imagefilename", cell.backgroundImageFileName);
    // All cells pass the same base name; the attribute takes the name that savePictureFile
    // returns.
    writeBackImage(cn, cell.backgroundImage, QStringLiteral("bkgnd"), ctx);
    // Borders count as visible unless stated, so "0" is the one value that needs writing.
    if (!cell.visibleBorders.left)
        cadd("leftbordervisible", QStringLiteral("0"));
    if (!cell.visibleBorders.right)
        cadd("rightbordervisible", QStringLiteral("0"));
    if (!cell.visibleBorders.top)
        cadd("topbordervisible", QStringLiteral("0"));
    if (!cell.visibleBorders.bottom)
        cadd("bottombordervisible", QStringLiteral("0"));
    // The last argument is false for the content of a cell, where writeSections passes true for
    // the document's own items.
    WriteDocumentItems(cell.data, cn, ctx, false);
}

// Writes the item attributes, then the table's own, then a full grid of rows and cells. Most
// values are left out when they equal a default.
void writeTable(TXMLTag &node, const Item &item, const TRVXMLWriteContext &ctx)
{
    // The cast is unchecked. It relies on the registration below, which pairs this function with
    // WritesItemOfClass<TableItem>.
    const auto &t = static_cast<const TableItem &>(item);
    auto add = [&](const char *name, const QString &value) { node.Attr.Add(QLatin1String(name), value); };
    // Writes a number unless it equals omit: a cell padding of 1 gives no attribute, 3 gives
    // cellpadding="3". Each omit value has to equal what a new TableItem holds, or a left-out
    // attribute would load as something else.
    auto num = [&](const char *name, int v, int omit) {
        if (v != omit)
            add(name, QString::number(v));
    };
    auto color = [&](const char *name, Color v, Color omit) {
        if (v != omit)
            add(name, colorText(v));
    };
    // Table A (a table never continues a paragraph) and "deleteprotect".
    if (ctx.TagsAreStrings) {
        if (!t.tag.text.isEmpty())
            add("tag", t.tag.text);
    } else if (t.tag.number != 0)
        add("tagnumber", QString::number(t.tag.number));
    // A name is written only if names are wanted and a sheet is there to supply it; otherwise the
    // number is used. para() is called with paraNo as it stands, so that must be a style of the
    // sheet.
    if (t.paraNo != ctx.Defaults.ParaStyleNo) {
        if (ctx.UseStyleNames && ctx.Sheet)
            add("parastyle", ctx.Sheet->para(t.paraNo).styleName);
        else
            add("parastyleno", QString::number(t.paraNo));
    }
    if (!t.hint.isEmpty())
        add("hint", t.hint);
    if (t.deleteProtect)
        add("deleteprotect", QStringLiteral("1"));
    // Size is written even for defaults, since readTable drops a table that lacks either
    // attribute.
    add("rows", QString::number(t.rowCount()));
    add("cols", QString::number(t.colCount()));
    num("width", t.bestWidth, 0);
    color("bordercolor", t.borderColor, clWindowText);
    color("borderlightcolor", t.borderLightColor, clBtnHighlight);
    // The two styles have different defaults: Raised for the table's border, Lowered for the
    // cells' borders further down.
    if (t.borderStyle != TableBorderStyle::Raised)
        add("borderstyle", QLatin1String(borderStyleWord(t.borderStyle)));
    num("borderhspacing", t.borderHSpacing, 2);
    num("bordervspacing", t.borderVSpacing, 2);
    num("borderwidth", t.borderWidth, 0);
    color("cellbordercolor", t.cellBorderColor, clWindowText);
    color("cellborderlightcolor", t.cellBorderLightColor, clBtnHighlight);
    if (t.cellBorderStyle != TableBorderStyle::Lowered)
        add("cellborderstyle", QLatin1String(borderStyleWord(t.cellBorderStyle)));
    num("cellborderwidth", t.cellBorderWidth, 0);
    num("cellhspacing", t.cellHSpacing, 2);
    num("cellpadding", t.cellPadding, 1);
    num("cellvspacing", t.cellVSpacing, 2);
    color("color", t.color, clWindow);
    if (t.hOutermostRule)
        add("houtermostrule", QStringLiteral("1"));
    color("hrulecolor", t.hRuleColor, clWindowText);
    num("hrulewidth", t.hRuleWidth, 0);
    if (t.vOutermostRule)
        add("voutermostrule", QStringLiteral("1"));
    color("vrulecolor", t.vRuleColor, clWindowText);
    num("vrulewidth", t.vRuleWidth, 0);
    num("headerrowcount", t.headingRowCount, 0);
    if (t.textColSeparator != QLatin1String("\r\n"))
        add("textsavecolsep", t.textColSeparator);
    if (t.textRowSeparator != QLatin1String("\r\n"))
        add("textsaverowsep", t.textRowSeparator);
    if (!t.backgroundImageFileName.isEmpty())
        add("imagefilename", t.backgroundImageFileName);
    if (t.backgroundStyle != BackgroundStyle::Color)
        add("backstyle", QLatin1String(backStyleWord(t.backgroundStyle)));
    // Option members that differ from the default set; "cellbelowborder"
    // before "overlappingcorners".
    static const int order[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11};
    // The list changes only the sequence of the attributes; i remains both the index of the name
    // and the bit number.
    for (int i : order) {
        const unsigned m = 1u << i;
        // Both directions are written: "editing" is in the default set, so switching it off gives
        // editing="0", while "hidegridlines" is not, so switching it on gives "1".
        if ((t.options & m) != (kDefaultOptions & m))
            add(kOptionAttrs[i], switchText(t.options & m));
    }
    for (int i = 0; i < 3; ++i) {
        const unsigned m = 1u << i;
        if ((t.printOptions & m) != (kDefaultPrintOptions & m))
            add(kPrintOptionAttrs[i], switchText(t.printOptions & m));
    }
    // The item text, when there is one, serves as the base of the picture's file name.
    writeBackImage(node, t.backgroundImage, t.text.isEmpty() ? QStringLiteral("bkgnd") : t.text, ctx);

    const int cols = t.colCount();
    for (int r = 0; r < t.rowCount(); ++r) {
        TXMLTag *row = node.Items.Add(QStringLiteral("row"), &node, node.Tree);
        // Rows leave out Top, whereas cells leave out Default.
        if (t.rows[size_t(r)].vAlign != CellVAlign::Top)
            row->Attr.Add(QStringLiteral("valign"), QLatin1String(cellVAlignWord(t.rows[size_t(r)].vAlign)));
        for (int c = 0; c < cols; ++c) {
            // The element is added before the test for a cell, so a position covered by a merged
            // neighbour still gets an empty "cell". Without it the later cells of the row would be
            // read into the wrong columns.
            TXMLTag *cn = row->Items.Add(QStringLiteral("cell"), row, node.Tree);
            if (const TableCell *cell = t.cell(r, c))
                writeCell(*cn, *cell, ctx);
        }
    }
}

} // namespace

// Ties the element name to its reader and its writer, with a test for the item class in between.
// It must run on a registry before that registry is used for tables.
void RegisterRVXMLTableKind(TRVXMLItemRegistry &registry)
{
    registry.Register({QStringLiteral("table"), readTable, WritesItemOfClass<TableItem>, writeTable});
}
