/*
 * Moves rich-text content between an XML element tree and an RVData, and holds the picture and
 * file helpers the element kinds share. Reading walks the container's children and hands each to
 * its registered kind or to the unknown-tag hook; an item made there goes through InsertReadItem,
 * which advances ctx.Index so that the next one lands behind it. Writing asks the registry for the
 * kind of each item, falls back to the unknown-item hook, and puts an item's checkpoint right
 * after its element. The read context is the state these steps share: position, defaults, style
 * maps and warnings.
 */
#include "richtext/RVXMLItems.h"
#include "platform/core/ReadUpTo.h"
#include "platform/graphics/PictureDecoder.h"

#include "richtext/RVXMLItemRegistry.h"

#include "richtext/RVXMLValues.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

using namespace rv;
using namespace rvxml;

// ---------------------------------------------------------------- pictures and files

QString TRVXMLFiles::safePath(const QString &name) const
{
    // An empty result means the name is refused, which callers test with isEmpty().
    if (BaseFilePath.isEmpty() || name.isEmpty())
        return QString();
    // The leading separators and the colon are tested apart from isAbsolutePath, whose answer
    // depends on the platform; "C:pic.bmp", for one, is relative to a drive's current folder.
    if (QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')))
        return QString();
    // Backslashes become slashes before the split, so the ".." in "a\..\b.png" is a part of its
    // own on platforms where a backslash is an ordinary character.
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    // Whole parts are compared: "a..b.png" passes, "a/../b.png" does not.
    for (const QString &p : parts)
        if (p == QLatin1String(".."))
            return QString();
    const QString path = QDir(BaseFilePath).filePath(parts.join(QLatin1Char('/')));
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile() || fi.size() > MaxFileSize)
        return QString();
    return path;
}

namespace rvxml {

namespace {
struct PictureClass {
    const char *name;
    const char *ext;
    const char *format;
};
// Row order matters to loadPictureFile, which takes the first row with the file's extension: "png"
// gives TPNGObject, not TPngImage. The third column is the format pictureBytes encodes to when a
// picture has no data of its own; Qt writes no GIF, and that row names PNG.
constexpr PictureClass kPictureClasses[] = {
    {"TBitmap", "bmp", "BMP"},
    {"TPNGObject", "png", "PNG"},
    {"TPngImage", "png", "PNG"},
    {"TJPEGImage", "jpg", "JPEG"},
    {"TGIFImage", "gif", "PNG"},
    {"TIcon", "ico", "ICO"},
};
const PictureClass *findClass(const QString &name)
{
    for (const auto &c : kPictureClasses)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

bool decodeBytes(const QByteArray &bytes, QImage &image)
{
    // The decoder gets the bytes alone, so the class name a document gives does not steer the
    // decoding.
    image = graphics::DecodePicture(bytes);
    return !image.isNull();
}
} // namespace

bool isPictureClass(const QString &className) { return findClass(className) != nullptr; }

bool pictureFromHex(const QString &hex, const QString &className, Picture &picture)
{
    auto bytes = fromHex(hex);
    if (!bytes || bytes->isEmpty())
        return false;
    // The result is built in a local and moved out at the end, so a failure leaves the caller's
    // picture as it was. readHotspot ignores the return value and relies on this.
    Picture p;
    p.className = className;
    // Keeping the original bytes lets pictureBytes return them unchanged instead of encoding the
    // image again.
    p.data = *bytes;
    if (!decodeBytes(p.data, p.image))
        return false;
    picture = std::move(p);
    return true;
}

QByteArray bitmapBytes(const QImage &image)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "BMP");
    return out;
}

QByteArray pictureBytes(const Picture &picture)
{
    if (!picture.data.isEmpty())
        return picture.data;
    if (picture.image.isNull())
        return QByteArray();
    // A class name outside the table is encoded as BMP, in line with pictureExtension, which
    // answers "bmp" for it.
    const PictureClass *c = findClass(picture.className);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    picture.image.save(&buf, c ? c->format : "BMP");
    return out;
}

