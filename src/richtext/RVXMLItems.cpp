#include "richtext/RVXMLItems.h"

#include "platform/richview/RVTable.h"
#include "richtext/RVXMLValues.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QWidget>

using namespace rv;
using namespace rvxml;

// ---------------------------------------------------------------- pictures and files

QString TRVXMLFiles::safePath(const QString &name) const
{
    if (BaseFilePath.isEmpty() || name.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')))
        return QString();
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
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
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    // Refuse pictures that would need huge memory (a tiny file may claim a
    // vast size).
    reader.setAllocationLimit(128);
    image = reader.read();
    return !image.isNull();
}
} // namespace

bool isPictureClass(const QString &className) { return findClass(className) != nullptr; }

bool pictureFromHex(const QString &hex, const QString &className, Picture &picture)
{
    auto bytes = fromHex(hex);
    if (!bytes || bytes->isEmpty())
        return false;
    Picture p;
    p.className = className;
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
    const PictureClass *c = findClass(picture.className);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    picture.image.save(&buf, c ? c->format : "BMP");
    return out;
}

bool loadPictureFile(const TRVXMLFiles &files, const QString &name, Picture &picture)
{
    const QString path = files.safePath(name);
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    Picture p;
    p.data = f.read(files.MaxFileSize);
    if (!decodeBytes(p.data, p.image))
        return false;
    const QString ext = QFileInfo(path).suffix().toLower();
    p.className = QStringLiteral("TBitmap");
    for (const auto &c : kPictureClasses)
        if (ext == QLatin1String(c.ext)) {
            p.className = QLatin1String(c.name);
            break;
        }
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
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw ERichViewXMLError(QStringLiteral("Cannot write picture file %1").arg(path));
    return QFileInfo(path).fileName();
}

int mapStyle(const std::vector<int> *map, int no, const TRVXMLReadContext &ctx, const char *kind)
{
    if (!map)
        return no;
    if (no >= 0 && no < int(map->size()))
        return (*map)[size_t(no)];
    ctx.warn(QStringLiteral("Unknown %1 style %2, style 0 used").arg(QLatin1String(kind)).arg(no));
    return map->empty() ? 0 : (*map)[0];
}

} // namespace rvxml

int TRVXMLWriteContext::bulletIndex(const ImageList *list, int index) const
{
    for (size_t i = 0; i < Bullets.size(); ++i)
        if (Bullets[i].List == list && Bullets[i].Index == index)
            return int(i);
    return -1;
}

// ---------------------------------------------------------------- reading

namespace {

int findText(const TRVXMLReadContext &ctx, const QString &name) { return ctx.Sheet ? ctx.Sheet->findTextStyleByName(name) : -1; }
int findPara(const TRVXMLReadContext &ctx, const QString &name) { return ctx.Sheet ? ctx.Sheet->findParaStyleByName(name) : -1; }

VAlign readVAlign(const QString &v, VAlign current)
{
    switch (wordIndex(v, {"baseline", "middle"})) {
    case 0: return VAlign::Baseline;
    case 1: return VAlign::Middle;
    default: return current;
    }
}

// Table A: attributes every item has. Returns whether the name was one of them.
bool readCommonAttr(const QString &name, const QString &value, Item &item, const TRVXMLReadContext &ctx)
{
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
        if (value == QLatin1String("0")) {
            item.sameAsPrev = true;
            item.newLine = false;
            item.pageBreakBefore = false;
        } else if (value == QLatin1String("1"))
            item.sameAsPrev = false;
    } else if (name == QLatin1String("newpara")) {
        if (value == QLatin1String("0")) {
            if (!item.isFullWidth()) {
                item.newLine = true;
                item.sameAsPrev = false;
            }
        } else if (value == QLatin1String("1"))
            item.newLine = false;
    } else
        return false;
    return true;
}

