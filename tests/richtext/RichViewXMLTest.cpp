// The rich-text XML component: items, tables, sections, round trips.
#include "platform/richview/RVTable.h"
#include "richtext/RichViewXML.h"

#include "common/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rv;

namespace {

// A component with the problem model's control handlers: a control is a
// label showing its "data", and is saved as that text.
void attachControlHandlers(TRichViewXML &x)
{
    x.OnLoadControl = [](TRichViewXML *, QString &, const QString &data) -> QWidget * {
        return data.isEmpty() ? nullptr : new QLabel(data);
    };
    x.OnSaveControl = [](TRichViewXML *, const QString &, QWidget *c) {
        auto *l = qobject_cast<QLabel *>(c);
        return l ? l->text() : QString();
    };
}

void load(Document &doc, const QString &text, TStyleLoadingMode mode = slmReplace)
{
    TRichViewXML x;
    x.Document = &doc;
    x.StyleLoadingMode = mode;
    attachControlHandlers(x);
    x.LoadFromString(text);
}

QString save(Document &doc)
{
    TRichViewXML x;
    x.Document = &doc;
    attachControlHandlers(x);
    return x.SaveToString();
}

QString fixture(const char *name) { return QString::fromUtf8(testsupport::readFixture(QString("richtext/") + name)); }

template <typename T>
T *as(const RVData &d, int i)
{
    return dynamic_cast<T *>(d.item(i));
}

} // namespace

TEST(RichViewXML, ItemKindsReadAsWritten)
{
    Document doc;
    load(doc, fixture("items.rvxml"));
    const RVData &d = doc.data();
    ASSERT_EQ(d.count(), 13);
    EXPECT_TRUE(doc.tagsAreStrings());
    EXPECT_EQ(doc.styles().textStyles.size(), 2u);
    EXPECT_EQ(doc.styles().inactiveSelColor, clGray);

    auto *t0 = as<TextItem>(d, 0);
    ASSERT_TRUE(t0);
    EXPECT_EQ(t0->text, "Hello & welcome");
    EXPECT_EQ(t0->styleNo, 1); // the "default" element's text style
    EXPECT_EQ(t0->tag.text, "first");
    EXPECT_EQ(t0->hint, "go:there");
    EXPECT_TRUE(t0->startsParagraph());
    auto *t1 = as<TextItem>(d, 1);
    EXPECT_EQ(t1->styleNo, 0);
    EXPECT_TRUE(t1->sameAsPrev);
    ASSERT_TRUE(t1->checkpoint);
    EXPECT_EQ(t1->checkpoint->name, "mark");
    EXPECT_EQ(t1->checkpoint->tag.text, "cp");
    EXPECT_FALSE(t1->checkpoint->raiseEvent);
    auto *u = as<TextItem>(d, 2);
    EXPECT_EQ(u->text, QString::fromUtf8("\u0141\u00F3d\u017A"));
    EXPECT_TRUE(u->newLine);

    auto *img = as<PictureItem>(d, 3);
    ASSERT_TRUE(img);
    EXPECT_FALSE(img->isHot());
    EXPECT_EQ(img->picture.image.size(), QSize(3, 2));
    EXPECT_EQ(img->picture.className, "TPNGObject");
    EXPECT_EQ(img->width, 30);
    EXPECT_EQ(img->alt, "red");
    EXPECT_EQ(img->spacing, 3);
    EXPECT_EQ(img->vShift, -2);
    EXPECT_TRUE(img->vShiftAbs);
    EXPECT_EQ(img->vAlign, VAlign::Middle); // from the defaults
    auto *hot = as<PictureItem>(d, 4);
    EXPECT_TRUE(hot->isHot());
    EXPECT_TRUE(hot->transparent && hot->transparentFixed);
    EXPECT_EQ(hot->transparentColor, 0x00FF00u);

    auto *br = as<BreakItem>(d, 5);
    ASSERT_TRUE(br);
    EXPECT_TRUE(br->pageBreakBefore);
    EXPECT_EQ(br->color, clRed);
    EXPECT_EQ(br->width, 3);
    auto *b1 = as<BulletItem>(d, 6);
    auto *b2 = as<BulletItem>(d, 7);
    ASSERT_TRUE(b1 && b2);
    EXPECT_FALSE(b1->sameAsPrev); // after a rule a paragraph starts even with br="0"
    EXPECT_EQ(b1->imageList, b2->imageList);
    EXPECT_EQ(b1->imageList->width, 2);
    auto *hs = as<HotspotItem>(d, 8);
    ASSERT_TRUE(hs);
    EXPECT_EQ(hs->imageIndex, 0);
    EXPECT_EQ(hs->hotImageIndex, 1);
    auto *c = as<ControlItem>(d, 9);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text, "eq1");
    EXPECT_EQ(c->textStyleNo, 1);
    EXPECT_EQ(c->vAlign, VAlign::Baseline);
    ASSERT_TRUE(qobject_cast<QLabel *>(c->control()));
    EXPECT_EQ(qobject_cast<QLabel *>(c->control())->text(), "eq:x+1");
    EXPECT_TRUE(c->control()->font().bold()); // text style 1 is bold
    auto *m = as<MarkerItem>(d, 10);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->listNo, 0);
    EXPECT_EQ(m->level, 1);
    EXPECT_EQ(m->startFrom, 3);
    EXPECT_TRUE(m->reset);
    EXPECT_TRUE(as<TabItem>(d, 11));
    EXPECT_TRUE(as<TabItem>(d, 11)->sameAsPrev);
    // the unknown element is skipped without a handler
    EXPECT_EQ(as<TextItem>(d, 12)->text, "last");
}