bool loadPictureFile(const TRVXMLFiles &files, const QString &name, Picture &picture)
{
    // The picture readers call safePath themselves first: a refused name is a warning there, while
    // a false from here for an accepted name makes them throw.
    const QString path = files.safePath(name);
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    Picture p;
    // safePath compared the size before the file was opened; the same limit is handed to the read
    // itself.
    p.data = ReadUpTo(f, files.MaxFileSize);
    if (!decodeBytes(p.data, p.image))
        return false;
    const QString ext = QFileInfo(path).suffix().toLower();
    // The class comes from the extension, with TBitmap for one the table lacks.
    p.className = QStringLiteral("TBitmap");
    for (const auto &c : kPictureClasses)
        if (ext == QLatin1String(c.ext)) {
            p.className = QLatin1String(c.name);
            break;
        }
    // The table knows only "jpg", so "photo.jpeg" leaves the loop as TBitmap and gets its class
    // here.
    if (ext == QLatin1String("jpeg"))
        p.className = QStringLiteral("TJPEGImage");
    picture = std::move(p);
    return true;
}

QString pictureExtension(const QString &className)
{
    const PictureClass *c = findClass(className);
    return c ? QLatin1String(c->ext) : QStringLiteral("bmp");
}

QString makeUniqueFileName(const QString &base, const QString &name, const QString &ext)
{
    // With Image1.png and Image3.png in the folder, the name "Image" gives Image2.png: gaps are
    // filled.
    for (int n = 1;; ++n) {
        const QString file = QDir(base).filePath(name + QString::number(n) + QLatin1Char('.') + ext);
        if (!QFileInfo::exists(file))
            return file;
    }
}

QString savePictureFile(const QString &base, const QString &name, const QString &ext, const QByteArray &bytes)
{
    const QString path = makeUniqueFileName(base, name, ext);
    QFile f(path);
    // Writing fewer bytes than given counts as a failure, just like a file that does not open.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw ERichViewXMLError(QStringLiteral("Cannot write picture file %1").arg(path));
    // The bare name goes into the document, where a reader resolves it against its own
    // BaseFilePath.
    return QFileInfo(path).fileName();
}

int mapStyle(const std::vector<int> *map, int no, const TRVXMLReadContext &ctx, const char *kind)
{
    // Without a map the number passes through unchecked, even when negative.
    if (!map)
        return no;
    if (no >= 0 && no < int(map->size()))
        return (*map)[size_t(no)];
    ctx.warn(QStringLiteral("Unknown %1 style %2, style 0 used").arg(QLatin1String(kind)).arg(no));
    // The fallback is the content's style 0 after mapping, not the number 0: with the map {4, 7},
    // style 1 gives 7 and style 2 gives a warning and 4. Only an empty map gives 0.
    return map->empty() ? 0 : (*map)[0];
}

} // namespace rvxml

int TRVXMLWriteContext::bulletIndex(const ImageList *list, int index) const
{
    // Lists are matched by pointer, so two lists with equal pictures are still different entries.
    for (size_t i = 0; i < Bullets.size(); ++i)
        if (Bullets[i].List == list && Bullets[i].Index == index)
            return int(i);
    return -1;
}

// ---------------------------------------------------------------- reading

namespace {

// An element no kind reads: the unknown-tag handler may make an item of it.
void readUnknown(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    // Without a hook the element is dropped, and no warning is left.
    if (!ctx.UnknownTag)
        return;
    QString text;
    std::unique_ptr<Item> item;
    ctx.UnknownTag(node, *ctx.Data, ctx.Index, text, item);
    if (!item)
        return;
    // The common attributes are read after the hook has run, so they override what it set on the
    // item.
    for (const auto &a : node.Attr)
        readCommonAttr(a->Name.toLower(), a->Value, *item, ctx);
    if (item->paraNo == -1)
        item->paraNo = ctx.Defaults->ParaStyleNo;
    item->text = text;
    InsertReadItem(std::move(item), text, ctx);
}

} // namespace