// Table B: further attributes of the non-text kinds.
bool readRectAttr(const QString &name, const QString &value, Item &item)
{
    if (name == QLatin1String("deleteprotect")) {
        readSwitch(value, item.deleteProtect);
        return true;
    }
    auto *r = dynamic_cast<RectItem *>(&item);
    if (!r)
        return false;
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

void settleParaNo(Item &item, TRVXMLReadContext &ctx)
{
    if (item.paraNo == -1)
        item.paraNo = ctx.Defaults->ParaStyleNo;
    item.paraNo = mapStyle(ctx.ParaMap, item.paraNo, ctx, "paragraph");
}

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
    if (textNo == -1)
        textNo = ctx.Defaults->TextStyleNo;
    item->styleNo = mapStyle(ctx.TextMap, textNo, ctx, "text");
    if (item->styleNo < 0)
        item->styleNo = 0;
    settleParaNo(*item, ctx);
    const QString text = wide ? (node.WideText.isEmpty() ? node.Text : node.WideText) : node.Text;
    item->setText(text);
    InsertReadItem(std::move(item), text, ctx);
}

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
    prev->checkpoint = cp;
}

void readPicture(const TXMLTag &node, bool hot, TRVXMLReadContext &ctx)
{
    auto item = std::make_unique<PictureItem>(Picture{}, hot);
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
        else if (name == QLatin1String("htmlimagesize")) {
            bool size = !item->noHtmlImageSize;
            if (readSwitch(v, size))
                item->noHtmlImageSize = !size;
        } else if (!readCommonAttr(name, v, *item, ctx))
            readRectAttr(name, v, *item);
    }
    bool ok = false;
    if (haveImg && !cls.isEmpty() && isPictureClass(cls))
        ok = pictureFromHex(hex, cls, item->picture);
    if (!source.isEmpty()) {
        if (ctx.Files.BaseFilePath.isEmpty() || ctx.Files.safePath(source).isEmpty())
            ctx.warn(QStringLiteral("Picture file %1 not read").arg(source));
        else if (!loadPictureFile(ctx.Files, source, item->picture))
            throw ERichViewXMLError(QStringLiteral("Cannot load picture file %1").arg(source));
        else
            ok = true;
    }
    if (!ok || item->picture.isEmpty()) {
        ctx.warn(QStringLiteral("Picture without readable data skipped"));
        return;
    }
    settleParaNo(*item, ctx);
    const QString text = node.Text;
    item->text = text;
    InsertReadItem(std::move(item), text, ctx);
}

void readBreak(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    auto item = std::make_unique<BreakItem>();
    item->width = ctx.Defaults->BreakWidth;
    item->color = ctx.Defaults->BreakColor;
    for (const auto &a : node.Attr) {
        const QString name = a->Name.toLower();
        if (name == QLatin1String("width"))
            readInt(a->Value, item->width);
        else if (name == QLatin1String("color"))
            item->color = readColor(a->Value);
        else if (!readCommonAttr(name, a->Value, *item, ctx) && name == QLatin1String("deleteprotect"))
            readSwitch(a->Value, item->deleteProtect);
    }
    item->width = std::clamp(item->width, 0, 1000);
    item->text = node.Text;
    InsertReadItem(std::move(item), node.Text, ctx);
}

