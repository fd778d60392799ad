/*
 * Draws the panel's buttons, aide strip, result mark and bottom bar with QPainter. The widgets
 * keep little state and paint from it on each paint event: a button reads its caption, keyword and
 * mouse state, TResultPicture its image value. PaintResultImage takes the painter as a parameter,
 * so the result mark can be drawn outside its widget too. Measuring and painting of button
 * captions share captionFont, which keeps LeastWidth true to what is drawn.
 */
#include "player/PanelWidgets.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Sized in pixels, not points, so text keeps its proportion to the fixed pixel geometry here
// whatever the screen's DPI.
QFont captionFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

// ---------------------------------------------------------------- action buttons

namespace {

// The caption's margin on each side, and the room of the "50%" badge.
constexpr int kCaptionMargin = 8;
// The badge starts 4 in, is 26 wide and leaves 2 before the caption: 4 + 26 + 2 = 32. Change it
// together with the badge rectangle in paintEvent.
constexpr int kBadgeRoom = 32;

bool hasBadge(const QString &keyword) { return keyword.compare(QLatin1String("retry50"), Qt::CaseInsensitive) == 0; }

} // namespace

TPictureButton::TPictureButton(const QString &caption, QWidget *parent, QSize picture)
    : QAbstractButton(parent), m_pictureWidth(picture.width())
{
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    resize(picture);
}

int TPictureButton::LeastWidth() const
{
    // Uses the font paintEvent draws with. A caption 70 wide needs 70 + 2 * 8 = 86, or 118 with
    // the badge. Keyword counts here, so a width measured before it changes is stale.
    const int caption = QFontMetrics(captionFont(11, true)).horizontalAdvance(text());
    return caption + 2 * kCaptionMargin + (hasBadge(Keyword) ? kBadgeRoom : 0);
}

void TPictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the one-pixel outline lies on whole pixels and is not cut
    // at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // The first match wins: disabled hides pressed, and pressed hides hover, since the mouse is
    // usually over a pressed button too.
    if (!isEnabled()) {
        g.setColorAt(0, QColor(214, 214, 214));
        g.setColorAt(1, QColor(176, 176, 176));
    } else if (isDown()) {
        g.setColorAt(0, QColor(230, 150, 40));
        g.setColorAt(1, QColor(250, 200, 90));
    } else if (underMouse()) {
        g.setColorAt(0, QColor(255, 222, 130));
        g.setColorAt(1, QColor(240, 170, 50));
    } else {
        g.setColorAt(0, QColor(255, 236, 170));
        g.setColorAt(1, QColor(245, 190, 80));
    }
    p.setPen(QPen(isEnabled() ? QColor(150, 95, 20) : QColor(140, 140, 140), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 5, 5);
    QRectF textRect = r;
    if (hasBadge(Keyword)) {
        // The half-points badge at the left end.
        const QRectF badge(r.left() + 4, r.center().y() - 8, 26, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 40, 40));
        p.drawRoundedRect(badge, 7, 7);
        p.setPen(Qt::white);
        p.setFont(captionFont(9, true));
        p.drawText(badge, Qt::AlignCenter, QStringLiteral("50%"));
        textRect.setLeft(badge.right() + 2);
    }
    p.setPen(isEnabled() ? QColor(60, 35, 0) : QColor(120, 120, 120));
    p.setFont(captionFont(11, true));
    p.drawText(textRect, Qt::AlignCenter, text());
}

// ---------------------------------------------------------------- learning aides

TAideButton::TAideButton(const QString &command, const QString &hint, QWidget *parent)
    : QAbstractButton(parent), m_command(command)
{
    setToolTip(hint);
    setAccessibleName(hint);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    resize(31, 22);
}

void TAideButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    // A disabled aide can still lie under the mouse, so being enabled is tested first to keep it
    // from lighting up.
    const bool hot = isEnabled() && (underMouse() || isDown());
    g.setColorAt(0, hot ? QColor(120, 170, 220) : QColor(96, 146, 196));
    g.setColorAt(1, hot ? QColor(70, 120, 175) : QColor(58, 104, 156));
    p.fillRect(rect(), g);
    p.setPen(QColor(40, 78, 120));
    p.drawLine(QPointF(width() - 0.5, 2), QPointF(width() - 0.5, height() - 2));
    const QColor ink = isEnabled() ? Qt::white : QColor(150, 170, 190);
    p.setPen(QPen(ink, 1.4));
    p.setBrush(Qt::NoBrush);
    // The pictures are drawn at fixed offsets from this centre, at most 9 to either side, so they
    // fit the 31 by 22 size set in the constructor and do not scale.
    const QPointF c = QRectF(rect()).center();
    if (m_command == QLatin1String("text")) { // an open book
        p.drawLine(QPointF(c.x(), c.y() - 6), QPointF(c.x(), c.y() + 6));
        p.drawRect(QRectF(c.x() - 9, c.y() - 6, 9, 12));
        p.drawRect(QRectF(c.x(), c.y() - 6, 9, 12));
    } else if (m_command == QLatin1String("mail")) { // an envelope
        const QRectF e(c.x() - 9, c.y() - 6, 18, 12);
        p.drawRect(e);
        p.drawPolyline(QPolygonF({e.topLeft(), QPointF(c.x(), c.y() + 1), e.topRight()}));
    } else if (m_command == QLatin1String("print")) { // a printer
        p.drawRect(QRectF(c.x() - 9, c.y() - 2, 18, 8));
        p.drawRect(QRectF(c.x() - 5, c.y() - 7, 10, 5));
        p.drawRect(QRectF(c.x() - 5, c.y() + 3, 10, 5));
    } else if (m_command == QLatin1String("spreadsheet")) { // a grid
        const QRectF s(c.x() - 9, c.y() - 6, 18, 12);
        p.drawRect(s);
        p.drawLine(QPointF(s.left(), c.y()), QPointF(s.right(), c.y()));
        p.drawLine(QPointF(c.x() - 3, s.top()), QPointF(c.x() - 3, s.bottom()));
        p.drawLine(QPointF(c.x() + 3, s.top()), QPointF(c.x() + 3, s.bottom()));
    } else if (m_command == QLatin1String("sagrapher")) { // axes with a rising line
        p.drawPolyline(QPolygonF({QPointF(c.x() - 8, c.y() - 7), QPointF(c.x() - 8, c.y() + 6),
                                  QPointF(c.x() + 9, c.y() + 6)}));
        p.drawLine(QPointF(c.x() - 5, c.y() + 3), QPointF(c.x() + 7, c.y() - 6));
    } else { // the guided solution and the example: a letter in a circle
        p.drawEllipse(c, 8, 8);
        p.setFont(captionFont(11, true));
        p.setPen(ink);
        // The question mark is for "guidedsolution" alone; any other command that reaches this
        // branch gets the E, so a new aide needs its own branch above.
        p.drawText(QRectF(c.x() - 8, c.y() - 8, 16, 16), Qt::AlignCenter,
                   m_command == QLatin1String("guidedsolution") ? QStringLiteral("?") : QStringLiteral("E"));
    }
}

TAideEdge::TAideEdge(bool left, QWidget *parent) : QWidget(parent), m_left(left) { resize(7, 23); }

void TAideEdge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The rectangle is twice the widget's width and half of it is clipped, leaving rounded corners
    // on the outer side only. The left edge shows x 0 to 7 of 0 to 14; the right one starts at -7
    // and shows the other half.
    const QRectF r(m_left ? 0 : -7, 0, 14, 22);
    path.addRoundedRect(r, 5, 5);
    QLinearGradient g(0, 0, 0, height());
    // Same colours as an idle TAideButton, so the ends match the strip; change both together.
    g.setColorAt(0, QColor(96, 146, 196));
    g.setColorAt(1, QColor(58, 104, 156));
    p.fillPath(path, g);
}

