/*
 * Holds one picture per face state and paints the one that fits the button's enabled, held,
 * hovered and checked state, with an optional caption beside it. The checked flag of
 * QAbstractButton is the only record of a button staying down, and the group rule is applied in
 * SetPressed, not by Qt's own exclusive groups. A user's click arrives in nextCheckState, which
 * passes a press on to SetPressed. Painting asks CurrentFace for the state and faceImage for a
 * picture to stand for it; the size hint measures the up face only.
 */
#include "platform/ui/QMXImageButton.h"

#include <QPainter>

TQMXImageButton::TQMXImageButton(QWidget *parent) : QAbstractButton(parent)
{
    // With this attribute Qt repaints the button when the mouse enters or leaves; CurrentFace
    // reads underMouse() only while painting, so the hot faces depend on it.
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::TabFocus);
    setAutoFillBackground(true);
}

void TQMXImageButton::SetFace(TFace face, const QImage &picture)
{
    if (face < 0 || face >= FaceCount)
        return;
    m_faces[size_t(face)] = picture;
    updateGeometry();
    update();
}

void TQMXImageButton::SetAllFaces(const QImage &picture)
{
    m_faces.fill(picture);
    updateGeometry();
    update();
}

void TQMXImageButton::SetGroupIndex(int index)
{
    m_groupIndex = std::max(index, 0);
    setCheckable(m_groupIndex > 0);
    if (m_groupIndex == 0)
        setChecked(false);
}

void TQMXImageButton::SetPressed(bool down)
{
    if (m_groupIndex == 0 || down == isChecked())
        return;
    if (down) {
        // findChildren searches all depths, so group members nested in inner widgets are released
        // too. Members outside the scope keep their state, and without a scope or parent no other
        // button is touched.
        QWidget *scope = m_scope ? m_scope.data() : parentWidget();
        if (scope)
            for (TQMXImageButton *other : scope->findChildren<TQMXImageButton *>())
                if (other != this && other->m_groupIndex == m_groupIndex)
                    other->setChecked(false);
    }
    setChecked(down);
}

void TQMXImageButton::nextCheckState()
{
    if (m_groupIndex == 0)
        return;
    if (isChecked()) {
        if (AllowAllUp)
            setChecked(false);
        return;
    }
    SetPressed(true);
}

TQMXImageButton::TFace TQMXImageButton::CurrentFace() const
{
    const bool down = isChecked();
    if (!isEnabled())
        return down ? fcDownDisabled : fcUpDisabled;
    // A held button usually has the mouse over it as well, so this test must come before the hover
    // test or the pressing faces would give way to the hot ones.
    if (isDown()) // the mouse is held on it
        return down ? fcDownPressing : fcUpPressing;
    if (underMouse())
        return down ? fcDownHot : fcUpHot;
    return down ? fcDown : fcUp;
}

QImage TQMXImageButton::faceImage(TFace face) const
{
    auto at = [this](TFace f) { return m_faces[size_t(f)]; };
    QImage img = at(face);
    if (!img.isNull())
        return img;
    switch (face) {
    case fcUpHot:
    case fcUpDisabled:
        img = at(fcUp);
        break;
    case fcUpPressing:
        img = at(fcDown);
        break;
    case fcDownHot:
    case fcDownPressing:
    case fcDownDisabled:
        img = at(fcDown);
        break;
    default:
        break;
    }
    // Last resort when the kin has no picture either: with only fcUp set, fcDownHot tries fcDown,
    // finds it null and ends at fcUp.
    if (img.isNull())
        img = at(fcUp).isNull() ? at(fcDown) : at(fcUp);
    return img;
}

QSize TQMXImageButton::sizeHint() const
{
    const QImage up = faceImage(fcUp);
    const QSize picture = up.isNull() ? QSize(0, 0) : up.size();
    if (text().isEmpty())
        return picture;
    const QFontMetrics fm = fontMetrics();
    const int left = CaptionOffset >= 0 ? CaptionOffset : picture.width();
    return QSize(left + fm.horizontalAdvance(text()) + 2, std::max(picture.height(), fm.height()));
}

void TQMXImageButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QImage img = faceImage(CurrentFace());
    if (!img.isNull())
        p.drawImage(QPoint(0, std::max(0, (std::min(height(), fontMetrics().height()) - img.height()) / 2)), img);
    if (text().isEmpty())
        return;
    const int left = CaptionOffset >= 0 ? CaptionOffset : (img.isNull() ? 0 : img.width());
    QColor color = CaptionColor.isValid() ? CaptionColor : palette().color(QPalette::ButtonText);
    if (!isEnabled() && DisabledCaptionEffect)
        color = palette().color(QPalette::Disabled, QPalette::ButtonText);
    p.setPen(color);
    p.setFont(font());
    p.drawText(QRect(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignTop, text());
}