void readBullet(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    auto item = std::make_unique<BulletItem>();
    item->paraNo = ctx.Defaults->ParaStyleNo;
    item->vAlign = ctx.Defaults->VAlign;
    int list = -1;
    for (const auto &a : node.Attr) {
        const QString name = a->Name.toLower();
        if (name == QLatin1String("img"))
            list = strictInt(a->Value);
        else if (!readCommonAttr(name, a->Value, *item, ctx))
            readRectAttr(name, a->Value, *item);
    }
    if (!ctx.Bullets || list < 0 || list >= int(ctx.Bullets->size())) {
        ctx.warn(QStringLiteral("Bullet with unknown picture %1 skipped").arg(list));
        return;
    }
    item->imageList = (*ctx.Bullets)[size_t(list)];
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
    auto fromFile = [&](const QString &name, Picture &p) {
        if (ctx.Files.safePath(name).isEmpty()) {
            ctx.warn(QStringLiteral("Picture file %1 not read").arg(name));
            return;
        }
        if (!loadPictureFile(ctx.Files, name, p))
            throw ERichViewXMLError(QStringLiteral("Cannot load picture file %1").arg(name));
    };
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
    if (normal.isEmpty()) {
        ctx.warn(QStringLiteral("Hotspot without picture skipped"));
        return;
    }
    auto list = std::make_shared<ImageList>();
    list->width = normal.image.width();
    list->height = normal.image.height();
    const Color corner = fromQColor(normal.image.pixelColor(0, 0));
    list->add(normal.image, corner);
    item->imageIndex = item->hotImageIndex = 0;
    if (!hot.isEmpty())
        item->hotImageIndex = list->add(hot.image, corner);
    item->imageList = list;
    settleParaNo(*item, ctx);
    item->text = node.Text;
    InsertReadItem(std::move(item), node.Text, ctx);
}

void readControl(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    auto item = std::make_unique<ControlItem>(nullptr, 0);
    item->paraNo = ctx.Defaults->ParaStyleNo;
    item->vAlign = ctx.Defaults->VAlign;
    QString name = node.Text;
    bool hadData = false;
    // Controls come only from the loading handler: streamed class data in a
    // document is never turned into a live object.
    auto obtain = [&](const QString &data) {
        if (!ctx.LoadControl)
            return;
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
            readInt(a->Value, item->textStyleNo);
        else if (an == QLatin1String("textstyle"))
            item->textStyleNo = findText(ctx, a->Value);
        else if (!readCommonAttr(an, a->Value, *item, ctx))
            readRectAttr(an, a->Value, *item);
    }
    if (!hadData)
        obtain(QString());
    if (!item->control())
        return;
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
        else if (name == QLatin1String("htmlimagesize")) {
            bool size = !item->noHtmlImageSize;
            if (readSwitch(v, size))
                item->noHtmlImageSize = !size;
        } else if (!readCommonAttr(name, v, *item, ctx))
            readRectAttr(name, v, *item);
    }
    if (item->listNo >= 0)
        item->listNo = mapStyle(ctx.ListMap, item->listNo, ctx, "list");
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

void readUnknown(const TXMLTag &node, TRVXMLReadContext &ctx)
{
    if (!ctx.UnknownTag)
        return;
    QString text;
    std::unique_ptr<Item> item;
    ctx.UnknownTag(node, *ctx.Data, ctx.Index, text, item);
    if (!item)
        return;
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
    if (data.isEmpty() || ctx.Index == 0 || !prev)
        item->sameAsPrev = false;
    else if (prev->isFullWidth())
        item->sameAsPrev = false;
    else if (item->sameAsPrev)
        item->paraNo = prev->paraNo;
    const int paraCount = ctx.Sheet ? int(ctx.Sheet->paraStyles.size()) : 0;
    if (ctx.Sheet && (item->paraNo < 0 || item->paraNo >= paraCount))
        item->paraNo = ctx.Defaults->ParaStyleNo;
    if (ctx.Sheet && (item->paraNo < 0 || item->paraNo >= paraCount)) {
        ctx.warn(QStringLiteral("Unknown paragraph style %1, style 0 used").arg(item->paraNo));
        item->paraNo = 0;
    }
    if (item->isFullWidth())
        item->newLine = false;
    Item *raw = item.get();
    const int at = data.insert(ctx.Index, std::move(item));
    if (ctx.FirstItem) {
        raw->afterLoading();
        ctx.Index = at + 1;
        if (ctx.CallerIndex)
            *ctx.CallerIndex = at;
        ctx.FirstItem = false;
        return;
    }
    if (!ctx.IsCell)
        raw->afterLoading();
    ctx.Index = at + 1;
    ++ctx.Added;
}

