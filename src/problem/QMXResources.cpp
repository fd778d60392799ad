/*
 * Paints the problem pictures in code, so no image files are loaded. The choice cells and popup
 * icons are each drawn side by side into one strip, and the accessors cut a single picture out by
 * its index. The strips and the detour link are made once, when Instance is first called, while
 * banners and praise pictures are painted anew on each call. The check and cross helpers serve
 * both the small cells and the large pictures, scaling with the rectangle they are given.
 */
#include "problem/QMXResources.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kPanelColor(255, 255, 217);
const QColor kGreen(0, 153, 0);
const QColor kRed(204, 0, 0);
const QColor kBlue(51, 102, 204);
const QColor kGrey(160, 160, 160);

// The corners are fractions of the rectangle, so the mark scales with it. The stroke is a seventh
// of the width but at least minWidth: 28 pixels wide gives 4, while a small cell falls back to
// minWidth. The painter's pen and brush stay changed afterwards.
void drawCheck(QPainter &p, const QRectF &r, const QColor &color, qreal minWidth = 3)
{
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.1, r.top() + r.height() * 0.55);
    path.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.85);
    path.lineTo(r.left() + r.width() * 0.9, r.top() + r.height() * 0.15);
    p.setPen(QPen(color, std::max<qreal>(minWidth, r.width() / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void drawCross(QPainter &p, const QRectF &r, const QColor &color, qreal minWidth = 3)
{
    p.setPen(QPen(color, std::max<qreal>(minWidth, r.width() / 7), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft() + QPointF(r.width() * 0.15, r.height() * 0.15),
               r.bottomRight() - QPointF(r.width() * 0.15, r.height() * 0.15));
    p.drawLine(QPointF(r.right() - r.width() * 0.15, r.top() + r.height() * 0.15),
               QPointF(r.left() + r.width() * 0.15, r.bottom() - r.height() * 0.15));
}

// QImage leaves the pixels of a new image uninitialised, so without the fill the unpainted parts
// would show garbage.
QImage newImage(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// ---- the multiple-choice cells ----

enum class Shape { Round, Box };
enum class Fill { Empty, Chosen, Pressed };
enum class Mark { None, Check, Cross };

// Paints in layers: the face with its outline, then the dot or check of a chosen answer, then the
// grading mark on top. Fill and mark are independent, so one function covers all the cells of the
// strip.
void drawChoiceCell(QPainter &p, int cell, Shape shape, Fill fill, Mark mark, bool disabled)
{
    const qreal s = TQMXResources::ChoiceCellSize;
    // The margin of 1.5 pixels keeps the outline and its smoothing inside the cell; otherwise they
    // would show at the edge of the neighbouring picture when the strip is cut.
    const QRectF r(cell * s + 1.5, 1.5, s - 3, s - 3);
    // A revealed answer (a check on an empty face) is outlined in green.
    const QColor edge = mark == Mark::Check && fill == Fill::Empty ? kGreen : disabled ? kGrey : QColor(64, 64, 64);
    // Pressed is tested before disabled, so a graded answer that is also disabled keeps the darker
    // face of 225 and stands out from the other disabled cells at 240.
    QColor face = Qt::white;
    if (fill == Fill::Pressed)
        face = QColor(225, 225, 225);
    else if (disabled)
        face = QColor(240, 240, 240);
    p.setPen(QPen(edge, 1));
    p.setBrush(face);
    if (shape == Shape::Round)
        p.drawEllipse(r);
    else
        p.drawRect(r);
    // A pressed cell gets no dot; its darker face and its mark show that it was the one chosen.
    if (fill == Fill::Chosen) {
        const QColor dot = disabled ? kGrey : kBlue;
        if (shape == Shape::Round) {
            p.setPen(Qt::NoPen);
            p.setBrush(dot);
            p.drawEllipse(r.center(), 3.2, 3.2);
        } else {
            // The default minimum stroke of 3 would fill most of so small a box, hence the thinner
            // 1.8.
            drawCheck(p, r.adjusted(1, 1, -1, -1), dot, 1.8);
        }
    }
    const QRectF inner = r.adjusted(1.5, 1.5, -1.5, -1.5);
    if (mark == Mark::Check)
        drawCheck(p, inner, kGreen, 2);
    else if (mark == Mark::Cross)
        drawCross(p, inner, kRed, 2);
}

QImage drawChoiceStrip()
{
    using R = TQMXResources;
    QImage img = newImage(R::ChoiceCellSize * R::ChoiceCellCount, R::ChoiceCellSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    struct Cell {
        Shape shape;
        Fill fill;
        Mark mark;
        bool disabled;
    };
    // A row's position is the index that ChoicePicture takes, so rows must keep the order of the
    // constants named beside them. A row left out at the end would be zero-initialised and come
    // out as a plain round cell.
    const Cell cells[R::ChoiceCellCount] = {
        {Shape::Round, Fill::Pressed, Mark::Cross, true},  // cpChosenWrong
        {Shape::Round, Fill::Empty, Mark::None, false},    // cpRoundUp
        {Shape::Round, Fill::Chosen, Mark::None, false},   // cpRoundDown
        {Shape::Round, Fill::Pressed, Mark::Check, true},  // cpChosenRight
        {Shape::Round, Fill::Empty, Mark::None, true},     // cpRoundDisabled
        {Shape::Round, Fill::Chosen, Mark::None, true},    // cpRoundDownDisabled
        {Shape::Round, Fill::Empty, Mark::Check, true},    // cpRoundRevealed
        {Shape::Box, Fill::Empty, Mark::None, false},      // cpBoxUp
        {Shape::Box, Fill::Chosen, Mark::None, false},     // cpBoxDown
        {Shape::Box, Fill::Empty, Mark::None, true},       // cpBoxDisabled
        {Shape::Box, Fill::Chosen, Mark::None, true},      // cpBoxDownDisabled
        {Shape::Box, Fill::Pressed, Mark::Cross, true},    // cpBoxChosenWrong
        {Shape::Box, Fill::Pressed, Mark::Check, true},    // cpBoxChosenRight
        {Shape::Box, Fill::Empty, Mark::Check, true},      // cpBoxRevealed
    };
    for (int i = 0; i < R::ChoiceCellCount; ++i)
        drawChoiceCell(p, i, cells[i].shape, cells[i].fill, cells[i].mark, cells[i].disabled);
    return img;
}

// ---- the popup-step icons ----

void drawIconFrame(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(40, 80, 160), 1.2));
    p.setBrush(QColor(232, 240, 255));
    p.drawRoundedRect(r, 4, 4);
}

// Draws in the slot of its index within the strip. The frame leaves its own pen and brush behind,
// so both are set again before the picture itself.
void drawPopupIcon(QPainter &p, int index)
{
    const qreal s = TQMXResources::PopupIconSize;
    const QRectF r(index * s + 1.5, 1.5, s - 3, s - 3);
    drawIconFrame(p, r);
    const QRectF in = r.adjusted(4, 4, -4, -4);
    p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (index) {
    case 0: { // More Info: a lower-case i
        QFont f(QStringLiteral("Times New Roman"));
        f.setPixelSize(17);
        f.setBold(true);
        f.setItalic(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("i"));
        break;
    }
    case 1: // Data Table: a grid
        p.drawRect(in);
        // Lines at one third and two thirds of the height make three rows; the vertical line below
        // splits them into two columns.
        for (int k = 1; k < 3; ++k)
            p.drawLine(QPointF(in.left(), in.top() + in.height() * k / 3), QPointF(in.right(), in.top() + in.height() * k / 3));
        p.drawLine(QPointF(in.center().x(), in.top()), QPointF(in.center().x(), in.bottom()));
        break;
    case 2: // Figure: a triangle beside a circle
        p.drawPolygon(QPolygonF({QPointF(in.left(), in.bottom()), QPointF(in.left() + in.width() * 0.35, in.top()),
                                 QPointF(in.left() + in.width() * 0.7, in.bottom())}));
        // The height is taken from the width as well, so the shape stays a circle whatever the
        // proportions of the rectangle.
        p.drawEllipse(QRectF(in.left() + in.width() * 0.5, in.top() + in.height() * 0.35, in.width() * 0.5, in.width() * 0.5));
        break;
    case 3: // Graph/Chart: axes and bars
        p.drawLine(in.bottomLeft(), in.topLeft());
        p.drawLine(in.bottomLeft(), in.bottomRight());
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        for (int k = 0; k < 3; ++k) {
            // The bars rise to 35, 60 and 85 percent of the height, measured up from the axis.
            const qreal h = in.height() * (0.35 + 0.25 * k);
            p.drawRect(QRectF(in.left() + 3 + k * 4.5, in.bottom() - h, 3, h));
        }
        break;
    // Every index above 3 ends up here, so an added icon shows the book until it has a case of its
    // own.
    default: { // Reference: an open book
        const QPointF mid(in.center().x(), in.bottom());
        QPainterPath book;
        book.moveTo(mid);
        book.lineTo(in.left(), in.bottom() - 2);
        book.lineTo(in.left(), in.top() + 2);
        book.lineTo(in.center().x(), in.top() + 4);
        book.lineTo(in.right(), in.top() + 2);
        book.lineTo(in.right(), in.bottom() - 2);
        book.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(book);
        // The outline runs only around the two pages; the spine between them is a separate line.
        p.drawLine(QPointF(in.center().x(), in.top() + 4), mid);
        break;
    }
    }
}

QImage drawPopupIcons()
{
    using R = TQMXResources;
    QImage img = newImage(R::PopupIconSize * R::PopupIconCount, R::PopupIconSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < R::PopupIconCount; ++i)
        drawPopupIcon(p, i);
    return img;
}

// ---- the detour link ----

QImage drawDetourLink()
{
    QImage img = newImage(87, 29);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 29);
    g.setColorAt(0, QColor(255, 236, 170));
    g.setColorAt(1, QColor(247, 190, 70));
    p.setPen(QPen(QColor(176, 112, 0), 1));
    p.setBrush(g);
    // The half-pixel offset centres the one-pixel outline on the pixels, so it stays sharp and
    // just fits the 87 by 29 image.
    p.drawRoundedRect(QRectF(0.5, 0.5, 86, 28), 6, 6);
    // An arrow that turns off the road: the detour.
    p.setPen(QPen(QColor(110, 60, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath arrow;
    arrow.moveTo(8, 21);
    // The curve climbs from (8, 21) and levels out at (20, 8), where the two short strokes below
    // meet as the arrowhead.
    arrow.cubicTo(8, 9, 14, 8, 20, 8);
    p.drawPath(arrow);
    p.drawLine(QPointF(20, 8), QPointF(16, 4.5));
    p.drawLine(QPointF(20, 8), QPointF(16, 11.5));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(90, 45, 0));
    // The text area begins at 24, clear of the arrow tip at 20.
    p.drawText(QRectF(24, 0, 60, 29), Qt::AlignCenter, QStringLiteral("More Help"));
    return img;
}

} // namespace

// ---- the popup pictures ----

QImage DrawBanner(TQMXBanner banner)
{
    // Filled with the panel colour rather than made by newImage, so the banner is opaque.
    QImage img(400, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(kPanelColor);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The mark takes up x 6 to 34, and the words start at 44.
    const QRectF mark(6, 6, 28, 28);
    QString words;
    QColor color;
    switch (banner) {
    case TQMXBanner::Wrong:
        drawCross(p, mark, kRed);
        words = QStringLiteral("Sorry, that's not correct.");
        color = kRed;
        break;
    case TQMXBanner::Right:
        drawCheck(p, mark, kGreen);
        words = QStringLiteral("That's right!");
        color = QColor(0, 128, 0);
        break;
    case TQMXBanner::Essay:
        p.setPen(QPen(kBlue, 2));
        p.drawRect(mark.adjusted(4, 2, -4, -2));
        // Four lines at y 14, 19, 24 and 29, inside the sheet that runs from 8 to 32.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(mark.left() + 8, mark.top() + 8 + i * 5), QPointF(mark.right() - 8, mark.top() + 8 + i * 5));
        words = QStringLiteral("Your answer has been recorded.");
        color = kBlue;
        break;
    }
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRectF(44, 0, 352, 40), Qt::AlignVCenter | Qt::AlignLeft, words);
    return img;
}

// Index 5 is the picture without words: a larger check alone, near the middle. Its empty entry in
// the table only holds the place, so that 6 still finds the last phrase.
QImage DrawPraise(int index)
{
    static const char *const words[] = {"Good job!", "Well done!", "Nice work!", "Excellent!", "Fantastic!", "", "That's right!"};
    QImage img = newImage(237, 120);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 102, 51), 3));
    p.setBrush(QColor(236, 250, 236));
    p.drawRoundedRect(QRectF(2, 2, 233, 116), 18, 18);
    if (index == 5) {
        drawCheck(p, QRectF(88, 20, 60, 50), kGreen);
        return img;
    }
    drawCheck(p, QRectF(14, 16, 34, 34), kGreen);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 102, 51));
    // Other indexes are pulled into range: -1 gives "Good job!" and 9 gives "That's right!".
    p.drawText(QRectF(52, 10, 180, 46), Qt::AlignCenter, QString::fromLatin1(words[std::clamp(index, 0, 6)]));
    return img;
}

