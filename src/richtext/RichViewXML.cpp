/*
 * Loads a rich-text document from an XML tree and saves it to one. Stream and string loading both
 * end in LoadFromTag and readSections, and saving runs through SaveToTag and writeSections; style,
 * bullet and print sections are handled before the document's items, which depend on the maps and
 * lists they yield. The free functions below convert bullets, print layout and document options,
 * in reader and writer pairs that must agree on names, word order and defaults. Document is the
 * shared target: while it is null, LoadFromTag and SaveToTag do nothing.
 */
#include "richtext/RichViewXML.h"

#include "platform/richview/RVTable.h"
#include "platform/richview/RichView.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIODevice>

using namespace rv;
using namespace rvxml;

// The "meta" tag stands alone, with no parent and no tree, so it can outlive the trees used for
// loading and saving.
TRichViewXML::TRichViewXML(QObject *owner) : QObject(owner), m_meta(std::make_unique<TXMLTag>(QStringLiteral("meta"), nullptr, nullptr)) {}

TRichViewXML::~TRichViewXML() = default;

// Document points into the view, so loading and saving work on the view's own document. A null
// view clears both.
void TRichViewXML::setRichView(rv::RichView *view)
{
    m_view = view;
    Document = view ? &view->document() : nullptr;
}

rv::RichView *TRichViewXML::RichView() const { return m_view.data(); }

// Built anew for each use, so a later change of BaseFilePath takes effect.
TRVXMLFiles TRichViewXML::files() const
{
    TRVXMLFiles f;
    f.BaseFilePath = BaseFilePath;
    return f;
}

// ---------------------------------------------------------------- load

void TRichViewXML::LoadFromStream(QIODevice &stream)
{
    TXMLTree tree(Encoding);
    tree.BaseFilePath = BaseFilePath;
    // The name is registered before parsing, as the tree has to know it while it reads the text.
    tree.AddWideName(QStringLiteral("utext"));
    tree.LoadFromStream(stream);
    // Kept in a member because the tree is local and the warning can be added only after
    // LoadFromTag.
    CutShort = tree.Truncated;
    TXMLTag *root = tree.Items.Find(RootElement);
    // Raised before LoadFromTag runs, so the document and the earlier warnings are untouched.
    if (!root)
        throw ERichViewXMLError(QStringLiteral("No root element"));
    LoadFromTag(*root);
    // After LoadFromTag, which starts a new list of warnings.
    if (CutShort)
        Warnings.append(QStringLiteral("Rich-text XML cut short: too large or too deeply nested"));
}

void TRichViewXML::LoadFromString(const QString &text)
{
    // QBuffer works on this array without copying it, so the array has to outlive the buffer.
    QByteArray bytes = text.toUtf8();
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    LoadFromStream(buf);
}

void TRichViewXML::LoadFromTag(TXMLTag &root)
{
    if (!Document)
        return;
    Warnings.clear();
    // The "meta" content is kept for the next save. Without one in the input an empty tag replaces
    // it, so data from a previously loaded document is not saved with this one.
    if (const TXMLTag *meta = root.Items.Find(QStringLiteral("meta")))
        m_meta->AssignFrom(*meta);
    else
        m_meta = std::make_unique<TXMLTag>(QStringLiteral("meta"), nullptr, nullptr);
    if (root.Tree)
        root.Tree->AddWideName(QStringLiteral("utext"));
    readSections(root);
}