void ReadDocumentItems(const TXMLTag &container, TRVXMLReadContext &ctx)
{
    TRVXMLDefaults own;
    if (!ctx.Defaults) {
        ctx.Defaults = &own;
        if (const TXMLTag *d = container.Items.Find(QStringLiteral("default")))
            readDefaults(*d, ctx);
    }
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
        const QString name = node.Name.toLower();
        if (name == QLatin1String("pagebreak")) {
            pageBreak = true;
            continue;
        }
        if (name == QLatin1String("text"))
            readText(node, false, ctx);
        else if (name == QLatin1String("utext"))
            readText(node, true, ctx);
        else if (name == QLatin1String("check"))
            readCheck(node, ctx);
        else if (name == QLatin1String("image"))
            readPicture(node, false, ctx);
        else if (name == QLatin1String("hotimage"))
            readPicture(node, true, ctx);
        else if (name == QLatin1String("break"))
            readBreak(node, ctx);
        else if (name == QLatin1String("bullet"))
            readBullet(node, ctx);
        else if (name == QLatin1String("hotspot"))
            readHotspot(node, ctx);
        else if (name == QLatin1String("control"))
            readControl(node, ctx);
        else if (name == QLatin1String("table"))
            ReadTableItem(node, ctx);
        else if (name == QLatin1String("marker"))
            readMarker(node, ctx);
        else if (name == QLatin1String("tab"))
            readTab(node, ctx);
        else if (name == QLatin1String("default"))
            readDefaults(node, ctx);
        else
            readUnknown(node, ctx);
        if (pageBreak) {
            if (Item *prev = ctx.Data->item(ctx.Index - 1))
                prev->pageBreakBefore = true;
            pageBreak = false;
        }
    }
}

// ---------------------------------------------------------------- writing

