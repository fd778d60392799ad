// Text with supersampled anti-aliasing (see DrawTextAA in KXGRUtils.h).
#include "graph/KXGRUtils.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Centre wins over right when both are set; left and top are the defaults.
int toQtFlags(unsigned flags)
{
    using namespace TextFlags;
    int q = Qt::TextExpandTabs;
    if (flags & DT_CENTER)
        q |= Qt::AlignHCenter;
    else if (flags & DT_RIGHT)
        q |= Qt::AlignRight;
    else
        q |= Qt::AlignLeft;
    q |= (flags & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
    if (flags & DT_WORDBREAK)
        q |= Qt::TextWordWrap;
    if (flags & DT_SINGLELINE)
        q |= Qt::TextSingleLine;
    return q;
}

QFont scaledFont(const FontValue &font, int factor)
{
    QFont f = font.toQFont();
    // A size below 1 is raised to 1, since Qt accepts only positive pixel sizes.
    f.setPixelSize(std::max(1, f.pixelSize()) * factor);
    // The picture is rendered in two levels and averaged: no anti-aliasing
    // or hinting of the font itself, so every level keeps one geometry.
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The supersampled font, flags and sizes of a text as DrawTextAA draws it.
struct ShapedText
{
    QFont font;
    QString drawable;
    int qflags = 0;
    int factor = 1;
    // The ss sizes count supersampled pixels, the out sizes pixels of the target.
    int ssWidth = 0, ssHeight = 0, outWidth = 0, outHeight = 0;
};

// Measuring and drawing both go through here, so a measured size matches what is drawn. width is
// in target pixels. level must already be clamped, as it becomes a shift.
ShapedText shapeText(const FontValue &fontValue, const QString &text, int level, unsigned flags, int width)
{
    ShapedText s;
    s.factor = 1 << level;
    s.font = scaledFont(fontValue, s.factor);
    s.drawable = fontValue.drawableText(text);
    s.qflags = toQtFlags(flags);
    const QFontMetrics metrics(s.font);
    const int wrapWidth = std::max(0, width) * s.factor;
    // Only the size of the result is used. Vertical centring is taken out because it has no
    // meaning in a rectangle of height 0.
    const QRect measured =
        metrics.boundingRect(QRect(0, 0, std::max(wrapWidth, 1), 0), s.qflags & ~Qt::AlignVCenter, s.drawable);
    s.ssWidth = measured.width();
    s.ssHeight = measured.height();
    // Widens to the next multiple of the factor, even from an exact one: with factor 4, 13 becomes
    // 16 and 16 becomes 20. The averaging loop can then read whole blocks up to the right edge.
    if (level > 0)
        s.ssWidth = (s.ssWidth / s.factor + 1) * s.factor;
    s.outWidth = s.ssWidth / s.factor;
    // Rounded down, so the averaging loop stays inside the work image: 30 rows with factor 4 give
    // 7, and the last two are not read.
    s.outHeight = s.ssHeight / s.factor;
    return s;
}

// Text on a drawing (a printed page) stays text: laid out exactly as it is
// measured (the supersampled font, scaled back), in the colour's alpha.
// Nothing clips it, since a played recording would keep that clip.
void drawVectorText(QPainter &p, const ShapedText &s, QPoint at, TColor32 color)
{
    QFont font = s.font;
    // No averaging takes place on this path, so the font gets its default smoothing back.
    font.setStyleStrategy(QFont::PreferDefault);
    p.save();
    // Moving before scaling keeps the position in target pixels.
    p.translate(at);
    p.scale(1.0 / s.factor, 1.0 / s.factor);
    p.setFont(font);
    p.setPen(ToQColor(color));
    p.drawText(QRect(0, 0, s.ssWidth, s.ssHeight), s.qflags | Qt::TextDontClip, s.drawable);
    p.restore();
}

} // namespace

QSize MeasureTextAA(const FontValue &font, const QString &text, int level, unsigned flags, int width)
{
    const ShapedText s = shapeText(font, text, std::clamp(level, 0, 4), flags, width);
    return QSize(s.outWidth, s.outHeight);
}

void DrawTextAA(Bitmap32 &bmp, const QString &text, int level, TColor32 color, QRect &rect, unsigned flags)
{
    using namespace TextFlags;
    level = std::clamp(level, 0, 4);
    const ShapedText s = shapeText(bmp.font(), text, level, flags, rect.width());
    const QFont &font = s.font;
    const QString &drawable = s.drawable;
    const int qflags = s.qflags, factor = s.factor;
    const int ssWidth = s.ssWidth, ssHeight = s.ssHeight, outWidth = s.outWidth, outHeight = s.outHeight;
    // Measuring comes before the test for an invisible colour, so it works with any colour. rect
    // keeps its top left corner.
    if (flags & DT_CALCRECT) {
        rect = QRect(rect.left(), rect.top(), outWidth, outHeight);
        return;
    }
    if (AlphaComponent(color) == 0 || outWidth <= 0 || outHeight <= 0 || drawable.isEmpty())
        return;
    QPoint at = rect.topLeft();
    if (flags & DT_CENTER)
        at.rx() += (rect.width() - outWidth) / 2;
    if (flags & DT_VCENTER)
        at.ry() += (rect.height() - outHeight) / 2;
    if (bmp.isVector()) {
        drawVectorText(bmp.painter(), s, at, color);
        return;
    }

    // White text on black at the supersampled size; its grey is coverage.
    QImage work(ssWidth, ssHeight, QImage::Format_Grayscale8);
    // A new QImage holds arbitrary data, which would count as coverage.
    work.fill(0);
    {
        // This painter ends with the block, before the pixels are read.
        QPainter p(&work);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, ssWidth, ssHeight), qflags, drawable);
    }
    QImage result(outWidth, outHeight, QImage::Format_ARGB32);
    const TColor32 rgb = color & 0x00FFFFFFu;
    // Divides by the square of the factor: level 2 sums 16 samples, at most 4080, and 4080 >> 4 is
    // 255, full coverage.
    const int shift = 2 * level;
    for (int y = 0; y < outHeight; ++y) {
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < outWidth; ++x) {
            int sum = 0;
            for (int sy = 0; sy < factor; ++sy) {
                const uchar *in = work.constScanLine(y * factor + sy) + x * factor;
                for (int sx = 0; sx < factor; ++sx)
                    sum += in[sx];
            }
            out[x] = (TColor32(sum >> shift) << 24) | rgb;
        }
    }
    QPainter &p = bmp.painter();
    p.save();
    // Coverage already occupies the alpha channel, so the colour's own alpha comes in as opacity.
    p.setOpacity(AlphaComponent(color) / 255.0);
    p.drawImage(at, result);
    p.restore();
}

QSize TextExtentAA(Bitmap32 &bmp, const QString &text, int level)
{
    // The zero width does no harm here, because without DT_WORDBREAK the text is not wrapped to
    // it.
    QRect r(0, 0, 0, 0);
    DrawTextAA(bmp, text, level, clBlack32, r, TextFlags::DT_CALCRECT);
    return r.size();
}

QSize TextExtentWrappedAA(Bitmap32 &bmp, const QString &text, int level, int maxWidth)
{
    // Here the width is the wrapping limit; a negative one counts as 0.
    QRect r(0, 0, std::max(0, maxWidth), 0);
    DrawTextAA(bmp, text, level, clBlack32, r, TextFlags::DT_CALCRECT | TextFlags::DT_WORDBREAK);
    return r.size();
}