// ---------------------------------------------------------------- result picture

void PaintResultImage(QPainter &p, const QRectF &r, TResultImage image)
{
    if (image == TResultImage::None)
        return;
    // The painter belongs to the caller; save and restore keep the pen, brush and render hint set
    // here from reaching its later drawing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = r.adjusted(1, 1, -1, -1);
    QColor fill;
    switch (image) {
    case TResultImage::Right: fill = QColor(46, 160, 67); break;
    case TResultImage::Wrong: fill = QColor(200, 40, 40); break;
    case TResultImage::PartlyRight: fill = QColor(235, 150, 20); break;
    case TResultImage::InProgress: fill = QColor(60, 120, 200); break;
    case TResultImage::Updated: fill = QColor(120, 80, 180); break;
    case TResultImage::None: break;
    }
    p.setPen(QPen(fill.darker(130), 1));
    p.setBrush(fill);
    p.drawEllipse(disc);
    const double w = disc.width();
    // Maps fractions of the disc to points. Both axes scale by the width, so the marks sit right
    // only in a square r. For the 23 by 23 widget the disc is 21 wide from 1, and at(0.5, 0.5) is
    // (11.5, 11.5).
    auto at = [&](double fx, double fy) { return QPointF(disc.left() + fx * w, disc.top() + fy * w); };
    // An eighth of the disc, about 2.6 for 21, but at least 1.5 so that small marks stay visible.
    p.setPen(QPen(Qt::white, std::max(1.5, w / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (image) {
    case TResultImage::Right:
    case TResultImage::Updated:
        p.drawPolyline(QPolygonF({at(0.27, 0.52), at(0.44, 0.70), at(0.74, 0.32)}));
        if (image == TResultImage::Updated) {
            p.setBrush(QColor(255, 220, 60));
            p.setPen(Qt::NoPen);
            p.drawEllipse(at(0.8, 0.2), w / 7, w / 7);
        }
        break;
    case TResultImage::Wrong:
        p.drawLine(at(0.32, 0.32), at(0.68, 0.68));
        p.drawLine(at(0.68, 0.32), at(0.32, 0.68));
        break;
    case TResultImage::PartlyRight:
        p.drawPolyline(QPolygonF({at(0.27, 0.52), at(0.44, 0.70), at(0.74, 0.32)}));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 110));
        // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this starts at the top and sweeps half a turn.
        p.drawPie(disc, 90 * 16, 180 * 16); // the left half veiled: partly right
        break;
    case TResultImage::InProgress:
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (double fx : {0.3, 0.5, 0.7})
            p.drawEllipse(at(fx, 0.5), w / 14 + 0.5, w / 14 + 0.5);
        break;
    case TResultImage::None: break;
    }
    p.restore();
}

TResultPicture::TResultPicture(QWidget *parent) : QWidget(parent)
{
    resize(23, 23);
    // Starts hidden, and SetImage does not show it: the owner must.
    hide();
}

void TResultPicture::SetImage(TResultImage image)
{
    if (m_image == image)
        return;
    m_image = image;
    update();
}

void TResultPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintResultImage(p, QRectF(rect()), m_image);
}

// ---------------------------------------------------------------- bottom bar

TBottomBar::TBottomBar(QWidget *parent) : QWidget(parent) {}

void TBottomBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Fills the corners that the rounded path leaves open with the parent's background, so this
    // must come before the path.
    p.fillRect(rect(), parentWidget() ? parentWidget()->palette().color(QPalette::Window) : QColor(Qt::white));
    p.setRenderHint(QPainter::Antialiasing);
    // Sharp top corners, rounded bottom corners.
    const QRectF r = rect();
    const double radius = 10;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - radius);
    path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    path.lineTo(r.left() + radius, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
    path.closeSubpath();
    p.fillPath(path, BarColor());
}

void TBottomBar::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Runs after the base handler, with the new size already in force; left unset, nothing
    // happens.
    if (OnResize)
        OnResize();
}