// Reads the sections in order of dependence: styles fill the maps and bullets the image lists that
// the item reader needs. Options come before the items because they decide how tags are read.
void TRichViewXML::readSections(TXMLTag &root)
{
    rv::Document &doc = *Document;
    // The number of items present before loading, so new items go after them; loading does not
    // clear the document.
    int insertAt = doc.data().count();
    TRVXMLStyleMaps maps;
    ReadStyleSection(root.Items.Find(QStringLiteral("style")), doc.styles(), StyleLoadingMode, maps, files(), &Warnings);
    TImgListList bullets;
    if (const TXMLTag *b = root.Items.Find(QStringLiteral("bullets")))
        ReadBulletImages(*b, bullets, files());
    if (LoadPrint && RVPrint)
        if (const TXMLTag *p = root.Items.Find(QStringLiteral("print")))
            ReadPrintLayout(*p, *RVPrint);
    const TXMLTag *document = root.Items.Find(QStringLiteral("document"));
    // Styles and print layout have already been applied by now, and the view is not formatted on
    // this way out.
    if (!document)
        return;
    if (LoadTagMode) {
        // Starts from the present mode, though an unreadable "stringtags" skips the set call
        // anyway. This has to come before TagsAreStrings is taken from the options below.
        bool strings = doc.options.has(voTagsArePChars);
        if (readSwitch(document->Attr.Value(QStringLiteral("stringtags")), strings))
            doc.options.set(voTagsArePChars, strings);
    }
    if (LoadBackground)
        ReadDocumentOptions(*document, doc.options, IsEditor, files());

    TRVXMLReadContext ctx;
    ctx.Data = &doc.data();
    ctx.Index = insertAt;
    // Points to the local insertAt, as the map and bullet pointers below point to locals; ctx must
    // not be used after this method returns.
    ctx.CallerIndex = &insertAt;
    ctx.FirstItem = true;
    ctx.TagsAreStrings = doc.options.has(voTagsArePChars);
    ctx.Sheet = &doc.styles();
    ctx.TextMap = &maps.Text;
    ctx.ParaMap = &maps.Para;
    ctx.ListMap = &maps.List;
    ctx.Bullets = &bullets;
    ctx.Files = files();
    ctx.Warnings = &Warnings;
    // The callback is wrapped only when a handler is set, so ctx.LoadControl stays empty
    // otherwise. The same holds for UnknownTag.
    if (OnLoadControl)
        ctx.LoadControl = [this](QString &name, const QString &data) { return OnLoadControl(this, name, data); };
    if (OnUnknownTag)
        ctx.UnknownTag = [this](const TXMLTag &node, RVData &data, int itemNo, QString &text, std::unique_ptr<Item> &item) {
            OnUnknownTag(this, node, data, itemNo, text, item);
        };
    // Items inserted before an error stay in the document, so the view is formatted for them too
    // before the error goes on to the caller.
    try {
        ReadDocumentItems(*document, ctx);
    } catch (...) {
        if (m_view && !IsReportView)
            m_view->format();
        throw;
    }
    if (m_view && !IsReportView)
        m_view->format();
}

// ---------------------------------------------------------------- save

void TRichViewXML::SaveToStream(QIODevice &stream) { stream.write(SaveToString().toUtf8()); }

// Builds the whole tree first and then turns it into text.
QString TRichViewXML::SaveToString()
{
    TXMLTree tree(Encoding);
    SaveToTree(tree);
    return tree.SaveToString(WantTabs);
}

// Builds the same tree as a real save and only measures it. The side effects are those of a save
// as well: picture files are written and the save handlers are called.
qsizetype TRichViewXML::SavedLength(const XmlTextLengthHint &hint)
{
    TXMLTree tree(Encoding);
    SaveToTree(tree);
    return tree.SavedLength(WantTabs, hint);
}

void TRichViewXML::SaveToTree(TXMLTree &tree)
{
    tree.BaseFilePath = BaseFilePath;
    // The tree is both the parent and the owner passed for the root element, and the sections are
    // added below it.
    SaveToTag(*tree.Items.Add(RootElement, &tree, &tree));
}

void TRichViewXML::SaveToTag(TXMLTag &root)
{
    if (!Document)
        return;
    if (root.Tree)
        root.Tree->AddWideName(QStringLiteral("utext"));
    // "meta" is written if it has text or children; attributes alone do not count.
    if (!m_meta->Text.isEmpty() || m_meta->Items.Count() > 0) {
        TXMLTag *meta = root.Items.AddCopy(*m_meta, &root, root.Tree);
        // Sets the name LoadFromTag looks for, whatever name the stored tag carries.
        meta->Name = QStringLiteral("meta");
    }
    writeSections(root);
}