TEST(RichViewXML, EveryFixtureRoundTrips)
{
    for (const char *name : {"items.rvxml", "table.rvxml", "styles.rvxml"}) {
        Document a;
        load(a, fixture(name));
        const QString first = save(a);
        Document b;
        load(b, first);
        EXPECT_EQ(b.data().count(), a.data().count()) << name;
        EXPECT_TRUE(b.styles() == a.styles()) << name;
        EXPECT_EQ(save(b), first) << name;
    }
}

TEST(RichViewXML, TablesReadWithMergesAndLimits)
{
    Document doc;
    TRichViewXML x;
    x.Document = &doc;
    x.LoadFromString(fixture("table.rvxml"));
    const RVData &d = doc.data();
    ASSERT_EQ(d.count(), 3); // before, table, after: broken tables add nothing
    auto *t = as<TableItem>(d, 1);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->colCount(), 3);
    EXPECT_EQ(t->color, 0x00BBFFFFu);
    EXPECT_EQ(t->borderStyle, TableBorderStyle::Color);
    EXPECT_TRUE(t->options & toHideGridLines);
    EXPECT_FALSE(t->options & toEditing);
    EXPECT_FALSE(t->printOptions & tpoRowsSplit);
    EXPECT_EQ(t->rows[0].vAlign, CellVAlign::Middle);
    TableCell *a = t->cell(0, 0);
    EXPECT_EQ(a->bestWidth, 16);
    EXPECT_EQ(a->vAlign, CellVAlign::Top); // words of "valign" in any case
    TableCell *b = t->cell(0, 1);
    EXPECT_EQ(b->colSpan, 2);
    EXPECT_EQ(b->backgroundStyle, BackgroundStyle::Color); // "Tile" is not "tile"
    EXPECT_FALSE(b->visibleBorders.top);
    EXPECT_EQ(t->cell(0, 2), nullptr); // covered
    // the span of 5 rows is clamped to the table
    EXPECT_EQ(a->rowSpan, 2);
    EXPECT_EQ(t->cell(1, 0), nullptr);
    EXPECT_TRUE(t->cell(1, 1)->backgroundImage.isEmpty()); // "backimg" without "backimgclass"
    auto *nested = dynamic_cast<TableItem *>(t->cell(1, 2)->data.item(0));
    ASSERT_TRUE(nested);
    EXPECT_EQ(as<TextItem>(nested->cell(0, 0)->data, 0)->text, "nested");
    // a "default" inside a cell changes the defaults after the table too
    EXPECT_EQ(as<TextItem>(d, 2)->styleNo, 0); // only one text style: mapped back to 0
    EXPECT_FALSE(x.Warnings.isEmpty());

    // A merged cell is written with empty cell elements for covered positions.
    const QString written = save(doc);
    EXPECT_TRUE(written.contains("<cell colspan=\"2\"")) << written.toStdString();
    EXPECT_TRUE(written.contains("<cell />"));
}

