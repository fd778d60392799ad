/*
 * Shows a label as a picture, an equation or plain text, in that order of preference, and answers
 * the host's questions about size, baseline and printing. Sizing, baseline and painting on screen
 * all share one equation document cached by Equation(), while printing builds its own at the
 * device resolution through the same MakeEquation(). Text that cannot be read as an equation gives
 * a null document, and each caller then falls back to plain text in the widget's font.
 */
#include "equation/MathImageControl.h"

#include "equation/KXEqDocument.h"
#include "platform/graphics/Canvas.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

TMathImageControl::TMathImageControl(QWidget *parent) : QWidget(parent)
{
    // Qt must not fill the background before paintEvent, or the parent could not show through
    // while Transparent is set.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void TMathImageControl::SetImage(const QImage *image)
{
    if (!image) {
        m_image = QImage();
    } else {
        // copy() duplicates the pixels; plain assignment would share them, even with a buffer the
        // caller owns and may release.
        m_image = image->copy();
        resize(m_image.width(), m_image.height());
    }
    update();
}

// Defined here because destroying m_doc needs the complete TKXEqDocument, which the header only
// forward declares.
TMathImageControl::~TMathImageControl() = default;

int TMathImageControl::FontPoints() const
{
    const QFont f = font();
    // A font set in pixels reports a point size of -1, so its size is worked out from pixels at 96
    // per inch.
    if (f.pointSize() > 0)
        return f.pointSize();
    // Rounded, not cut: a 10-point style is 13 screen pixels, which is
    // 9.75 points and must come back as 10.
    return std::max(1, int(std::lround(f.pixelSize() * 72.0 / 96.0)));
}

std::unique_ptr<TKXEqDocument> TMathImageControl::MakeEquation(int points, int ppi) const
{
    const QFont f = font();
    auto doc = std::make_unique<TKXEqDocument>();
    // The settings and the font go in first, so they are in place when the text is read and laid
    // out.
    doc->SetInterpretFunctions(InterpretFunctions);
    doc->Numbers = Numbers;
    doc->CurrencyType = TKXCurrency(std::clamp(Currency, 0, 3));
    FontValue fv(f.family(), points, (f.bold() ? fsBold : 0u) | (f.italic() ? fsItalic : 0u));
    fv.pixelsPerInch = ppi;
    doc->SetFont(fv);
    try {
        doc->SetText(m_text);
        doc->UpdateLayout();
    } catch (...) {
        return nullptr;
    }
    return doc;
}

TKXEqDocument *TMathImageControl::Equation() const
{
    const QFont f = font();
    const QString key = m_text + QLatin1Char('\n') + f.toString() + QString::number(Currency) +
                        (Numbers.SIComma ? QLatin1Char('1') : QLatin1Char('0'));
    // The key holds at least the newline, so it never equals the initial empty m_docKey and the
    // first call builds. A failure is remembered too, so unreadable text is not read again at
    // every paint. The pointer returned belongs to m_doc and is good only until the key changes.
    if (key == m_docKey)
        return m_docFailed ? nullptr : m_doc.get();
    m_docKey = key;
    m_doc = MakeEquation(FontPoints(), 96);
    m_docFailed = !m_doc;
    return m_doc.get();
}

void TMathImageControl::printSelf(const hosted::PrintSelfParams &params)
{
    QPainter *p = params.canvas;
    const QRectF box = params.itemBox.isEmpty() ? QRectF(params.itemRect) : params.itemBox;
    if (!p || box.isEmpty() || width() <= 0 || height() <= 0)
        return;
    if (!Transparent)
        p->fillRect(box, Color);
    // The text's baseline sits where the line placed the control's baseline:
    // the screen descent scaled into the box.
    int descent = 0;
    GetBaseline(descent);
    // With a screen height of 30 and descent of 6, a box 60 high ending at 200 puts the baseline
    // at 200 - 6 * 60 / 30 = 188.
    const double baseline = box.bottom() - descent * box.height() / height();
    const int ppi = std::max(1, params.sad.ppiyDevice);
    if (std::unique_ptr<TKXEqDocument> doc = MakeEquation(FontPoints(), ppi)) {
        // The document paints downwards from the origin, so the origin moves to its top edge: with
        // height 80 and descent 20, a baseline at 188 gives 128.
        p->translate(box.left(), baseline - (doc->GetHeight() - doc->GetDescent()));
        PainterCanvas canvas(*p);
        doc->Paint(canvas);
        return;
    }
    QFont f = font();
    f.setPixelSize(std::max(1, int(std::lround(FontPoints() * ppi / 72.0))));
    p->setFont(f);
    p->setPen(palette().color(QPalette::WindowText));
    p->drawText(QPointF(box.left(), baseline), m_text);
}

void TMathImageControl::SetText(const QString &text)
{
    m_text = text;
    AutoSize();
    update();
}

QSize TMathImageControl::sizeHint() const
{
    if (HasImage())
        return m_image.size();
    if (TKXEqDocument *doc = m_text.isEmpty() ? nullptr : Equation())
        return QSize(std::max(MinWidth, doc->GetWidth()), std::max(MinHeight, doc->GetHeight()));
    const QFontMetrics fm(font());
    return QSize(std::max(MinWidth, fm.horizontalAdvance(m_text)), std::max(MinHeight, fm.height()));
}

bool TMathImageControl::CanAutoSize(int &newWidth, int &newHeight) const
{
    if (HasImage()) {
        // A dimension the alignment governs stays as the caller passed it: a 50x20 picture with
        // alTop in a 300x40 control gives 300x20.
        if (Align == TControlAlign::alNone || Align == TControlAlign::alLeft || Align == TControlAlign::alRight)
            newWidth = m_image.width();
        if (Align == TControlAlign::alNone || Align == TControlAlign::alTop || Align == TControlAlign::alBottom)
            newHeight = m_image.height();
        return true;
    }
    const QSize s = sizeHint();
    newWidth = s.width();
    newHeight = s.height();
    return true;
}

void TMathImageControl::AutoSize()
{
    // Starts from the present size because CanAutoSize may leave either value untouched.
    int w = width(), h = height();
    if (CanAutoSize(w, h))
        resize(w, h);
}

bool TMathImageControl::GetBaseline(int &descent) const
{
    if (HasImage()) {
        descent = -Offset;
        return true;
    }
    if (TKXEqDocument *doc = m_text.isEmpty() ? nullptr : Equation()) {
        // The equation is painted from the top edge, so spare height lies below it and counts as
        // descent: height 30, equation 24 with descent 5 gives 11.
        descent = doc->GetDescent() + std::max(0, height() - doc->GetHeight());
        return true;
    }
    descent = QFontMetrics(font()).descent();
    return true;
}

void TMathImageControl::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    // Only the part being painted is cleared and drawn (an equation skips
    // the nodes outside the painter's clip).
    const QRect dirty = e->rect() & rect();
    p.setClipRect(dirty);
    if (!Transparent)
        p.fillRect(dirty, Color);
    if (HasImage()) {
        p.drawImage(0, 0, m_image);
        return;
    }
    if (TKXEqDocument *doc = m_text.isEmpty() ? nullptr : Equation()) {
        PainterCanvas canvas(p);
        doc->Paint(canvas);
        return;
    }
    const QFontMetrics fm(font());
    // drawText takes the baseline, so the ascent puts the top of the text at the widget's top
    // edge.
    p.drawText(0, fm.ascent(), m_text);
}