void TRichViewXML::writeSections(TXMLTag &root)
{
    rv::Document &doc = *Document;
    // Without a base path there is no folder for picture files, so pictures are embedded even when
    // SaveImgToFiles is on.
    const bool toFiles = SaveImgToFiles && !BaseFilePath.isEmpty();
    if (SaveStyles)
        WriteStyleSection(*root.Items.Add(QStringLiteral("style"), &root, root.Tree), doc.styles(), SaveStyleNames,
                          toFiles, BaseFilePath);
    TRVXMLWriteContext ctx;
    // Collected before the items are written, because ctx.Bullets gives the writer the list that
    // the numbers in the "bullets" section follow.
    ctx.Bullets = CollectBulletImages(doc.data());
    if (!ctx.Bullets.empty())
        WriteBulletImages(*root.Items.Add(QStringLiteral("bullets"), &root, root.Tree), ctx.Bullets, toFiles, BaseFilePath);
    if (SavePrint && RVPrint)
        WritePrintLayout(*root.Items.Add(QStringLiteral("print"), &root, root.Tree), *RVPrint);
    TXMLTag *document = root.Items.Add(QStringLiteral("document"), &root, root.Tree);
    // Written regardless of the other settings, since the form of the item tags below depends on
    // it.
    document->Attr.Add(QStringLiteral("stringtags"), switchText(doc.tagsAreStrings()));
    if (SaveBackground)
        WriteDocumentOptions(*document, doc.options, IsEditor, toFiles, BaseFilePath);
    // The defaults that item writers compare with; writeTable, for one, leaves out a paragraph
    // style equal to ParaStyleNo.
    ctx.Defaults.TextStyleNo = DefaultStyleNo;
    ctx.Defaults.ParaStyleNo = DefaultParaNo;
    ctx.Defaults.VAlign = DefaultVAlign;
    ctx.Defaults.BreakColor = DefaultBreakColor;
    ctx.Defaults.BreakWidth = DefaultBreakWidth;
    ctx.UseStyleNames = UseStyleNames;
    ctx.TagsAreStrings = doc.tagsAreStrings();
    ctx.SaveImgToFiles = toFiles;
    ctx.BaseFilePath = BaseFilePath;
    ctx.Sheet = &doc.styles();
    // As in loading, an unset handler leaves the callback empty.
    if (OnSaveControl)
        ctx.SaveControl = [this](const QString &name, QWidget *c) { return OnSaveControl(this, name, c); };
    if (OnUnknownItem)
        ctx.UnknownItem = [this](RVData &data, int itemNo, Item &item, TXMLTag &node) {
            OnUnknownItem(this, data, itemNo, item, node);
        };
    WriteDocumentItems(doc.data(), *document, ctx, true);
}

// ---------------------------------------------------------------- bullets

void ReadBulletImages(const TXMLTag &node, TImgListList &lists, const TRVXMLFiles &files)
{
    // Makes one list per "img" or "imgsource" child; other elements are skipped and take no
    // number.
    for (const auto &c : node.Items) {
        Picture p;
        bool ok = false;
        if (c->HasName("img"))
            ok = pictureFromHex(c->Text, QStringLiteral("TBitmap"), p);
        else if (c->HasName("imgsource")) {
            // A path refused by safePath gives an empty list and reading goes on, while an
            // accepted path whose file cannot be loaded raises an error.
            if (!files.safePath(c->Text).isEmpty()) {
                ok = loadPictureFile(files, c->Text, p);
                if (!ok)
                    throw ERichViewXMLError(QStringLiteral("Cannot load picture file %1").arg(c->Text));
            }
        } else
            continue;
        // Every child takes a number, so that bullets keep referring to the
        // right list even when one picture could not be read.
        auto list = std::make_shared<ImageList>();
        // Without a picture the list stays empty but is still added below to hold its number.
        if (ok) {
            list->width = p.image.width();
            list->height = p.image.height();
            // The list takes the size of the whole picture, so it holds one image. The colour of
            // the top left pixel is passed along with it.
            list->add(p.image, fromQColor(p.image.pixelColor(0, 0)));
        }
        lists.push_back(list);
    }
}