TEST(RichViewXML, TextPastTheDepthBoundIsReportedAsCutShort)
{
    for (const int depth : {10, 70}) {
        QString open, close;
        for (int i = 0; i < depth; ++i) {
            open += QStringLiteral("<table rows=\"1\" cols=\"1\"><row><cell>");
            close += QStringLiteral("</cell></row></table>");
        }
        Document doc;
        TRichViewXML x;
        x.Document = &doc;
        x.LoadFromString(QStringLiteral("<rvxml><document><text>before</text>") + open + QStringLiteral("<text>x</text>") +
                         close + QStringLiteral("</document></rvxml>"));
        const bool cut = depth == 70;
        EXPECT_EQ(x.CutShort, cut) << depth;
        EXPECT_EQ(x.Warnings.join(u'\n').contains(QStringLiteral("cut short")), cut) << depth;
        EXPECT_EQ(as<TextItem>(doc.data(), 0)->text, "before"); // what lies within the bound is kept
    }
}

TEST(RichViewXML, MultipleChoiceAnswerTable)
{
    Document doc;
    load(doc, "<rvxml><document><table rows=\"1\" cols=\"2\" color=\"$00BBFFFF\"><row><cell width=\"16\">"
              "<text>A</text></cell><cell><text>answer</text></cell></row></table></document></rvxml>");
    auto *t = as<TableItem>(doc.data(), 0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rowCount(), 1);
    EXPECT_EQ(t->colCount(), 2);
    EXPECT_EQ(t->cell(0, 0)->bestWidth, 16);
    EXPECT_EQ(t->color, rgb(0xFF, 0xFF, 0xBB));
}

TEST(RichViewXML, ComponentSections)
{
    // Root name in any case; "No root element" otherwise; only the first "document".
    {
        Document doc;
        load(doc, "<RVXML><document><text>a</text></document><document><text>b</text></document></RVXML>");
        EXPECT_EQ(doc.data().count(), 1);
        load(doc, "<rvxml><document><text>a</text></document></rvxml>");
        EXPECT_EQ(doc.data().count(), 2); // loads append
        try {
            load(doc, "<other/>");
            FAIL();
        } catch (const ERichViewXMLError &e) {
            EXPECT_EQ(e.message(), "No root element");
        }
        EXPECT_EQ(doc.data().count(), 2);
    }
    // Essay and problem-text settings: only "document" with "stringtags".
    {
        Document doc;
        load(doc, "<rvxml><document><text>x</text></document></rvxml>");
        TRichViewXML x;
        x.Document = &doc;
        x.SaveBackground = false;
        x.SaveStyles = false;
        x.UseStyleNames = true;
        EXPECT_EQ(x.SaveToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<rvxml>\r\n"
                                    "<document stringtags=\"0\">\r\n<text>x</text>\r\n</document>\r\n</rvxml>\r\n");
    }
    // Options: a bad switch keeps its value; background words; print only with LoadPrint.
    {
        Document doc;
        PrintLayout print;
        TRichViewXML x;
        x.Document = &doc;
        x.RVPrint = &print;
        const QString text = "<rvxml><print leftmargin=\"7\" printback=\"0\"/><document hscrollbarvisible=\"yes\" "
                             "vscrollbarvisible=\"0\" backstyle=\"tile\" rtfdefaultimgformat=\"wmf\" ignoretab=\"1\" "
                             "leftmargin=\"12\" singleclick=\"1\" checkevent=\"Visible\"/></rvxml>";
        x.LoadFromString(text);
        EXPECT_EQ(print.leftMarginMM, 20);
        EXPECT_TRUE(doc.options.hScrollVisible);
        EXPECT_FALSE(doc.options.vScrollVisible);
        EXPECT_EQ(doc.options.backgroundStyle, ViewBackgroundStyle::TiledAndScrolled);
        EXPECT_FALSE(doc.options.rtfOptions & (rtfSaveBitmapDefault | rtfSaveEMFDefault));
        EXPECT_EQ(doc.options.leftMargin, 12);
        EXPECT_TRUE(doc.options.has(voSingleClick));
        EXPECT_EQ(doc.options.cpEventKind, CheckpointEventKind::WhenVisible);
        EXPECT_EQ(doc.options.editorOptions, 0u); // editor options only for editors
        x.LoadPrint = true;
        x.LoadFromString(text);
        EXPECT_EQ(print.leftMarginMM, 7);
        EXPECT_TRUE(print.transparentBackground);
        x.SavePrint = true;
        const QString written = x.SaveToString();
        EXPECT_TRUE(written.contains("<print bottommargin=\"20\" leftmargin=\"7\" rightmargin=\"20\" topmargin=\"20\" "
                                     "headermarginy=\"10\" footermarginy=\"10\" mirrormargins=\"0\" "
                                     "previewcorrect=\"1\" printback=\"0\" />"))
            << written.toStdString();
    }
    // A style section without "document" still replaces the sheet.
    {
        Document doc;
        load(doc, "<rvxml><style><font bold=\"1\"/><font/><para/></style></rvxml>");
        EXPECT_EQ(doc.styles().textStyles.size(), 2u);
        EXPECT_TRUE(doc.styles().textStyles[0].bold);
        EXPECT_EQ(doc.data().count(), 0);
    }
    // Meta element is kept and written back.
    {
        Document doc;
        TRichViewXML x;
        x.Document = &doc;
        x.LoadFromString("<rvxml><meta><author>me</author></meta><document/></rvxml>");
        ASSERT_EQ(x.Meta().Items.Count(), 1);
        EXPECT_TRUE(x.SaveToString().contains("<meta>\r\n<author>me</author>\r\n</meta>"));
    }
}

