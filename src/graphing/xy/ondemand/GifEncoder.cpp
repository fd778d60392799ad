// The GIF encoder over giflib, built into the on-demand module.
#include "graphing/xy/GraphGifWriter.h"

#include <QHash>
#include <gif_lib.h>
#include <memory>
#include <vector>

namespace {

// UserData is the QByteArray whose address encode gave to EGifOpen. giflib takes a return value
// other than length as a failed write.
int writeToBytes(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// EGifPutScreenDesc copies the colour map, so encode's own map is freed here on each return path.
struct MapDeleter {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};
using MapPtr = std::unique_ptr<ColorMapObject, MapDeleter>;

// The exact palette and indexes of a picture of at most 256 colours.
bool exactPalette(const QImage &rgb, MapPtr &map, std::vector<GifPixelType> &indexes)
{
    QHash<QRgb, int> colors;
    indexes.resize(size_t(rgb.width()) * size_t(rgb.height()));
    size_t k = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // Clears the alpha byte, so that a colour is its red, green and blue alone.
            const QRgb c = line[x] & 0xFFFFFFu;
            auto it = colors.constFind(c);
            if (it == colors.constEnd()) {
                // The 257th distinct colour ends the attempt with map still null; encode then
                // calls quantizedPalette, which overwrites the half-filled indexes.
                if (colors.size() == 256)
                    return false;
                it = colors.insert(c, int(colors.size()));
            }
            indexes[k++] = GifPixelType(*it);
        }
    }
    // The palette size must be a power of two.
    int size = 2;
    // One colour gives a palette of 2, five give 8, and 256 stay 256.
    while (size < colors.size())
        size *= 2;
    map.reset(GifMakeMapObject(size, nullptr));
    if (!map)
        return false;
    for (int i = 0; i < size; ++i)
        map->Colors[i] = GifColorType{0, 0, 0};
    for (auto it = colors.constBegin(); it != colors.constEnd(); ++it)
        map->Colors[it.value()] =
            GifColorType{GifByteType(qRed(it.key())), GifByteType(qGreen(it.key())), GifByteType(qBlue(it.key()))};
    return true;
}

// The lossy way for more colours: GifQuantizeBuffer wants red, green and blue as separate planes,
// and fills both the palette and one index per pixel.
bool quantizedPalette(const QImage &rgb, MapPtr &map, std::vector<GifPixelType> &indexes)
{
    const size_t n = size_t(rgb.width()) * size_t(rgb.height());
    std::vector<GifByteType> r(n), g(n), b(n);
    size_t k = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x, ++k) {
            r[k] = GifByteType(qRed(line[x]));
            g[k] = GifByteType(qGreen(line[x]));
            b[k] = GifByteType(qBlue(line[x]));
        }
    }
    map.reset(GifMakeMapObject(256, nullptr));
    if (!map)
        return false;
    // Read and written by giflib: the most colours allowed going in, the number found coming out.
    // The map keeps 256 entries either way.
    int size = 256;
    indexes.resize(n);
    if (GifQuantizeBuffer(unsigned(rgb.width()), unsigned(rgb.height()), &size, r.data(), g.data(), b.data(),
                          indexes.data(), map->Colors) != GIF_OK)
        return false;
    return true;
}

QByteArray encode(const QImage &image, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    // GIF stores width and height in 16 bits.
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        return fail(QStringLiteral("The picture cannot be written as GIF."));
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    MapPtr map;
    std::vector<GifPixelType> indexes;
    if (!exactPalette(rgb, map, indexes) && !quantizedPalette(rgb, map, indexes))
        return fail(QStringLiteral("The colours of the picture could not be reduced."));

    QByteArray bytes;
    int code = 0;
    // giflib keeps the address of bytes and writes to it until EGifCloseFile, so bytes must
    // outlive gif.
    GifFileType *gif = EGifOpen(&bytes, &writeToBytes, &code);
    if (!gif)
        return fail(QString::fromUtf8(GifErrorString(code)));
    bool ok = EGifPutScreenDesc(gif, rgb.width(), rgb.height(), 8, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, rgb.width(), rgb.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < rgb.height(); ++y)
        ok = EGifPutLine(gif, indexes.data() + size_t(y) * size_t(rgb.width()), rgb.width()) == GIF_OK;
    // Read before closing, because EGifCloseFile frees gif. For that reason the close also runs
    // after a failed write.
    const int writeError = gif->Error;
    if (EGifCloseFile(gif, &code) != GIF_OK)
        ok = false;
    if (!ok)
        return fail(QString::fromUtf8(GifErrorString(writeError ? writeError : code)));
    return bytes;
}

} // namespace

// C linkage keeps the exported name unmangled. out must not be null and is left empty on failure;
// error may be null.
extern "C" __attribute__((visibility("default"))) void qbx_gif_encode(const QImage &image, QByteArray *out,
                                                                      QString *error)
{
    *out = encode(image, error);
}