// Gathers the list and index pairs in use, in the order of their first appearance. The list
// pointers are borrowed from the items and are valid as long as those keep their lists.
std::vector<TRVXMLBulletRef> CollectBulletImages(RVData &data)
{
    std::vector<TRVXMLBulletRef> out;
    forEachItem(data, [&](Item &item, const ItemLocation &) {
        // Returning true continues the walk, here as well as in the other cases.
        if (item.styleNo != rvsBullet)
            return true;
        auto &b = static_cast<BulletItem &>(item);
        if (!b.imageList)
            return true;
        // Bullets that share a list and an index are stored once: three bullets using image 2 of
        // one list give one entry.
        for (const auto &r : out)
            if (r.List == b.imageList.get() && r.Index == b.imageIndex)
                return true;
        out.push_back({b.imageList.get(), b.imageIndex});
        return true;
    });
    return out;
}

void WriteBulletImages(TXMLTag &node, const std::vector<TRVXMLBulletRef> &bullets, bool saveImgToFiles,
                       const QString &baseFilePath)
{
    for (const auto &b : bullets) {
        // An index outside the list gives a null image instead of being left out, because a
        // skipped element would shift the numbers of the bullets after it.
        const QImage img = b.Index >= 0 && b.Index < b.List->count() ? b.List->images[size_t(b.Index)] : QImage();
        const QByteArray bmp = bitmapBytes(img);
        if (saveImgToFiles)
            node.Items.Add(QStringLiteral("imgsource"), &node, node.Tree)->Text =
                savePictureFile(baseFilePath, QStringLiteral("bullet"), QStringLiteral("bmp"), bmp);
        else
            node.Items.Add(QStringLiteral("img"), &node, node.Tree)->Text = toHex(bmp);
    }
}

// ---------------------------------------------------------------- print layout

void ReadPrintLayout(const TXMLTag &node, PrintLayout &l)
{
    // Names are compared in lower case and unknown ones are ignored. An unreadable value keeps
    // what the layout had.
    for (const auto &a : node.Attr) {
        const QString n = a->Name.toLower();
        const QString &v = a->Value;
        if (n == QLatin1String("bottommargin")) readInt(v, l.bottomMarginMM);
        else if (n == QLatin1String("leftmargin")) readInt(v, l.leftMarginMM);
        else if (n == QLatin1String("rightmargin")) readInt(v, l.rightMarginMM);
        else if (n == QLatin1String("topmargin")) readInt(v, l.topMarginMM);
        else if (n == QLatin1String("headermarginy")) readInt(v, l.headerYMM);
        else if (n == QLatin1String("footermarginy")) readInt(v, l.footerYMM);
        else if (n == QLatin1String("mirrormargins")) readSwitch(v, l.mirrorMargins);
        else if (n == QLatin1String("previewcorrect")) readSwitch(v, l.previewCorrection);
        else if (n == QLatin1String("printback")) {
            // "printback" is the opposite of transparentBackground, so the value is turned round
            // before and after reading; "1" gives transparentBackground false.
            bool back = !l.transparentBackground;
            if (readSwitch(v, back))
                l.transparentBackground = !back;
        }
    }
}

// Writes all values, defaults included, so loading does not depend on what the target layout held
// before.
void WritePrintLayout(TXMLTag &node, const PrintLayout &l)
{
    auto add = [&](const char *n, const QString &v) { node.Attr.Add(QLatin1String(n), v); };
    add("bottommargin", QString::number(l.bottomMarginMM));
    add("leftmargin", QString::number(l.leftMarginMM));
    add("rightmargin", QString::number(l.rightMarginMM));
    add("topmargin", QString::number(l.topMarginMM));
    add("headermarginy", QString::number(l.headerYMM));
    add("footermarginy", QString::number(l.footerYMM));
    add("mirrormargins", switchText(l.mirrorMargins));
    add("previewcorrect", switchText(l.previewCorrection));
    add("printback", switchText(!l.transparentBackground));
}

// ---------------------------------------------------------------- document options