TEST(RichViewXML, ContentRulesAndMends)
{
    // Paragraphs from flags; pagebreak rules; unknown styles fall back to 0.
    Document doc;
    TRichViewXML x;
    x.Document = &doc;
    x.LoadFromString("<rvxml><document>"
                     "<text>a</text><text br=\"0\" parastyleno=\"0\">b</text><default/><text>c</text>"
                     "<text>d</text><pagebreak/><default/><text textstyleno=\"7\">e</text><pagebreak/>"
                     "<control data=\"x\">noHook</control><control>none</control>"
                     "</document></rvxml>");
    const RVData &d = doc.data();
    ASSERT_EQ(d.count(), 5); // no control without a loading handler
    EXPECT_TRUE(d.item(1)->sameAsPrev);
    EXPECT_TRUE(d.item(2)->startsParagraph());
    EXPECT_TRUE(d.item(3)->pageBreakBefore); // a pagebreak followed by no item marks the item before it
    EXPECT_EQ(d.item(4)->styleNo, 0);
    EXPECT_TRUE(d.item(4)->pageBreakBefore); // likewise before a control that adds nothing
    EXPECT_TRUE(x.Warnings.join("\n").contains("Unknown text style 7")) << x.Warnings.join("\n").toStdString();

    // The load handler may rename the item.
    Document doc2;
    TRichViewXML y;
    y.Document = &doc2;
    y.OnLoadControl = [](TRichViewXML *, QString &name, const QString &) -> QWidget * {
        name = "renamed";
        return new QLabel;
    };
    y.OnSaveControl = [](TRichViewXML *, const QString &, QWidget *) { return QString("d"); };
    y.LoadFromString("<rvxml><document><control>orig</control></document></rvxml>");
    ASSERT_EQ(doc2.data().count(), 1);
    EXPECT_EQ(doc2.data().item(0)->text, "renamed");
    EXPECT_TRUE(y.SaveToString().contains(">renamed</control>"));

    // Unknown tags through the handler, unknown items through the writer's handler.
    Document doc3;
    TRichViewXML z;
    z.Document = &doc3;
    z.OnUnknownTag = [](TRichViewXML *, const TXMLTag &node, RVData &, int, QString &text, std::unique_ptr<Item> &item) {
        if (!node.HasName("qmxsym"))
            return;
        text = node.Text;
        item = std::make_unique<TextItem>(node.Text);
    };
    z.LoadFromString("<rvxml><document><qmxsym hint=\"h\">pi</qmxsym><zzz>skip</zzz></document></rvxml>");
    ASSERT_EQ(doc3.data().count(), 1);
    EXPECT_EQ(doc3.data().item(0)->text, "pi");
    EXPECT_EQ(doc3.data().item(0)->hint, "h");
}