void InsertReadItem(std::unique_ptr<Item> item, const QString &text, TRVXMLReadContext &ctx)
{
    Q_UNUSED(text);
    item->beforeLoading();
    RVData &data = *ctx.Data;
    Item *prev = data.item(ctx.Index - 1);
    // An item can continue a paragraph only when the item before it can share one; the first item
    // and one after a full-width item start their own. A continuing item takes over the previous
    // item's style, whatever its own element named.
    if (data.isEmpty() || ctx.Index == 0 || !prev)
        item->sameAsPrev = false;
    else if (prev->isFullWidth())
        item->sameAsPrev = false;
    else if (item->sameAsPrev)
        item->paraNo = prev->paraNo;
    const int paraCount = ctx.Sheet ? int(ctx.Sheet->paraStyles.size()) : 0;
    // The style is checked in two steps. With 3 paragraph styles and a default of 1, style 7
    // silently becomes 1; with a default of 9 it is still out of range, and the second test warns
    // and uses 0. Without a sheet nothing is checked.
    if (ctx.Sheet && (item->paraNo < 0 || item->paraNo >= paraCount))
        item->paraNo = ctx.Defaults->ParaStyleNo;
    if (ctx.Sheet && (item->paraNo < 0 || item->paraNo >= paraCount)) {
        ctx.warn(QStringLiteral("Unknown paragraph style %1, style 0 used").arg(item->paraNo));
        item->paraNo = 0;
    }
    if (item->isFullWidth())
        item->newLine = false;
    // The insert below takes ownership, so the pointer needed for afterLoading is kept first.
    Item *raw = item.get();
    const int at = data.insert(ctx.Index, std::move(item));
    // The first item of such a read reports its position through CallerIndex and is not counted in
    // Added: reading three items sets *CallerIndex once and leaves Added 2 higher.
    if (ctx.FirstItem) {
        raw->afterLoading();
        ctx.Index = at + 1;
        if (ctx.CallerIndex)
            *ctx.CallerIndex = at;
        ctx.FirstItem = false;
        return;
    }
    // Items of a table cell do not get their afterLoading call here.
    if (!ctx.IsCell)
        raw->afterLoading();
    ctx.Index = at + 1;
    ++ctx.Added;
}

void ReadDocumentItems(const TXMLTag &container, TRVXMLReadContext &ctx)
{
    const TRVXMLItemRegistry &kinds = TRVXMLItemRegistry::Instance();
    TRVXMLDefaults own;
    // A nested read arrives with a record and goes on using it. A top-level read makes its own and
    // reads the "default" child ahead of the loop, so its values also hold for items that stand
    // before it. This needs "default" to be a registered element, as the lookup is used directly.
    if (!ctx.Defaults) {
        ctx.Defaults = &own;
        if (const TXMLTag *d = container.Items.Find(QStringLiteral("default")))
            kinds.FindElement(QStringLiteral("default"))->read(*d, ctx);
    }
    // The context outlives this function but own does not. The destructor clears the pointer even
    // when a reader throws, as for a picture file that does not load, and leaves an outer read's
    // record in place.
    struct Restore {
        TRVXMLReadContext &c;
        TRVXMLDefaults *own;
        ~Restore()
        {
            if (c.Defaults == own)
                c.Defaults = nullptr;
        }
    } restore{ctx, &own};

    bool pageBreak = false;
    for (const auto &child : container.Items) {
        const TXMLTag &node = *child;
        // A page break is no item: it marks the item read after it.
        if (node.HasName("pagebreak")) {
            pageBreak = true;
            continue;
        }
        if (const TRVXMLItemKind *kind = kinds.FindElement(node.Name))
            kind->read(node, ctx);
        else
            readUnknown(node, ctx);
        // Inserting has moved ctx.Index past the new item, which is therefore at ctx.Index - 1.
        if (pageBreak) {
            if (Item *prev = ctx.Data->item(ctx.Index - 1))
                prev->pageBreakBefore = true;
            pageBreak = false;
        }
    }
}

