// The picture kinds of rich-text XML: pictures and hot pictures, bullets
// and hotspots (pictures of an image list).
#include "richtext/RVXMLItemRegistry.h"

#include "richtext/RVXMLValues.h"

using namespace rv;
using namespace rvxml;

namespace {

// Reads both "image" and "hotimage", told apart by hot. The attributes are gathered first and the
// picture is made after the loop, since "img" cannot be decoded before "class" is known and the
// two may come in either order.
void readPicture(const TXMLTag &node, bool hot, TRVXMLReadContext &ctx)
{
    auto item = std::make_unique<PictureItem>(Picture{}, hot);
    // The defaults go in before the loop so that the element's own attributes can override them.
    item->paraNo = ctx.Defaults->ParaStyleNo;
    item->vAlign = ctx.Defaults->VAlign;
    QString cls, hex, source;
    bool haveImg = false;
    for (const auto &a : node.Attr) {
        const QString name = a->Name.toLower();
        const QString &v = a->Value;
        if (name == QLatin1String("class"))
            cls = v;
        else if (name == QLatin1String("img")) {
            hex = v;
            haveImg = true;
        } else if (name == QLatin1String("imgsource"))
            source = v;
        else if (name == QLatin1String("width"))
            readInt(v, item->width);
        else if (name == QLatin1String("height"))
            readInt(v, item->height);
        else if (name == QLatin1String("transparent"))
            readSwitch(v, item->transparent);
        else if (name == QLatin1String("transparentmode")) {
            // The result is the word's position in the list: "auto" gives 0 and so false, "fixed"
            // gives 1 and so true. A negative result leaves the mode as it is.
            const int w = wordIndex(v, {"auto", "fixed"});
            if (w >= 0)
                item->transparentFixed = w == 1;
        } else if (name == QLatin1String("transparentcolor"))
            item->transparentColor = readColor(v);
        else if (name == QLatin1String("alt"))
            item->alt = v;
        else if (name == QLatin1String("imagefilename"))
            item->imageFileName = v;
        else if (name == QLatin1String("minheighonpage"))
            item->minHeightOnPage = parseInt(v).value_or(0);
        else if (!readHtmlImageSizeAttr(name, v, *item) && !readCommonAttr(name, v, *item, ctx))
            readRectAttr(name, v, *item);
    }
    bool ok = false;
    // Embedded data counts only together with a known class; "img" alone leaves ok false.
    if (haveImg && !cls.isEmpty() && isPictureClass(cls))
        ok = pictureFromHex(hex, cls, item->picture);
    // A named file is tried after the embedded data and replaces it when it loads. If the name is
    // refused, a picture already decoded from "img" stays in use and the warning is all that
    // happens. A file that is allowed but cannot be loaded throws and so ends the whole read.
    if (!source.isEmpty()) {
        if (ctx.Files.BaseFilePath.isEmpty()) {
            // Text read without a folder (a problem's steps) holds its
            // pictures in itself: a file name alone leads nowhere.
            if (!ok) {
                ctx.warn(QStringLiteral("picture file \"%1\" not read: pictures here are kept in the text itself "
                                        "(\"img\" with its \"class\"); the picture is left out")
                             .arg(source));
                return;
            }
        } else if (ctx.Files.safePath(source).isEmpty())
            ctx.warn(QStringLiteral("Picture file %1 not read").arg(source));
        else if (!loadPictureFile(ctx.Files, source, item->picture))
            throw ERichViewXMLError(QStringLiteral("Cannot load picture file %1").arg(source));
        else
            ok = true;
    }
    // A picture that came from neither source is skipped with a warning, and reading goes on with
    // the next element.
    if (!ok || item->picture.isEmpty()) {
        ctx.warn(QStringLiteral("Picture without readable data skipped"));
        return;
    }
    // This has to wait until the attributes are read, as one of them may name the paragraph style,
    // and must come before InsertReadItem, which checks the number against the sheet.
    settleParaNo(*item, ctx);
    const QString text = node.Text;
    item->text = text;
    InsertReadItem(std::move(item), text, ctx);
}

void readBullet(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    auto item = std::make_unique<BulletItem>();
    item->paraNo = ctx.Defaults->ParaStyleNo;
    item->vAlign = ctx.Defaults->VAlign;
    // Stays -1 when the element has no "img", which the range test below then refuses.
    int list = -1;
    for (const auto &a : node.Attr) {
        const QString name = a->Name.toLower();
        if (name == QLatin1String("img"))
            list = strictInt(a->Value);
        else if (!readCommonAttr(name, a->Value, *item, ctx))
            readRectAttr(name, a->Value, *item);
    }
    // Here "img" is no picture data but a position in ctx.Bullets: with three lists, 0 to 2 are
    // accepted, and 3 skips the bullet.
    if (!ctx.Bullets || list < 0 || list >= int(ctx.Bullets->size())) {
        ctx.warn(QStringLiteral("Bullet with unknown picture %1 skipped").arg(list));
        return;
    }
    // The pointer is shared, so bullets with the same number use one image list.
    item->imageList = (*ctx.Bullets)[size_t(list)];
    // On writing, each pair of image list and index is collected as a list of its own, so the
    // picture wanted is the first one.
    item->imageIndex = 0;
    settleParaNo(*item, ctx);
    item->text = node.Text;
    InsertReadItem(std::move(item), node.Text, ctx);
}

void readHotspot(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    auto item = std::make_unique<HotspotItem>();
    item->paraNo = ctx.Defaults->ParaStyleNo;
    item->vAlign = ctx.Defaults->VAlign;
    Picture normal, hot;
    // A refused name only warns and leaves the picture as it was; an accepted file that does not
    // load throws, as in readPicture.
    auto fromFile = [&](const QString &name, Picture &p) {
        if (ctx.Files.safePath(name).isEmpty()) {
            ctx.warn(QStringLiteral("Picture file %1 not read").arg(name));
            return;
        }
        if (!loadPictureFile(ctx.Files, name, p))
            throw ERichViewXMLError(QStringLiteral("Cannot load picture file %1").arg(name));
    };
    // Pictures are decoded as their attributes come, so with both "img" and "imgsource" the later
    // one that succeeds is kept. Hexadecimal data that cannot be decoded leaves its picture
    // untouched, and for the normal picture the test after the loop catches that.
    for (const auto &a : node.Attr) {
        const QString name = a->Name.toLower();
        if (name == QLatin1String("img"))
            pictureFromHex(a->Value, QStringLiteral("TBitmap"), normal);
        else if (name == QLatin1String("hotimg"))
            pictureFromHex(a->Value, QStringLiteral("TBitmap"), hot);
        else if (name == QLatin1String("imgsource"))
            fromFile(a->Value, normal);
        else if (name == QLatin1String("hotimgsource"))
            fromFile(a->Value, hot);
        else if (name == QLatin1String("htmlimagesize"))
            ;
        else if (!readCommonAttr(name, a->Value, *item, ctx))
            readRectAttr(name, a->Value, *item);
    }
    // Only the normal picture is required; a hotspot without a hot one is complete.
    if (normal.isEmpty()) {
        ctx.warn(QStringLiteral("Hotspot without picture skipped"));
        return;
    }
    // Each hotspot gets a list of its own, sized by the normal picture.
    auto list = std::make_shared<ImageList>();
    list->width = normal.image.width();
    list->height = normal.image.height();
    // The colour of the normal picture's top left pixel is passed along with both pictures, the
    // hot one included.
    const Color corner = fromQColor(normal.image.pixelColor(0, 0));
    list->add(normal.image, corner);
    // The normal picture was added first and has index 0. Equal indexes stand for "no hot
    // picture", and writeHotspot relies on that to leave out "hotimg".
    item->imageIndex = item->hotImageIndex = 0;
    if (!hot.isEmpty())
        item->hotImageIndex = list->add(hot.image, corner);
    item->imageList = list;
    settleParaNo(*item, ctx);
    item->text = node.Text;
    InsertReadItem(std::move(item), node.Text, ctx);
}

void writePicture(TXMLTag &node, const Item &item, const TRVXMLWriteContext &ctx)
{
    // The cast holds because FindWriter has already matched the item with isPicture; calling this
    // for another class of item would be undefined behaviour.
    const auto &p = static_cast<const PictureItem &>(item);
    writeCommonAttr(node, p, ctx);
    writeRectAttr(node, p, ctx, true);
    if (!p.picture.isEmpty()) {
        // An unnamed class is written as TBitmap, since readPicture does not decode "img" without
        // a class it knows.
        const QString cls = p.picture.className.isEmpty() ? QStringLiteral("TBitmap") : p.picture.className;
        // Works on a copy because the item is const and pictureBytes picks its format by the class
        // name.
        Picture pic = p.picture;
        pic.className = cls;
        // With files, no "class" is written: loadPictureFile derives it from the extension. A
        // TPngImage picture is thus saved as .png and comes back as TPNGObject.
        if (ctx.SaveImgToFiles) {
            // The item's text is the stem of the file name; without text the first file in an
            // empty folder is Image1 plus the extension.
            const QString name = p.text.isEmpty() ? QStringLiteral("Image") : p.text;
            node.Attr.Add(QStringLiteral("imgsource"),
                          savePictureFile(ctx.BaseFilePath, name, pictureExtension(cls), pictureBytes(pic)));
        } else {
            node.Attr.Add(QStringLiteral("class"), cls);
            node.Attr.Add(QStringLiteral("img"), toHex(pictureBytes(pic)));
        }
    }
    // Zero stands for no size of its own and is not written.
    if (p.width != 0)
        node.Attr.Add(QStringLiteral("width"), QString::number(p.width));
    if (p.height != 0)
        node.Attr.Add(QStringLiteral("height"), QString::number(p.height));
    // Mode and colour are written only where they apply: a transparent picture in automatic mode
    // gets one attribute, one in fixed mode gets two, and a third when its colour is not black.
    if (p.transparent) {
        node.Attr.Add(QStringLiteral("transparent"), QStringLiteral("1"));
        if (p.transparentFixed) {
            node.Attr.Add(QStringLiteral("transparentmode"), QStringLiteral("fixed"));
            if (p.transparentColor != clBlack)
                node.Attr.Add(QStringLiteral("transparentcolor"), colorText(p.transparentColor));
        }
    }
    if (!p.alt.isEmpty())
        node.Attr.Add(QStringLiteral("alt"), p.alt);
    if (!p.imageFileName.isEmpty())
        node.Attr.Add(QStringLiteral("imagefilename"), p.imageFileName);
    // The reader tests for exactly this spelling, so the two must change together.
    if (p.minHeightOnPage != 0)
        node.Attr.Add(QStringLiteral("minheighonpage"), QString::number(p.minHeightOnPage));
    if (p.noHtmlImageSize)
        node.Attr.Add(QStringLiteral("htmlimagesize"), QStringLiteral("0"));
}

void writeHotspot(TXMLTag &node, const Item &item, const TRVXMLWriteContext &ctx)
{
    const auto &h = static_cast<const HotspotItem &>(item);
    writeCommonAttr(node, h, ctx);
    writeRectAttr(node, h, ctx, true);
    // The item still gets its element and the attributes above, but no picture.
    if (!h.imageList)
        return;
    // Adds one picture of the list, as hexadecimal data under attr or as a new file named under
    // srcAttr. An index outside the list adds nothing.
    auto put = [&](const char *attr, const char *srcAttr, int index) {
        if (index < 0 || index >= h.imageList->count())
            return;
        // The list holds bare images, so they go out as bitmaps, matching the TBitmap class
        // readHotspot passes for its hexadecimal data.
        const QByteArray bmp = bitmapBytes(h.imageList->images[size_t(index)]);
        if (ctx.SaveImgToFiles)
            node.Attr.Add(QLatin1String(srcAttr),
                          savePictureFile(ctx.BaseFilePath, h.text.isEmpty() ? QStringLiteral("HotSpot") : h.text,
                                          QStringLiteral("bmp"), bmp));
        else
            node.Attr.Add(QLatin1String(attr), toHex(bmp));
    };
    // Each call saves its file before the next looks for a free name: without item text, an empty
    // folder gets HotSpot1.bmp for the normal picture and HotSpot2.bmp for the hot one.
    put("img", "imgsource", h.imageIndex);
    if (h.hotImageIndex != h.imageIndex)
        put("hotimg", "hotimgsource", h.hotImageIndex);
    if (h.noHtmlImageSize)
        node.Attr.Add(QStringLiteral("htmlimagesize"), QStringLiteral("0"));
}

void writeBullet(TXMLTag &node, const Item &item, const TRVXMLWriteContext &ctx)
{
    const auto &b = static_cast<const BulletItem &>(item);
    writeCommonAttr(node, item, ctx);
    writeRectAttr(node, item, ctx, true);
    // This number is the position readBullet looks up, so ctx.Bullets must be complete, and in the
    // order its lists are written, before any item is.
    node.Attr.Add(QStringLiteral("img"), QString::number(std::max(0, ctx.bulletIndex(b.imageList.get(), b.imageIndex))));
    if (b.noHtmlImageSize)
        node.Attr.Add(QStringLiteral("htmlimagesize"), QStringLiteral("0"));
}

bool isPicture(const Item &item, bool hot)
{
    // Comparing the hot flag for equality makes the "image" and "hotimage" tests exclude each
    // other, so those two may register in either order.
    auto *p = dynamic_cast<const PictureItem *>(&item);
    return p && p->isHot() == hot;
}

} // namespace

void RegisterRVXMLPictureKinds(TRVXMLItemRegistry &registry)
{
    // A hotspot is a bullet with a second picture: it registers first.
    registry.Register({QStringLiteral("hotspot"), readHotspot, WritesItemOfClass<HotspotItem>, writeHotspot});
    registry.Register({QStringLiteral("bullet"), readBullet, WritesItemOfClass<BulletItem>, writeBullet});
    // The table holds plain function pointers; these lambdas capture nothing and so convert to
    // them while fixing the hot flag. Both kinds share writePicture, and the element name alone
    // keeps them apart in the file.
    registry.Register({QStringLiteral("image"), [](const TXMLTag &n, TRVXMLReadContext &c) { readPicture(n, false, c); },
                       [](const Item &i, const TRVXMLWriteContext &) { return isPicture(i, false); }, writePicture});
    registry.Register({QStringLiteral("hotimage"), [](const TXMLTag &n, TRVXMLReadContext &c) { readPicture(n, true, c); },
                       [](const Item &i, const TRVXMLWriteContext &) { return isPicture(i, true); }, writePicture});
}