namespace {
// An item kind no rich-text XML kind writes (as the problem model's own items).
class ForeignItem : public CustomItem
{
public:
    ForeignItem() : CustomItem(-999) {}
    CustomMetrics measure(const StyleSheet &, int) const override { return {}; }
    void paint(QPainter &, const QRectF &, qreal, const StyleSheet &, int) const override {}
};
} // namespace

TEST(RichViewXML, ItemsOfNoKindGoToTheWritersHandler)
{
    Document doc;
    doc.data().append(std::make_unique<TextItem>("before"));
    auto named = std::make_unique<ForeignItem>();
    named->text = "kept";
    named->hint = "h";
    named->checkpoint = Checkpoint{"cp1", {}, true};
    doc.data().append(std::move(named));
    auto dropped = std::make_unique<ForeignItem>();
    dropped->checkpoint = Checkpoint{"cp2", {}, true};
    doc.data().append(std::move(dropped));

    TRichViewXML x;
    x.Document = &doc;
    EXPECT_FALSE(x.SaveToString().contains("cp1")); // no handler: such items are left out
    x.OnUnknownItem = [](TRichViewXML *, RVData &, int itemNo, Item &item, TXMLTag &node) {
        if (item.text == "kept") {
            node.Name = "foreign";
            node.Text = QString("item %1").arg(itemNo);
        }
    };
    const QString out = x.SaveToString();
    // The handler names the element and sets its text; the common attributes and
    // the checkpoint are written as for any item.
    EXPECT_TRUE(out.contains("<foreign hint=\"h\">item 1</foreign>\r\n<check>cp1</check>")) << out.toStdString();
    // An element the handler leaves nameless is not written, nor its checkpoint.
    EXPECT_FALSE(out.contains("cp2")) << out.toStdString();
    EXPECT_FALSE(out.contains("< ")) << out.toStdString();
}

TEST(RichViewXML, BadValuesStopOrKeep)
{
    Document doc;
    EXPECT_THROW(load(doc, "<rvxml><document><break color=\"notacolour\"/></document></rvxml>"), ERichViewXMLError);
    EXPECT_THROW(load(doc, "<rvxml><document><bullet img=\"x\"/></document></rvxml>"), ERichViewXMLError);
    EXPECT_THROW(load(doc, "<rvxml><style><font/><para><tab position=\"q\"/></para></style></rvxml>"), ERichViewXMLError);
    // picture data that is not hexadecimal gives no picture item
    Document d2;
    load(d2, "<rvxml><document><image class=\"TBitmap\" img=\"0G\"/><image class=\"TNoSuch\" img=\"00\"/>"
             "<image img=\"00\"/></document></rvxml>");
    EXPECT_EQ(d2.data().count(), 0);
}

TEST(RichViewXML, PictureFilesOnlyUnderTheBaseFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = fixture("items.rvxml").section("img=\"", 1, 1).section('"', 0, 0);
    {
        QFile f(dir.filePath("red.png"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex(png.toLatin1()));
    }
    QDir(dir.path()).mkdir("sub");
    const QString text = "<rvxml><document><image imgsource=\"red.png\"/><image imgsource=\"../red.png\"/>"
                         "<image imgsource=\"/etc/passwd\"/><image imgsource=\"sub\"/></document></rvxml>";
    Document noBase;
    load(noBase, text);
    EXPECT_EQ(noBase.data().count(), 0);

    Document doc;
    TRichViewXML x;
    x.Document = &doc;
    x.BaseFilePath = dir.path();
    x.LoadFromString(text);
    ASSERT_EQ(doc.data().count(), 1);
    EXPECT_EQ(as<PictureItem>(doc.data(), 0)->picture.image.size(), QSize(3, 2));

    // Saving pictures to files numbers them, never overwriting.
    doc.data().item(0)->text.clear();
    x.SaveImgToFiles = true;
    x.SaveToString();
    x.SaveToString();
    EXPECT_TRUE(QFile::exists(dir.filePath("Image1.png")));
    EXPECT_TRUE(QFile::exists(dir.filePath("Image2.png")));
    EXPECT_TRUE(x.SaveToString().contains("imgsource=\"Image3.png\""));
}