// This count, the bound in GetResourceKindName and the length of its table must change together.
int GetResourceKindCount() { return 6; }

QString GetResourceKindName(int index)
{
    // The first five names stand in the order of the cases in drawPopupIcon, so an index means the
    // same kind in both. An index out of range gives an empty string.
    static const char *const names[] = {"More Info", "Data Table", "Figure", "Graph/Chart", "Reference", "Definition"};
    return index >= 0 && index < 6 ? QString::fromLatin1(names[index]) : QString();
}

// ---- the shared picture lists ----

TQMXResources::TQMXResources()
    : m_choiceStrip(drawChoiceStrip()), m_popupIcons(drawPopupIcons()), m_detourLink(drawDetourLink())
{
}

const TQMXResources &TQMXResources::Instance()
{
    // Constructed on the first call, once even if several threads arrive together. The drawing
    // uses fonts, so Qt's application object has to exist before that call.
    static const TQMXResources resources;
    return resources;
}

QImage TQMXResources::ChoicePicture(int index) const
{
    // An index out of range gives a null image, which callers can test with isNull.
    if (index < 0 || index >= ChoiceCellCount)
        return {};
    return m_choiceStrip.copy(index * ChoiceCellSize, 0, ChoiceCellSize, ChoiceCellSize);
}

QImage TQMXResources::PopupIcon(int index) const
{
    if (index < 0 || index >= PopupIconCount)
        return {};
    // The copy has its own pixels, so a caller may alter it without touching the shared strip.
    return m_popupIcons.copy(index * PopupIconSize, 0, PopupIconSize, PopupIconSize);
}