// ---------------------------------------------------------------- writing

namespace {

// An item no kind writes: the unknown-item handler names and fills its
// element; false when it does not take the item.
bool writeUnknown(const RVData &data, int index, TXMLTag &container, const TRVXMLWriteContext &ctx)
{
    if (!ctx.UnknownItem)
        return false;
    Item &item = *data.item(index);
    // The node goes in nameless because naming it is the hook's part; it already holds the common
    // attributes when the hook sees it.
    TXMLTag *node = container.Items.Add(QString(), &container, container.Tree);
    writeCommonAttr(*node, item, ctx);
    ctx.UnknownItem(const_cast<RVData &>(data), index, item, *node);
    if (node->Name.isEmpty()) {
        // No nameless element is written.
        container.Items.RemoveLast();
        return false;
    }
    return true;
}

void writeCheckpoint(TXMLTag &container, const Checkpoint &checkpoint, const TRVXMLWriteContext &ctx)
{
    TXMLTag *cp = container.Items.Add(QStringLiteral("check"), &container, container.Tree);
    // Empty or zero tags and a raised event are left out, so a plain checkpoint is a "check"
    // element with just its name as text.
    if (ctx.TagsAreStrings) {
        if (!checkpoint.tag.text.isEmpty())
            cp->Attr.Add(QStringLiteral("tag"), checkpoint.tag.text);
    } else if (checkpoint.tag.number != 0)
        cp->Attr.Add(QStringLiteral("tagnumber"), QString::number(checkpoint.tag.number));
    if (!checkpoint.raiseEvent)
        cp->Attr.Add(QStringLiteral("vis"), QStringLiteral("0"));
    cp->Text = checkpoint.name;
}

void writeItem(const RVData &data, int index, TXMLTag &container, const TRVXMLWriteContext &ctx)
{
    const Item &item = *data.item(index);
    if (const TRVXMLItemKind *kind = TRVXMLItemRegistry::Instance().FindWriter(item, ctx)) {
        TXMLTag *node = container.Items.Add(kind->element, &container, container.Tree);
        kind->write(*node, item, ctx);
        node->Text = item.text;
    } else if (!writeUnknown(data, index, container, ctx)) {
        // Returning here also drops the checkpoint, which would otherwise be read back as
        // belonging to the item before.
        return;
    }
    if (item.checkpoint)
        writeCheckpoint(container, *item.checkpoint, ctx);
}

} // namespace

void WriteDocumentItems(const RVData &data, TXMLTag &container, const TRVXMLWriteContext &ctx, bool writeDefaults)
{
    const TRVXMLDefaults &d = ctx.Defaults;
    // Just the fields that differ from the initial record are written: a paragraph style of 2
    // alone gives one attribute, parastyleno="2".
    if (writeDefaults && !d.isInitial()) {
        TXMLTag *n = container.Items.Add(QStringLiteral("default"), &container, container.Tree);
        if (d.TextStyleNo != 0)
            n->Attr.Add(QStringLiteral("textstyleno"), QString::number(d.TextStyleNo));
        if (d.ParaStyleNo != 0)
            n->Attr.Add(QStringLiteral("parastyleno"), QString::number(d.ParaStyleNo));
        if (d.VAlign != VAlign::Baseline)
            n->Attr.Add(QStringLiteral("valign"), QStringLiteral("middle"));
        if (d.BreakColor != clNone)
            n->Attr.Add(QStringLiteral("breakcolor"), colorText(d.BreakColor));
        if (d.BreakWidth != 1)
            n->Attr.Add(QStringLiteral("breakwidth"), QString::number(d.BreakWidth));
    }
    for (int i = 0; i < data.count(); ++i) {
        // The mark goes before the item's element because ReadDocumentItems applies it to what
        // follows.
        if (data.item(i)->pageBreakBefore)
            container.Items.Add(QStringLiteral("pagebreak"), &container, container.Tree);
        writeItem(data, i, container, ctx);
    }
}