namespace {

// Ties an attribute name to one bit of one option word. With inverted set, "1" means that the bit
// is clear.
struct OptionAttr {
    const char *name;
    int set;        // 0 Options, 1 RTFOptions, 2 RVFOptions, 3 EditorOptions
    unsigned mask;
    bool inverted;
    int scope;      // 0 all, 1 viewers only, 2 editors only
};

constexpr OptionAttr kOptionAttrs[] = {
    {"scrolltoend", 0, voScrollToEnd, false, 0},
    {"singleclick", 0, voSingleClick, false, 0},
    {"clienttextwidth", 0, voClientTextWidth, false, 0},
    {"showcheckpoints", 0, voShowCheckpoints, false, 0},
    {"showpagebreaks", 0, voShowPageBreaks, false, 0},
    {"autocopytext", 0, voAutoCopyText, false, 0},
    {"autocopyunitext", 0, voAutoCopyUnicodeText, false, 0},
    {"autocopyrtf", 0, voAutoCopyRTF, false, 0},
    {"autocopyrvf", 0, voAutoCopyRVF, false, 0},
    {"autocopyimage", 0, voAutoCopyImage, false, 0},
    {"formatinvalidate", 0, voFormatInvalidate, false, 0},
    {"dblclickselectword", 0, voDblClickSelectsWord, false, 0},
    {"rightclickdeselect", 0, voRClickDeselects, false, 0},
};
// "rtftransformjpeg" is inverted: rtfSaveJpegAsJpeg being set is written as "0".
constexpr OptionAttr kRtfAttrs[] = {
    {"rtfsavestylesheet", 1, rtfSaveStyleSheet, false, 0},
    {"rtfunicodetoansi", 1, rtfDuplicateUnicode, false, 0},
    {"rtfemftowmf", 1, rtfSaveEMFAsWMF, false, 0},
    {"rtftransformjpeg", 1, rtfSaveJpegAsJpeg, true, 0},
};
constexpr OptionAttr kRvfAttrs[] = {
    {"rvfautosaveimages", 2, rvfSavePicturesBody, false, 0},
    {"rvfautosavecontrols", 2, rvfSaveControlsBody, false, 0},
    {"rvfusestylenames", 2, rvfUseStyleNames, false, 0},
    {"rvfsavetextstyles", 2, rvfSaveTextStyles, false, 0},
    {"rvfsaveparastyles", 2, rvfSaveParaStyles, false, 0},
    {"rvfsavebinary", 2, rvfSaveBinary, false, 0},
    {"rvfsavebackground", 2, rvfSaveBack, false, 0},
    {"rvfsavelayout", 2, rvfSaveLayout, false, 0},
};
// Used for editors only. "ignoretab" is inverted, so eoWantTabs being set is written as "0".
constexpr OptionAttr kEditorAttrs[] = {
    {"cleartagbystylechange", 3, eoClearTagOnStyleApp, false, 2},
    {"ctrljump", 3, eoCtrlJumps, false, 2},
    {"ignoreenter", 3, eoDoNotWantReturns, false, 2},
    {"ignoretab", 3, eoWantTabs, true, 2},
    {"langautoswitch", 3, eoAutoSwitchLang, false, 2},
};

// Returns a reference so that the reader can change the word in place. Numbers other than 1 to 3
// select the general options.
unsigned &optionSet(DocumentOptions &o, int set)
{
    switch (set) {
    case 1: return o.rtfOptions;
    case 2: return o.rvfOptions;
    case 3: return o.editorOptions;
    default: return o.options;
    }
}

// The index is the ViewBackgroundStyle value. This list has "fixedtile" at 3, so its numbers
// differ from those of the table's "backstyle" words.
const char *const kBackStyles[] = {"color", "stretch", "tile", "fixedtile", "center"};

// The result tells whether the name belongs to the table, not whether a bit changed. A known name
// with a value other than "1" or "0" returns true, which keeps the caller from trying the next
// table.
bool readOptionAttr(const QString &n, const QString &v, DocumentOptions &o, const OptionAttr *table, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (n != QLatin1String(table[i].name))
            continue;
        bool on;
        if (v == QLatin1String("1"))
            on = true;
        else if (v == QLatin1String("0"))
            on = false;
        else
            return true;
        if (table[i].inverted)
            on = !on;
        unsigned &set = optionSet(o, table[i].set);
        // Touches only the bits of this mask; the rest of the word is preserved.
        set = on ? (set | table[i].mask) : (set & ~table[i].mask);
        return true;
    }
    return false;
}

