/*
 * Builds a palette button from a table entry or a caption and paints it by hand. For an entry, the
 * constructor runs the entry's command on a private editor model, measures the resulting document
 * and settles one scale; paintEvent then only centres, scales and draws that document. A caption
 * button has no model, and that absence is what paintEvent and FaceText test to tell the two sorts
 * apart. The hover events set a flag and ask for a repaint.
 */
#include "equation/KXEqPaletteButton.h"

#include "equation/KXEqEditModel.h"
#include "equation/dmPalette.h"
#include "platform/graphics/Canvas.h"

#include <QPainter>

namespace {

// The faces' equation font: small enough that most faces fit unscaled.
FontValue faceFont()
{
    return FontValue(QStringLiteral("Times New Roman"), 10);
}

// Blank pixels on each side of the face: a 27-pixel button leaves 27 - 2 * 3 = 21 for the
// equation.
constexpr int kFaceMargin = 3;

} // namespace

TKXEqPaletteButton::TKXEqPaletteButton(const TdmPaletteEntry &entry, QWidget *parent)
    : QAbstractButton(parent), m_name(entry.Name), m_face(std::make_unique<TKXEqEditModel>())
{
    TKXEqDocument &doc = m_face->Document();
    doc.SetFont(faceFont());
    doc.SetColorize(false);
    // Scripts are shown on a base, as they will sit in the equation.
    if (entry.Action == TdmPaletteAction::Structure &&
        (entry.Arg == psSuperscript || entry.Arg == psSubscript || entry.Arg == psSupSub || entry.Arg == psSubSub))
        m_face->TypeText(QStringLiteral("x"));
    TdmPalette::Perform(*m_face, entry);
    // Measure once here; painting only scales and draws.
    m_faceSize = QSize(doc.GetWidth(), doc.GetHeight());
    const int room = kSize - 2 * kFaceMargin;
    // The smaller ratio fits both directions without distortion: a 42 by 30 face gets min(21/42,
    // 21/30) = 0.5. A face that already fits keeps scale 1.0 and is not enlarged.
    if (m_faceSize.width() > room || m_faceSize.height() > room)
        m_scale = std::min(double(room) / std::max(1, m_faceSize.width()), double(room) / std::max(1, m_faceSize.height()));
    setToolTip(entry.Hint);
    init(QSize(kSize, kSize));
}

TKXEqPaletteButton::TKXEqPaletteButton(const QString &name, const QString &caption, QSize size, QWidget *parent)
    : QAbstractButton(parent), m_name(name)
{
    setText(caption);
    init(size);
}

TKXEqPaletteButton::~TKXEqPaletteButton() = default;

void TKXEqPaletteButton::init(QSize size)
{
    m_size = size;
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    resize(size);
}

QString TKXEqPaletteButton::FaceText() const
{
    return m_face ? m_face->GetText() : QString();
}

void TKXEqPaletteButton::enterEvent(QEnterEvent *e)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(e);
}

void TKXEqPaletteButton::leaveEvent(QEvent *e)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void TKXEqPaletteButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown() || isChecked();
    const bool lit = m_hover && isEnabled() && !down;
    p.fillRect(r, lit ? FaceColor().lighter(115) : FaceColor());
    // A raised bevel, sunken while pressed.
    const QColor light = down ? FaceColor().darker(160) : FaceColor().lighter(140);
    const QColor dark = down ? FaceColor().lighter(140) : FaceColor().darker(160);
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QPoint shift = down ? QPoint(1, 1) : QPoint(0, 0);

    if (m_face) {
        try {
            p.save();
            const QSizeF shown = QSizeF(m_faceSize) * m_scale;
            // Centres the scaled face: one 21 wide in a 27-pixel button starts at 3. Moving comes
            // before scaling, so a pressed face shifts by one whole pixel whatever its scale.
            p.translate(QPointF(r.width() - shown.width(), r.height() - shown.height()) / 2 + QPointF(shift));
            p.scale(m_scale, m_scale);
            PainterCanvas canvas(p);
            // Must be the font the constructor measured with, or m_faceSize and the scale would
            // not match what is drawn.
            canvas.setFont(faceFont());
            canvas.setBrush(Brush{Colors::clWhite, BrushStyle::Clear});
            canvas.pen().color = Colors::clBlack;
            m_face->Document().Paint(canvas);
            p.restore();
        } catch (...) {
            // Painting never throws out of the event handler.
            p.restore();
        }
    } else {
        QFont f = font();
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(r.translated(shift), Qt::AlignCenter, text());
    }
    // The inset of one pixel leaves the bevel unveiled.
    if (!isEnabled()) {
        QColor veil = FaceColor();
        veil.setAlpha(160);
        p.fillRect(r.adjusted(1, 1, -1, -1), veil);
    }
}
