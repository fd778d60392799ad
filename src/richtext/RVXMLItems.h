// Readers and writers of the content of a rich-text XML "document" element
// (and of table cells): one element per item of a rich-text data, read and
// written by the item kind the element names (RVXMLItemRegistry.h).
#pragma once

#include "platform/richview/RVData.h"
#include "platform/richview/RVStyle.h"
#include "richtext/RVXMLBase.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

// The defaults record of one read or write.
struct TRVXMLDefaults {
    int TextStyleNo = 0;
    int ParaStyleNo = 0;
    rv::VAlign VAlign = rv::VAlign::Baseline;
    rv::Color BreakColor = rv::clNone;
    int BreakWidth = 1;
    bool isInitial() const
    {
        return TextStyleNo == 0 && ParaStyleNo == 0 && VAlign == rv::VAlign::Baseline && BreakColor == rv::clNone
            && BreakWidth == 1;
    }
};

// Hooks (the component's events, without the sender).
// Supplies the control for a "control" element; name may be changed.
using TRVXMLLoadControl = std::function<QWidget *(QString &name, const QString &data)>;
// Text stored in "data" for a hosted control.
using TRVXMLSaveControl = std::function<QString(const QString &name, QWidget *control)>;
// Reads an element the reader does not know; may return an item and its text.
using TRVXMLUnknownTag = std::function<void(const TXMLTag &node, rv::RVData &data, int itemNo, QString &text,
                                            std::unique_ptr<rv::Item> &item)>;
// Names and fills the element of an item the writer does not know.
using TRVXMLUnknownItem = std::function<void(rv::RVData &data, int itemNo, rv::Item &item, TXMLTag &node)>;

using TImgListList = std::vector<std::shared_ptr<rv::ImageList>>;

// Where picture files named by a document may be read from and written to.
struct TRVXMLFiles {
    // Folder the names are relative to; empty: picture files are not read.
    QString BaseFilePath;
    qint64 MaxFileSize = 16 * 1024 * 1024;
    // The file's path when name is a plain relative name under the base
    // folder (no "..", not absolute) of a regular file within the size cap.
    QString safePath(const QString &name) const;
};

struct TRVXMLReadContext {
    rv::RVData *Data = nullptr;
    int Index = 0;
    int *CallerIndex = nullptr;
    int Added = 0;
    bool FirstItem = false;
    bool IsCell = false;
    bool TagsAreStrings = false;
    const rv::StyleSheet *Sheet = nullptr;
    const std::vector<int> *TextMap = nullptr;
    const std::vector<int> *ParaMap = nullptr;
    const std::vector<int> *ListMap = nullptr;
    const TImgListList *Bullets = nullptr;
    TRVXMLLoadControl LoadControl;
    TRVXMLUnknownTag UnknownTag;
    TRVXMLDefaults *Defaults = nullptr;
    TRVXMLFiles Files;
    QStringList *Warnings = nullptr;
    int MaxTableCells = 10000;

    void warn(const QString &text) const
    {
        if (Warnings)
            Warnings->append(text);
    }
};

// Bullet pictures as collected for writing: one list per (image list, index).
struct TRVXMLBulletRef {
    const rv::ImageList *List = nullptr;
    int Index = 0;
};

struct TRVXMLWriteContext {
    TRVXMLDefaults Defaults;
    bool UseStyleNames = false;
    bool TagsAreStrings = false;
    TRVXMLSaveControl SaveControl;
    TRVXMLUnknownItem UnknownItem;
    std::vector<TRVXMLBulletRef> Bullets;
    bool SaveImgToFiles = false;
    QString BaseFilePath;
    const rv::StyleSheet *Sheet = nullptr;

    int bulletIndex(const rv::ImageList *list, int index) const;
};

// Inserts the items of the container's children into ctx.Data at ctx.Index.
// Without a defaults record in ctx, the read makes its own (a top-level read).
void ReadDocumentItems(const TXMLTag &container, TRVXMLReadContext &ctx);
// Appends one child element per item of data.
void WriteDocumentItems(const rv::RVData &data, TXMLTag &container, const TRVXMLWriteContext &ctx, bool writeDefaults);
// The insertion rule every element reader uses.
void InsertReadItem(std::unique_ptr<rv::Item> item, const QString &text, TRVXMLReadContext &ctx);

// Shared by the item, table, style and section readers.
namespace rvxml {
// Picture classes known by name ("TBitmap", "TPNGObject", "TJPEGImage", "TGIFImage", "TIcon").
bool isPictureClass(const QString &className);
// Decodes hexadecimal data into a picture of the class; false when the data
// is no valid hexadecimal or the picture cannot be read.
bool pictureFromHex(const QString &hex, const QString &className, rv::Picture &picture);
// The bytes of a picture in its class's form (its own data when it has it).
QByteArray pictureBytes(const rv::Picture &picture);
// Bytes of an image as a bitmap file.
QByteArray bitmapBytes(const QImage &image);
// Loads a picture file under the base folder; false when not allowed or unreadable.
bool loadPictureFile(const TRVXMLFiles &files, const QString &name, rv::Picture &picture);
// Default file extension of a picture class ("bmp", "png", "jpg", "gif", "ico").
QString pictureExtension(const QString &className);
// base + name + N + "." + ext with N the smallest number from 1 that names no file.
QString makeUniqueFileName(const QString &base, const QString &name, const QString &ext);
// Writes bytes to a new file; returns the file name without directory.
QString savePictureFile(const QString &base, const QString &name, const QString &ext, const QByteArray &bytes);
// Maps a content style number through a map; out of the map: 0 and a warning.
int mapStyle(const std::vector<int> *map, int no, const TRVXMLReadContext &ctx, const char *kind);

// Attributes shared by the item kinds (see RVXMLItemRegistry.h for the kinds).
// Reads an attribute every item has ("tag", "parastyleno", "hint", "br",
// "newpara", ...); returns whether name was one of them.
bool readCommonAttr(const QString &name, const QString &value, rv::Item &item, const TRVXMLReadContext &ctx);
// Reads an attribute of the non-text kinds ("deleteprotect", "valign",
// "vshift", "vshiftabs", "spacing"); returns whether name was one of them.
bool readRectAttr(const QString &name, const QString &value, rv::Item &item);
// Reads "htmlimagesize" (off: the picture is written to HTML without its
// size); returns whether name was it.
bool readHtmlImageSizeAttr(const QString &name, const QString &value, rv::RectItem &item);
// The item's paragraph style: the defaults' when it names none, then mapped
// through the style section's map.
void settleParaNo(rv::Item &item, TRVXMLReadContext &ctx);
void writeCommonAttr(TXMLTag &node, const rv::Item &item, const TRVXMLWriteContext &ctx);
// spacing: whether the kind writes its "spacing".
void writeRectAttr(TXMLTag &node, const rv::Item &item, const TRVXMLWriteContext &ctx, bool spacing);
} // namespace rvxml