// Taking the array by reference lets the compiler supply its length. The options are not const
// because optionSet returns a changeable reference, though nothing is changed here.
template <size_t N>
void writeOptionAttrs(TXMLTag &node, DocumentOptions &o, const OptionAttr (&table)[N])
{
    for (const auto &a : table) {
        bool on = optionSet(o, a.set) & a.mask;
        if (a.inverted)
            on = !on;
        node.Attr.Add(QLatin1String(a.name), switchText(on));
    }
}

} // namespace

// Applies the attributes one by one over the present options, so an absent one keeps its value. A
// bad "backcolor" raises an error, after which the attributes already read stay applied.
void ReadDocumentOptions(const TXMLTag &node, DocumentOptions &o, bool isEditor, const TRVXMLFiles &files)
{
    for (const auto &a : node.Attr) {
        const QString n = a->Name.toLower();
        const QString &v = a->Value;
        if (n == QLatin1String("backstyle")) {
            for (int i = 0; i < 5; ++i)
                if (v.compare(QLatin1String(kBackStyles[i]), Qt::CaseInsensitive) == 0)
                    o.backgroundStyle = ViewBackgroundStyle(i);
        } else if (n == QLatin1String("backcolor")) o.color = readColor(v);
        else if (n == QLatin1String("backimg")) {
            Picture p;
            // The bitmap is replaced only after successful decoding. Data is taken as a bitmap, as
            // no class is stored with it.
            if (pictureFromHex(v, QStringLiteral("TBitmap"), p))
                o.backgroundBitmap = p.image;
        } else if (n == QLatin1String("backimgsource")) {
            Picture p;
            if (loadPictureFile(files, v, p))
                o.backgroundBitmap = p.image;
        } else if (n == QLatin1String("hscrollbarvisible")) readSwitch(v, o.hScrollVisible);
        else if (n == QLatin1String("vscrollbarvisible")) readSwitch(v, o.vScrollVisible);
        else if (n == QLatin1String("vsmallstep")) readInt(v, o.vSmallStep);
        else if (n == QLatin1String("maxtextwidth")) readInt(v, o.maxTextWidth);
        else if (n == QLatin1String("mintextwidth")) readInt(v, o.minTextWidth);
        else if (n == QLatin1String("leftmargin")) readInt(v, o.leftMargin);
        else if (n == QLatin1String("rightmargin")) readInt(v, o.rightMargin);
        else if (n == QLatin1String("topmargin")) readInt(v, o.topMargin);
        else if (n == QLatin1String("bottommargin")) readInt(v, o.bottomMargin);
        else if (n == QLatin1String("checkevent")) {
            const int i = wordIndex(v, {"none", "sectionstart", "visible"});
            if (i >= 0)
                o.cpEventKind = CheckpointEventKind(i);
        } else if (n == QLatin1String("bidimode")) {
            const int i = wordIndex(v, {"none", "ltr", "rtl"});
            if (i >= 0)
                o.biDiMode = BiDiMode(i);
        } else if (n == QLatin1String("rtfdefaultimgformat")) {
            // Two bits encode three formats: "bmp" sets the bitmap bit, "emf" clears it and sets
            // the EMF bit, "wmf" clears both. An unknown word gives -1 and changes nothing.
            const int i = wordIndex(v, {"bmp", "emf", "wmf"});
            if (i == 0)
                o.rtfOptions |= rtfSaveBitmapDefault;
            else if (i == 1)
                o.rtfOptions = (o.rtfOptions & ~unsigned(rtfSaveBitmapDefault)) | rtfSaveEMFDefault;
            else if (i == 2)
                o.rtfOptions &= ~unsigned(rtfSaveBitmapDefault | rtfSaveEMFDefault);
        } else if (n == QLatin1String("tabnavigation")) {
            // Viewers only: for an editor the attribute is recognised but has no effect.
            const int i = wordIndex(v, {"none", "tab", "ctrltab"});
            if (i >= 0 && !isEditor)
                o.tabNavigation = TabNavigation(i);
        } else if (n == QLatin1String("allowselection")) {
            // The test sits inside the branch, so for an editor the name ends here and is not
            // looked up in the tables.
            if (!isEditor)
                readFlag(v, o.options, voAllowSelection);
        } else if (readOptionAttr(n, v, o, kOptionAttrs, std::size(kOptionAttrs))
                   || readOptionAttr(n, v, o, kRtfAttrs, std::size(kRtfAttrs))
                   || readOptionAttr(n, v, o, kRvfAttrs, std::size(kRvfAttrs))) {
        } else if (isEditor)
            readOptionAttr(n, v, o, kEditorAttrs, std::size(kEditorAttrs));
    }
    // Keeps the scroll step at 1 or more, whether or not the attribute was present: "0" and "-5"
    // both end as 1.
    o.vSmallStep = std::max(1, o.vSmallStep);
}

