/*
 * Draws a navigator button and turns a left click into a call of OnClick. The face is worked out
 * afresh from the navigator and the item record at each paint, and nothing here watches them, so
 * whoever changes the current item or a score must also ask for a repaint. SetCaption does so
 * itself after fitting the width.
 */
#include "player/NavButton.h"

#include "player/QMXExerciseInfo.h"
#include "player/frmFinanceNav.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Paints one face of the picture at its own size: a rounded tab whose
// colours tell the state.
QImage facePicture(TNavButton::TFace face)
{
    QImage img(TNavButton::kPictureWidth, TNavButton::kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QColor top, bottom, border;
    switch (face) {
    case TNavButton::FaceCurrent:
        top = QColor(255, 236, 160), bottom = QColor(240, 180, 60), border = QColor(150, 100, 20);
        break;
    case TNavButton::FaceAnswered:
        top = QColor(200, 230, 200), bottom = QColor(120, 175, 120), border = QColor(50, 100, 50);
        break;
    default:
        top = QColor(235, 242, 250), bottom = QColor(170, 195, 222), border = QColor(45, 86, 128);
        break;
    }
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(border);
    p.setBrush(g);
    // The half-pixel inset centres the one-pixel border on whole pixels, so its straight edges
    // stay sharp.
    p.drawRoundedRect(QRectF(1.5, 1.5, img.width() - 3, img.height() - 3), 4, 4);
    return img;
}

} // namespace

TNavButton::TNavButton(TfrmFinanceNav *nav, TQMXExerciseInfo *info, QWidget *parent)
    : QWidget(parent), m_nav(nav), m_info(info)
{
    resize(kPictureWidth, kPictureHeight);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(true);
    setFont(f);
}

void TNavButton::SetCaption(const QString &caption)
{
    m_caption = caption;
    AutoSize();
    update();
}

void TNavButton::AutoSize()
{
    const int text = fontMetrics().horizontalAdvance(m_caption);
    // Never narrower than the picture, so the stretched middle in paintEvent gets no negative
    // width.
    resize(std::max(m_leftMargin + text + m_rightMargin, kPictureWidth), kPictureHeight);
}

TNavButton::TFace TNavButton::Face() const
{
    // The current item is tested first, so it shows as current even when it has a score.
    if (m_nav && m_info && m_info->Position == m_nav->Current())
        return FaceCurrent;
    // A score of 0 counts as answered; only a negative one means no result.
    if (m_nav && m_nav->TestMode() && m_info && m_info->Score >= 0)
        return FaceAnswered;
    return FaceNormal;
}

void TNavButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QImage pic = facePicture(Face());
    if (width() == pic.width()) {
        p.drawImage(0, 0, pic);
    } else {
        // Left half, the right part past the middle column, and the middle
        // column stretched between them.
        const int half = pic.width() / 2;
        p.drawImage(QRect(0, 0, half, height()), pic, QRect(0, 0, half, pic.height()));
        // For a 28-pixel picture half is 14 and right is 13; a 40-pixel button then stretches
        // column 14 over the 13 pixels between them.
        const int right = pic.width() - half - 1;
        p.drawImage(QRect(width() - right, 0, right, height()), pic, QRect(half + 1, 0, right, pic.height()));
        p.drawImage(QRect(half, 0, width() - half - right, height()), pic, QRect(half, 0, 1, pic.height()));
    }
    const QRect text = rect().adjusted(m_leftMargin, 0, -m_rightMargin, 0);
    p.setPen(Qt::black);
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, fontMetrics().elidedText(m_caption, Qt::ElideRight, text.width()));
}

void TNavButton::mouseReleaseEvent(QMouseEvent *e)
{
    // Releasing outside the button cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        OnClick(this);
}