namespace {

void writeCommonAttr(TXMLTag &node, const Item &item, const TRVXMLWriteContext &ctx)
{
    if (ctx.TagsAreStrings) {
        if (!item.tag.text.isEmpty())
            node.Attr.Add(QStringLiteral("tag"), item.tag.text);
    } else if (item.tag.number != 0)
        node.Attr.Add(QStringLiteral("tagnumber"), QString::number(item.tag.number));
    if (!item.sameAsPrev && item.paraNo != ctx.Defaults.ParaStyleNo) {
        if (ctx.UseStyleNames && ctx.Sheet)
            node.Attr.Add(QStringLiteral("parastyle"), ctx.Sheet->para(item.paraNo).styleName);
        else
            node.Attr.Add(QStringLiteral("parastyleno"), QString::number(item.paraNo));
    }
    if (!item.hint.isEmpty())
        node.Attr.Add(QStringLiteral("hint"), item.hint);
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
    const VAlign va = r->vAlign == VAlign::Middle ? VAlign::Middle : VAlign::Baseline;
    if (va != ctx.Defaults.VAlign)
        node.Attr.Add(QStringLiteral("valign"), va == VAlign::Middle ? QStringLiteral("middle") : QStringLiteral("baseline"));
    if (r->vShift != 0)
        node.Attr.Add(QStringLiteral("vshift"), QString::number(r->vShift));
    if (r->vShiftAbs)
        node.Attr.Add(QStringLiteral("vshiftabs"), QStringLiteral("1"));
    if (spacing)
        node.Attr.Add(QStringLiteral("spacing"), QString::number(r->spacing));
}

void writeTextStyleRef(TXMLTag &node, int no, const TRVXMLWriteContext &ctx)
{
    if (ctx.UseStyleNames && ctx.Sheet)
        node.Attr.Add(QStringLiteral("textstyle"), ctx.Sheet->text(no).styleName);
    else
        node.Attr.Add(QStringLiteral("textstyleno"), QString::number(no));
}

void writePicture(TXMLTag &node, const PictureItem &p, const TRVXMLWriteContext &ctx)
{
    writeCommonAttr(node, p, ctx);
    writeRectAttr(node, p, ctx, true);
    if (!p.picture.isEmpty()) {
        const QString cls = p.picture.className.isEmpty() ? QStringLiteral("TBitmap") : p.picture.className;
        Picture pic = p.picture;
        pic.className = cls;
        if (ctx.SaveImgToFiles) {
            const QString name = p.text.isEmpty() ? QStringLiteral("Image") : p.text;
            node.Attr.Add(QStringLiteral("imgsource"),
                          savePictureFile(ctx.BaseFilePath, name, pictureExtension(cls), pictureBytes(pic)));
        } else {
            node.Attr.Add(QStringLiteral("class"), cls);
            node.Attr.Add(QStringLiteral("img"), toHex(pictureBytes(pic)));
        }
    }
    if (p.width != 0)
        node.Attr.Add(QStringLiteral("width"), QString::number(p.width));
    if (p.height != 0)
        node.Attr.Add(QStringLiteral("height"), QString::number(p.height));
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
    if (p.minHeightOnPage != 0)
        node.Attr.Add(QStringLiteral("minheighonpage"), QString::number(p.minHeightOnPage));
    if (p.noHtmlImageSize)
        node.Attr.Add(QStringLiteral("htmlimagesize"), QStringLiteral("0"));
}

void writeHotspot(TXMLTag &node, const HotspotItem &h, const TRVXMLWriteContext &ctx)
{
    writeCommonAttr(node, h, ctx);
    writeRectAttr(node, h, ctx, true);
    if (!h.imageList)
        return;
    auto put = [&](const char *attr, const char *srcAttr, int index) {
        if (index < 0 || index >= h.imageList->count())
            return;
        const QByteArray bmp = bitmapBytes(h.imageList->images[size_t(index)]);
        if (ctx.SaveImgToFiles)
            node.Attr.Add(QLatin1String(srcAttr),
                          savePictureFile(ctx.BaseFilePath, h.text.isEmpty() ? QStringLiteral("HotSpot") : h.text,
                                          QStringLiteral("bmp"), bmp));
        else
            node.Attr.Add(QLatin1String(attr), toHex(bmp));
    };
    put("img", "imgsource", h.imageIndex);
    if (h.hotImageIndex != h.imageIndex)
        put("hotimg", "hotimgsource", h.hotImageIndex);
    if (h.noHtmlImageSize)
        node.Attr.Add(QStringLiteral("htmlimagesize"), QStringLiteral("0"));
}

void writeItem(const RVData &data, int index, TXMLTag &container, const TRVXMLWriteContext &ctx)
{
    Item &item = *data.item(index);
    TXMLTag *node = nullptr;
    bool unknown = false;
    auto add = [&](const char *name) { return container.Items.Add(QLatin1String(name), &container, container.Tree); };
    if (item.isText()) {
        const bool wide = ctx.Sheet && ctx.Sheet->text(item.styleNo).unicode;
        node = add(wide ? "utext" : "text");
        node->Wide = wide;
        if (item.styleNo != ctx.Defaults.TextStyleNo)
            writeTextStyleRef(*node, item.styleNo, ctx);
        writeCommonAttr(*node, item, ctx);
    } else if (auto *ti = dynamic_cast<const TableItem *>(&item)) {
        node = add("table");
        WriteTableItem(*node, *ti, ctx);
    } else if (auto *h = dynamic_cast<const HotspotItem *>(&item)) {
        node = add("hotspot");
        writeHotspot(*node, *h, ctx);
    } else if (auto *b = dynamic_cast<const BulletItem *>(&item)) {
        node = add("bullet");
        writeCommonAttr(*node, item, ctx);
        writeRectAttr(*node, item, ctx, true);
        node->Attr.Add(QStringLiteral("img"), QString::number(std::max(0, ctx.bulletIndex(b->imageList.get(), b->imageIndex))));
        if (b->noHtmlImageSize)
            node->Attr.Add(QStringLiteral("htmlimagesize"), QStringLiteral("0"));
    } else if (auto *p = dynamic_cast<const PictureItem *>(&item)) {
        node = add(p->isHot() ? "hotimage" : "image");
        writePicture(*node, *p, ctx);
    } else if (auto *br = dynamic_cast<const BreakItem *>(&item)) {
        node = add("break");
        writeCommonAttr(*node, item, ctx);
        if (item.deleteProtect)
            node->Attr.Add(QStringLiteral("deleteprotect"), QStringLiteral("1"));
        if (br->width != ctx.Defaults.BreakWidth)
            node->Attr.Add(QStringLiteral("width"), QString::number(br->width));
        if (br->color != ctx.Defaults.BreakColor)
            node->Attr.Add(QStringLiteral("color"), colorText(br->color));
    } else if (auto *c = dynamic_cast<const ControlItem *>(&item)) {
        node = add("control");
        writeCommonAttr(*node, item, ctx);
        writeRectAttr(*node, item, ctx, true);
        if (item.styleNo == rvsQMXControl)
            writeTextStyleRef(*node, c->textStyleNo, ctx);
        if (ctx.SaveControl)
            node->Attr.Add(QStringLiteral("data"), ctx.SaveControl(item.text, c->control()));
        else if (c->control())
            node->Attr.Add(QStringLiteral("class"), QString::fromLatin1(c->control()->metaObject()->className()));
    } else if (auto *m = dynamic_cast<const MarkerItem *>(&item)) {
        node = add("marker");
        writeCommonAttr(*node, item, ctx);
        writeRectAttr(*node, item, ctx, false);
        if (ctx.UseStyleNames && ctx.Sheet && ctx.Sheet->list(m->listNo))
            node->Attr.Add(QStringLiteral("style"), ctx.Sheet->list(m->listNo)->styleName);
        else
            node->Attr.Add(QStringLiteral("styleno"), QString::number(m->listNo));
        if (m->level != 0)
            node->Attr.Add(QStringLiteral("level"), QString::number(m->level));
        if (m->noHtmlImageSize)
            node->Attr.Add(QStringLiteral("htmlimagesize"), QStringLiteral("0"));
        if (m->startFrom != 0)
            node->Attr.Add(QStringLiteral("start"), QString::number(m->startFrom));
        if (m->reset)
            node->Attr.Add(QStringLiteral("usestart"), QStringLiteral("1"));
    } else if (auto *t = dynamic_cast<const TabItem *>(&item)) {
        node = add("tab");
        writeCommonAttr(*node, item, ctx);
        writeRectAttr(*node, item, ctx, false);
        writeTextStyleRef(*node, t->textStyleNo, ctx);
    } else {
        if (!ctx.UnknownItem)
            return;
        unknown = true;
        node = container.Items.Add(QString(), &container, container.Tree);
        writeCommonAttr(*node, item, ctx);
        ctx.UnknownItem(const_cast<RVData &>(data), index, item, *node);
        if (node->Name.isEmpty()) {
            // The handler did not take the item: no nameless element is written.
            container.Items.RemoveLast();
            return;
        }
    }
    if (!unknown)
        node->Text = item.text;
    if (item.checkpoint) {
        TXMLTag *cp = add("check");
        if (ctx.TagsAreStrings) {
            if (!item.checkpoint->tag.text.isEmpty())
                cp->Attr.Add(QStringLiteral("tag"), item.checkpoint->tag.text);
        } else if (item.checkpoint->tag.number != 0)
            cp->Attr.Add(QStringLiteral("tagnumber"), QString::number(item.checkpoint->tag.number));
        if (!item.checkpoint->raiseEvent)
            cp->Attr.Add(QStringLiteral("vis"), QStringLiteral("0"));
        cp->Text = item.checkpoint->name;
    }
}

} // namespace

void WriteDocumentItems(const RVData &data, TXMLTag &container, const TRVXMLWriteContext &ctx, bool writeDefaults)
{
    const TRVXMLDefaults &d = ctx.Defaults;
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
        if (data.item(i)->pageBreakBefore)
            container.Items.Add(QStringLiteral("pagebreak"), &container, container.Tree);
        writeItem(data, i, container, ctx);
    }
}