void WriteDocumentOptions(TXMLTag &node, const DocumentOptions &options, bool isEditor, bool saveImgToFiles,
                          const QString &baseFilePath)
{
    // A copy is needed because writeOptionAttrs takes options that are not const.
    DocumentOptions o = options;
    auto add = [&](const char *n, const QString &v) { node.Attr.Add(QLatin1String(n), v); };
    add("backstyle", QLatin1String(kBackStyles[int(o.backgroundStyle)]));
    const bool noBitmap = o.backgroundBitmap.isNull();
    // The colour is written where no bitmap is shown or where a centred one may leave room around
    // it. For stretched and tiled bitmaps it is left out.
    if (o.backgroundStyle == ViewBackgroundStyle::NoBitmap || o.backgroundStyle == ViewBackgroundStyle::Centered || noBitmap)
        add("backcolor", colorText(o.color));
    if (o.backgroundStyle != ViewBackgroundStyle::NoBitmap && !noBitmap) {
        const QByteArray bmp = bitmapBytes(o.backgroundBitmap);
        if (saveImgToFiles) {
            // The file name is fixed, so another save to the same folder overwrites the picture. A
            // failed open or a short write raises an error, and only the bare name goes into the
            // XML, to be found through the base path.
            QFile f(QDir(baseFilePath).filePath(QStringLiteral("backimg.bmp")));
            if (!f.open(QIODevice::WriteOnly) || f.write(bmp) != bmp.size())
                throw ERichViewXMLError(QStringLiteral("Cannot write picture file %1").arg(f.fileName()));
            add("backimgsource", QStringLiteral("backimg.bmp"));
        } else
            add("backimg", toHex(bmp));
    }
    add("hscrollbarvisible", switchText(o.hScrollVisible));
    add("vscrollbarvisible", switchText(o.vScrollVisible));
    add("vsmallstep", QString::number(o.vSmallStep));
    add("maxtextwidth", QString::number(o.maxTextWidth));
    add("mintextwidth", QString::number(o.minTextWidth));
    add("leftmargin", QString::number(o.leftMargin));
    add("rightmargin", QString::number(o.rightMargin));
    add("topmargin", QString::number(o.topMargin));
    add("bottommargin", QString::number(o.bottomMargin));
    writeOptionAttrs(node, o, kOptionAttrs);
    static const char *cp[] = {"none", "sectionstart", "visible"};
    add("checkevent", QLatin1String(cp[int(o.cpEventKind)]));
    static const char *bidi[] = {"none", "ltr", "rtl"};
    add("bidimode", QLatin1String(bidi[int(o.biDiMode)]));
    writeOptionAttrs(node, o, kRtfAttrs);
    // The bitmap bit is tested first, so it wins when both are set. That fits the reader, whose
    // "bmp" leaves the EMF bit as it is.
    add("rtfdefaultimgformat", (o.rtfOptions & rtfSaveBitmapDefault) ? QStringLiteral("bmp")
                               : (o.rtfOptions & rtfSaveEMFDefault) ? QStringLiteral("emf")
                                                                    : QStringLiteral("wmf"));
    writeOptionAttrs(node, o, kRvfAttrs);
    // Viewers and editors get different attributes here, the same division that
    // ReadDocumentOptions makes.
    if (!isEditor) {
        static const char *tn[] = {"none", "tab", "ctrltab"};
        add("tabnavigation", QLatin1String(tn[int(o.tabNavigation)]));
        add("allowselection", switchText(o.has(voAllowSelection)));
    } else
        writeOptionAttrs(node, o, kEditorAttrs);
}
